// The tag handlers of the alignment (justify, centre, right, decimal, the
// column moves) and of the named positions and frames, as the letter chains
// of handler_table.cpp call them. Until alignment and frames land,
// alignment_frame_tags_unbuilt.cpp holds definitions that refuse their tags
// (the tags are drawn as text); the definitions of those features then take
// their place.
#pragma once

#include "dispatcher.h"

#include <string>

namespace lumeck {

class Interpreter;

// A: AT=v[,h]: a move down and across.
TagResult doTagAtPosition(Interpreter& interp, const std::string& tagText);
// C: CENTER..., CENTER#NAME.
TagResult doTagCenter(Interpreter& interp, const std::string& tagText);
// C: CHAIN=A,B,...: the frames' next frames.
TagResult doTagChain(Interpreter& interp, const std::string& tagText);
// C: any other C tag, the last of its chain: a column move (C#NAME, C+n,
// C-n, Cn).
TagResult doTagColumn(Interpreter& interp, const std::string& tagText);
// D: DEC=..., DECIMAL=...
TagResult doTagDecimal(Interpreter& interp, const std::string& tagText);
// F: FRAME#NAME.
TagResult doTagFrame(Interpreter& interp, const std::string& tagText);
// I: INDENT, INDENT=n, INDENT=Cn.
TagResult doTagIndent(Interpreter& interp, const std::string& tagText);
// J: JUST..., JUSTIFY#NAME.
TagResult doTagJust(Interpreter& interp, const std::string& tagText);
// N: NEXTFRAME.
TagResult doTagNextFrame(Interpreter& interp, const std::string& tagText);
// R: RIGHT..., RIGHT#NAME (after the first step of every R tag, which has
// drawn the collected runs and recorded the tag rectangle's far corner).
TagResult doTagRight(Interpreter& interp, const std::string& tagText);
// U: USE#NAME[,AUTO].
TagResult doTagUse(Interpreter& interp, const std::string& tagText);
// /C..., /J..., /R...: the alignment ends.
TagResult doTagCloseAlignment(Interpreter& interp, const std::string& tagText);
// /INDENT.
TagResult doTagCloseIndent(Interpreter& interp, const std::string& tagText);
// /USE...: the text leaves the frame.
TagResult doTagCloseUse(Interpreter& interp, const std::string& tagText);
// =NAME, =#NAME: a move to the named position.
TagResult doTagGoToPosition(Interpreter& interp, const std::string& tagText);
// #NAME: the current point becomes the named position.
TagResult doTagDefinePosition(Interpreter& interp, const std::string& tagText);

}  // namespace lumeck
