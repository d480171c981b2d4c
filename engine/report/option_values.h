// Values of the option keywords that other code reads as well: lengths
// with a unit, the page list of PAGES=, and the hand-over of a report to
// the viewer program (MODAL=NO in the library).
#pragma once

#include <string>
#include <string_view>

namespace lumeck {

class Interpreter;

// The text without leading and trailing blanks and control characters.
std::string trimBlanks(std::string_view text);

// A length with the suffix MM or I (any case) in dots at dpi, rounded
// (halves to even); 0 when malformed or without a unit.
int unitsToDots(std::string_view value, int dpi);

// True when every comma-separated item reads as a whole number or as two
// whole numbers joined by "-" (an empty list is none).
bool isPageList(std::string_view list);

// The viewer program beside the library ("<folder>/Morvane").
std::string viewerProgramPath();

// Starts the viewer program on the run's report (the path as its one
// argument) and abandons the run; true when the program started.
bool handReportToViewer(Interpreter& interp);

}  // namespace lumeck
