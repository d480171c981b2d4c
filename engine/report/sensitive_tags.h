// SENSITIVE[#NAME][,KEY=value]...: a fill-in field, a button or a link laid
// over the page being recorded, from the named position NAME (or the FROM
// point) to the current point. The page printer keeps the area with its
// page and shows a control over it in the preview (pageprinter/
// overlay_controls.cpp).
//
// Keys (case ignored; values as written unless said): TYPE=BUTTON or LINK
// (the kind), TYPE=EDITOR (two lines, the kind kept), any other TYPE a
// fill-in field; NAME= (upper-cased; else "#NAME" of the head); FORMAT=
// (upper-cased); HINT=; LINES=n; DEFAULT= or VALUE= (the text shown);
// ACTION= (the link's address or the text handed to the preview's link
// actions). "\," is a comma inside a value; only DEFAULT= and VALUE= turn it
// back into one. Defaults: a fill-in field of one line, format "256",
// action "MOUSEOVER".
#pragma once

#include "dispatcher.h"

#include <string>

namespace lumeck {

class Interpreter;

TagResult doTagSensitive(Interpreter& interp, const std::string& tagText);

}  // namespace lumeck
