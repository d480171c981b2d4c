/*
 * Turns the value of a CHARSET= tag into a set number by trimming it, looking it up among the
 * fixed names and only then reading it as a number; getCharsetNumber leaves the font alone when
 * nothing comes back.
 */
#include "fonts_charsets.h"

#include "platform/canvas.h"
#include "util/numbers.h"
#include "util/strings.h"

#include <array>
#include <cmath>
#include <utility>

namespace lumeck {

std::optional<int> charsetFromValue(std::string_view value) {
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    while (!value.empty() && value.back() == ' ') value.remove_suffix(1);
    std::string upper = asciiUpper(value);
    // The size must equal the number of rows: a larger one would add empty names, which an empty
    // value would match.
    static constexpr std::array<std::pair<std::string_view, int>, 19> names{{
        {"ANSI", charset::Ansi},         {"DEFAULT", charset::Default},
        {"SYMBOL", charset::Symbol},     {"MAC", charset::Mac},
        {"SHIFTJIS", charset::ShiftJis}, {"HANGEUL", charset::Hangeul},
        {"JOHAB", charset::Johab},       {"GB2312", charset::Gb2312},
        {"CHINESEBIG5", charset::ChineseBig5}, {"OEM", charset::Oem},
        {"GREEK", charset::Greek},       {"TURKISH", charset::Turkish},
        {"VIETNAMESE", charset::Vietnamese}, {"HEBREW", charset::Hebrew},
        {"ARABIC", charset::Arabic},     {"BALTIC", charset::Baltic},
        {"RUSSIAN", charset::Russian},   {"THAI", charset::Thai},
        {"EASTEUROPE", charset::EastEurope},
    }};
    for (const auto& [name, set] : names)
        if (upper == name) return set;
    // A number: only a whole byte value is a character set (an empty text,
    // which passes the number test, and fractions change nothing).
    if (upper.empty() || !isNumber(upper)) return std::nullopt;
    double v = toFloat(upper);
    // Tested before the cast, since converting a double beyond int's range is undefined; 161.5
    // differs from its truncation 161, and NaN differs even from itself.
    if (v != std::trunc(v) || v < 0 || v > 255) return std::nullopt;
    return int(v);
}

}  // namespace lumeck
