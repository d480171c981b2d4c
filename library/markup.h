// The markup conversions: rich text, and tables drawn with characters, as
// report markup.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lumeck::library {

// convertRTF: the text of the rich text line by line, each line beginning
// with its size tag, with the bold, underline, italic, strike-out, font and
// colour tags where a character's formatting changes; "<" and "\" escaped
// with "\"; lines whose size differs from the line before them joined by
// "<Pn><ADJUST=LPI>" and "<ADJUST=LPI>"; lines separated by CR LF; the
// styles still on closed at the end.
std::string richTextMarkup(std::string_view richText);

// drawArray: each row (rows end at line feeds; a row's text before its first
// tab is its prefix, written as it is) as a named position, its horizontal
// rules as lines, its "#" as named cells (firstCellId, then growing by
// cellIdStep), its text runs at their columns; then the vertical rules
// down the rows.
std::string drawnTableMarkup(std::string_view drawing, std::int64_t firstCellId, std::int64_t cellIdStep);

}  // namespace lumeck::library
