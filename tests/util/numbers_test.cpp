/*
 * Pins down the number helpers: rounding, lenient reading of typed text, clean-up of formatted
 * numbers and strict conversion to and from text. The lenient group takes comma or point as the
 * decimal sign, and toFloat falls back to a value instead of failing. The strict group,
 * parseDouble and parseInteger, returns an empty optional for text that is not wholly a number.
 * normalizeNumber sits between them: it gives a plain number, the unchanged input, or a formula
 * built in the form that textFormula produces.
 */
#include "util/numbers.h"

#include <gtest/gtest.h>

#include <string>

using namespace lumeck;

namespace {

TEST(MinMax, GiveTheSmallerAndTheLarger) {
    EXPECT_EQ(minOf(3, -2), -2);
    EXPECT_EQ(maxOf(3, -2), 3);
    EXPECT_EQ(minOf(5, 5), 5);
}

// A tie goes to the even neighbour, so 1.5 and 2.5 both give 2; other values go to the nearest
// integer, whatever their sign.
TEST(RoundHalfEven, RoundsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(roundHalfEven(0.5), 0);
    EXPECT_EQ(roundHalfEven(1.5), 2);
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(-2.5), -2);
    EXPECT_EQ(roundHalfEven(-3.5), -4);
    EXPECT_EQ(roundHalfEven(2.6), 3);
    EXPECT_EQ(roundHalfEven(-2.4), -2);
    EXPECT_GT(roundHalfEven(1e300), 0);  // clamped, no overflow
}

struct NumberCase {
    std::string text;
    bool number;
};

// Empty text counts as a number, and blanks are accepted around the number but not inside it. The
// shape alone is not enough: 1e999 is well formed but too large for a double.
TEST(IsNumber, AcceptsCommaOrPointAndTheNumberShape) {
    const NumberCase cases[] = {
        {"", true},         {"1,5", true},      {"1.5", true},      {"1.234,5", false},
        {"12", true},       {" 12 ", true},     {"-3", true},       {"+3", true},
        {"1e3", true},      {"1E-3", true},     {"1e", false},      {".5", true},
        {"5.", true},       {".", false},       {"-", false},       {"abc", false},
        {"1 2", false},     {"1,000,000", false}, {"inf", false},   {"nan", false},
        {"0x10", false},    {"+-2", false},     {"--2", false},     {"1e999", false},
    };
    for (const NumberCase& c : cases) EXPECT_EQ(isNumber(c.text), c.number) << "'" << c.text << "'";
}

struct FloatCase {
    std::string text;
    double value;
};

// Empty text gives 0, but text that does not parse gives 1. The sign pair "+-" is read as minus
// here although isNumber refuses it, while "-+" falls back to 1.
TEST(ToFloat, ParsesWithCommaOrPointAndFallsBackToOne) {
    const FloatCase cases[] = {
        {"", 0},        {"abc", 1},   {"+-2,5", -2.5}, {"2,5", 2.5},  {"-2.5", -2.5},
        {" 7 ", 7},     {"1e2", 100}, {"1.234,5", 1},  {"+3", 3},     {"-+3", 1},
    };
    for (const FloatCase& c : cases) EXPECT_DOUBLE_EQ(toFloat(c.text), c.value) << "'" << c.text << "'";
}

struct NormalizeCase {
    std::string text, decimal, expected;
};

// With no decimal sign given, the text itself decides: in "1.234,56" the later separator is the
// decimal one, and the repeated point in "1.234.567" can only group thousands. A given decimal
// sign overrides this, so "1,5" with "." becomes 15. A trailing sign moves to the front. The pound
// literal is split because a hex escape would otherwise swallow the digits 1 and 2.
TEST(NormalizeNumber, TurnsFormattedNumbersIntoCellValues) {
    const NormalizeCase cases[] = {
        {"1.234,56", "", "1234.56"},
        {"1,234.56", "", "1234.56"},
        {"1.234.567", "", "1234567"},
        {"12,5-", "", "-12.5"},
        {"$ 3.50", "", "3.50"},
        {"\x80 1.000,00", "", "1000.00"},    // euro sign
        {"\xA3" "12", "", "12"},             // pound sign
        {"  42  ", "", "42"},
        {"1,5", "", "1.5"},
        {"1,5", ".", "15"},                  // "," is the thousands separator here
        {"1.234,56", ",", "1234.56"},
        {"1,234.56", ".", "1234.56"},
        {"1.234", ",", "1234"},
        {"7+", "", "+7"},
        {"-", "", "=\"-\""},                 // too short to move its sign; no number
    };
    for (const NormalizeCase& c : cases) {
        EXPECT_EQ(normalizeNumber(c.text, c.decimal), c.expected) << "'" << c.text << "' with '" << c.decimal << "'";
    }
}

TEST(NormalizeNumber, KeepsTextWithOtherCharactersUnchanged) {
    EXPECT_EQ(normalizeNumber("N/A", ""), "N/A");
    EXPECT_EQ(normalizeNumber("  N/A ", ""), "  N/A ");
    EXPECT_EQ(normalizeNumber("$", ""), "$");       // a lone currency sign stays
    // Only one leading currency sign is dropped, so a second one makes the whole input ordinary
    // text.
    EXPECT_EQ(normalizeNumber("$$5", ""), "$$5");
    EXPECT_EQ(normalizeNumber("say \"1\"", ""), "say \"1\"");
}

TEST(NormalizeNumber, GivesATextFormulaForNumberLikeTextThatDoesNotParse) {
    EXPECT_EQ(normalizeNumber("1-2-3", ""), "=\"1-2-3\"");
    EXPECT_EQ(normalizeNumber(" 1.2,3.4 ", ""), "=\" 1.2,3.4 \"");  // the input as it was
    EXPECT_EQ(normalizeNumber("+-5", ""), "=\"+-5\"");
}

TEST(TextFormula, DoublesTheQuotesOfTheText) {
    EXPECT_EQ(textFormula("abc"), "=\"abc\"");
    EXPECT_EQ(textFormula("say \"hi\""), "=\"say \"\"hi\"\"\"");
    EXPECT_EQ(textFormula(""), "=\"\"");
}

TEST(NumberText, ParseDoubleTakesOnlyWholeDecimalText) {
    const std::pair<const char*, double> good[] = {
        {"1.5", 1.5}, {"-2", -2}, {"+3", 3}, {".5", 0.5}, {"5.", 5}, {"1e3", 1000}, {"1E-2", 0.01}, {"0", 0},
    };
    for (const auto& [text, value] : good) {
        // Must stop the test on failure, because the next line dereferences the optional.
        ASSERT_TRUE(parseDouble(text).has_value()) << text;
        EXPECT_DOUBLE_EQ(*parseDouble(text), value) << text;
    }
    for (const char* bad : {"", " 1", "1 ", "1,5", "abc", "inf", "nan", "-inf", "0x10", "+-1", "--1", "1e", ".", "+", "1e999"})
        EXPECT_FALSE(parseDouble(bad).has_value()) << bad;
}

TEST(NumberText, ParseIntegerTakesOnlyWholeIntegers) {
    // A plus sign is accepted; the last bad text below has 20 digits and exceeds the 64-bit range.
    EXPECT_EQ(parseInteger("42"), 42);
    EXPECT_EQ(parseInteger("-42"), -42);
    EXPECT_EQ(parseInteger("+42"), 42);
    for (const char* bad : {"", "4.2", " 4", "4 ", "+-4", "x", "99999999999999999999"})
        EXPECT_FALSE(parseInteger(bad).has_value()) << bad;
}

TEST(NumberText, FormatRoundTripsWithAPoint) {
    EXPECT_EQ(formatDouble(1.5), "1.5");
    EXPECT_EQ(formatDouble(-0.25), "-0.25");
    EXPECT_EQ(formatDouble(100), "100");
    // Compared exactly, not within a tolerance: the text must carry enough digits to give back the
    // same double, even for 1.0 / 3.
    for (double v : {0.1, 1.0 / 3, 123456.789, 1e-300, -7e22})
        EXPECT_EQ(parseDouble(formatDouble(v)), v) << formatDouble(v);
    EXPECT_EQ(formatInteger(-1234567890123LL), "-1234567890123");
    EXPECT_EQ(formatInteger(0), "0");
}

}  // namespace
