// Numbers and strings as the content streams write them: numbers rounded to
// the asked decimals, trailing zeros dropped, never a minus zero, never an
// exponent; strings literal with escapes unless hex is shorter.
#include "pdf/pdf_output.h"

#include <gtest/gtest.h>

#include <string>

using namespace lumeck::pdf;

namespace {

struct NumberCase {
    double value;
    int decimals;
    const char* text;
};

TEST(PdfNumbers, RoundToTheDecimalsAsTheExactValueDoes) {
    const NumberCase cases[] = {
        {0.125, 2, "0.12"},  // an exact half goes to the even digit
        {0.375, 2, "0.38"},
        {2.5, 0, "2"},
        {-0.25, 2, "-0.25"},
        {-0.001, 2, "0"},
        {-0.004, 3, "-0.004"},
        {1.23456789, 4, "1.2346"},
        {0.1, 5, "0.1"},
        {-1234.5678, 3, "-1234.568"},
        {3.0000001, 4, "3"},
        {0.04999, 1, "0"},
        {12.34, 2, "12.34"},
        {2147483.6475, 3, "2147483.647"},  // beyond the small numbers: the exact formatting
        {-1e20, 1, "-100000000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(number(c.value, c.decimals), c.text) << c.value << " / " << c.decimals;
}

TEST(PdfNumbers, AHugeValueIsWrittenWholeNotAsGarbage) {
    std::string s = number(1e300, 2);
    ASSERT_EQ(s.size(), 301u);
    EXPECT_EQ(s.substr(0, 5), "10000");
    EXPECT_EQ(s.find_first_not_of("0123456789"), std::string::npos);
}

TEST(PdfStrings, LiteralWithEscapesUnlessHexIsShorter) {
    const std::pair<std::string, const char*> cases[] = {
        {"Hello, world", "(Hello, world)"},
        {"a(b)c\\d", "(a\\(b\\)c\\\\d)"},
        {"line\r\nend", "(line\\r\\nend)"},
        {"caf\xE9 \x80", "(caf\xE9 \x80)"},      // 8-bit bytes stand as they are
        {"AB\x01", "(AB\\001)"},                  // 8 bytes either way: literal
        {"A\x01", "<4101>"},
        {"\x01\x02\x1F", "<01021F>"},              // octal escapes would be longer
        {"((((", "(\\(\\(\\(\\()"},              // escapes as long as hex: literal
        {"", "()"},
    };
    for (const auto& [bytes, text] : cases) {
        std::string out;
        appendString(out, bytes);
        EXPECT_EQ(out, text) << bytes;
    }
}

}  // namespace
