// Colours of the report's colour tags (FGCOLOR=, BGCOLOR=, LINECOLOR= and
// the rest): a colour name or three comma-separated numbers red, green, blue.
#pragma once

#include "platform/geometry.h"

#include <string_view>

namespace lumeck {

// The colour named by value (case ignored): one of the names BLACK, WHITE,
// RED, GREEN, BLUE, AQUA, FUCHSIA, YELLOW, NAVY, OLIVE, PURPLE, MAROON,
// GRAY/DKGRAY, LTGRAY/SILVER, or "r,g,b". A field of "r,g,b" that is no
// number counts 0; a number is cut to a whole number and kept within 0..255.
// Any other text gives black.
Color parseColor(std::string_view value);

}  // namespace lumeck
