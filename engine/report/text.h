// Text runs: drawing a run at the current position (printLine, declared in
// interpreter.h), the one routine that puts text on the current canvas
// (drawText), cutting text to a width on the current canvas, moving the
// pen, and the text-measure tags CPI, LPI, ADJUST=, WIDTH and TRUNCATE.
#pragma once

#include "dispatcher.h"

#include <string>
#include <string_view>

namespace lumeck {

class Interpreter;
class FrameFlow;

// Draws text with its left edge at x (y: the top of the line, or the base
// line when the canvas's text reference is the base line), placed by the
// pending alignment mode; records it in the search index and, where HTML
// pages are written, in the HTML page. more tells whether the source line
// goes on after the text (a justified text is spread only then).
void drawText(Interpreter& interp, int x, int y, std::string_view text, bool more);

// fitText and fitWords (text_fit.h) on the current canvas; the whole text
// when there is no canvas.
std::string_view fitText(const Interpreter& interp, std::string_view text, int width);
std::string_view fitWords(const Interpreter& interp, std::string_view text, int width);

// Moves the pen of the current canvas and keeps the point as lastPoint.
void moveTo(Interpreter& interp, int x, int y);

// A number of dots cut toward zero from a length in dots, kept within the
// range of a dot count (a huge or undefined value cannot wrap).
int truncDots(double dots);
// a + b in dots, kept within the range of a dot count.
int addDots(int a, long long b);

// printLine (interpreter.h) for a piece of a longer text: in a frame the
// piece goes on through full frames with flow, which the whole text shares,
// so that the text's flow ends after one round that places nothing
// (flow.dropped() tells that the rest is dropped).
void printLine(Interpreter& interp, std::string_view text, bool more, FrameFlow& flow);

// ---- tag handlers (rows of handler_table.cpp) --------------------------------
TagResult doTagCpi(Interpreter& interp, const std::string& tagText);       // CPI=n, CPIn
TagResult doTagLpi(Interpreter& interp, const std::string& tagText);       // LPI=n, LPIn
TagResult doTagAdjust(Interpreter& interp, const std::string& tagText);    // ADJUST=LPI, ADJUST=CPI
TagResult doTagWidth(Interpreter& interp, const std::string& tagText);     // WIDTHw=text
TagResult doTagTruncate(Interpreter& interp, const std::string& tagText);  // TRUNCATEw=text
// The A handler's first step: the collected alignment runs are drawn
// before any A tag.
TagResult flushRunsBeforeATag(Interpreter& interp, const std::string& tagText);

}  // namespace lumeck
