// Whole reports through the interpreter: what their font, size, style,
// colour, character set, measure and alignment tags do to the text on the
// recorded pages, when collected alignment runs are drawn, and the search
// index the preview reads.
#include "core_run_fixture.h"

#include "platform/font_metrics.h"

#include <climits>
#include <fstream>
#include <sstream>

namespace lumeck::testing {
namespace {

class TextReportRun : public ReportRunTest {
protected:
    std::vector<Metafile::TextItem> items(int page = 1) const {
        return pages->pages.at(std::size_t(page - 1))->textItems();
    }
    // The first item whose text is bytes.
    Metafile::TextItem item(const std::string& bytes, int page = 1) const {
        for (const auto& i : items(page))
            if (i.bytes == bytes) return i;
        ADD_FAILURE() << "no text \"" << bytes << "\" on page " << page;
        return {};
    }
};

TEST_F(TextReportRun, StyleNameAndSizeTagsChangeTheFontWithinALine) {
    run("Hello <B>bold</B> plain\r\n<FArial><P20><I>Big<U>under</U><K>struck\r\n");
    ASSERT_EQ(pageCount(), 1);
    auto hello = item("Hello ");
    EXPECT_EQ(hello.font.name, "Courier New");
    EXPECT_EQ(hello.font.size, 12);
    EXPECT_EQ(hello.font.height, 100);
    EXPECT_FALSE(hello.font.bold);
    EXPECT_EQ(hello.x, 0);
    EXPECT_EQ(hello.y, 0);
    auto bold = item("bold");
    EXPECT_TRUE(bold.font.bold);
    EXPECT_EQ(bold.x, 360);
    auto plain = item(" plain");
    EXPECT_FALSE(plain.font.bold);
    EXPECT_EQ(plain.x, 600);

    auto big = item("Big");
    EXPECT_EQ(big.font.name, "Arial");
    EXPECT_EQ(big.font.size, 20);
    EXPECT_EQ(big.font.height, 167);  // MulDiv(20, 600, 72)
    EXPECT_TRUE(big.font.italic);
    EXPECT_EQ(big.x, 0);
    EXPECT_EQ(big.y, 100);
    EXPECT_TRUE(item("under").font.underline);
    EXPECT_FALSE(item("struck").font.underline);
    EXPECT_TRUE(item("struck").font.strikeOut);
    EXPECT_EQ(item("under").x, big.x + fontMetrics(big.font).width("Big"));
}

TEST_F(TextReportRun, ColourAndCharacterSetTags) {
    run("<FGCOLOR=BLUE>blue<FGCOLOR=255,128,0>orange<CHARSET=GREEK>\xE1\xE2<CHARSET=KLINGON>still\r\n");
    EXPECT_EQ(item("blue").font.color, 0xFF0000u);
    EXPECT_EQ(item("orange").font.color, 0x0080FFu);
    auto greek = item("\xE1\xE2");
    EXPECT_EQ(greek.font.charset, charset::Greek);
    EXPECT_EQ(item("still").font.charset, charset::Greek);
}

TEST_F(TextReportRun, TheCurrentFontCarriesOverAPageBreak) {
    run("<FArial><B><P14><FGCOLOR=RED>one\fTwo\r\n");
    ASSERT_EQ(pageCount(), 2);
    auto two = item("Two", 2);
    EXPECT_EQ(two.font.name, "Arial");
    EXPECT_TRUE(two.font.bold);
    EXPECT_EQ(two.font.size, 14);
    EXPECT_EQ(two.font.color, 0x0000FFu);
}

TEST_F(TextReportRun, LinesPerInchSpaceTheFollowingLines) {
    run("<LPI8>one\r\ntwo\r\n<LPI=3>three\r\nfour\r\n");
    EXPECT_EQ(item("one").y, 0);
    EXPECT_EQ(item("two").y, 75);
    EXPECT_EQ(item("three").y, 150);
    EXPECT_EQ(item("four").y, 350);
}

TEST_F(TextReportRun, ALineStepBeyondEveryDotCountKeepsTheNextLinesAtTheBottomEnd) {
    // 600 / 0.0000001 and 600 / 1e-300 dots a line: the next lines stay at
    // the largest dot count below the first instead of wrapping above the
    // page, and the next page starts at its top.
    for (const char* lpi : {"<LPI=0.0000001>", "<LPI=1e-300>"}) {
        run(std::string(lpi) + "one\r\ntwo\r\nthree\fnext page\r\n");
        ASSERT_EQ(pageCount(), 2) << lpi;
        EXPECT_EQ(item("one").y, 0) << lpi;
        EXPECT_EQ(item("two").y, INT_MAX) << lpi;
        EXPECT_EQ(item("three").y, INT_MAX) << lpi;
        EXPECT_EQ(item("next page", 2).y, 0) << lpi;
    }
}

TEST_F(TextReportRun, RefusedMeasuresAndSizesAreDrawnAsText) {
    run("<CPI=0><LPI=-1><P0><P1.5><WIDTH=x>end\r\nnext\r\n");
    std::string all;
    for (const auto& i : items()) all += i.bytes;
    EXPECT_EQ(all, "<CPI=0><LPI=-1><P0><P1.5><WIDTH=x>endnext");
    EXPECT_EQ(item("next").y, 100);  // the line height is unchanged
}

TEST_F(TextReportRun, BaselineAlignmentPutsTheBaseLineFourFifthsDownTheLine) {
    run("<ALIGN=BASE>base\r\n<ALIGN=TOP>top\r\n");
    auto base = item("base");
    EXPECT_EQ(base.reference, TextReference::Baseline);
    EXPECT_EQ(base.y, 80);
    auto top = item("top");
    EXPECT_EQ(top.reference, TextReference::Top);
    EXPECT_EQ(top.y, 100);
}

TEST_F(TextReportRun, RotationLastsUntilItIsClosed) {
    run("<ANGLE=90>up<ANGLE=180>down</ANGLE>flat\r\n");
    EXPECT_EQ(item("up").font.escapement, 900);
    EXPECT_EQ(item("down").font.escapement, 1800);
    EXPECT_EQ(item("flat").font.escapement, 0);
}

TEST_F(TextReportRun, WidthAndTruncateDrawCutTexts) {
    run("<WIDTH1=Hello wide world>|<TRUNCATE0.5=Truncated>|<WIDTH0.9=Hello wide>|\r\n");
    auto all = items();
    ASSERT_EQ(all.size(), 6u);
    EXPECT_EQ(all[0].bytes, "Hello wide");  // ten characters, the next one a blank
    EXPECT_EQ(all[1].x, 600);
    EXPECT_EQ(all[2].bytes, "Trunc");
    EXPECT_EQ(all[2].x, 660);
    EXPECT_EQ(all[4].bytes, "Hello ");     // nine characters, cut back to the blank
    EXPECT_EQ(all[5].x, 660 + 300 + 60 + 360);
}

// ---- collected alignment runs ------------------------------------------------------
// The probe "<QJ>" puts the run into justified mode, as a JUST tag does, so
// the text after it is collected.

class CollectedRuns : public TextReportRun {
protected:
    void SetUp() override {
        TextReportRun::SetUp();
        onProbe = [](Interpreter& i, const std::string& tag) {
            if (tag != "QJ") return;
            i.position.alignMode = AlignMode::Justify;
            i.position.alignStart = i.position.currentX;
            i.position.columnTarget = 4000;
        };
    }
    // The collected runs waiting each time a tag reached the handlers of
    // its first character.
    static inline std::vector<std::size_t> waiting;
    static TagResult countWaiting(Interpreter& i, const std::string&) {
        waiting.push_back(i.partLines.size());
        return TagResult::NotMine;
    }
};

TEST_F(CollectedRuns, AJustifiedLineKeepsCollectingAcrossStyleColourFontAndSizeTagsOnly) {
    struct Case {
        const char* tag;
        bool keepsCollecting;
    };
    const Case cases[] = {
        {"B", true},           {"/B", true},         {"I", true},         {"U", true},
        {"K", true},           {"/K", true},         {"FGCOLOR=RED", true}, {"FArial", true},
        {"P14", true},         {"P", true},          {"FAX-NUMBER=1", false}, {"FROM", false},
        {"FILLRECT", false},   {"FRAME#A", false},   {"PEN", false},      {"P1X", false},
        {"CPI=12", false},     {"CHARSET=GREEK", false}, {"/ANGLE", false}, {"LPI=8", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const int id = registerHandler({c.tag[0], 0, &CollectedRuns::countWaiting, "counts the waiting runs"});
        waiting.clear();
        run(std::string("<QJ>aa<") + c.tag + ">bb\r\n");
        unregisterHandler(id);
        ASSERT_EQ(waiting.size(), 1u);
        EXPECT_EQ(waiting.back(), c.keepsCollecting ? 1u : 0u);
        EXPECT_TRUE(interp.partLines.empty());  // nothing is left at the end of the line
    }
}

TEST_F(CollectedRuns, AnATagDrawsTheCollectedRunsBeforeItActs) {
    // "<B>" keeps the line collecting, so the runs still wait when ANGLE=
    // comes; they are drawn before the rotation starts.
    run("<QJ>aa<B><ANGLE=90>bb\r\n");
    EXPECT_EQ(item("aa").font.escapement, 0);
    EXPECT_FALSE(item("aa").font.bold);  // a collected run keeps the font it was collected in
    EXPECT_EQ(item("bb").font.escapement, 900);
}

TEST_F(TextReportRun, TheSearchIndexRecordsEveryRunForThePreview) {
    std::string index;
    interp.showPreview = [&](Interpreter& i) {
        std::ifstream in(i.searchIndex.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        index = s.str();
    };
    run("<PREVIEW>Hello <B>bold\r\n   \r\n<FArial><P10>x\fpage two\r\n");
    int cell = fontMetrics(item("Hello ").font).height;
    int boldCell = fontMetrics(item("bold").font).height;
    Font arial = item("x").font;
    auto n = [](int v) { return std::to_string(v); };
    EXPECT_EQ(index, "1\t0\t0\t370\t" + n(cell) + "\tHello \r\n"
                     "F\tCourier New\t12\tB\r\n"
                     "1\t360\t0\t250\t" + n(boldCell) + "\tbold\r\n"
                     "F\tArial\t10\tB\r\n"
                     "1\t0\t200\t" + n(fontMetrics(arial).width("x") + 10) + "\t" + n(fontMetrics(arial).height) +
                         "\tx\r\n"
                     "2\t0\t0\t" + n(fontMetrics(arial).width("page two") + 10) + "\t" +
                         n(fontMetrics(arial).height) + "\tpage two\r\n");
    EXPECT_TRUE(interp.searchIndex.path().empty());  // the end of the run deleted it
}

TEST_F(TextReportRun, WithoutPreviewNoSearchIndexIsWritten) {
    run("Hello\r\n");
    EXPECT_FALSE(interp.searchIndex.isOpen());
}

}  // namespace
}  // namespace lumeck::testing
