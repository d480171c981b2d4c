// The background picture of BACK ... /BACK: recorded once per run, beneath
// every page where pages are shown (the replay of page_background.h), never
// on the pages themselves and never printed.
#include "drawing_fixture.h"
#include "output_fixture.h"

#include "pageprinter/page_background.h"

#include <algorithm>

namespace lumeck::testing {
namespace {

using Texts = std::vector<std::string>;

// The texts of a list of operations, in drawing order.
Texts textsOf(const std::vector<std::string>& ops) {
    Texts out;
    for (const auto& op : ops) {
        if (op.rfind("text ", 0) != 0) continue;
        const auto open = op.find('\''), close = op.find('\'', open + 1);
        out.push_back(op.substr(open + 1, close - open - 1));
    }
    return out;
}

Texts textsOf(const Metafile& page) { return textsOf(operationsOf(page)); }

// Page n as the preview shows it, at its own size.
std::vector<std::string> shown(const TPageDocument& doc, int n) {
    test::RecordingCanvas canvas;
    const Metafile& page = doc.GetPage(n)->Picture;
    drawPageOnBackground(doc, n, canvas, Rect{0, 0, page.width(), page.height()});
    return canvas.ops;
}

TEST_F(DrawingTest, BackgroundLiesBeneathEveryShownPageAndOnNoPage) {
    runOnDocument("one<BACK>form<FROM>\nXX<FILLRECT|></BACK> after\ftwo", [](TPageDocument& doc) {
        ASSERT_EQ(doc.GetPageCount(), 2);
        ASSERT_NE(doc.Background, nullptr);
        EXPECT_EQ(textsOf(*doc.Background), (Texts{"form", "XX"}));
        EXPECT_EQ(textsOf(doc.GetPage(1)->Picture), (Texts{"one", " after"}));
        EXPECT_EQ(textsOf(doc.GetPage(2)->Picture), Texts{"two"});
        // Shown, each page has the background beneath it: first the form and
        // its box (from the top margin), then the page.
        EXPECT_EQ(textsOf(shown(doc, 1)), (Texts{"form", "XX", "one", " after"}));
        EXPECT_EQ(textsOf(shown(doc, 2)), (Texts{"form", "XX", "two"}));
        const auto shapes = shapesOf(shown(doc, 2));
        EXPECT_NE(std::find_if(shapes.begin(), shapes.end(),
                               [](const std::string& op) { return op.rfind("rect 120,0,240,100 outline fill", 0) == 0; }),
                  shapes.end());
        // The text after /BACK goes on where BACK was given.
        auto items = doc.GetPage(1)->Picture.textItems();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[1].x, 180);
        EXPECT_EQ(items[1].y, 0);
    });
}

TEST_F(DrawingTest, BackgroundThatAPageBreakEndsStillLiesBeneathEarlierPages) {
    runOnDocument("one\ftwo\fthree<BACK>form\ffour<Q>", [](TPageDocument& doc) {
        ASSERT_EQ(doc.GetPageCount(), 4);
        EXPECT_EQ(textsOf(doc.GetPage(4)->Picture), Texts{"four"});
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(textsOf(shown(doc, n)).front(), "form") << n;
    });
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].page, 4);
}

TEST_F(DrawingTest, SecondBackAfterTheFirstWasClosedAddsToTheSamePicture) {
    runOnDocument("<BACK>first</BACK>one\f<BACK>\nsecond</BACK>two", [](TPageDocument& doc) {
        ASSERT_NE(doc.Background, nullptr);
        EXPECT_EQ(textsOf(*doc.Background), (Texts{"first", "second"}));
        auto items = doc.Background->textItems();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[1].y, 100);
        EXPECT_EQ(textsOf(shown(doc, 1)), (Texts{"first", "second", "one"}));
        EXPECT_EQ(textsOf(doc.GetPage(2)->Picture), Texts{"two"});
    });
}

TEST_F(DrawingTest, ClosingBackWithoutBackIsConsumedAndDoesNothing) {
    runOnDocument("one</BACK>two", [](TPageDocument& doc) {
        EXPECT_EQ(doc.Background, nullptr);
        EXPECT_EQ(textsOf(doc.GetPage(1)->Picture), (Texts{"one", "two"}));
    });
}

TEST_F(DrawingTest, OrientationChangeWhileDrawingTheBackgroundDrawsTheNextPage) {
    runOnDocument("<BACK>form<LANDSCAPE>page two", [](TPageDocument& doc) {
        ASSERT_EQ(doc.GetPageCount(), 2);
        EXPECT_EQ(textsOf(*doc.Background), Texts{"form"});
        EXPECT_EQ(textsOf(doc.GetPage(2)->Picture), Texts{"page two"});
    });
}

TEST_F(DrawingTest, EndOfTheRunDropsTheBackground) {
    run("<BACK>form");
    ASSERT_NE(interp.pageDocument, nullptr);
    EXPECT_EQ(interp.pageDocument->Background, nullptr);
    EXPECT_EQ(interp.background.picture, nullptr);
    EXPECT_FALSE(interp.background.recording);
}

TEST_F(DrawingTest, BackgroundIsDrawnAtThePagesScaleWhateverItsSize) {
    // A portrait background beneath a landscape page: the two pictures have
    // different sizes, and a box of the background still lands on the dots
    // of the same box of the page.
    runOnDocument("<BGCOLOR=RED><BACK><QAT 1000 2000><FILLRECT#O></BACK><LANDSCAPE><QAT 1000 2000><FILLRECT#O>",
                  [](TPageDocument& doc) {
                      ASSERT_NE(doc.Background, nullptr);
                      ASSERT_EQ(doc.GetPageCount(), 2);
                      const Metafile& page = doc.GetPage(2)->Picture;
                      ASSERT_GT(page.width(), doc.Background->width());
                      // Shown at half size.
                      test::RecordingCanvas canvas;
                      const Rect half{0, 0, page.width() / 2, page.height() / 2};
                      drawPageOnBackground(doc, 2, canvas, half);
                      std::vector<std::string> rects;
                      for (const auto& op : canvas.ops)
                          if (op.rfind("rect ", 0) == 0) rects.push_back(op);
                      ASSERT_EQ(rects.size(), 2u);
                      EXPECT_EQ(rects[0], rects[1]);
                      // The background stays inside the page.
                      EXPECT_EQ(canvas.ops.front(),
                                "clip 0,0," + std::to_string(half.right) + "," + std::to_string(half.bottom));
                  });
}

TEST_F(DrawingTest, PrintedPagesLeaveTheBackgroundOut) {
    // The run prints its recorded pages on the virtual printer.
    interp.targetFactory = nullptr;
    run("<BACK>FORMTEXT</BACK>page text");
    const auto jobs = jobsIn(folder + "/out");
    ASSERT_EQ(jobs.size(), 1u);
    const std::string text = pdfPageText(jobs[0].pdf, 1);
    EXPECT_NE(text.find("page text"), std::string::npos) << text;
    EXPECT_EQ(text.find("FORMTEXT"), std::string::npos) << text;
}

}  // namespace
}  // namespace lumeck::testing
