// Work on finished files (libqpdf) and PDF pages as pictures (poppler):
// page selections, failures that leave their target as it was, and the
// reasons a page cannot be drawn.
#include "pdf_writer_fixture.h"

#include "pdf/pdf_finishing.h"
#include "pdf/pdf_raster.h"

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace lumeck;
using namespace lumeck::pdf;
using namespace pdftest;

namespace {

std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class PdfFinishingTest : public PdfWriterTest {
protected:
    // A PDF of `pages` pages, each with a black box a little lower than the last.
    std::string make(const char* name, int pages) {
        const std::string file = path(name);
        PdfWriter w(file);
        for (int p = 0; p < pages; ++p) {
            Canvas& c = w.beginPage(a4());
            c.setBrush(Brush{clBlack, BrushStyle::Solid});
            c.fillRect(Rect{600, 600 + p * 600, 1800, 1200 + p * 600});
            w.endPage();
        }
        w.finish();
        return file;
    }
};

TEST(PdfPageSelection, NamesPagesOrNothing) {
    struct Case {
        const char* selection;
        std::optional<std::vector<int>> pages;  // of a file of 5 pages
    };
    const Case cases[] = {
        {"All", std::vector<int>{1, 2, 3, 4, 5}}, {" all ", std::vector<int>{1, 2, 3, 4, 5}},
        {"2", std::vector<int>{2}},               {"4-", std::vector<int>{4, 5}},
        {"3,1-2", std::vector<int>{3, 1, 2}},     {"1 - 2 , 5", std::vector<int>{1, 2, 5}},
        {"6", std::nullopt},                      {"0", std::nullopt},
        {"3-2", std::nullopt},                    {"", std::nullopt},
        {"1,,2", std::nullopt},                   {"x", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        EXPECT_EQ(selectPages(c.selection, 5), c.pages);
    }
}

TEST_F(PdfFinishingTest, FailuresLeaveTheTargetAsItWas) {
    const std::string two = make("two.pdf", 2);
    const std::string target = make("target.pdf", 1);
    const std::string before = contents(target);
    std::ofstream(path("broken.pdf")) << "%PDF-1.4 nothing more";

    // A selection the input does not have, or an input that cannot be read.
    EXPECT_THROW(mergePdfFiles({{two, "3", ""}}, target), PdfInputError);
    EXPECT_THROW(mergePdfFiles({{two, "1", ""}, {path("broken.pdf"), "ALL", ""}}, target), PdfInputError);
    EXPECT_THROW(finishPdf(target, {path("broken.pdf"), InputUse::Background, std::nullopt}), PdfInputError);
    EXPECT_THROW(finishPdf(target, {path("none.pdf"), InputUse::PagesBefore, std::nullopt}), PdfInputError);
    EXPECT_EQ(contents(target), before);
    // Nothing of the attempts is left beside it.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString())) files += e.is_regular_file();
    EXPECT_EQ(files, 3);

    // A file given twice is read once; its pages come in the order asked.
    mergePdfFiles({{two, "2", ""}, {two, "1", ""}}, target);
    expectQpdfClean(target);
    EXPECT_EQ(infoField(runTool("pdfinfo", {q(target)}).out, "Pages"), "2");
}

TEST_F(PdfFinishingTest, PagesAreDrawnOrSayWhyNot) {
    const std::string two = make("two.pdf", 2);
    std::string error;
    const QImage page2 = renderPdfPage(two, 2, 72, 0, &error);
    ASSERT_FALSE(page2.isNull()) << error;
    EXPECT_EQ(page2.size(), QSize(595, 842));
    // The box of page 2: 600..1800 x 1200..1800 dots at 600 dpi is 72..216 x 144..216 points.
    EXPECT_LT(qGray(page2.pixel(144, 180)), 64);
    EXPECT_GT(qGray(page2.pixel(144, 100)), 192);
    // Too many pixels lower the resolution.
    const QImage small = renderPdfPage(two, 1, 600, 100'000, &error);
    EXPECT_LE(qint64(small.width()) * small.height(), 100'000);

    finishPdf(make("locked.pdf", 1), {"", InputUse::None, PdfSecurity{"secret", "", true, false, false}});
    std::ofstream(path("broken.pdf")) << "%PDF-1.4 nothing more";
    struct Case {
        std::string file;
        int page;
        const char* reason;
    };
    const Case cases[] = {{path("none.pdf"), 1, "the file does not exist"},
                          {path("broken.pdf"), 1, "it is no PDF file that can be read"},
                          {path("locked.pdf"), 1, "it is protected by a password"},
                          {two, 3, "it has no page 3 (2 pages)"},
                          {two, 0, "it has no page 0 (2 pages)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        error.clear();
        EXPECT_TRUE(renderPdfPage(c.file, c.page, 72, 0, &error).isNull());
        EXPECT_EQ(error, c.reason);
    }
}

}  // namespace
