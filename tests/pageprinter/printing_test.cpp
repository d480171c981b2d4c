// Printing recorded pages to virtual printers, checked through the job
// ticket and the PDF the printer wrote.
#include "page_printer_fixture.h"

#include "pageprinter/print_progress_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <sstream>

namespace lumeck::test {
namespace {

// The print progress dialog on the screen, if there is one.
TPPPrnPrgDlg* progressDialog() {
    // A dialog that is hidden but still alive is found too, so the tests that expect nullptr prove
    // that it was destroyed, not just closed from view.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dlg = qobject_cast<TPPPrnPrgDlg*>(w)) return dlg;
    return nullptr;
}

// Tests record pages, set the context and print, then compare the job files of a printer folder,
// where the job number counts up from 1 with each job that printer gets.
class Printing : public PagePrinterTest {
protected:
    // Records pages whose only text is their name ("one", "two", ...), on a
    // widget or on a document.
    template <typename Pages>
    void record(Pages& pp, const std::vector<std::string>& names) {
        pp.BeginDoc();
        for (std::size_t i = 0; i < names.size(); ++i) {
            // BeginDoc already supplies the first page, so a new page is started only from the
            // second name on; otherwise the document would begin with a blank page.
            if (i > 0) pp.NewPage();
            pp.GetPageCanvas()->textOut(600, 600, names[i]);
        }
        pp.EndDoc();
        // Giving both resolutions the value of the selected printer makes the pages print
        // unscaled. Tests of scaling set the two apart themselves, and a printer must be installed
        // when this runs.
        const int dpiX = printer().dpiX(), dpiY = printer().dpiY();
        ctx.pagePrnt.RecordResolution = {dpiX, dpiY};
        ctx.pagePrnt.OutputResolution = {dpiX, dpiY};
    }
    void recordThree(TPagePrinter& pp) { record(pp, {"one", "two", "three"}); }

    // The words of each PDF page in order, pages joined by " | ", blank
    // pages as "-".
    std::string pdfPages(const std::string& printerFolder, int job = 1) const {
        const std::string text = pdfText(printerFolder, job);
        std::vector<std::string> pages;
        std::string page;
        for (char c : text) {
            // A form feed closes a page, so a blank page still gives an entry here, and text after
            // the last form feed would not be counted.
            if (c == '\f') {
                pages.push_back(page);
                page.clear();
            } else {
                page += c;
            }
        }
        std::string out;
        for (const std::string& p : pages) {
            // Splitting at white space and joining with single blanks makes the result independent
            // of how the text tool spaces or breaks the lines.
            std::istringstream words(p);
            std::string w, joined;
            while (words >> w) joined += (joined.empty() ? "" : " ") + w;
            out += (out.empty() ? "" : " | ") + (joined.empty() ? "-" : joined);
        }
        return out;
    }
    // The left edge of a word on the first PDF page it is on, in points.
    double wordLeft(const std::string& printerFolder, int job, const std::string& text) const {
        // With -bbox the tool writes each word as an element that carries its box as attributes.
        // Searching for the text between ">" and "<" matches whole words only, and the backward
        // search then finds the tag that opens that element.
        const std::string bbox =
            runProgram("pdftotext", {"-bbox", QString::fromStdString(jobFile(printerFolder, job, "pdf")), "-"});
        const std::size_t word = bbox.find(">" + text + "<");
        if (word == std::string::npos) return -1.0;
        const std::size_t tag = bbox.rfind("<word", word);
        const std::string attrs = bbox.substr(tag, word - tag);
        const std::size_t xMin = attrs.find("xMin=\"");
        // The 6 skips xMin=" itself, and stod stops at the closing quote. The result of -1 for a
        // word that was not found lies far from the positions expected by the tests, so they fail
        // instead of passing by chance.
        return xMin == std::string::npos ? -1.0 : std::stod(attrs.substr(xMin + 6));
    }
    static std::string valueOf(const std::string& ticket, const std::string& key) {
        // The loop returns on its first pass, so the first line with the key wins. A missing key
        // gives a text of its own, which keeps it apart from a key with an empty value.
        for (const std::string& line : linesStarting(ticket, key + "="))
            return line.substr(key.size() + 1);
        return "<missing>";
    }
};

// The copies are made by sending the pages again, so the ticket counts 3 x 2 = 6 pages and asks
// the printer for a single copy.
TEST_F(Printing, CollatedCopiesRepeatTheDocument) {
    TPagePrinter pp(ctx);
    recordThree(pp);
    pp.SetTitle("Collated");
    pp.SetCopies(2);
    EXPECT_TRUE(pp.Print());
    const std::string t = ticket("laser");
    EXPECT_EQ(valueOf(t, "printer"), "Laser");
    EXPECT_EQ(valueOf(t, "title"), "Collated");
    EXPECT_EQ(valueOf(t, "copies"), "1");
    EXPECT_EQ(valueOf(t, "duplex"), "none");
    EXPECT_EQ(valueOf(t, "pages"), "6");
    EXPECT_EQ(pdfPages("laser"), "one | two | three | one | two | three");
    EXPECT_FALSE(pp.Busy);
    EXPECT_EQ(progressDialog(), nullptr);
}

TEST_F(Printing, UncollatedCopiesRepeatEachPage) {
    TPagePrinter pp(ctx);
    recordThree(pp);
    pp.SetCopies(2);
    pp.SetCollate(false);
    EXPECT_TRUE(pp.Print());
    EXPECT_EQ(valueOf(ticket("laser"), "pages"), "6");
    EXPECT_EQ(pdfPages("laser"), "one | one | two | two | three | three");
}

// Without the blank back, the second copy would start on the reverse of page three. Each copy is
// therefore filled up to an even count: (3 + 1) x 2 = 8 pages, and the blanks have page lines in
// the ticket as well.
TEST_F(Printing, DuplexCopiesOfAnOddDocumentGetBlankBacks) {
    TPagePrinter pp(ctx);
    recordThree(pp);
    pp.SetCopies(2);
    pp.Duplex = DuplexMode::Vertical;
    EXPECT_TRUE(pp.Print());
    const std::string t = ticket("laser");
    EXPECT_EQ(valueOf(t, "duplex"), "long");
    EXPECT_EQ(valueOf(t, "pages"), "8");
    EXPECT_EQ(pdfPages("laser"), "one | two | three | - | one | two | three | -");
    EXPECT_EQ(linesStarting(t, "page=").size(), 8u);
}

TEST_F(Printing, ApplyDuplexSetsTheDeviceMode) {
    TPagePrinter pp(ctx);
    struct Case {
        const char* value;
        int duplex;
        DuplexMode stored;
    } cases[] = {{"H", 3, DuplexMode::Horizontal},
                 {"NO", 1, DuplexMode::Simplex},
                 {"VERTICAL", 2, DuplexMode::Vertical},
                 {"HORIZONTAL", 3, DuplexMode::Horizontal},
                 {"X", 3, DuplexMode::Horizontal}};  // another word only marks the field
    // The cases run in order on one object and one printer, so each starts from the mode the case
    // before it left. The row for "X" expects the same 3 as the row above it, so moving the rows
    // can change what they show.
    for (const Case& c : cases) {
        pp.ApplyDuplex(duplexModeOf(c.value));
        EXPECT_EQ(printer().deviceMode().duplex, c.duplex) << c.value;
        EXPECT_EQ(pp.Duplex, c.stored) << c.value;
        EXPECT_EQ(pp.isDuplexOn(), c.duplex != 1) << c.value;
    }
    pp.ApplyDuplex(duplexModeOf(""));
    EXPECT_EQ(pp.Duplex, DuplexMode::None);
    EXPECT_EQ(printer().deviceMode().duplex, 3);  // only the field is emptied
}

// Pages 1 and 2 share a tray and stay together in job 1. Page 3 needs another tray and opens job
// 2, where the page numbers of the ticket start again at 1.
TEST_F(Printing, ATrayChangeSplitsTheJob) {
    TPagePrinter pp(ctx);
    recordThree(pp);
    ctx.pagePrnt.PageBins.set(1, 1);
    ctx.pagePrnt.PageBins.set(2, 1);
    ctx.pagePrnt.PageBins.set(3, 2);
    EXPECT_TRUE(pp.Print());
    const std::string first = ticket("laser", 1), second = ticket("laser", 2);
    EXPECT_EQ(valueOf(first, "pages"), "2");
    EXPECT_EQ(linesStarting(first, "page="),
              (std::vector<std::string>{"page=1 orientation=portrait bin=1 paper=A4",
                                        "page=2 orientation=portrait bin=1 paper=A4"}));
    EXPECT_EQ(linesStarting(second, "page="),
              (std::vector<std::string>{"page=1 orientation=portrait bin=2 paper=A4"}));
    EXPECT_EQ(pdfPages("laser", 1), "one | two");
    EXPECT_EQ(pdfPages("laser", 2), "three");
}

TEST_F(Printing, RawDataReachesThePrinterAsItsPageStarts) {
    TPagePrinter pp(ctx);
    recordThree(pp);
    ctx.pagePrnt.PageEscapes.set(2, "ABC");
    // The literal is split because "\x1bE" would be read as one hex escape, E being a hex digit
    // too. The explicit length of 3 keeps the final zero byte, which would otherwise end the
    // string.
    ctx.pagePrnt.PageEscapes.set(3, std::string("\x1b" "E\0", 3));
    EXPECT_TRUE(pp.Print());
    const std::string t = ticket("laser");
    // The last page's data goes a second time, after the page.
    EXPECT_EQ(linesStarting(t, "raw="),
              (std::vector<std::string>{"raw=2 414243", "raw=3 1B4500", "raw=3 1B4500"}));
    // Only the order matters here: the data for page 2 must come after that page has started and
    // before page 3 starts. The blank after each number keeps a search from matching a longer
    // number.
    const std::size_t page2 = t.find("page=2 "), raw2 = t.find("raw=2 "), page3 = t.find("page=3 ");
    EXPECT_LT(page2, raw2);
    EXPECT_LT(raw2, page3);
}

TEST_F(Printing, RawDataLongerThanOneEscapeGoesInBlocks) {
    TPagePrinter pp(ctx);
    record(pp, {"only"});
    std::string data(70000, 'x');
    // Index 65535 is the first byte that no longer fits into a block of 65535 bytes, so the marker
    // must turn up at the very start of the second block.
    data[65535] = 'y';
    ctx.pagePrnt.PageEscapes.set(1, data);
    EXPECT_TRUE(pp.Print());
    const auto raws = linesStarting(ticket("laser"), "raw=1 ");
    ASSERT_EQ(raws.size(), 4u);  // two blocks, twice (first and last page)
    // A ticket line is the 6 characters of "raw=1 " plus two hex digits for each byte. The first
    // block gives 6 + 131070 characters; the second holds the remaining 4465 bytes and gives 6 +
    // 8930. Its leading 79 is the 'y'.
    EXPECT_EQ(raws[0].size(), 6 + 2 * 65535u);
    EXPECT_EQ(raws[1].substr(0, 8), "raw=1 79");
    EXPECT_EQ(raws[1].size(), 6 + 2 * (70000 - 65535u));
}

TEST_F(Printing, ALandscapePageIsPrintedLandscapeInTheSameJob) {
    TPagePrinter pp(ctx);
    pp.BeginDoc();
    pp.GetPageCanvas()->textOut(600, 600, "tall");
    pp.NewPage();
    // The orientation is set after NewPage and so applies to page 2 only; page 1 stays portrait.
    // Both pages still go out in one job, unlike pages from different trays.
    pp.SetOrientation(poLandscape);
    pp.GetPageCanvas()->textOut(600, 600, "wide");
    pp.EndDoc();
    EXPECT_TRUE(pp.Print());
    const std::string t = ticket("laser");
    EXPECT_EQ(linesStarting(t, "page="),
              (std::vector<std::string>{"page=1 orientation=portrait bin=0 paper=A4",
                                        "page=2 orientation=landscape bin=0 paper=A4"}));
    // The ticket only tells what was asked for. The page sizes in the PDF show that the sheet was
    // really turned: width and height of A4 change places on page 2.
    const std::string info = runProgram("pdfinfo", {"-f", "1", "-l", "2",
                                                    QString::fromStdString(jobFile("laser", 1, "pdf"))});
    EXPECT_NE(info.find("Page    1 size:  595.32 x 841.92"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  841.92 x 595.32"), std::string::npos) << info;
    EXPECT_EQ(pdfPages("laser"), "tall | wide");
}

// Three different counts keep the sources apart: the ticket must show the 3 of PrinterCopies, the
// 2 from SetCopies must not multiply the pages, and the printer must have its own 5 back
// afterwards.
TEST_F(Printing, DriverCopiesPrintEachPageOnceAndRestoreTheCopyCount) {
    TPagePrinter pp(ctx);
    recordThree(pp);
    ctx.pagePrnt.UsePrinterCopies = true;
    ctx.pagePrnt.PrinterCopies = 3;
    pp.SetCopies(2);
    printer().setCopies(5);
    EXPECT_TRUE(pp.Print());
    const std::string t = ticket("laser");
    EXPECT_EQ(valueOf(t, "copies"), "3");
    EXPECT_EQ(valueOf(t, "pages"), "3");
    EXPECT_TRUE(ctx.pagePrnt.UsePrinterCopies);
    EXPECT_EQ(printer().copies(), 5);
}

// With a landscape page in the document the driver count of 3 is dropped and the count from
// SetCopies is used: 2 pages x 2 copies = 4 pages. The switch in the context stays off after the
// print, whereas a print that does use driver copies leaves it on.
TEST_F(Printing, ALandscapePageTurnsDriverCopiesIntoTheCopyLoop) {
    TPagePrinter pp(ctx);
    pp.BeginDoc();
    pp.NewPage();
    pp.SetOrientation(poLandscape);
    pp.EndDoc();
    ctx.pagePrnt.UsePrinterCopies = true;
    ctx.pagePrnt.PrinterCopies = 3;
    pp.SetCopies(2);
    EXPECT_TRUE(pp.Print());
    const std::string t = ticket("laser");
    EXPECT_EQ(valueOf(t, "copies"), "1");
    EXPECT_EQ(valueOf(t, "pages"), "4");
    EXPECT_FALSE(ctx.pagePrnt.UsePrinterCopies);
}

TEST_F(Printing, APrinterThatCannotCopyGetsTheCopyLoop) {
    select("Draft");
    TPagePrinter pp(ctx);
    recordThree(pp);
    ctx.pagePrnt.UsePrinterCopies = true;
    ctx.pagePrnt.PrinterCopies = 3;
    // SetCopies is not called here, so the three pages go out once. The 3 in PrinterCopies neither
    // reaches the ticket nor multiplies the pages.
    EXPECT_TRUE(pp.Print());
    EXPECT_EQ(valueOf(ticket("draft"), "copies"), "1");
    EXPECT_EQ(valueOf(ticket("draft"), "pages"), "3");
}

TEST_F(Printing, ThePrintRangeLimitsThePages) {
    TPagePrinter pp(ctx);
    recordThree(pp);
    pp.SetToPage(3);
    pp.SetFromPage(2);
    EXPECT_TRUE(pp.Print());
    EXPECT_EQ(pdfPages("laser", 1), "two | three");
    pp.SetFromPage(5);  // beyond the count: the last page
    // The same recording can be printed again with another range; the second print becomes job 2.
    EXPECT_TRUE(pp.Print());
    EXPECT_EQ(pdfPages("laser", 2), "three");
}

TEST_F(Printing, PagesRecordedForAnotherResolutionAreScaled) {
    // Recorded at 600 dpi with offsets 100,120; printed at 300 dpi with
    // offsets 50,60: the text at 1 in stays at 1 in from the printable corner
    // of the recording printer, that is 1 in + 100/600 in from the paper edge.
    select("Laser");
    TPagePrinter pp(ctx);
    pp.BeginDoc();
    pp.GetPageCanvas()->textOut(600, 600, "scaled");
    pp.EndDoc();
    // The area is measured in the same 600 dpi dots as the recorded text, so its left edge of 1200
    // lies 2 in from the printable corner. The page takes ownership of it.
    auto area = std::make_unique<TSensitive>();
    area->Value = "typed";
    area->Rect = {1200, 1200, 3600, 1500};
    area->Font.size = 12;
    pp.GetPage(1)->Areas.push_back(std::move(area));
    ctx.pagePrnt.RecordResolution = {600, 600};
    ctx.pagePrnt.RecordOffset = {100, 120};
    select("Draft");
    ctx.pagePrnt.OutputResolution = {300, 300};
    // A scaled page must not raise the before-paint event; the test of unscaled pages below
    // expects the opposite.
    bool beforePaintCalled = false;
    pp.OnBeforePaint = [&](TPagePrinter&, Canvas&, const Rect&) { beforePaintCalled = true; };
    EXPECT_TRUE(pp.Print());
    EXPECT_FALSE(beforePaintCalled);
    EXPECT_EQ(ctx.pagePrnt.OutputOffset, (AxisPair{50, 60}));
    // In points this is 72 + 12 = 84. On the 300 dpi printer that is dot 350 from the paper edge,
    // or dot 300 after its own offset of 50. The typed value is expected at 144 + 12 = 156 points.
    EXPECT_NEAR(wordLeft("draft", 1, "scaled"), 72 + 72.0 * 100 / 600, 1.0);
    // The fill-in value is placed and scaled the same way.
    EXPECT_NEAR(wordLeft("draft", 1, "typed"), 2 * 72 + 72.0 * 100 / 600, 1.0);
}

TEST_F(Printing, AScaledLandscapePageThatBeginsAJobIsPlacedByTheLandscapeOffsets) {
    // Recorded landscape at 600 dpi (the recording printer's landscape
    // offsets are 120,100); printed at 300 dpi on a printer whose offsets are
    // 50,90 in portrait and 90,50 in landscape, which is still portrait when
    // the job begins. The word at 1 in stays 1 in + 120/600 in from the edge.
    struct Case {
        const char* name;
        bool trayChange;  // a portrait page on tray 1 comes first
        // The first case prints one job. The second prints two, the upright page as job 2 and the
        // turned one as job 3, because the count for this printer runs on through both cases.
        int job;          // the job the landscape page begins
    } cases[] = {{"the first page", false, 1}, {"after a tray change", true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        select("Laser");
        TPagePrinter pp(ctx);
        pp.BeginDoc();
        if (c.trayChange) {
            pp.GetPageCanvas()->textOut(600, 600, "upright");
            pp.NewPage();
            ctx.pagePrnt.PageBins.set(1, 1);
            ctx.pagePrnt.PageBins.set(2, 2);
        }
        pp.SetOrientation(poLandscape);
        pp.GetPageCanvas()->textOut(600, 600, "turned");
        pp.EndDoc();
        ctx.pagePrnt.RecordResolution = {600, 600};
        ctx.pagePrnt.RecordOffset = {120, 100};
        select("Uneven");
        // The case means something only if the printer is still portrait before the job; otherwise
        // the landscape offsets would already be in force.
        ASSERT_EQ(printer().orientation(), 0);
        ctx.pagePrnt.OutputResolution = {300, 300};
        EXPECT_TRUE(pp.Print());
        EXPECT_EQ(ctx.pagePrnt.OutputOffset, (AxisPair{90, 50}));
        // The expected edge is 72 + 14.4 = 86.4 points, which is dot 360 at 300 dpi, or 270 after
        // the landscape offset of 90. Using the portrait offset of 50 instead would move the word
        // by 40 dots, or 9.6 points, well outside the tolerance of 1.
        EXPECT_NEAR(wordLeft("uneven", c.job, "turned"), 72 + 72.0 * 120 / 600, 1.0);
    }
}

TEST_F(Printing, UnscaledPagesGetTheBeforePaintEventWithThePageRectangle) {
    TPagePrinter pp(ctx);
    recordThree(pp);
    std::vector<Rect> rects;
    pp.OnBeforePaint = [&](TPagePrinter&, Canvas& c, const Rect& r) {
        rects.push_back(r);
        EXPECT_EQ(c.dpiX(), 600);
    };
    EXPECT_TRUE(pp.Print());
    ASSERT_EQ(rects.size(), 3u);
    // The rectangle names the last dot inside the page, not the one after it, hence the minus 1 on
    // both sides.
    EXPECT_EQ(rects[0], (Rect{0, 0, pp.GetPage(1)->Width() - 1, pp.GetPage(1)->Height() - 1}));
}

TEST_F(Printing, FillInValuesAreDrawnOnThePrintedPage) {
    TPagePrinter pp(ctx);
    recordThree(pp);
    // Page numbers count from 1. All the areas have the same place and font, so only the kind and
    // the value decide what is printed; the caption of a button must stay off the paper.
    auto add = [&](int page, std::uint8_t kind, const std::string& value) {
        auto a = std::make_unique<TSensitive>();
        a->Kind = kind;
        a->Value = value;
        a->Rect = {600, 1200, 3000, 1500};
        a->Font.name = "Arial";
        a->Font.size = 12;
        pp.GetPage(page)->Areas.push_back(std::move(a));
    };
    add(1, TSensitive::FillIn, "Filled");
    add(2, TSensitive::Button, "Pressed");
    add(3, TSensitive::FillIn, "");
    EXPECT_TRUE(pp.Print());
    EXPECT_EQ(pdfPages("laser"), "one Filled | two | three");
}

TEST_F(Printing, CancelEndsTheJobAndRestoresTheCopyCount) {
    for (bool abortOnCancel : {false, true}) {
        TPagePrinter pp(ctx);
        recordThree(pp);
        // The switch decides only how the job ends, with or without the abort mark in the ticket.
        // In both cases Print returns false, the pages already sent remain, and the copy count is
        // put back.
        pp.AbortOnCancel = abortOnCancel;
        printer().setCopies(4);
        // The user presses Cancel while page 2 is being sent.
        pp.OnBeforePaint = [&](TPagePrinter& sender, Canvas&, const Rect&) {
            // This relies on the dialog naming a page before that page is painted. The click comes
            // from within the painting of page 2, which is still finished, and the print stops
            // before page 3.
            if (progressDialog() && progressDialog()->lblPageNumber->text().startsWith("Page 2"))
                progressDialog()->btnCancel->click();
        };
        EXPECT_FALSE(pp.Print());
        EXPECT_FALSE(printer().printing());
        EXPECT_EQ(printer().copies(), 4);
        EXPECT_EQ(progressDialog(), nullptr);
        EXPECT_FALSE(pp.Busy);
        const int job = abortOnCancel ? 3 : 1;  // each round prints two jobs
        const std::string t = ticket("laser", job);
        EXPECT_EQ(valueOf(t, "pages"), "2") << t;
        EXPECT_EQ(t.find("aborted=yes") != std::string::npos, abortOnCancel) << t;
        // Nothing of page 3 reached the printer.
        EXPECT_EQ(pdfPages("laser", job), "one | two");
        // A later print starts afresh.
        pp.OnBeforePaint = nullptr;
        EXPECT_TRUE(pp.Print());
        EXPECT_EQ(valueOf(ticket("laser", job + 1), "pages"), "3");
    }
}

TEST_F(Printing, WithoutCancelButtonAPrintCannotBeCancelled) {
    TPagePrinter pp(ctx);
    recordThree(pp);
    pp.ShowCancel = false;
    // It starts as false so that the last check also proves that the handler ran while a dialog
    // existed.
    bool hidden = false;
    pp.OnBeforePaint = [&](TPagePrinter& sender, Canvas&, const Rect&) {
        hidden = progressDialog() && progressDialog()->btnCancel->isHidden();
        sender.CancelClick();  // would cancel if the loop looked at it
        sender.CancelRequested = false;
    };
    EXPECT_TRUE(pp.Print());
    EXPECT_TRUE(hidden);
}

TEST_F(Printing, NoPagesPrintNothing) {
    TPagePrinter pp(ctx);
    // Having nothing to print counts as success, and no job is opened, so not even a ticket is
    // written.
    EXPECT_TRUE(pp.Print());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(jobFile("laser", 1, "ticket"))));
}

TEST_F(Printing, PrintEndsARecordingFirst) {
    TPagePrinter pp(ctx);
    pp.BeginDoc();
    pp.GetPageCanvas()->textOut(600, 600, "open");
    // The recording is still open because EndDoc was not called. Print closes it first, and the
    // open page is printed with the rest.
    EXPECT_TRUE(pp.Print());
    EXPECT_FALSE(pp.Recording);
    EXPECT_EQ(pdfPages("laser"), "open");
}

TEST_F(Printing, APrinterErrorReachesTheCallerWithTheStateCleanedUp) {
    TPagePrinter pp(ctx);
    recordThree(pp);
    // This must come after recordThree, which asks the printer for its resolution.
    installNoPrinter();  // the printer is gone before the job starts
    EXPECT_THROW(pp.Print(), PrinterError);
    EXPECT_FALSE(pp.Busy);
    EXPECT_EQ(progressDialog(), nullptr);
}

TEST_F(Printing, AnErrorWhileDrawingAbortsTheJob) {
    TPagePrinter pp(ctx);
    recordThree(pp);
    printer().setCopies(2);
    // An exception from a handler passes through Print to the caller, but only after the job has
    // been aborted and the copy count and Busy have been put back. The aborted job still leaves a
    // ticket.
    pp.OnBeforePaint = [](TPagePrinter&, Canvas&, const Rect&) { throw std::runtime_error("broken page"); };
    EXPECT_THROW(pp.Print(), std::runtime_error);
    EXPECT_FALSE(printer().printing());
    EXPECT_EQ(printer().copies(), 2);
    EXPECT_NE(ticket("laser").find("aborted=yes"), std::string::npos);
    EXPECT_FALSE(pp.Busy);
}

TEST_F(Printing, SetPaperBinAndSendPageEscapeWorkOnTheCurrentPrinter) {
    TPagePrinter pp(ctx);
    pp.setPaperBin(2);
    EXPECT_EQ(printer().deviceMode().defaultSource, 2);
    // The value alone is not enough: the bit in the field mask marks the source as set in the
    // device mode.
    EXPECT_TRUE(printer().deviceMode().fields & dm::DefaultSource);
    ctx.pagePrnt.PageEscapes.set(1, "Z");
    pp.sendPageEscape(1);  // not printing: nothing to send to
    printer().beginDoc();
    pp.sendPageEscape(1);
    // No data was set for this page, so nothing is sent. Of the three calls only the one for page
    // 1 inside the job may leave a raw line, 5A being the hex form of "Z".
    pp.sendPageEscape(10001);
    printer().endDoc();
    const std::string t = ticket("laser");
    EXPECT_EQ(linesStarting(t, "raw="), (std::vector<std::string>{"raw=1 5A"}));
    EXPECT_NE(t.find("bin=2"), std::string::npos);
}

// ---- a document without widget ---------------------------------------------------

// A progress that keeps the page lines it is told and counts its finishes.
struct ProgressLog : TPrintProgress {
    std::vector<std::string> labels;
    int finishes = 0;
    void step(const PrintProgressStep& s) override { labels.push_back(s.pageLabel); }
    void finish() override { ++finishes; }
};

TEST_F(Printing, ADocumentWithoutWidgetPrintsWithTheProgressItIsGiven) {
    TPageDocument doc(ctx);
    record(doc, {"one", "two"});
    auto progress = std::make_unique<ProgressLog>();
    // The document owns the object after the move, so this reference may be used only until
    // SetPrintProgress(nullptr) below makes the document give it up.
    const ProgressLog& log = *progress;
    doc.SetPrintProgress(std::move(progress));
    doc.SetCopies(2);
    EXPECT_TRUE(doc.Print());
    EXPECT_EQ(pdfPages("laser"), "one | two | one | two");
    // The line names the page within the document, not within the whole print, so the second copy
    // starts again at page 1. There is one step for each page sent, while finish comes once for
    // the whole print.
    EXPECT_EQ(log.labels, (std::vector<std::string>{"Page 1 of 2 x 2 Copies", "Page 2 of 2 x 2 Copies",
                                                    "Page 1 of 2 x 2 Copies", "Page 2 of 2 x 2 Copies"}));
    EXPECT_EQ(log.finishes, 1);
    // With no progress at all it prints the same.
    doc.SetPrintProgress(nullptr);
    EXPECT_TRUE(doc.Print());
    EXPECT_EQ(pdfPages("laser", 2), "one | two | one | two");
}

TEST_F(Printing, AWidgetSkipsItsPaintsWhileItsDocumentPrints) {
    auto doc = std::make_shared<TPageDocument>(ctx);
    TPagePrinter pp(doc);
    record(*doc, {"one", "two"});
    std::vector<bool> busy;
    pp.OnBeforePaint = [&](TPagePrinter& sender, Canvas&, const Rect&) {
        EXPECT_EQ(&sender, &pp);
        busy.push_back(sender.Busy);
    };
    // The print is started on the document, not on the widget. The widget still gets the event as
    // sender and is busy for each of the two pages, then free again.
    EXPECT_TRUE(doc->Print());
    EXPECT_EQ(busy, (std::vector<bool>{true, true}));
    EXPECT_FALSE(pp.Busy);
}

TEST_F(Printing, ManyCopiesOfManyPagesPrintWithoutTheirPlanInMemory) {
    // 5000 pages x 32767 copies: a stored plan would need gigabytes before
    // the first page; the walked one prints at once. Cancelled at page 3.
    TPageDocument doc(ctx);
    doc.BeginDoc();
    // BeginDoc made the first page, so 4999 more give 5000.
    for (int i = 1; i < 5000; ++i) doc.NewPage();
    doc.EndDoc();
    // The label checked below shows that the count is limited to 32767. Without collating, the
    // first three pages sent are all copies of page 1, which is why the third step still says
    // "Page 1".
    doc.SetCopies(2000000000);
    doc.SetCollate(false);
    // The log stays outside the progress object, which the document will own, so that the test can
    // still read it after the print.
    ProgressLog log;
    struct CancelAtThirdStep : TPrintProgress {
        TPageDocument& doc;
        ProgressLog& log;
        CancelAtThirdStep(TPageDocument& d, ProgressLog& l) : doc(d), log(l) {}
        void step(const PrintProgressStep& s) override {
            log.step(s);
            // CancelClick is called from within the third step, yet that page is still sent: the
            // ticket counts 3 pages, and no fourth step follows.
            if (log.labels.size() == 3) doc.CancelClick();
        }
        void finish() override { log.finish(); }
    };
    doc.SetPrintProgress(std::make_unique<CancelAtThirdStep>(doc, log));
    EXPECT_FALSE(doc.Print());
    EXPECT_EQ(log.labels.size(), 3u);
    EXPECT_EQ(log.labels.back(), "Page 1 of 5000 x 32767 Copies");
    EXPECT_EQ(valueOf(ticket("laser"), "pages"), "3");
}

// ---- progress dialog -----------------------------------------------------------

TEST(ProgressLabel, NamesThePageTheCountAndTheCopies) {
    // The page count is named only where the range starts at the first page, as in 1 to 10; for 2
    // to 5 it is left out. The copies are added only when there is more than one.
    struct Case {
        unsigned page, from, to, copies;
        const char* expected;
    } cases[] = {
        {3, 1, 10, 2, "Page 3 of 10 x 2 Copies"},
        {3, 1, 10, 1, "Page 3 of 10"},
        {4, 2, 5, 1, "Page 4"},
        {4, 2, 5, 3, "Page 4 x 3 Copies"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(progressPageLabel("Page", "of", c.page, c.from, c.to, c.copies), c.expected);
    EXPECT_EQ(progressPageLabel("Seite", "von", 1, 1, 2, 1), "Seite 1 von 2");
}

TEST_F(Printing, ProgressDialogShowsTheJobAndClosesAtTheFinishMarker) {
    TPagePrinter pp(ctx);
    pp.SetTitle("Report");
    pp.SetCopies(2);
    ctx.pagePrnt.CancelText = "Abbrechen";
    pp.UpdateProgress("", 1, 1, 3);
    ASSERT_NE(progressDialog(), nullptr);
    // The reference is good only until the finish marker is passed below, which destroys the
    // dialog.
    TPPPrnPrgDlg& dlg = *progressDialog();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.isModal());
    EXPECT_EQ(dlg.windowTitle(), "Report");
    EXPECT_EQ(dlg.lblStatus->text(), "Sending Pages To Printer");
    EXPECT_EQ(dlg.lblPageNumber->text(), "Page 1 of 3 x 2 Copies");
    EXPECT_EQ(dlg.btnCancel->text(), "Abbrechen");
    // The bar covers all the copies: 3 pages x 2 = 6 steps.
    EXPECT_EQ(dlg.ProgBar->maximum(), 6);
    EXPECT_EQ(dlg.ProgBar->value(), 1);
    EXPECT_EQ(dlg.size(), QSize(293, 133));
    pp.UpdateProgress("Busy printing", 2, 1, 3);
    EXPECT_EQ(dlg.lblStatus->text(), "Busy printing");
    EXPECT_EQ(dlg.ProgBar->value(), 2);
    dlg.btnCancel->click();
    // The click does nothing but set the request; the dialog stays until the finish marker
    // arrives.
    EXPECT_TRUE(pp.CancelRequested);
    pp.UpdateProgress(ctx.pagePrnt.FinishMarker, 0, 0, 0);
    EXPECT_EQ(progressDialog(), nullptr);
}

TEST_F(Printing, ProgressDialogWithoutCancelIsShorterAndNeverShownWithoutProgress) {
    TPagePrinter pp(ctx);
    pp.ShowCancel = false;
    pp.UpdateProgress("x", 1, 1, 1);
    ASSERT_NE(progressDialog(), nullptr);
    EXPECT_FALSE(progressDialog()->btnCancel->isEnabled());
    EXPECT_TRUE(progressDialog()->btnCancel->isHidden());
    // The height of 98 is meant for 96 dpi and grows with the screen, rounded down by the integer
    // division: at 120 dpi it is 122.
    EXPECT_EQ(progressDialog()->height(), 98 * progressDialog()->logicalDpiY() / 96);
    pp.ShowProgress = false;
    pp.UpdateProgress("x", 1, 1, 1);  // closes it
    EXPECT_EQ(progressDialog(), nullptr);
    pp.UpdateProgress("x", 1, 1, 1);
    EXPECT_EQ(progressDialog(), nullptr);
}

// The page line the progress dialog showed at each update of the screen
// (one update paints the dialog's parts, some of them more than once).
class DialogPaints : public QObject {
public:
    // The filter sits on the application because the dialog does not exist yet and is created anew
    // for each print. It has to be removed again before this object goes away.
    DialogPaints() { qApp->installEventFilter(this); }
    ~DialogPaints() override { qApp->removeEventFilter(this); }
    std::vector<std::string> lines;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // An update request to the dialog opens a new round, and the first paint of the label in
        // that round records its text. Further paints in the same round find both numbers equal
        // and are passed over.
        if (event->type() == QEvent::UpdateRequest && qobject_cast<TPPPrnPrgDlg*>(watched)) {
            ++update_;
        } else if (event->type() == QEvent::Paint && watched->objectName() == "lblPageNumber" &&
                   update_ != shown_) {
            shown_ = update_;
            lines.push_back(static_cast<QLabel*>(watched)->text().toStdString());
        }
        // Returning true would swallow the event, and the dialog would never be painted.
        return false;
    }

private:
    int update_ = 0;
    // It starts below update_, so a paint that comes before any update request is recorded as
    // well.
    int shown_ = -1;
};

TEST_F(Printing, ProgressDialogIsPaintedAtMostTenTimesASecondAndNamesEveryPage) {
    TPageDocument doc(ctx);
    std::int64_t now = 0;  // milliseconds
    // The dialog gets its time from this function, so the test moves the clock by hand and does
    // not depend on the speed of the machine.
    doc.SetPrintProgress(std::make_unique<TPrintProgressDialog>([&] { doc.CancelClick(); }, [&] { return now; }));
    DialogPaints paints;
    // A page every 10 ms, with the message loop running between pages as it
    // does while printing.
    for (unsigned page = 1; page <= 30; ++page) {
        doc.UpdateProgress("", page, 1, 30);
        ASSERT_NE(progressDialog(), nullptr);
        // Text and bar must be current after each update, even when the screen is not repainted;
        // only the painting is held back.
        EXPECT_EQ(progressDialog()->lblPageNumber->text().toStdString(),
                  "Page " + std::to_string(page) + " of 30");
        EXPECT_EQ(progressDialog()->ProgBar->value(), int(page));
        QCoreApplication::processEvents();
        now += 10;
    }
    // The first page at once, then one every 100 ms, and the last page
    // before the dialog closes.
    doc.UpdateProgress(ctx.pagePrnt.FinishMarker, 0, 0, 0);
    // Page n is reported at (n - 1) x 10 ms, so pages 1, 11 and 21 fall on 0, 100 and 200 ms. Page
    // 30 comes at 290 ms, too early for its turn, and is painted only because the finish marker
    // forces it.
    EXPECT_EQ(paints.lines,
              (std::vector<std::string>{"Page 1 of 30", "Page 11 of 30", "Page 21 of 30", "Page 30 of 30"}));
    EXPECT_EQ(progressDialog(), nullptr);
    // The next print's first page is shown at once.
    paints.lines.clear();
    doc.UpdateProgress("", 1, 1, 2);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.lines, (std::vector<std::string>{"Page 1 of 2"}));
    doc.UpdateProgress(ctx.pagePrnt.FinishMarker, 0, 0, 0);
}

}  // namespace
}  // namespace lumeck::test
