// The text-measure tags CPI, LPI and ADJUST=, and the cut texts of WIDTH
// and TRUNCATE.
#include "text_recording_target.h"

#include "platform/font_metrics.h"

namespace lumeck::testing {
namespace {

// Sends tags through the interpreter and checks either the page geometry they leave behind or the
// text recorded on the page. The expected numbers rest on the fixture's 600 dots per inch and 60
// dots a character. A tag that returns false was refused and must have had no effect. Geometry,
// position and recorded items persist within a test, so the loops reset or snapshot what they
// compare.
class TextMeasures : public TextTest {};

TEST_F(TextMeasures, CpiAndLpiSetCharacterWidthAndLineHeight) {
    // The dots are 600 divided by the measure, so 7.5 characters per inch give 80. A CPI tag must
    // leave the line pair alone and an LPI tag the character pair, hence four expected values per
    // row.
    struct Case { const char* tag; double cpi, charWidth, lpi, lineHeight; } cases[] = {
        {"CPI12", 12, 50, 6, 100},
        {"CPI=12", 12, 50, 6, 100},
        {"cpi=7,5", 7.5, 80, 6, 100},    // "," as the decimal point
        {"CPI=abc", 1, 600, 6, 100},     // a text that is no number reads 1
        {"LPI8", 10, 60, 8, 75},
        {"LPI=7", 10, 60, 7, 85},        // a whole number of dots: Trunc(600 / 7)
        {"lpi=2.5", 10, 60, 2.5, 240},
    };
    for (const auto& c : cases) {
        // Without this reset the 50 dots set by "CPI12" would still stand when the LPI rows expect
        // 60.
        interp.geometry.cpi = 10;
        interp.geometry.charWidth = 60;
        interp.geometry.lpi = 6;
        interp.geometry.lineHeight = 100;
        ASSERT_TRUE(tag(c.tag)) << c.tag;
        EXPECT_DOUBLE_EQ(interp.geometry.cpi, c.cpi) << c.tag;
        EXPECT_DOUBLE_EQ(interp.geometry.charWidth, c.charWidth) << c.tag;
        EXPECT_DOUBLE_EQ(interp.geometry.lpi, c.lpi) << c.tag;
        EXPECT_DOUBLE_EQ(interp.geometry.lineHeight, c.lineHeight) << c.tag;
    }
}

TEST_F(TextMeasures, ZeroOrNegativeMeasuresAreRefusedAndChangeNothing) {
    // A missing number is refused, unlike the unreadable "CPI=abc", which reads 1. Without "=",
    // the minus sign still belongs to the number.
    for (const char* t : {"CPI=0", "CPI0", "CPI", "CPI=", "CPI=-2", "CPI-2", "LPI=0", "LPI", "LPI=-6", "LPI-0,5"}) {
        PageGeometry before = interp.geometry;
        EXPECT_FALSE(tag(t)) << "<" << t << ">";
        EXPECT_EQ(interp.geometry.cpi, before.cpi) << t;
        EXPECT_EQ(interp.geometry.charWidth, before.charWidth) << t;
        EXPECT_EQ(interp.geometry.lpi, before.lpi) << t;
        EXPECT_EQ(interp.geometry.lineHeight, before.lineHeight) << t;
    }
}

TEST_F(TextMeasures, AdjustMeasuresTheCurrentFont) {
    // Courier New 12 already matches the default 60 dots a character, so an ADJUST=CPI that did
    // nothing would go unnoticed with it.
    setFontName(interp, "Arial");
    setFontSize(interp, 20);
    const FontMetrics& fm = fontMetrics(interp.canvas->font());
    int h = fm.height;
    // The expected character width is the average over a run of 101 letters W, so it may be a
    // fraction of a dot.
    int w = 101 * fm.advance['W'];
    ASSERT_GT(h, 0);

    ASSERT_TRUE(tag("ADJUST=LPI"));
    EXPECT_DOUBLE_EQ(interp.geometry.lineHeight, h);
    EXPECT_DOUBLE_EQ(interp.geometry.lpi, 600.0 / h);

    ASSERT_TRUE(tag("adjust=cpi"));
    EXPECT_DOUBLE_EQ(interp.geometry.cpi, 600.0 * 101 / w);
    EXPECT_NEAR(interp.geometry.charWidth, w / 101.0, 1e-9);
}

TEST_F(TextMeasures, WidthDrawsTheTextCutToWholeWords) {
    struct Case { const char* tag; const char* drawn; } cases[] = {
        {"WIDTH1=Hello World", "Hello "},       // 600 dots: ten characters, cut back to the blank
        {"WIDTH2=Hello World", "Hello World"},  // fits
        {"width0.5=Hello", "Hello"},
        {"WIDTH0,4=Hello World", "Hell"},       // no word fits: two characters or fewer, so cut anywhere
        {"WIDTH0.1=Hello", "H"},                // at least one character
        {"WIDTH1=a=b", "a=b"},                  // the text is everything after the first "="
    };
    for (const auto& c : cases) {
        interp.position.currentX = 120;
        ASSERT_TRUE(tag(c.tag)) << c.tag;
        auto item = last();
        EXPECT_EQ(item.bytes, c.drawn) << c.tag;
        EXPECT_EQ(item.x, 120) << c.tag;
        // The position moves by the text drawn, not by the width asked for: "WIDTH2" allows 1200
        // dots, but its eleven characters move it 660, from 120 to 780.
        EXPECT_EQ(interp.position.currentX, 120 + 60 * int(std::string(c.drawn).size())) << c.tag;
    }
}

TEST_F(TextMeasures, TruncateShortensTheTextFromItsEnd) {
    struct Case { const char* tag; const char* drawn; } cases[] = {
        {"TRUNCATE1=Hello World, again", "Hello Worl"},  // cut between characters
        {"TRUNCATE0.5=Hello", "Hello"},
        {"truncate0.3=Hello", "Hel"},
    };
    for (const auto& c : cases) {
        interp.position.currentX = 0;
        ASSERT_TRUE(tag(c.tag)) << c.tag;
        EXPECT_EQ(last().bytes, c.drawn) << c.tag;
        EXPECT_EQ(interp.position.currentX, 60 * int(std::string(c.drawn).size())) << c.tag;
    }
    // A width below one character draws nothing and moves nothing.
    std::size_t before = items().size();
    interp.position.currentX = 0;
    // The tag is accepted although nothing fits, whereas WIDTH draws at least one character. The
    // item count is compared because last() would still return the "Hel" drawn before.
    ASSERT_TRUE(tag("TRUNCATE0=Hello"));
    EXPECT_EQ(items().size(), before);
    EXPECT_EQ(interp.position.currentX, 0);
}

TEST_F(TextMeasures, WidthsInMillimetresAfterUnitsMm) {
    interp.geometry.unitsMode = LengthUnit::Millimetres;
    ASSERT_TRUE(tag("WIDTH25.4=Hello World"));  // one inch
    EXPECT_EQ(last().bytes, "Hello ");
    // 12.7 mm are 300 dots, exactly five characters; one dot lost in the conversion would leave
    // "Hell".
    ASSERT_TRUE(tag("TRUNCATE12.7=Hello World"));
    EXPECT_EQ(last().bytes, "Hello");
}

TEST_F(TextMeasures, WidthWithoutANumberIsRefused) {
    std::size_t before = items().size();
    // "WIDTH2" and "TRUNCATE1" do have a number but lack the "=" that introduces the text.
    for (const char* t : {"WIDTH=Hello", "WIDTHx=Hello", "WIDTH2", "TRUNCATE=Hello", "TRUNCATEabc=Hello", "TRUNCATE1"})
        EXPECT_FALSE(tag(t)) << "<" << t << ">";
    EXPECT_EQ(items().size(), before);
}

TEST_F(TextMeasures, WidthFollowsTheBaselineRule) {
    interp.position.textAlign = TextAlign::Baseline;
    interp.position.currentY = 1000;
    ASSERT_TRUE(tag("WIDTH1=Hi"));
    // Four fifths of the 100-dot line height are added to 1000.
    EXPECT_EQ(last().y, 1080);
    EXPECT_EQ(last().reference, TextReference::Baseline);
}

}  // namespace
}  // namespace lumeck::testing
