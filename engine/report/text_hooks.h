// What drawing text needs of the features around it: the table ruler and
// its Excel side file, and the HTML pages. Until a feature lands,
// text_hooks_unbuilt.cpp holds a definition that keeps text drawing going;
// the feature's own file then takes the definition over.
#pragma once

#include <string>

namespace lumeck {

class Interpreter;

// A run with dashes while PROGRESS or EXCEL is on and no ruler is open:
// true when the table ruler took the text (it is then not drawn).
bool evalProgress(Interpreter& interp, const std::string& text);

// After a run is drawn outside a frame: copies the current source line to
// the Excel side file when a ruler is open, the preview is on, the side
// file is named and the line has not been copied yet.
void copyLineToExcelSideFile(Interpreter& interp);

// Writes drawn text to the current HTML page as a positioned span (called
// only while HTML pages are being written): x is the left end of the drawn
// text, top its top (with baseline alignment: the base line less the
// font's ascent and external leading), text as drawn.
void writeHtmlSpan(Interpreter& interp, int x, int top, const std::string& text);

}  // namespace lumeck
