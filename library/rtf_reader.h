// Our reader of rich text (RTF): the text of a document as a rich edit
// control holds it, one byte a character with its character formatting,
// and the line ends between its paragraphs.
//
// Read: groups (formatting is kept per group), the font table (names, at
// most 31 characters as the control keeps them) and the colour table,
// \plain, \b, \i, \ul and its kinds, \ulnone, \strike, \striked, \f, \fs
// (half points, taken in whole points), \cf, \deff; \par, \line, \page,
// \sect and \row end a line, \tab and \cell are a tab; \'hh, \uN (with
// \ucN: the character in Windows-1252 when it has one there, else the
// writer's fallback characters), the escaped "\\", "\{", "\}", and the
// symbols \~, \_, \emdash, \endash, \bullet, quotes. Skipped: pictures,
// objects, \bin data, every destination marked "\*", and the known
// destinations that are no text of the document (style sheet, info,
// headers and footers, footnotes, field instructions, list tables, ...).
// A text that does not begin with "{\rtf" is plain text: its lines in the
// control's default font.
//
// The reader keeps no recursion and no limit of its own: it walks the
// bytes once, and its memory grows with the text it keeps.
#pragma once

#include "platform/geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeck::library {

struct RtfFormat {
    std::string font;              // the font's name; empty when the document names none
    int size = 12;                 // points
    bool bold = false, italic = false, underline = false, strikeOut = false;
    std::optional<Color> color;    // none: the automatic colour (black)
    friend bool operator==(const RtfFormat&, const RtfFormat&) = default;
};

struct RtfItem {
    bool lineEnd = false;
    unsigned char byte = 0;        // the character (Windows-1252)
    std::uint32_t format = 0;      // index into RtfText::formats
};

struct RtfText {
    std::vector<RtfFormat> formats;
    std::vector<RtfItem> items;    // characters and line ends, in order
};

RtfText readRtf(std::string_view richText);

}  // namespace lumeck::library
