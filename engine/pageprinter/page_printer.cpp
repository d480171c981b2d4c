#include "page_printer.h"

#include "util/numbers.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>

namespace lumeck {

namespace {

// The drawing surface: fills the scroll area and scrolls with the content.
class PreviewSurface : public QWidget {
public:
    explicit PreviewSurface(TPagePrinter* owner) : QWidget(nullptr), owner_(owner) {}

protected:
    void paintEvent(QPaintEvent*) override { owner_->PaintPreview(); }

private:
    TPagePrinter* owner_;
};

int roundToInt(double v) { return int(roundHalfEven(v)); }

}  // namespace

// ---- construction -----------------------------------------------------------

TPagePrinter::TPagePrinter(EngineContext& context, QWidget* parent)
    : TPagePrinter(std::make_shared<TPageDocument>(context), parent) {
    ownsDocument_ = true;
}

TPagePrinter::TPagePrinter(std::shared_ptr<TPageDocument> document, QWidget* parent)
    : QScrollArea(parent),
      document_(std::move(document)),
      PageList(document_->PageList),
      PageNumber(document_->PageNumber),
      CurrentPage(document_->CurrentPage),
      ScratchPage(document_->ScratchPage),
      Recording(document_->Recording),
      LastOrientation(document_->LastOrientation),
      Duplex(document_->Duplex),
      CancelRequested(document_->CancelRequested),
      AbortOnCancel(document_->AbortOnCancel),
      ShowProgress(document_->ShowProgress),
      ShowCancel(document_->ShowCancel),
      ProgressMessage(document_->ProgressMessage) {
    surface_ = new PreviewSurface(this);
    setWidget(surface_);
    setWidgetResizable(false);
    resize(89, 115);
    document_->AddObserver(this);
    UpdateScrollRanges();
    constructing_ = false;
}

TPagePrinter::~TPagePrinter() {
    document_->RemoveObserver(this);
    DropOverlays();
}

void TPagePrinter::Loaded() {
    if (ownsDocument_) document_->Loaded();
    UpdateScrollRanges();
    surfacePenColor_ = color_;
    surface_->update();
}

// ---- following the document ----------------------------------------------------

void TPagePrinter::DropOverlays() {
    for (auto& [area, overlay] : overlays_) {
        for (QPointer<QWidget>* w : {&overlay.Control, &overlay.LinkLabel}) {
            if (*w) {
                (*w)->hide();
                delete w->data();
            }
        }
    }
    overlays_.clear();
}

void TPagePrinter::shownPageChanged() {
    // The controls belong to the page shown so far; the shown page builds
    // its own at its next paint.
    DropOverlays();
    UpdateScrollRanges();
    surface_->update();
}

void TPagePrinter::pageLayoutChanged() {
    UpdateScrollRanges();
    surface_->update();
}

void TPagePrinter::appearanceChanged() { surface_->update(); }

void TPagePrinter::printFinished() {
    Busy = false;
    surface_->update();
}

void TPagePrinter::beforePrintPage(Canvas& canvas, const Rect& r) {
    if (OnBeforePaint) OnBeforePaint(*this, canvas, r);
}

// ---- the screen -----------------------------------------------------------------

double TPagePrinter::surfaceDpi(Axis axis) const {
    if (constructing_ || !surface_) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return 96;
        return axis == Axis::Horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    }
    return axis == Axis::Horizontal ? surface_->logicalDpiX() : surface_->logicalDpiY();
}

int TPagePrinter::UnitsToScreen(Axis axis, double length) const {
    return roundToInt(document_->toInches(length) * surfaceDpi(axis));
}

int TPagePrinter::UnitsToZoomedScreen(Axis axis, double length) const {
    return roundToInt(UnitsToScreen(axis, length) * double(zoomPercent_) / 100.0);
}

double TPagePrinter::GetDeviceRatio(Axis axis) const {
    if (!document_->hasPrinter() || constructing_) return 1;
    const double printerDpi = axis == Axis::Horizontal ? document_->printerDpiX() : document_->printerDpiY();
    const double screenDpi = surfaceDpi(axis);
    return screenDpi > 0 ? printerDpi / screenDpi : 1;
}

// ---- properties ------------------------------------------------------------------

void TPagePrinter::SetColor(Color c) {
    color_ = c;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(redOf(c), greenOf(c), blueOf(c)));
    setPalette(pal);
    surface_->update();
}

// ---- preview geometry ------------------------------------------------------------

void TPagePrinter::SetZoomPercent(unsigned value) {
    zoomPercent_ = value;
    UpdateScrollRanges();
}

void TPagePrinter::SetShadowOffset(unsigned value) {
    if (value == shadowOffset_) return;
    shadowOffset_ = value;
    UpdateScrollRanges();
    surface_->update();
}

int TPagePrinter::GetPageExtent(Axis axis) const {
    const bool horizontal = axis == Axis::Horizontal;
    if (!document_->hasPrinter()) {
        const bool mm = document_->GetMeasureUnit() == muMillimeters;
        const double size = mm ? (horizontal ? 210 : 297) : (horizontal ? 8.5 : 11);
        return roundToInt(UnitsToScreen(axis, size) * double(zoomPercent_) / 100.0);
    }
    const PageMetrics m = document_->Context().printer.metrics();
    const double physical = horizontal ? m.physicalWidth : m.physicalHeight;
    return roundToInt(physical * double(zoomPercent_) / GetDeviceRatio(axis) / 100.0);
}

void TPagePrinter::UpdateScrollRanges() {
    horzRange_ = GetPageWidthPx() + 2 * int(shadowOffset_) + 2;
    vertRange_ = GetPageHeightPx() + 2 * int(shadowOffset_) + 2;
    if (constructing_) return;
    const QSize client = viewport()->size();
    surface_->resize(std::max(client.width(), horzRange_), std::max(client.height(), vertRange_));
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setRange(0, std::max(0, surface_->width() - client.width()));
    v->setRange(0, std::max(0, surface_->height() - client.height()));
    auto toStart = [](QScrollBar* bar) {
        bar->setValue(1);
        bar->setValue(0);
    };
    switch (ZoomLocation) {
    case zlTopLeft:
        toStart(h);
        toStart(v);
        break;
    case zlTopCenter:
        h->setValue((horzRange_ - client.width()) / 2);
        toStart(v);
        break;
    case zlCenter:
        h->setValue((horzRange_ - client.width()) / 2);
        v->setValue((vertRange_ - client.height()) / 2);
        break;
    }
}

void TPagePrinter::PaintPreview() {
    // The page itself, its margins and its overlay controls are drawn by the
    // preview painting; until then a paint only honours the busy state.
    if (Busy || document_->GetPageCount() == 0) return;
}

}  // namespace lumeck
