// Colour names and "r,g,b" values of the colour tags, and the character
// sets of CHARSET=.
#include "report/colors.h"
#include "report/fonts_charsets.h"

#include <gtest/gtest.h>

namespace lumeck {
namespace {

TEST(ParseColor, NamesGiveTheirWindowsColourValues) {
    struct Case { const char* value; Color expected; } cases[] = {
        {"BLACK", 0x000000},  {"WHITE", 0xFFFFFF},   {"RED", 0x0000FF},    {"GREEN", 0x008000},
        {"BLUE", 0xFF0000},   {"AQUA", 0xFFFF00},    {"FUCHSIA", 0xFF00FF}, {"YELLOW", 0x00FFFF},
        {"NAVY", 0x800000},   {"OLIVE", 0x008080},   {"PURPLE", 0x800080}, {"MAROON", 0x000080},
        {"GRAY", 0x808080},   {"DKGRAY", 0x808080},  {"LTGRAY", 0xC0C0C0}, {"SILVER", 0xC0C0C0},
        {"red", 0x0000FF},    {"Navy", 0x800000},
    };
    for (const auto& c : cases) EXPECT_EQ(parseColor(c.value), c.expected) << c.value;
}

TEST(ParseColor, UnknownNamesAndOtherTextGiveBlack) {
    for (const char* v : {"", "ORANGE", "RED ", "1,2", "1,2,3,4", "#FF0000"})
        EXPECT_EQ(parseColor(v), clBlack) << v;
}

TEST(ParseColor, ThreeNumbersAreRedGreenBlueWithRedInTheLowByte) {
    struct Case { const char* value; Color expected; } cases[] = {
        {"255,0,0", 0x0000FF},
        {"0,128,0", 0x008000},
        {"1,2,3", 0x030201},
        {"0, 128, 255", 0xFF8000},   // blanks around the numbers
        {"x,128,0", 0x008000},       // a field that is no number counts 0
        {",,255", 0xFF0000},         // empty fields count 0
        {"12.7,0,0", 0x00000C},      // cut to a whole number
        {"1,5,0,0", 0x000000},       // four fields: no colour triple, no name
        {"300,0,0", 0x0000FF},       // kept within a byte, no carry into green
        {"-5,10,0", 0x000A00},       // negative counts 0
    };
    for (const auto& c : cases) EXPECT_EQ(parseColor(c.value), c.expected) << c.value;
}

TEST(CharsetFromValue, NamesNumbersAndNothing) {
    struct Case { const char* value; std::optional<int> expected; } cases[] = {
        {"ANSI", 0},       {"DEFAULT", 1},     {"SYMBOL", 2},      {"MAC", 77},
        {"SHIFTJIS", 128}, {"HANGEUL", 129},   {"JOHAB", 130},     {"GB2312", 134},
        {"CHINESEBIG5", 136}, {"OEM", 255},    {"GREEK", 161},     {"TURKISH", 162},
        {"VIETNAMESE", 163}, {"HEBREW", 177},  {"ARABIC", 178},    {"BALTIC", 186},
        {"RUSSIAN", 204},  {"THAI", 222},      {"EASTEUROPE", 238},
        {" russian ", 204}, {"238", 238},      {" 161 ", 161},     {"0", 0},
        {"KLINGON", std::nullopt}, {"", std::nullopt}, {"1.5", std::nullopt},
        {"256", std::nullopt}, {"-1", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(charsetFromValue(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace lumeck
