// The font specification ("name,size,styles...") and the measuring of text
// on the printer's canvas, as a report run draws it on that printer.
#pragma once

#include "platform/canvas.h"
#include "platform/font_metrics.h"

#include <optional>
#include <string>
#include <string_view>

namespace lumeck::library {

struct FontSpec {
    std::string name;
    std::optional<int> size;  // points; none: the canvas's current size
    bool bold = false, italic = false, underline = false, strikeOut = false;
};

// Reads a specification: field 1 the name, field 2 the size when it is
// present and a number (a number that is no whole one throws
// std::invalid_argument; any other text is no size), fields 3 and later the
// styles by their first letter (B, I, U, K; others ignored). With
// sizeRequired a size that is missing or no whole number throws.
FontSpec readFontSpec(std::string_view spec, bool sizeRequired = false);

// The canvas's font made after the specification: the name, the size (or
// the canvas's current one) at the canvas's vertical resolution, only the
// styles given.
Font fontOf(const FontSpec& spec, const Canvas& canvas);

// The number of printed lines a text takes wrapped at width, in a font:
// each line (separated by line feeds) that fits counts 1; a longer line is
// cut into the longest pieces that fit, each moved back to after its last
// blank, control character or hyphen when the cut falls inside a word (a
// word wider than the width is cut inside), the blanks and control
// characters after a piece dropped. Every line counts at least 1. Linear in
// the length of the text.
long long wrappedLineCount(const FontMetrics& metrics, std::string_view text, int width);

// "%.2f" and "%.3f" whatever the locale.
std::string fixedPoint(double value, int decimals);

}  // namespace lumeck::library
