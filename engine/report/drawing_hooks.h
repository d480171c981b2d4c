// What the drawing primitives need of the HTML pages: while HTML pages are
// written, each primitive mirrors what it draws into the HTML page of the
// current report page. The primitives call these only while HTML output is
// on and not stopped (and the program writes HTML). Until the HTML pages
// land, drawing_hooks_unbuilt.cpp holds definitions that write nothing; the
// HTML code then takes the definitions over.
#pragma once

#include "platform/geometry.h"

#include <string>
#include <string_view>

namespace lumeck {

class Interpreter;

// A line from the last move point to `to` (a line element, or a line image
// when it is neither vertical nor horizontal), in the canvas pen.
void htmlLine(Interpreter& interp, Point from, Point to);
// A box element: outlined for a rectangle (pen and brush), filled for a
// filled rectangle (brush only). r is normalised.
void htmlBox(Interpreter& interp, const Rect& r, bool outlined);
// An image of a rounded rectangle; r holds the corners as passed in, the
// corner size is the one given (not the page's).
void htmlRoundRect(Interpreter& interp, const Rect& r, int cornerWidth, int cornerHeight);
// An image of an ellipse in r.
void htmlEllipse(Interpreter& interp, const Rect& r);
// A picture element: the picture file drawn in r (device dots).
void htmlImage(Interpreter& interp, const Rect& r, const std::string& fileName);
// The text with the characters HTML gives a meaning turned into entities.
std::string htmlEncode(std::string_view text);

}  // namespace lumeck
