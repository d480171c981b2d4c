// Direct printing: the pages of the PAGES= list leave the printer, the
// others are drawn on throw-away pages; a tray change ends the job and
// starts a new one; raw data reaches the job at once.
#include "output_fixture.h"

#include "pageprinter/page_printer.h"

#include <cctype>

using namespace lumeck;
using namespace lumeck::testing;

namespace {


struct PageListCase {
    const char* list;
    int pages;
    std::vector<int> printed;  // the report pages that reach the printer, in order
};

class DirectPrintingPages : public OutputTest, public ::testing::WithParamInterface<PageListCase> {};

TEST_P(DirectPrintingPages, ExactlyTheListedPagesLeaveThePrinter) {
    const PageListCase& c = GetParam();
    printDirectly(c.pages, c.list);
    auto all = jobs();
    ASSERT_EQ(all.size(), 1u);
    const Job& job = all[0];
    ASSERT_EQ(job.pages(), int(c.printed.size()));
    ASSERT_EQ(pdfPageCount(job.pdf), int(c.printed.size()));
    for (std::size_t i = 0; i < c.printed.size(); ++i) {
        const std::string text = pdfPageText(job.pdf, int(i) + 1);
        EXPECT_NE(text.find("Page " + std::to_string(c.printed[i])), std::string::npos)
            << "sheet " << i + 1 << ": " << text;
        // Nothing of a page that is not listed is drawn over it.
        for (int p = 1; p <= c.pages; ++p) {
            if (p == c.printed[i]) continue;
            EXPECT_EQ(text.find("Page " + std::to_string(p) + "\n"), std::string::npos);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    PageLists, DirectPrintingPages,
    ::testing::Values(PageListCase{"", 5, {1, 2, 3, 4, 5}},           // no PAGES=: every page
                      PageListCase{"2,4", 5, {2, 4}},                 // no blank sheet after page 4
                      PageListCase{"1,7-9", 5, {1}},                  // 7-9 lie beyond the report
                      PageListCase{"3-4", 5, {3, 4}},
                      PageListCase{"5", 5, {5}},
                      PageListCase{"1-2000000000", 3, {1, 2, 3}}),  // a huge range costs nothing
    [](const ::testing::TestParamInfo<PageListCase>& info) {
        std::string name = *info.param.list ? std::string("Pages_") + info.param.list : "AllPages";
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST_F(OutputTest, ListedPagesBeyondThePageCountGetSheetsOfTheirOwn) {
    // Pages that no form feed starts (a frame overflowing) are not counted;
    // a listed one must not be drawn over the page before it.
    interp.output.directPrinting = true;
    interp.output.totalPages = 2;
    interp.output.pageList = "1-10";
    startOutput(interp);
    drawOnPage("Page 1");
    for (int p = 2; p <= 3; ++p) {
        newPage(interp);
        drawOnPage("Page " + std::to_string(p));
    }
    endDocument(interp);
    auto all = jobs();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].pages(), 3);
}

TEST_F(OutputTest, PageListNamingNoPageOfTheReportPrintsNothing) {
    printDirectly(5, "7-9");
    EXPECT_TRUE(jobs().empty());
}

TEST_F(OutputTest, TrayChangeInTheMiddleOfAPageSplitsItBetweenTheJobs) {
    interp.output.directPrinting = true;
    startOutput(interp);
    drawOnPage("Top");
    setBin(interp, 2);
    ASSERT_NE(interp.canvas, nullptr);
    EXPECT_EQ(interp.canvas->font().name, "Courier New");  // the drawing state goes on
    interp.canvas->textOut(0, 500, "Bottom");
    endDocument(interp);
    auto all = jobs();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_NE(pdfPageText(all[0].pdf, 1).find("Top"), std::string::npos);
    EXPECT_NE(pdfPageText(all[1].pdf, 1).find("Bottom"), std::string::npos);
    EXPECT_NE(all[1].pageLines[0].find("bin=2"), std::string::npos);
}

TEST_F(OutputTest, DirectPrintingTakesTheTitleAndCopiesAndTheTrayOfPageOne) {
    interp.output.directPrinting = true;
    interp.output.windowTitle = "Invoices";
    ctx.pagePrnt.PrinterCopies = 3;
    setBin(interp, 2);  // before the output opens: page 1's tray
    startOutput(interp);
    drawOnPage("text");
    endDocument(interp);
    auto all = jobs();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].fields["title"], "Invoices");
    EXPECT_EQ(all[0].fields["copies"], "3");
    ASSERT_EQ(all[0].pageLines.size(), 1u);
    EXPECT_NE(all[0].pageLines[0].find("bin=2"), std::string::npos) << all[0].pageLines[0];
    EXPECT_EQ(ctx.pagePrnt.PageBins[1], 0);  // taken over by the job
}

TEST_F(OutputTest, TrayChangeInDirectPrintingEndsTheJobAndStartsANewOne) {
    interp.output.directPrinting = true;
    interp.output.totalPages = 3;
    startOutput(interp);
    drawOnPage("Page 1");
    newPage(interp);
    setBin(interp, 4);
    drawOnPage("Page 2");
    newPage(interp);
    drawOnPage("Page 3");
    endDocument(interp);

    auto all = jobs();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_FALSE(all[0].aborted());
    EXPECT_FALSE(all[1].aborted());
    // The first job holds page 1 and no blank sheet; the new job prints
    // pages 2 and 3 from the new tray.
    EXPECT_EQ(all[0].pages(), 1);
    EXPECT_NE(pdfPageText(all[0].pdf, 1).find("Page 1"), std::string::npos);
    ASSERT_EQ(all[1].pages(), 2);
    EXPECT_NE(pdfPageText(all[1].pdf, 1).find("Page 2"), std::string::npos);
    EXPECT_NE(pdfPageText(all[1].pdf, 2).find("Page 3"), std::string::npos);
    for (const std::string& line : all[1].pageLines) EXPECT_NE(line.find("bin=4"), std::string::npos) << line;
    EXPECT_EQ(interp.output.pageCounter, 3);
}

TEST_F(OutputTest, RawDataInDirectPrintingIsStoredForPageOneAndSentAtOnce) {
    interp.output.directPrinting = true;
    startOutput(interp);
    setEscape(interp, "#027E#000x");
    endDocument(interp);
    EXPECT_EQ(ctx.pagePrnt.PageEscapes[1], std::string("\x1b" "E") + '\0' + "x");
    auto all = jobs();
    ASSERT_EQ(all.size(), 1u);
    ASSERT_EQ(all[0].rawLines.size(), 1u);
    EXPECT_NE(all[0].rawLines[0].find("1B450078"), std::string::npos) << all[0].rawLines[0];
}

TEST_F(OutputTest, AbandonedDirectPrintJobIsAbortedAndFreesThePrinter) {
    interp.output.directPrinting = true;
    interp.output.totalPages = 2;
    startOutput(interp);
    drawOnPage("Page 1");
    newPage(interp);  // page 1 is on its way to the printer
    drawOnPage("half a page");
    abortOutput(interp);
    EXPECT_FALSE(printer().printing());
    auto all = jobs();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0].aborted());
    // The next run can choose another printer.
    EXPECT_NO_THROW(printer().setPrinterIndex(2));
}

}  // namespace
