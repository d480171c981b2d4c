// The preview window's text search: the find dialog, the hit's page and
// thumbnail, and the marker laid over the characters found, which follows
// the zoom and the scrolling.
#include "preview_window.h"

#include "pageprinter/mul_div.h"
#include "pageprinter/page_printer.h"
#include "platform/text_codec.h"
#include "report/interpreter.h"
#include "util/numbers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace lumeck {

void TForm2::searchButtonClick() {
    if (!FindDialog1) {
        FindDialog1 = new TFindDialog(this);
        FindDialog1->setObjectName(QStringLiteral("FindDialog1"));
        connect(FindDialog1, &TFindDialog::find, this, &TForm2::FindDialog1Find);
        connect(FindDialog1, &TFindDialog::closed, this, &TForm2::FindDialog1Close);
    }
    FindDialog1->show();
    FindDialog1->raise();
    FindDialog1->activateWindow();
    FindDialog1->findText->setFocus();
}

void TForm2::FindDialog1Find() {
    hideMarker();
    // What is waiting is drawn before the search (no input is taken now).
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!search_) {
        // Widths in dots of the printer the pages were recorded for.
        const AxisPair record = interp.ctx.pagePrnt.RecordResolution;
        const int dpiX = record.h > 0 ? record.h : 300, dpiY = record.v > 0 ? record.v : 300;
        search_ = std::make_unique<IndexSearch>(interp.searchIndex.path(), [dpiX, dpiY](const Font& font, std::string_view text) {
            NullCanvas canvas(dpiX, dpiY);
            Font f = font;
            f.height = fontHeightFor(f.size, dpiY);
            canvas.setFont(f);
            return canvas.textWidth(text);
        });
    }
    const std::optional<SearchHit> hit = search_->findNext(FindDialog1->text(), FindDialog1->matchCase(),
                                                           interp.text.lastSearchText);
    if (!hit) {
        hideMarker();
        FindDialog1->close();
        QApplication::beep();
        return;
    }
    hit_ = *hit;
    lockWindowUpdate();
    if (hit_.run.Page >= 1 && hit_.run.Page <= Preview->GetPageCount() && hit_.run.Page != int(Preview->GetPageNumber())) {
        Preview->SetPageNumber(unsigned(hit_.run.Page));
        viewThumb();
    }
    QFont font(toQString(hit_.font.name));
    font.setBold(hit_.font.bold);
    font.setPointSize(std::max(1, int(roundHalfEven(hit_.font.size * Preview->GetZoomPercent() / 100.0))));
    shape1->setFont(font);
    shape1->setText(toQString(hit_.shown));
    shape1->show();
    ZoomTimer->start();
}

void TForm2::FindDialog1Close() { hideMarker(); }

void TForm2::refreshShape() {
    if (shape1->isHidden()) return;
    const double z = Preview->GetZoomPercent();
    QFont font = shape1->font();
    font.setPointSize(std::max(1, int(roundHalfEven(hit_.font.size * z / 100.0))));
    shape1->setFont(font);
    // On the page's drawing surface, which scrolls with the page.
    if (shape1->parentWidget() != Preview->Surface()) shape1->setParent(Preview->Surface());
    const double s = Preview->Surface()->logicalDpiX();
    const double sy = Preview->Surface()->logicalDpiY();
    const AxisPair record = interp.ctx.pagePrnt.RecordResolution;
    const double rx = record.h > 0 ? record.h : 300, ry = record.v > 0 ? record.v : 300;
    // The index's positions are taken from the paper's corner, which is the
    // page frame's corner at the last paint; at z percent a dot of the
    // recording printer is z * s / r / 100 pixels.
    const Point origin = Preview->GetPageOrigin();
    const int left = std::max(int(roundHalfEven(z * s * hit_.run.Left / rx / 100)) + origin.x, origin.x + 10);
    const int top = int(roundHalfEven(z * sy * hit_.run.Top / ry / 100)) + origin.y;
    const int width = int(roundHalfEven(z * s * hit_.run.Width / rx / 100));
    const int height = int(roundHalfEven(z * sy * hit_.run.Height / ry / 100));
    shape1->setGeometry(left, top, std::max(1, width), std::max(1, height));
    shape1->show();
    shape1->raise();
    Preview->ensureWidgetVisible(shape1);
}

}  // namespace lumeck
