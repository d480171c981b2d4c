// Cutting text to a width: fitText (longest fitting prefix, at least one
// character) and fitWords (cut back to a word boundary).
#include "report/text_fit.h"
#include "platform/metafile.h"

#include <gtest/gtest.h>

#include <string>

namespace lumeck {
namespace {

// A canvas at 600 dpi with Courier New 12: every character 60 dots wide.
class MeasureCanvas : public MetafileCanvas {
public:
    MeasureCanvas() : MetafileCanvas(page_) {
        Font f;
        f.name = "Courier New";
        f.size = 12;
        f.height = 100;
        setFont(f);
    }

private:
    static inline Metafile page_{5100, 6600, 600, 600};
};

TEST(FitText, CutsToTheLongestPrefixThatFits) {
    MeasureCanvas c;
    ASSERT_EQ(c.textWidth("a"), 60);
    struct Case { const char* text; int width; const char* expected; } cases[] = {
        {"abcdef", 360, "abcdef"},  // fits whole
        {"abcdef", 1000, "abcdef"},
        {"abcdef", 359, "abcde"},
        {"abcdef", 300, "abcde"},   // exactly five characters
        {"abcdef", 299, "abcd"},
        {"abcdef", 61, "a"},
        {"abcdef", 60, "a"},
        {"abcdef", 59, "a"},        // not even the first fits: one character
        {"abcdef", 0, "a"},
        {"abcdef", -10, "a"},
        {"", 0, ""},
        {"", -5, ""},
    };
    for (const auto& k : cases)
        EXPECT_EQ(std::string(fitText(c, k.text, k.width)), k.expected) << k.text << " " << k.width;
}

TEST(FitText, EveryWidthOfALongTextGivesTheLongestFittingPrefix) {
    MeasureCanvas c;
    std::string text(257, 'x');
    for (int width = 0; width <= 60 * 258; width += 7) {
        std::size_t expected = std::max<std::size_t>(1, std::min<std::size_t>(width / 60, 257));
        EXPECT_EQ(fitText(c, text, width).size(), expected) << width;
    }
}

TEST(FitWords, CutsBetweenWords) {
    MeasureCanvas c;
    struct Case { const char* text; int width; const char* expected; } cases[] = {
        {"abc def", 5 * 60, "abc "},     // abc, blank and d fit: cut back to the blank
        {"abc def", 2 * 60, ""},         // only ab fits: no word fits
        {"abc def", 3 * 60, "abc"},      // exactly abc: the next character is the blank
        {"abc def", 7 * 60, "abc def"},  // fits whole
        {"abc def", 4 * 60, "abc "},     // the cut falls after the blank
        {"one-two three", 6 * 60, "one-"},
        {"one-two three", 4 * 60, "one-"},
        {"ab\tcd ef", 4 * 60, "ab\t"},   // a control character breaks too
        {"a-", 60, "a"},                 // the next character is a hyphen
        {"abcdefgh", 3 * 60, ""},        // a single word longer than the width
        {"", 0, ""},
    };
    for (const auto& k : cases)
        EXPECT_EQ(std::string(fitWords(c, k.text, k.width)), k.expected) << k.text << " " << k.width;
}

}  // namespace
}  // namespace lumeck
