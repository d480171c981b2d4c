#include "colors.h"

#include "util/numbers.h"
#include "util/strings.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace lumeck {

namespace {

// One field of "r,g,b": a number cut to a whole number and kept within a
// byte (a value out of range would otherwise run into the next colour
// channel); anything that is no number counts 0.
int colorChannel(std::string_view field) {
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    while (!field.empty() && field.back() == ' ') field.remove_suffix(1);
    if (field.empty() || !isNumber(field)) return 0;
    double v = std::trunc(toFloat(field));
    if (!(v > 0)) return 0;  // negative and NaN
    return v >= 255 ? 255 : int(v);
}

}  // namespace

Color parseColor(std::string_view value) {
    std::string upper = asciiUpper(value);
    if (std::count(upper.begin(), upper.end(), ',') == 2) {
        auto c1 = upper.find(',');
        auto c2 = upper.find(',', c1 + 1);
        std::string_view u = upper;
        return rgb(colorChannel(u.substr(0, c1)), colorChannel(u.substr(c1 + 1, c2 - c1 - 1)),
                   colorChannel(u.substr(c2 + 1)));
    }
    static constexpr std::array<std::pair<std::string_view, Color>, 16> names{{
        {"BLACK", 0x000000},   {"WHITE", 0xFFFFFF},  {"RED", 0x0000FF},     {"GREEN", 0x008000},
        {"BLUE", 0xFF0000},    {"AQUA", 0xFFFF00},   {"FUCHSIA", 0xFF00FF}, {"YELLOW", 0x00FFFF},
        {"NAVY", 0x800000},    {"OLIVE", 0x008080},  {"PURPLE", 0x800080},  {"MAROON", 0x000080},
        {"GRAY", 0x808080},    {"DKGRAY", 0x808080}, {"LTGRAY", 0xC0C0C0},  {"SILVER", 0xC0C0C0},
    }};
    for (const auto& [name, color] : names)
        if (upper == name) return color;
    return clBlack;
}

}  // namespace lumeck
