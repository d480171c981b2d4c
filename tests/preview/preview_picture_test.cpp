// The preview window as a picture: a three-page report rendered with
// QWidget::grab into a PNG, whose page area must show the recorded text on
// the white page and the preview's background around it.
#include "preview_window_fixture.h"

#include <QImage>
#include <QPixmap>

using namespace lumeck;
using namespace lumeck::testing;

namespace {

using PreviewPicture = PreviewWindowTest;

// Pixels of the rectangle darker than mid-grey.
int darkPixels(const QImage& image, const QRect& r) {
    int n = 0;
    for (int y = std::max(0, r.top()); y <= std::min(image.height() - 1, r.bottom()); ++y)
        for (int x = std::max(0, r.left()); x <= std::min(image.width() - 1, r.right()); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

TEST_F(PreviewPicture, ThePageAreaShowsTheRecordedTextOnThePreviewsBackground) {
    // Large text one inch from the paper's top left corner on page 1, four
    // inches lower on page 2 (24 lines of a sixth of an inch).
    std::string report = "<LEFT=1I><TOP=1I><P36>FIRST PAGE\r\n\f";
    for (int line = 0; line < 24; ++line) report += "\r\n";
    report += "<P36>SECOND PAGE\r\n\f<P36>THIRD\r\n";
    EXPECT_TRUE(preview(report, [&](TForm2& w) {
        ASSERT_EQ(w.Preview->GetPageCount(), 3);
        // Where a point of the paper, in inches, lies in the window.
        auto at = [&](double xInches, double yInches) {
            const Point origin = w.Preview->GetPageOrigin();
            const double pixels = w.Preview->Surface()->logicalDpiX() * w.Preview->GetZoomPercent() / 100.0;
            return w.Preview->Surface()->mapTo(&w, QPoint(origin.x + int(xInches * pixels), origin.y + int(yInches * pixels)));
        };
        auto box = [&](double left, double top, double right, double bottom) { return QRect(at(left, top), at(right, bottom)); };

        const std::string png = folder + "/preview.png";
        ASSERT_TRUE(w.grab().save(QString::fromStdString(png), "PNG"));
        const QImage first(QString::fromStdString(png));
        ASSERT_FALSE(first.isNull());
        ASSERT_EQ(first.size(), w.size() * first.devicePixelRatio());

        // The printer has no unprintable margin: the recording's dots are
        // the paper's. Where the run drew each page's text:
        auto textBox = [&](int page) {
            const Metafile& picture = w.Preview->GetPage(page)->Picture;
            const auto items = picture.textItems();
            EXPECT_FALSE(items.empty());
            const double x = items.empty() ? 0 : items.front().x / picture.dpiX();
            const double y = items.empty() ? 0 : items.front().y / picture.dpiY();
            return box(x + 0.05, y + 0.05, x + 1.8, y + 0.4);
        };
        const QRect firstText = textBox(1), secondText = textBox(2);
        ASSERT_GT(secondText.top(), firstText.bottom());
        EXPECT_GT(darkPixels(first, firstText), firstText.width() * firstText.height() / 20);
        EXPECT_EQ(darkPixels(first, secondText), 0);
        // The page is white where nothing was drawn.
        EXPECT_EQ(first.pixelColor(at(4, 7)), QColor(Qt::white));
        // The preview's background lies beside the page.
        const QPoint beside = at(-0.1, 3);
        if (w.Preview->Surface()->mapFrom(&w, beside).x() >= 0) {
            EXPECT_EQ(first.pixelColor(beside), QColor(48, 43, 74));
        }
        const QPoint corner = w.Preview->viewport()->mapTo(&w, QPoint(w.Preview->viewport()->width() - 2, 2));
        EXPECT_EQ(first.pixelColor(corner), QColor(48, 43, 74));

        // The next page shows its own text, not the first page's.
        click(w, w.btnNextPage);
        settle(w);
        const QImage second = w.grab().toImage();
        EXPECT_EQ(darkPixels(second, firstText), 0);
        EXPECT_GT(darkPixels(second, secondText), secondText.width() * secondText.height() / 20);
    }));
}

}  // namespace
