// The device settings of the printer tags: paper formats, bins, duplex,
// colour, TrueType option, copies by X<n>, raw data, orientation and the
// metrics they leave in the page geometry.
#include "output_fixture.h"

#include "platform/messages.h"

using namespace lumeck;
using namespace lumeck::testing;

namespace {

// A named format is stored by its number alone, while a CUSTOM one is stored as the user paper
// size with its width and length, which are checked only for that case. The halves in the last row
// lose their fraction: 1000.5 becomes 1000 and 1500.5 becomes 1500.
TEST_F(OutputTest, PaperFormatsSetTheDeviceModePaper) {
    struct Case {
        const char* format;
        int paperSize, width, length;
    };
    for (const Case& c : std::vector<Case>{{"A3", 8, 0, 0},
                                           {"LETTER", 1, 0, 0},
                                           {"A2", 66, 0, 0},
                                           {"CUSTOM,2100,2970", 256, 2100, 2970},
                                           {"CUSTOM,1000.5,1500.5", 256, 1000, 1500}}) {
        // Both resets are needed for each row. The first accepted format stays the run's format,
        // so without the clear every row after A3 would still find "A3" there.
        printer().resetDeviceMode();
        interp.device.paperFormat.clear();
        setPaperFormat(interp, c.format);
        const DeviceMode& m = printer().deviceMode();
        EXPECT_EQ(m.paperSize, c.paperSize) << c.format;
        EXPECT_TRUE(m.fields & dm::PaperSize) << c.format;
        if (c.paperSize == dm::PaperUser) {
            EXPECT_EQ(m.paperWidth, c.width) << c.format;
            EXPECT_EQ(m.paperLength, c.length) << c.format;
        }
        EXPECT_EQ(interp.device.paperFormat, c.format);
    }
}

// A CUSTOM value without a length is passed over silently, unlike a complete value with bad
// numbers, which draws a warning. Size 8 is the A3 set just before.
TEST_F(OutputTest, CustomFormatOfAnotherShapeLeavesThePaperWithoutAMessage) {
    MessageRecorder messages;
    setPaperFormat(interp, "A3");
    setPaperFormat(interp, "CUSTOM,2100");
    EXPECT_EQ(printer().deviceMode().paperSize, 8);
    EXPECT_TRUE(messages.messages().empty());
}

// Two values part ways here: the device mode follows the latest accepted format, while the run's
// format keeps the first one.
TEST_F(OutputTest, FirstAcceptedFormatIsTheRunsPaperFormat) {
    setPaperFormat(interp, "A4");
    setPaperFormat(interp, "A3");
    EXPECT_EQ(printer().deviceMode().paperSize, 8);
    EXPECT_EQ(interp.device.paperFormat, "A4");
}

TEST_F(OutputTest, IncorrectFormatsAreRefusedWithAWarningAndClearTheRunsFormat) {
    // Names are matched with their case, so "a4" is refused although "A4" is accepted. 40000 does
    // not fit a signed 16-bit field, whose limit is 32767, and zero or negative sides are refused
    // too.
    for (const char* format : {"A6", "a4", "CUSTOM,40000,2970", "CUSTOM,0,2970", "CUSTOM,-5,100"}) {
        // A fresh recorder for each format lets the check below count one message for this refusal
        // alone.
        MessageRecorder messages;
        // A3 can become the run's format again in each round only because the refusal in the round
        // before cleared it.
        setPaperFormat(interp, "A3");
        ASSERT_EQ(interp.device.paperFormat, "A3");
        setPaperFormat(interp, format);
        EXPECT_TRUE(interp.device.paperFormat.empty()) << format;
        EXPECT_EQ(printer().deviceMode().paperSize, 8) << format;  // not wrapped, not changed
        ASSERT_EQ(messages.messages().size(), 1u) << format;
        EXPECT_EQ(messages.messages()[0].text, std::string("Format '") + format + "' is incorrect.");
        EXPECT_EQ(messages.messages()[0].caption, Interpreter::interpreterCaption());
        EXPECT_EQ(messages.messages()[0].icon, MsgIcon::Warning);
    }
}

TEST_F(OutputTest, PaperFormatDuringADirectPrintJobChangesNothing) {
    interp.output.directPrinting = true;
    interp.output.totalPages = 2;
    startOutput(interp);
    newPage(interp);  // page 1 went to the printer: the job runs
    ASSERT_TRUE(printer().printing());
    setPaperFormat(interp, "A3");
    // Size 9 is A4, the paper Alpha 4 starts with, so the A3 request left no trace.
    EXPECT_EQ(printer().deviceMode().paperSize, 9);
}

TEST_F(OutputTest, PaperFormatOnceDirectPrintingHasOpenedChangesNothingBeforeTheFirstSheet) {
    // The job is open from the first drawing, although its first sheet
    // reaches the printer only when page 1 is finished.
    interp.output.directPrinting = true;
    interp.output.totalPages = 2;
    startOutput(interp);
    setPaperFormat(interp, "A3");
    EXPECT_EQ(printer().deviceMode().paperSize, 9);
    // Closing the document finishes page 1 and writes the job, so the ticket can confirm that the
    // sheet really went out on A4 and not only that the device mode says so.
    endDocument(interp);
    const std::vector<Job> printed = jobs();
    ASSERT_EQ(printed.size(), 1u);
    ASSERT_FALSE(printed[0].pageLines.empty());
    EXPECT_NE(printed[0].pageLines[0].find("paper=A4"), std::string::npos) << printed[0].pageLines[0];
}

// Bins are kept per page under the page's 1-based number, and a bin set before the output opens
// counts for page 1. After two page changes page 3 is current, so 260 lands there.
TEST_F(OutputTest, BinsGoToTheRecordedPageBeingDrawn) {
    setBin(interp, 2);  // before the output opens: page 1
    EXPECT_EQ(ctx.pagePrnt.PageBins[1], 2);
    startOutput(interp);
    newPage(interp);
    newPage(interp);
    setBin(interp, 260);
    EXPECT_EQ(ctx.pagePrnt.PageBins[3], 260);
    // Page 2 stays at 0: the bin of page 1 is not copied forward into the entries of later pages.
    EXPECT_EQ(ctx.pagePrnt.PageBins[2], 0);
}

// The duplex setting is written in two places, the printer's device mode and the page printer's
// own Duplex, and both must agree. Short and long spellings give the same result: V and VERTICAL
// both store 2.
TEST_F(OutputTest, DuplexColourAndTrueTypeOptionSetTheirFields) {
    struct Case {
        const char* value;
        int duplex;
        DuplexMode kept;
    };
    for (const Case& c : std::vector<Case>{{"NO", 1, DuplexMode::Simplex}, {"V", 2, DuplexMode::Vertical},
                                           {"VERTICAL", 2, DuplexMode::Vertical}, {"H", 3, DuplexMode::Horizontal},
                                           {"HORIZONTAL", 3, DuplexMode::Horizontal}}) {
        setDuplex(interp, c.value);
        EXPECT_EQ(printer().deviceMode().duplex, c.duplex) << c.value;
        EXPECT_EQ(interp.pageDocument->Duplex, c.kept) << c.value;
        EXPECT_TRUE(printer().deviceMode().fields & dm::Duplex);
    }
    setDuplex(interp, "SOMETIMES");  // only the field bit
    // The 3 is left over from the HORIZONTAL row, so an unknown word does not fall back to
    // simplex.
    EXPECT_EQ(printer().deviceMode().duplex, 3);

    setColorMode(interp, 2);
    EXPECT_EQ(printer().deviceMode().color, 2);
    setColorMode(interp, 1);
    EXPECT_EQ(printer().deviceMode().color, 1);

    setTrueTypeOption(interp, "DOWNLOAD");
    EXPECT_EQ(printer().deviceMode().ttOption, 2);
    // An unknown option leaves the 2 that DOWNLOAD stored.
    setTrueTypeOption(interp, "OTHER");
    EXPECT_EQ(printer().deviceMode().ttOption, 2);
    setTrueTypeOption(interp, "SUBDEV");
    EXPECT_EQ(printer().deviceMode().ttOption, 3);
}

// The rows build on each other: the refused tags expect 4 because "X3,5" left it there, so
// reordering them changes the expected counts. A comma works as a decimal point and halves round
// to the even number, giving 2 for 2.5 and 4 for 3.5. A bare X counts as 0. Text, a negative
// number and 70000, which is beyond 16 bits, are answered with NotMine and leave the count alone.
TEST_F(OutputTest, XSetsCopiesAndRefusesWhatIsNoCopyCount) {
    struct Case {
        const char* tag;
        TagResult result;
        int copies;
    };
    startOutput(interp);
    for (const Case& c : std::vector<Case>{{"X3", TagResult::Accepted, 3},
                                           {"X", TagResult::Accepted, 0},
                                           {"X2.5", TagResult::Accepted, 2},
                                           {"X3,5", TagResult::Accepted, 4},
                                           {"XYZ", TagResult::NotMine, 4},
                                           {"X70000", TagResult::NotMine, 4},
                                           {"X-1", TagResult::NotMine, 4}}) {
        EXPECT_EQ(doTagX(interp, c.tag), c.result) << c.tag;
        EXPECT_EQ(ctx.pagePrnt.PrinterCopies, c.copies) << c.tag;
    }
    ctx.pagePrnt.PrinterCopies = 1;
    doTagX(interp, "X0");
    EXPECT_EQ(interp.pageDocument->GetCopies(), 1u);  // the page printer turns 0 into 1
}

// A hash with three digits becomes the byte of that decimal value, so #027 gives byte 27. The hash
// of #AB1 has no three digits after it and comes out as a backslash with the text kept.
TEST_F(OutputTest, EscapeStoresRawBytesForTheCurrentPage) {
    startOutput(interp);
    newPage(interp);
    setEscape(interp, "#027E#AB1#000");
    // The literal is split after \x1b because E is a hexadecimal digit and would be read as part
    // of the escape. The zero byte from #000 is appended on its own, since a string built from a
    // literal would stop at it.
    EXPECT_EQ(ctx.pagePrnt.PageEscapes[2], std::string("\x1b" "E\\AB1") + '\0');
    EXPECT_TRUE(ctx.pagePrnt.PageEscapes[1].empty());
}

TEST_F(OutputTest, MetricsFollowTheResolutionsOffsetsAndPaper) {
    ASSERT_TRUE(selectPrinter(interp, "Alpha 4 PS"));  // 600 x 300, LETTER, offsets 50,25
    interp.geometry.lpi = 8;
    interp.geometry.cpi = 12;
    // Selecting the printer has already measured it, but with the old pitches. Line height and
    // character width are derived from lpi and cpi, so they must be measured again: 300 / 8 = 37.5
    // dots a line and 600 / 12 = 50 dots a character.
    getPrinterMetrics(interp);
    const PageGeometry& g = interp.geometry;
    EXPECT_EQ(g.dpiX, 600);
    EXPECT_EQ(g.dpiY, 300);
    EXPECT_DOUBLE_EQ(g.dotsPerMmX, 600 / 25.4);
    EXPECT_DOUBLE_EQ(g.dotsPerMmY, 300 / 25.4);
    EXPECT_DOUBLE_EQ(g.lineHeight, 37.5);
    EXPECT_DOUBLE_EQ(g.charWidth, 50);
    // The corner is a third of the resolution in each direction, 600 / 3 and 300 / 3, so it looks
    // round on paper although its dot counts differ.
    EXPECT_EQ(g.cornerSize, (Size{200, 100}));
    const PageMetrics m = printer().metrics();
    EXPECT_EQ(g.printableRect, (Rect{0, 0, m.printableWidth, m.printableHeight}));
    EXPECT_GT(m.printableWidth, 0);
}

TEST_F(OutputTest, OrientationAlreadyInForceChangesNothing) {
    startOutput(interp);
    // 77 and 88 are marker values: a page change would move the drawing position and overwrite
    // them.
    interp.position.currentX = 77;
    interp.position.currentY = 88;
    setPageOrientation(interp, "PORTRAIT");
    EXPECT_EQ(interp.position.currentX, 77);
    EXPECT_EQ(interp.position.currentY, 88);
    EXPECT_EQ(interp.pageDocument->GetPageCount(), 1);
}

// A recorded page keeps the orientation it was drawn in, so the turn has to end page 1 and apply
// to a new page 2. Orientation 0 is portrait and 1 is landscape, on the recorded pages as on the
// printer.
TEST_F(OutputTest, LandscapeWhileRecordingEndsThePageAndTheNextIsLandscape) {
    interp.geometry.topOffset = 40;
    startOutput(interp);
    drawOnPage("portrait page");
    setPageOrientation(interp, "LANDSCAPE");
    EXPECT_EQ(interp.output.pageCounter, 2);
    ASSERT_EQ(interp.pageDocument->GetPageCount(), 2);
    TPrintPage* first = interp.pageDocument->GetPage(1);
    TPrintPage* second = interp.pageDocument->GetPage(2);
    EXPECT_EQ(first->Orientation, 0);
    EXPECT_EQ(second->Orientation, 1);
    EXPECT_GT(second->Width(), second->Height());
    EXPECT_LT(first->Width(), first->Height());
    EXPECT_EQ(printer().orientation(), 1);
    EXPECT_EQ(interp.canvas, interp.pageDocument->GetPageCanvas());
    // The position is the top offset itself, 40, whereas a plain page change leaves it one line
    // height above the offset.
    EXPECT_EQ(interp.position.currentY, 40);
    EXPECT_GT(interp.geometry.printableRect.right, interp.geometry.printableRect.bottom);
}

TEST_F(OutputTest, OrientationInDirectPrintingTurnsThePageItIsGivenOn) {
    interp.output.directPrinting = true;
    interp.output.totalPages = 3;
    startOutput(interp);
    drawOnPage("Page 1");
    newPage(interp);
    // Page 2 has been started but nothing is drawn on it yet, so it turns in place. The job
    // therefore still has three pages, and page 3 keeps the landscape without being told again.
    setPageOrientation(interp, "LANDSCAPE");
    drawOnPage("Page 2");
    newPage(interp);
    drawOnPage("Page 3");
    endDocument(interp);
    auto all = jobs();
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(all[0].pageLines.size(), 3u);
    EXPECT_NE(all[0].pageLines[0].find("orientation=portrait"), std::string::npos) << all[0].pageLines[0];
    EXPECT_NE(all[0].pageLines[1].find("orientation=landscape"), std::string::npos) << all[0].pageLines[1];
    EXPECT_NE(all[0].pageLines[2].find("orientation=landscape"), std::string::npos) << all[0].pageLines[2];
}

}  // namespace

namespace {

// A false answer means the dispatcher did not take the tag. Tag names are matched in either case,
// as "Escape" and "oLandscape" show.
TEST_F(OutputTest, PrinterTagsReachTheirHandlersThroughTheDispatcher) {
    EXPECT_TRUE(interp.doTag("X2"));
    EXPECT_EQ(ctx.pagePrnt.PrinterCopies, 2);
    EXPECT_FALSE(interp.doTag("X2 copies"));  // drawn as text
    EXPECT_TRUE(interp.doTag("Escape=#027e"));
    EXPECT_EQ(ctx.pagePrnt.PageEscapes[1], "\x1b" "e");  // the data keeps its case
    EXPECT_FALSE(interp.doTag("OSOMETHING"));
    EXPECT_TRUE(interp.doTag("BIN=LOWER"));
    // LOWER is found among the bins of Alpha 4, where Lower is number 2, without regard to case.
    // The refused 40000 below leaves this value in place.
    EXPECT_EQ(ctx.pagePrnt.PageBins[1], 2);
    EXPECT_FALSE(interp.doTag("BIN=40000"));  // no 16-bit device-mode field holds it
    EXPECT_EQ(ctx.pagePrnt.PageBins[1], 2);
    EXPECT_TRUE(interp.doTag("oLandscape"));
    EXPECT_EQ(printer().orientation(), 1);
}

}  // namespace
