// Report text is 8-bit bytes everywhere inside the engine (Windows-1252 by
// default). This codec turns bytes into Unicode where text reaches Qt, a PDF
// ToUnicode map or a file meant for people; other code pages follow the
// font's character set. SYMBOL maps byte b to U+F000+b.
#pragma once

#include <array>
#include <string>
#include <string_view>

class QString;

namespace lumeck {

// The Unicode code point of each byte for a Windows character set
// (charset:: values of canvas.h). Bytes with no character map to U+FFFD.
const std::array<char32_t, 256>& codePageTable(int charset);

// The Windows code page number used for a character set (1252, 1250, ...).
int codePageOf(int charset);

QString toQString(std::string_view bytes, int charset = 1);
std::string toUtf8(std::string_view bytes, int charset = 1);
// Unicode back to bytes of the character set; characters without a byte
// become '?'.
std::string fromQString(const QString& text, int charset = 1);
std::string fromUtf8(std::string_view utf8, int charset = 1);

}  // namespace lumeck
