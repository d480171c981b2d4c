// The current font of the text runs and the font tags: bold, italic,
// underline and strike-out (B, I, U, K and their closing tags), the font
// name (F<name>), the size (P<size>), the colour (FGCOLOR=), the character
// set (CHARSET=) and the rotation of text (ANGLE=, /ANGLE).
//
// The current font is the font text is drawn with: on the page printer the
// page printer's own font (handed to each new page canvas), otherwise the
// font of the current canvas. ANGLE= draws with a rotated copy of it on the
// canvas while the current font itself stays unrotated; any change of the
// current font puts the unrotated font back on the canvas.
#pragma once

#include "dispatcher.h"
#include "platform/canvas.h"

#include <string>
#include <string_view>

namespace lumeck {

class Interpreter;

// The current font (without the rotation of ANGLE=). A default font when
// the output has no canvas yet.
Font currentFont(const Interpreter& interp);
// Makes font the current font; its height follows its size at the
// printer's vertical resolution. Ends the effect of a rotation in force.
void setCurrentFont(Interpreter& interp, Font font);

// The size in points or the name of the current font.
void setFontSize(Interpreter& interp, double points);
void setFontName(Interpreter& interp, const std::string& name);
// CHARSET=: a character-set name or number (see charsetFromValue); an
// unknown name changes nothing.
void getCharsetNumber(Interpreter& interp, std::string_view value);
// Ends a rotation of ANGLE= in force: the canvas gets the unrotated
// current font back.
void endRotation(Interpreter& interp);

// ---- tag handlers (rows of handler_table.cpp) ------------------------------
TagResult doTagBold(Interpreter& interp, const std::string& tagText);       // B
TagResult doTagItalic(Interpreter& interp, const std::string& tagText);     // I
TagResult doTagUnderline(Interpreter& interp, const std::string& tagText);  // U
TagResult doTagStrikeOut(Interpreter& interp, const std::string& tagText);  // K
TagResult doTagFgColor(Interpreter& interp, const std::string& tagText);    // FGCOLOR=
TagResult doTagFontName(Interpreter& interp, const std::string& tagText);   // F<name>
TagResult doTagFontSize(Interpreter& interp, const std::string& tagText);   // P<size>
TagResult doTagCharset(Interpreter& interp, const std::string& tagText);    // CHARSET=
TagResult doTagAngle(Interpreter& interp, const std::string& tagText);      // ANGLE=
// Closing tags: /ANGLE (other /A names are consumed), /B... (not /BACK...),
// /I... (not /INDENT), /K..., /U.
TagResult doTagCloseFont(Interpreter& interp, const std::string& tagText);

}  // namespace lumeck
