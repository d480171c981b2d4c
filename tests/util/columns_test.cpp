#include "util/columns.h"

#include <gtest/gtest.h>

#include <string>

using namespace lumeck;

namespace {

// The character at a 1-based column of a laid-out line.
char at(const std::string& line, int column) { return line.at(static_cast<std::size_t>(column - 1)); }

// The laid-out line without its trailing blanks.
std::string trimmed(const std::string& line) { return line.substr(0, line.find_last_not_of(' ') + 1); }

TEST(LayoutColumns, AlwaysGivesFiveHundredColumns) {
    for (const char* line : {"", "abc", "<C 499>abcdef", "<C-10>x", "<DECIMAL=C3>12345678"}) {
        const std::string out = layoutColumns(line);
        EXPECT_EQ(out.size(), 500u) << line;
    }
    EXPECT_EQ(layoutColumns(""), std::string(500, ' '));
}

TEST(LayoutColumns, ColumnTagsSetAndMoveTheColumn) {
    const std::string out = layoutColumns("<C 10>AB<C+2>C");
    EXPECT_EQ(at(out, 10), 'A');
    EXPECT_EQ(at(out, 11), 'B');
    EXPECT_EQ(at(out, 14), 'C');
    EXPECT_EQ(trimmed(out), std::string(9, ' ') + "AB  C");
}

struct LayoutCase {
    std::string line;
    std::string expected;  // the line up to its last non-blank
};

TEST(LayoutColumns, TagTable) {
    const LayoutCase cases[] = {
        {"ab", "ab"},
        {"a b", "a b"},
        {"<C12>x", std::string(11, ' ') + "x"},
        {"<c 3>x", "  x"},                          // tags compare in upper case
        {"abcdef<C-3>X", "abcXef"},                 // C-3 moves left and overwrites
        {"ab<C2.5>x", "ax"},                        // 2.5 rounds to 2 (halves to even)
        {"ab<C3.5>x", "ab x"},                      // 3.5 rounds to 4
        {"ab<CENTER>c", "abc"},                     // no number: no change
        {"ab<B>c<>d", "abcd"},                      // other tags are dropped
        {"x   <C+0>y", "x   y"},                    // blanks only advance
        {"ab   ", "ab"},
    };
    for (const LayoutCase& c : cases) EXPECT_EQ(trimmed(layoutColumns(c.line)), c.expected) << c.line;
}

TEST(LayoutColumns, DecimalTagAlignsTheDecimalPointOnItsColumn) {
    const std::string comma = layoutColumns("<DECIMAL=C20>123,45");
    EXPECT_EQ(at(comma, 20), ',');
    EXPECT_EQ(trimmed(comma), std::string(16, ' ') + "123,45");

    const std::string digits = layoutColumns("<DECIMAL=C20>123");
    EXPECT_EQ(at(digits, 19), '3');
    EXPECT_EQ(trimmed(digits), std::string(16, ' ') + "123");
}

TEST(LayoutColumns, DecimalAlignmentTrimsTheNumberAndEndsAtTheNextTag) {
    // The number is trimmed, written, and the column continues after it;
    // the alignment holds for one number only.
    const std::string out = layoutColumns("<DECIMAL=C10>  -1.5  <B>x y");
    EXPECT_EQ(trimmed(out), std::string(7, ' ') + "-1.5x y");
    // A value not beginning with C, or a second "=", changes nothing else.
    EXPECT_EQ(trimmed(layoutColumns("<DECIMAL=R10>12")), "12");
    EXPECT_EQ(trimmed(layoutColumns("<DECIMAL=C5=9>1.2")), "   1.2");
    EXPECT_EQ(trimmed(layoutColumns("<DECIMAL=Cx>12")), "12");  // no number: off
    EXPECT_EQ(trimmed(layoutColumns("<DECIMAL=>12")), "12");
}

TEST(LayoutColumns, EscapedAndLoneAngleBracketsStayCharacters) {
    EXPECT_EQ(trimmed(layoutColumns("a\\<b>c")), "a<b>c");
    EXPECT_EQ(trimmed(layoutColumns("a<b")), "a<b");
    EXPECT_EQ(trimmed(layoutColumns("1 \\< 2")), "1 < 2");
}

TEST(LayoutColumns, CharactersOutsideTheLineAreDropped) {
    EXPECT_EQ(trimmed(layoutColumns("<C 499>abcdef")), std::string(498, ' ') + "ab");
    EXPECT_EQ(trimmed(layoutColumns("<C-5>abcdefg")), "fg");  // a to e fall on columns -4 to 0
    EXPECT_EQ(trimmed(layoutColumns("<C 100000000000>x")), "");
    EXPECT_EQ(trimmed(layoutColumns("<DECIMAL=C2>12345,5")), "5,5");
    EXPECT_EQ(trimmed(layoutColumns("<DECIMAL=C9999>1.5<C1>x")), "x");
    EXPECT_EQ(trimmed(layoutColumns("<C1e300>x<C+1e300>y<C+1e300>z")), "");
}

TEST(ColumnLetter, IsTheCharacterOfCodeNPlus64UpperCased) {
    EXPECT_EQ(columnLetter(1), 'A');
    EXPECT_EQ(columnLetter(26), 'Z');
    EXPECT_EQ(columnLetter(33), 'A');  // 'a' upper-cased
    EXPECT_EQ(columnLetter(27), '[');
}

}  // namespace
