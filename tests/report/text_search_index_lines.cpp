// The search index: the lines drawText writes while the pages go to the
// page printer with the preview on, and the life of its file.
#include "text_recording_target.h"

#include "platform/font_metrics.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace lumeck::testing {
namespace {

// Puts the interpreter into the state in which text is indexed. A test sets the position with
// at(), draws with run() and compares the bytes that contents() returns.
class SearchIndexLines : public TextTest {
protected:
    void SetUp() override {
        TextTest::SetUp();
        interp.output.previewWanted = true;
        interp.geometry.physOffsetX = 25;
        interp.geometry.physOffsetY = 30;
        interp.searchIndex.startRun();
        ASSERT_FALSE(interp.searchIndex.path().empty());
    }
    // Also runs after a test that has ended its run itself, so endRun has to bear a second call
    // with no file left.
    void TearDown() override { interp.searchIndex.endRun(); }

    std::string contents() {
        // Closed before reading so that every line has reached the file; the path stays known
        // after close. Call this last, once all text is drawn.
        interp.searchIndex.close();
        std::ifstream in(interp.searchIndex.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int cellHeight() const { return fontMetrics(interp.canvas->font()).height; }
    void at(int x, int y) {
        interp.position.currentX = x;
        interp.position.currentY = y;
    }
};

TEST_F(SearchIndexLines, TextLinesGivePagePositionSizeAndText) {
    // 300 and 200 plus the offsets 25 and 30 give the fields 325 and 230; the width field 310 is
    // five characters of 60 plus 10.
    at(300, 200);
    run("Hello");
    int h = cellHeight();
    // Courier New 12 is the font an index starts with: no font line.
    EXPECT_EQ(contents(), "1\t325\t230\t310\t" + std::to_string(h) + "\tHello\r\n");
}

TEST_F(SearchIndexLines, AFontLineStandsBeforeTheFirstTextOfAnotherFont) {
    std::string expected;
    // Draws text on line n and adds its expected text line.
    auto line = [&](int n, const std::string& text) {
        at(0, 100 * n);
        run(text);
        // Width and height are asked after run(), of the font the canvas drew this text with.
        expected += "1\t25\t" + std::to_string(100 * n + 30) + "\t" +
                    std::to_string(interp.canvas->textWidth(text) + 10) + "\t" + std::to_string(cellHeight()) +
                    "\t" + text + "\r\n";
    };
    ASSERT_TRUE(tag("FArial"));
    ASSERT_TRUE(tag("B"));
    ASSERT_TRUE(tag("P10"));
    // Three tags lead to one font line, since the font is written at the text and not at the tag.
    expected += "F\tArial\t10\tB\r\n";
    line(0, "one");
    ASSERT_TRUE(tag("FGCOLOR=RED"));  // colour is no part of the index font
    line(1, "two");
    ASSERT_TRUE(tag("/B"));
    expected += "F\tArial\t10\t\r\n";
    line(2, "three");
    ASSERT_TRUE(tag("I"));  // any style counts, but only bold is written
    expected += "F\tArial\t10\t\r\n";
    line(3, "four");
    ASSERT_TRUE(tag("FCourier New"));
    ASSERT_TRUE(tag("/I"));
    ASSERT_TRUE(tag("P12"));  // back to the index's first font: a font line all the same
    expected += "F\tCourier New\t12\t\r\n";
    line(4, "five");
    EXPECT_EQ(contents(), expected);
}

TEST_F(SearchIndexLines, BaselineTextIsIndexedAtItsTop) {
    interp.position.textAlign = TextAlign::Baseline;
    at(0, 1000);
    run("base");
    const FontMetrics& fm = fontMetrics(interp.canvas->font());
    // Ascent and external leading are taken off to get from the baseline to the top: were they 90
    // together, the field would be 1110 - 90 = 1020.
    int y = 1000 + 80 + 30 - (fm.ascent + fm.externalLeading);
    EXPECT_EQ(contents(), "1\t25\t" + std::to_string(y) + "\t250\t" + std::to_string(fm.height) + "\tbase\r\n");
}

TEST_F(SearchIndexLines, AlignedTextIsIndexedWhereItIsDrawn) {
    interp.position.alignMode = AlignMode::Right;
    interp.position.columnTarget = 3000;
    at(0, 0);
    run("12.50");
    // Right alignment ends the text at the column: 3000 less its width of 300, plus the offset 25,
    // is 2725.
    std::string start = "1\t" + std::to_string(3000 - 300 + 25) + "\t30\t";
    EXPECT_EQ(contents().substr(0, start.size()), start);
}

TEST_F(SearchIndexLines, TheLinesCarryThePageNumber) {
    run("first");
    newPage(interp);
    at(0, 0);
    run("second");
    std::string text = contents();
    // The leading line end ties the 2 to the start of a line, so that a 2 in another field cannot
    // match.
    EXPECT_NE(text.find("\r\n2\t25\t30\t"), std::string::npos) << text;
}

TEST_F(SearchIndexLines, ABlankRunWritesNothingAndKeepsThePendingAlignment) {
    interp.position.alignMode = AlignMode::Right;
    interp.position.columnTarget = 3000;
    run("   ");
    EXPECT_EQ(interp.position.alignMode, AlignMode::Right);
    // Has to be asked before contents(), which closes the file.
    EXPECT_TRUE(interp.searchIndex.isOpen());  // opened at the first drawing all the same
    EXPECT_EQ(contents(), "");
}

// Differs from the test before only in the preview flag: a pending alignment outlives a blank run
// only while text is indexed.
TEST_F(SearchIndexLines, WithoutTheIndexABlankRunEndsThePendingAlignment) {
    interp.output.previewWanted = false;
    interp.position.alignMode = AlignMode::Right;
    interp.position.columnTarget = 3000;
    run("   ");
    EXPECT_EQ(interp.position.alignMode, AlignMode::None);
}

TEST_F(SearchIndexLines, NothingIsIndexedWithoutPreviewInDirectOutputOrWithSearchOff) {
    // Each case has exactly one condition that forbids indexing. All four draw within the same run
    // of the index, so a single stray line fails the check after the loop.
    struct Case { bool preview, direct, pdf, search; } cases[] = {
        {false, false, false, true},
        {true, true, false, true},
        {true, false, true, true},
        {true, false, false, false},
    };
    for (const auto& c : cases) {
        interp.output.previewWanted = c.preview;
        interp.output.directPrinting = c.direct;
        interp.output.pdfDirect = c.pdf;
        interp.text.searchEnabled = c.search;
        run("text");
    }
    EXPECT_FALSE(interp.searchIndex.isOpen());
    EXPECT_EQ(contents(), "");
}

TEST_F(SearchIndexLines, EachRunStartsAFreshFileAndTheEndOfARunDeletesIt) {
    run("text");
    std::string first = interp.searchIndex.path();
    EXPECT_NE(first.find("~lP"), std::string::npos);
    interp.searchIndex.startRun();
    // A new run deletes the file of the one before even without endRun between them.
    EXPECT_FALSE(std::filesystem::exists(first));
    std::string second = interp.searchIndex.path();
    EXPECT_TRUE(std::filesystem::exists(second));
    interp.searchIndex.endRun();
    EXPECT_FALSE(std::filesystem::exists(second));
    EXPECT_TRUE(interp.searchIndex.path().empty());
}

}  // namespace
}  // namespace lumeck::testing
