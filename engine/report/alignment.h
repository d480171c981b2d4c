// Alignment and justification: text justified between the current position
// and a target (JUST), centred between them (CENTER), right-aligned at the
// target (RIGHT) or aligned on its decimal separator at the target (DEC=),
// and the column moves of the C tags.
//
// Decimal alignment acts on the next run when it is drawn (drawText).
// Justified, centred and right-aligned text is collected first: the run
// keeps every run of such text with its font (Interpreter::partLines, also
// across style, colour, font and size tags), and printJLines (interpreter.h)
// lays the collected runs out into output lines and draws each with the
// alignment. In a frame the collected text wraps line by line and flows on
// into further frames; outside a frame it occupies one line, and what does
// not fit on it is dropped (when not even its first word fits, the text runs
// on unaligned after what fits, so that none of it is lost).
#pragma once

#include "dispatcher.h"

#include <string>
#include <string_view>

namespace lumeck {

class Interpreter;

// Sets the column target from an alignment target, and alignStart to the
// current position: empty, the frame's right edge (outside a frame 100 dots
// right of the current position); "Cn" a character column, "C+n" and "C-n"
// columns from the current position; "#NAME" the x of a named position;
// anything else a length in the current unit, from the paper's edge or,
// with a sign, from the current position. False when the target names
// nothing usable (an unknown or non-positive position, a column that is no
// number): the alignment is off then. A length that is no number switches
// the alignment off too, but answers true (the tag is consumed).
bool parseColumn(Interpreter& interp, std::string_view value);

// Draws the collected alignment runs, when there are any.
void drawCollectedRuns(Interpreter& interp);

// ---- tag handlers (rows of handler_table.cpp) ------------------------------
TagResult doTagJust(Interpreter& interp, const std::string& tagText);     // JUST..., JUSTIFY=..., JUSTIFY#NAME
TagResult doTagCenter(Interpreter& interp, const std::string& tagText);   // CENTER..., CENTER=..., CENTER#NAME
TagResult doTagDecimal(Interpreter& interp, const std::string& tagText);  // DEC=..., DECIMAL=...
// RIGHT..., RIGHT#NAME. Meant for the R chain after its first step, which
// draws the collected runs and records the line rectangle's far corner;
// NotMine for any tag that does not begin with RIGHT.
TagResult doTagRight(Interpreter& interp, const std::string& tagText);
// Column moves: C#NAME, C+n, C-n, Cn and any other C tag (the last row of
// the C chain, after CPI, CENTER, CHARSET= and CHAIN=).
TagResult doTagColumn(Interpreter& interp, const std::string& tagText);
// /C..., /J..., /R...: the end of an alignment.
TagResult doTagCloseAlignment(Interpreter& interp, const std::string& tagText);

}  // namespace lumeck
