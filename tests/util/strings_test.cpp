/*
 * Covers the text helpers: separated fields, prefixes, substrings, search, replacement and case
 * folding. Positions and field numbers count from 1, which leaves 0 free to mean not found. Case
 * is treated in three ways that must not be mixed up: exact, folding ASCII letters only, and
 * folding the Windows-1252 letters by byte value. The last is why accented characters appear as
 * single-byte escapes.
 */
#include "util/strings.h"

#include <gtest/gtest.h>

#include <string>

using namespace lumeck;

namespace {

struct FieldCase {
    int n;
    std::string text;
    std::string expected;
};

// A field number outside the list gives empty text, the same as a field that is really empty;
// fieldCount is what tells the two apart.
TEST(GetField, TakesTheNthFieldBetweenSeparators) {
    const FieldCase cases[] = {
        {1, "a;b;c", "a"},      {2, "a;b;c", "b"},     {3, "a;b;c", "c"},
        {4, "a;b;c", ""},       {0, "a;b;c", ""},      {-1, "a;b;c", ""},
        {1, "", ""},            {1, "abc", "abc"},     {2, "a;b;", "b"},
        {3, "a;b;", ""},        {1, ";x", ""},         {2, ";x", "x"},
        {2, "a;;c", ""},        {3, "a;;c", "c"},
    };
    for (const FieldCase& c : cases)
        EXPECT_EQ(getField(c.n, c.text, ';'), c.expected) << "field " << c.n << " of '" << c.text << "'";
}

TEST(GetField, LastFieldAfterATrailingSeparatorExistsAndIsEmpty) {
    EXPECT_EQ(fieldCount("a,b,", ','), 3);
    EXPECT_EQ(getField(3, "a,b,", ','), "");
    EXPECT_EQ(fieldIndex("", "a,b,", ','), 3);
}

TEST(FieldCount, IsSeparatorsPlusOne) {
    EXPECT_EQ(fieldCount("", ','), 1);
    EXPECT_EQ(fieldCount("abc", ','), 1);
    EXPECT_EQ(fieldCount(",,", ','), 3);
    EXPECT_EQ(fieldCount("a\tb", '\t'), 2);
}

// The first match wins, so "b" finds "B" at 2 before the exact "b" at 3. Empty text still holds
// one empty field, which is why searching it for "" gives 1 and not 0.
TEST(FieldIndex, FindsTheFirstEqualFieldIgnoringAsciiCase) {
    EXPECT_EQ(fieldIndex("b", "a,B,b", ','), 2);
    EXPECT_EQ(fieldIndex("LETTER", "a4,letter,legal", ','), 2);
    EXPECT_EQ(fieldIndex("x", "a,b", ','), 0);
    EXPECT_EQ(fieldIndex("", "", ','), 1);
    EXPECT_EQ(fieldIndex("a", "", ','), 0);
    EXPECT_EQ(fieldIndex("ab", "a,abc", ','), 0);  // whole fields only
    // Only ASCII letters fold: e-acute and E-acute differ.
    EXPECT_EQ(fieldIndex("\xE9", "\xC9", ','), 0);
}

TEST(Prefixes, StartsTextIgnoresCaseAndStartsStrDoesNot) {
    EXPECT_TRUE(startsText("Hello", "hE"));
    EXPECT_TRUE(startsText("Hello", ""));
    EXPECT_TRUE(startsText("", ""));
    EXPECT_FALSE(startsText("He", "Hello"));
    EXPECT_FALSE(startsText("\xE9t\xE9", "\xC9"));
    EXPECT_TRUE(startsStr("Hello", "He"));
    EXPECT_FALSE(startsStr("Hello", "he"));
    EXPECT_TRUE(startsStr("Hello", ""));
    EXPECT_FALSE(startsStr("He", "Hello"));
}

// The start counts from 1 and a start of 0 acts like 1. A count past the end is cut to what is
// left, and a negative count copies nothing.
TEST(SafeCopy, CopiesWithinTheTextOnly) {
    EXPECT_EQ(safeCopy("abcdef", 2, 3), "bcd");
    EXPECT_EQ(safeCopy("abcdef", 5, 10), "ef");
    EXPECT_EQ(safeCopy("abcdef", 7, 1), "");
    EXPECT_EQ(safeCopy("abcdef", 100, 1), "");
    EXPECT_EQ(safeCopy("abcdef", 1, 0), "");
    EXPECT_EQ(safeCopy("abcdef", 1, -5), "");
    EXPECT_EQ(safeCopy("abcdef", 0, 2), "ab");
    EXPECT_EQ(safeCopy("", 1, 1), "");
}

TEST(PosOf, IsOneBasedAndZeroWhenAbsent) {
    EXPECT_EQ(posOf("abcabc", "c"), 3);
    EXPECT_EQ(posOf("abcabc", "abc"), 1);
    EXPECT_EQ(posOf("abcabc", "x"), 0);
    // An empty search text counts as absent, although startsStr and startsText accept an empty
    // prefix.
    EXPECT_EQ(posOf("abcabc", ""), 0);
    EXPECT_EQ(posOf("", "a"), 0);
    EXPECT_EQ(posOf("abcabc", "C"), 0);  // with case
}

struct ReplaceCase {
    std::string text, oldPart, newPart, expected;
};

// The scan goes on behind each match, so "aaa" with "aa" replaced gives "b" and the single "a"
// left over. An empty old part changes nothing, as it would otherwise match everywhere.
TEST(ReplaceAll, ReplacesEveryOccurrenceIgnoringCaseWithoutOverlaps) {
    const ReplaceCase cases[] = {
        {"xabyABz", "ab", "-", "x-y-z"},
        {"aaaa", "aa", "b", "bb"},
        {"aaa", "aa", "b", "ba"},
        {"abc", "", "x", "abc"},
        {"abc", "abc", "", ""},
        {"abc", "d", "x", "abc"},
        {"", "a", "x", ""},
        {"a.b.c", ".", "..", "a..b..c"},          // the new part is not searched again
        {"Page PAGE page", "page", "Seite", "Seite Seite Seite"},
    };
    for (const ReplaceCase& c : cases)
        EXPECT_EQ(replaceAll(c.text, c.oldPart, c.newPart), c.expected) << "'" << c.text << "' '" << c.oldPart << "'";
}

TEST(ReplaceAll, FoldsCaseByTheWindows1252Letters) {
    // e-acute / E-acute, o-diaeresis / O-diaeresis
    EXPECT_EQ(replaceAll("caf\xC9 \xE9", "\xE9", "e"), "cafe e");
    EXPECT_EQ(replaceAll("\xD6l \xF6l", "\xF6L", "oil"), "oil oil");
    // the code page's own pairs: s caron, oe, z caron, y diaeresis
    EXPECT_EQ(replaceAll("\x8A\x9A", "\x9A", "s"), "ss");
    EXPECT_EQ(replaceAll("\x8C\x9C", "\x8C", "oe"), "oeoe");
    EXPECT_EQ(replaceAll("\x8E\x9E", "\x9E", "z"), "zz");
    EXPECT_EQ(replaceAll("\x9F\xFF", "\xFF", "y"), "yy");
    // the division and multiplication signs are no letters
    EXPECT_EQ(replaceAll("\xD7\xF7", "\xF7", "/"), "\xD7/");
    // the original text's case survives outside the matches
    EXPECT_EQ(replaceAll("\xC9t\xE9 ABC", "b", "x"), "\xC9t\xE9 AxC");
}

TEST(CaseFolding, AnsiUpperKeepsNonLettersAndAsciiUpperOnlyAscii) {
    // Sharp s (0xDF) and the micro sign (0xB5) have no capital in this code page and must stay as
    // they are.
    EXPECT_EQ(ansiUpper(std::string("\xE0\xFE\xDF\xB5\xF7z")), "\xC0\xDE\xDF\xB5\xF7Z");
    EXPECT_EQ(asciiUpper(std::string("az\xE0")), "AZ\xE0");
    EXPECT_TRUE(sameText("Courier New", "COURIER new"));
    // Trailing blanks count, so the texts must have equal length to be the same.
    EXPECT_FALSE(sameText("Arial", "Arial "));
}

}  // namespace
