// Opening the output and the page change on the page printer's target:
// the drawing state a document starts with, what each page change carries
// over, message processing every tenth page, the recorded pages' trays and
// papers on the printed ticket, and the copies and collation of the job the
// end of a run prints.
#include "output_fixture.h"

#include "platform/messages.h"
#include "report/fonts.h"
#include "report/run_hooks.h"

#include <filesystem>
#include <functional>

using namespace lumeck;
using namespace lumeck::testing;

namespace {

// A progress window that counts what the page changes ask of it; it may
// start a page change itself while messages are handled.
class CountingProgress : public RunProgress {
public:
    std::vector<int> pages;
    std::vector<int> messagePages;
    Interpreter* reenter = nullptr;

    void show() override {}
    bool isVisible() const override { return false; }
    void setPage(int page) override { pages.push_back(page); }
    void processMessages() override {
        messagePages.push_back(pages.empty() ? 0 : pages.back());
        // A message handler that changes the page ten more times.
        if (Interpreter* again = reenter) {
            reenter = nullptr;
            for (int i = 0; i < 10; ++i) newPage(*again);
        }
    }
};

TEST_F(OutputTest, OpeningTheOutputStartsWithCourierTwelveAndABlackPen) {
    EXPECT_FALSE(interp.output.outputOpen);
    startOutput(interp);
    ASSERT_TRUE(interp.output.outputOpen);
    ASSERT_NE(interp.pageDocument, nullptr);
    EXPECT_EQ(interp.canvas, interp.pageDocument->GetPageCanvas());
    const Font f = currentFont(interp);
    EXPECT_EQ(f.name, "Courier New");
    EXPECT_EQ(f.size, 12);
    EXPECT_EQ(f.height, 100);  // 12 points at 600 dots per inch
    EXPECT_EQ(interp.canvas->pen().color, clBlack);
    EXPECT_EQ(interp.canvas->pen().width, 1);
    EXPECT_EQ(interp.output.windowTitle,
              Interpreter::interpreterCaption() + " - Ostrel (" + interp.reportFileName + ")");
    EXPECT_EQ(interp.pageDocument->GetTitle(), interp.output.windowTitle);
    // Opening again changes nothing.
    Canvas* canvas = interp.canvas;
    startOutput(interp);
    EXPECT_EQ(interp.canvas, canvas);
    EXPECT_EQ(interp.pageDocument->GetPageCount(), 1);
}

TEST_F(OutputTest, PageChangeCarriesTheFontAndPlacesTheFirstLine) {
    interp.geometry.leftOffset = 300;
    interp.geometry.topOffset = 600;
    interp.geometry.lineHeight = 100.5;  // rounded half to even: 100
    startOutput(interp);
    Font f = currentFont(interp);
    f.name = "Arial";
    f.size = 20;
    f.bold = true;
    f.color = rgb(255, 0, 0);
    setCurrentFont(interp, f);
    newPage(interp);
    EXPECT_EQ(interp.output.pageCounter, 2);
    EXPECT_EQ(interp.pageDocument->GetPageCount(), 2);
    EXPECT_EQ(interp.canvas, interp.pageDocument->GetPageCanvas());
    const Font now = currentFont(interp);
    EXPECT_EQ(now.name, "Arial");
    EXPECT_EQ(now.size, 20);
    EXPECT_TRUE(now.bold);
    EXPECT_EQ(now.color, rgb(255, 0, 0));
    EXPECT_EQ(interp.output.carriedFont.name, "Arial");
    EXPECT_EQ(interp.position.currentX, 300);
    EXPECT_EQ(interp.position.currentY, 500);
}

TEST_F(OutputTest, AFormFeedBeforeAnyDrawingOpensTheOutputSoPageOneExists) {
    newPage(interp);
    EXPECT_TRUE(interp.output.outputOpen);
    EXPECT_EQ(interp.pageDocument->GetPageCount(), 2);
}

TEST_F(OutputTest, EveryTenthPageChangeProcessesMessages) {
    auto* progress = new CountingProgress;
    interp.progress.reset(progress);
    startOutput(interp);
    for (int p = 2; p <= 21; ++p) newPage(interp);
    EXPECT_EQ(progress->pages.size(), 20u);
    EXPECT_EQ(progress->pages.front(), 2);
    // The change that starts page 20 processes messages, the one that
    // starts page 19 does not.
    EXPECT_EQ(progress->messagePages, (std::vector<int>{10, 20}));
}

TEST_F(OutputTest, MessageProcessingIsNotEnteredAgainFromAMessageHandler) {
    auto* progress = new CountingProgress;
    progress->reenter = &interp;
    interp.progress.reset(progress);
    startOutput(interp);
    for (int p = 2; p <= 10; ++p) newPage(interp);
    // Handling the messages of page 10 went on to page 20, whose page
    // change found messages already being handled and left them.
    EXPECT_EQ(interp.output.pageCounter, 20);
    EXPECT_EQ(progress->messagePages, (std::vector<int>{10}));
    newPage(interp);
    EXPECT_EQ(progress->messagePages, (std::vector<int>{10}));
}

TEST_F(OutputTest, ViewOfAPdfWithoutOutputNameGetsATemporaryPdfAndLeavesNoOtherFile) {
    const std::string tmp = folder + "/tmp";
    std::filesystem::create_directory(tmp);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    interp.pdf.pdfView = true;
    startOutput(interp);
    endDocument(interp);
    ::unsetenv("TMPDIR");
    const std::string name = interp.pdf.pdfOutputName;
    ASSERT_GE(name.size(), 4u);
    EXPECT_EQ(name.substr(name.size() - 4), ".pdf");
    EXPECT_EQ(std::filesystem::path(name).parent_path(), std::filesystem::path(tmp));
    EXPECT_EQ(std::filesystem::path(name).filename().string().substr(0, 3), "~lP");
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(tmp)) {
        ++files;
        EXPECT_EQ(e.path().extension(), ".pdf") << e.path();
    }
    EXPECT_LE(files, 1);
    std::filesystem::remove(name);
    EXPECT_TRUE(interp.exportBatch.pdfInteractive);
}

TEST_F(OutputTest, MergeSelectionOfAllWritesTheMergeTargetStraightAway) {
    interp.pdf.mergeTarget = folder + "/merged.pdf";
    interp.pdf.mergeSelections = ":all";
    startOutput(interp);
    endDocument(interp);
    EXPECT_EQ(interp.pdf.pdfOutputName, folder + "/merged.pdf");
    EXPECT_TRUE(interp.pdf.mergeTarget.empty());
}

TEST_F(OutputTest, NoMergeSelectionsMeansNoMerge) {
    interp.pdf.mergeTarget = folder + "/merged.pdf";
    startOutput(interp);
    endDocument(interp);
    EXPECT_TRUE(interp.pdf.mergeTarget.empty());
    EXPECT_TRUE(interp.pdf.pdfOutputName.empty());
}

TEST_F(OutputTest, RecordedPagesPrintWithTheirTraysAndPaper) {
    setPaperFormat(interp, "A5");
    getPrinterMetrics(interp);
    startOutput(interp);
    drawOnPage("Page 1");
    setBin(interp, 2);
    newPage(interp);
    drawOnPage("Page 2");
    setBin(interp, 4);
    endPage(interp);
    endDocument(interp);
    interp.pageDocument->ShowProgress = false;
    printRecordedPages(interp);

    auto all = jobs();
    // The tray changes between the pages, so each page is a job of its own.
    ASSERT_EQ(all.size(), 2u);
    ASSERT_EQ(all[0].pageLines.size(), 1u);
    EXPECT_NE(all[0].pageLines[0].find("bin=2"), std::string::npos) << all[0].pageLines[0];
    EXPECT_NE(all[0].pageLines[0].find("paper=A5"), std::string::npos) << all[0].pageLines[0];
    ASSERT_EQ(all[1].pageLines.size(), 1u);
    EXPECT_NE(all[1].pageLines[0].find("bin=4"), std::string::npos) << all[1].pageLines[0];
    EXPECT_NE(pdfPageText(all[1].pdf, 1).find("Page 2"), std::string::npos);
}

TEST_F(OutputTest, TheEndOfARunPrintsTheCopiesInTheCollationTheReportAsks) {
    struct Case {
        const char* options;
        std::vector<std::string> pages;  // the first word of each printed page
    };
    const Case cases[] = {
        {"", {"One", "Two", "One", "Two"}},  // collated after the reset
        {"<COLLATE=FALSE>", {"One", "One", "Two", "Two"}},
        {"<COLLATE=FALSE,ALWAYS>", {"One", "One", "Two", "Two"}},
        {"<COLLATE=FALSE><COLLATE=TRUE>", {"One", "Two", "One", "Two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        std::filesystem::remove_all(folder + "/alpha4");
        writeText(interp.reportFileName, std::string(c.options) + "<X2>One\r\n\fTwo\r\n");
        interp.FillFile();
        const auto all = jobs();
        ASSERT_EQ(all.size(), 1u);
        ASSERT_EQ(all[0].pages(), 4);
        std::vector<std::string> printed;
        for (int p = 1; p <= 4; ++p) {
            std::istringstream text(pdfPageText(all[0].pdf, p));
            std::string word;
            text >> word;
            printed.push_back(word);
        }
        EXPECT_EQ(printed, c.pages);
    }
}

}  // namespace
