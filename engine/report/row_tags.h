// The tags of the R handler but RIGHT (alignment) and RESTORE= (saved
// settings): the first step every R tag takes, ROTATE, RECT and the row
// moves (R+n, R-n, R#NAME, Rn).
#pragma once

#include "dispatcher.h"

#include <string>

namespace lumeck {

class Interpreter;

// ---- tag handlers (rows of handler_table.cpp) --------------------------------
// Any R tag, first: the collected alignment runs are drawn and the current
// point becomes the far corner of the pending tag rectangle.
TagResult flushRunsBeforeRTag(Interpreter& interp, const std::string& tagText);
// ROTATE=degrees: the rotation of the next picture; a value that is no whole
// number is refused.
TagResult doTagRotate(Interpreter& interp, const std::string& tagText);
// After RIGHT and RESTORE=: the alignment ends; RECT[#NAME] draws the frame
// of the tag rectangle, any other R tag moves to a row.
TagResult doTagRectOrRowMove(Interpreter& interp, const std::string& tagText);

}  // namespace lumeck
