// What the PDF shows, in pixels: page 1 as the preview's replay draws it
// and as poppler draws its PDF, and PDF-IMAGE drawing another PDF's page.
#include "pdf_output_fixture.h"

#include "pageprinter/page_background.h"
#include "pageprinter/page_document.h"
#include "platform/qt_canvas.h"

#include <QPainter>

namespace lumeck::testing {
namespace {

bool dark(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 128; }

// The dark pixels of `a` that have no dark pixel of `b` within `radius`.
int unmatched(const QImage& a, const QImage& b, int radius, int* total) {
    int misses = 0;
    *total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (!dark(a, x, y)) continue;
            ++*total;
            bool found = false;
            for (int dy = -radius; dy <= radius && !found; ++dy)
                for (int dx = -radius; dx <= radius && !found; ++dx) {
                    const int u = x + dx, v = y + dy;
                    found = u >= 0 && v >= 0 && u < b.width() && v < b.height() && dark(b, u, v);
                }
            if (!found) ++misses;
        }
    return misses;
}

// The smallest rectangle around the dark pixels (empty when none).
QRect darkBox(const QImage& img) {
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (dark(img, x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

// A recorded page drawn as the preview draws it (its background beneath),
// on white paper of the given size at the printable corner of the Alpha 4
// (100,120 dots at 600 dpi), at dpi.
QImage replayed(const TPageDocument& doc, int page, QSize paper, int dpi) {
    QImage img(paper, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    QtCanvas canvas(painter, dpi, dpi);
    const TPrintPage& p = *doc.GetPage(page);
    const int left = 100 * dpi / 600, top = 120 * dpi / 600;
    drawPageOnBackground(doc, page, canvas,
                         Rect{left, top, left + p.Width() * dpi / 600, top + p.Height() * dpi / 600});
    return img;
}

class PdfPixelsTest : public PdfOutputTest {
protected:
    // Runs the report with the preview on; the first page as the preview
    // draws it at 150 dpi on paper of `paper`.
    QImage runAndReplay(const std::string& report, QSize paper) {
        QImage page;
        interp.showPreview = [&](Interpreter& i) { page = replayed(*i.pageDocument, 1, paper, 150); };
        run("<PREVIEW>" + report);
        return page;
    }
};

TEST_F(PdfPixelsTest, ThePreviewAndThePdfShowTheSamePage) {
    const std::string out = file("page.pdf");
    const std::string report = "<PDF-OUTPUT=" + out +
                               ">Hello world, the quick brown fox jumps\r\n<#A>\r\n\r\n"
                               "ABCDEFGHIJKLMNOPQRST<RECT#A>\r\n<FArial><B>Arial bold words<B>\r\n"
                               "<FTimes New Roman>Times New Roman words 0123456789\r\n";
    for (const char* way : {"", "<PDF=DIRECT>"}) {
        SCOPED_TRACE(way);
        run(std::string(way) + report);
        const QImage fromPdf = pdftest::renderPage(out, 1, 150, dir.path());
        // A4 (595.32 x 841.92 points) at 150 dpi.
        ASSERT_EQ(fromPdf.size(), QSize(1241, 1754));
        const QImage fromPreview = runAndReplay(report, fromPdf.size());
        ASSERT_EQ(fromPreview.size(), fromPdf.size());
        int darkPreview = 0, darkPdf = 0;
        const int missingInPdf = unmatched(fromPreview, fromPdf, 2, &darkPreview);
        const int missingInPreview = unmatched(fromPdf, fromPreview, 2, &darkPdf);
        EXPECT_GT(darkPreview, 2000);
        EXPECT_LE(missingInPdf, darkPreview / 100);
        EXPECT_LE(missingInPreview, darkPdf / 100);
    }
}

TEST_F(PdfPixelsTest, PdfImageDrawsThePageOfAnotherPdfAtTheCurrentPosition) {
    // Two pages, each a black box at another place.
    const std::string boxes = file("boxes.pdf");
    run("<PDF-OUTPUT=" + boxes + "><#A>\r\n\r\n\r\nXXXXXXXXXX<FILLRECT#A>\r\n\f\r\n\r\n\r\n\r\n<#B>\r\n\r\nXXXXX<FILLRECT#B>\r\n");
    const QSize paper(1241, 1754);
    struct Case {
        std::string tags;
        int page;     // of boxes.pdf that shows
        int linesDown;  // the lines of text before the picture
    };
    const Case cases[] = {{"<PDF-IMAGE=" + boxes + ">", 1, 0},
                          {"\r\n\r\n<PDF-IMAGE=" + boxes + ">", 1, 2},
                          {"<PDF-IMAGE=" + boxes + ",page=2,zoom=100,quality=50>", 2, 0},
                          // IMAGE= of a PDF file draws it the same way.
                          {"\r\n<IMAGE=" + boxes + ">", 1, 1}};
    QRect first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags);
        const QImage source = pdftest::renderPage(boxes, c.page, 150, dir.path());
        const QImage drawn = runAndReplay(c.tags, paper);
        const QRect want = darkBox(source), got = darkBox(drawn);
        ASSERT_FALSE(want.isEmpty());
        ASSERT_FALSE(got.isEmpty());
        // The page at its own size.
        EXPECT_NEAR(got.width(), want.width(), 2);
        EXPECT_NEAR(got.height(), want.height(), 2);
        if (c.page == 1 && c.linesDown == 0) first = got;
        // Each line of Courier New 12 is 100 dots: 25 pixels at 150 dpi.
        if (c.page == 1 && c.linesDown > 0) {
            EXPECT_NEAR(got.top() - first.top(), 25 * c.linesDown, 2);
            EXPECT_NEAR(got.left(), first.left(), 1);
        }
    }

    // IMAGE#NAME= of a PDF file: the page fills the rectangle from the named
    // position to the current point, 20 characters and 20 lines of Courier
    // New 12 (1200 x 2000 dots), for a page of 4961 x 7016.
    {
        const QImage source = pdftest::renderPage(boxes, 1, 150, dir.path());
        std::string report = "<#A>";
        for (int i = 0; i < 20; ++i) report += "\r\n";
        const QImage drawn = runAndReplay(report + std::string(20, ' ') + "<IMAGE#A=" + boxes + ">", paper);
        const QRect want = darkBox(source), got = darkBox(drawn);
        ASSERT_FALSE(got.isEmpty());
        EXPECT_NEAR(got.width(), want.width() * 1200 / 4961.0, 2);
        EXPECT_NEAR(got.height(), want.height() * 2000 / 7016.0, 2);
    }

    // A page the file does not have: said, nothing drawn.
    MessageRecorder recorder;
    const QImage none = runAndReplay("<PDF-IMAGE=" + boxes + ",page=3>", paper);
    EXPECT_TRUE(recorder.sawNotice("has no page 3"));
    EXPECT_TRUE(darkBox(none).isEmpty());
}

}  // namespace
}  // namespace lumeck::testing
