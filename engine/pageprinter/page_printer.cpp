#include "page_printer.h"

#include "hand_cursors.h"
#include "page_background.h"
#include "platform/messages.h"
#include "platform/qt_canvas.h"
#include "util/numbers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

namespace lumeck {

// The drawing surface: fills the scroll area and scrolls with the content.
// Its paints and mouse go to the widget.
class PreviewSurface : public QWidget {
public:
    explicit PreviewSurface(TPagePrinter* owner) : QWidget(nullptr), owner_(owner) {
        setCursor(handCursor(HandCursor::Open));
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        // An error may not leave a paint handler; the paint stops where it
        // failed and says why (once, until a paint succeeds again).
        try {
            owner_->PaintPreview(painter, event->rect());
            owner_->lastPaintError_.clear();
        } catch (const std::exception& e) {
            if (owner_->lastPaintError_ != e.what()) {
                owner_->lastPaintError_ = e.what();
                showNotice("TPagePrinter", "the page could not be painted: " + owner_->lastPaintError_);
            }
        }
    }
    void mousePressEvent(QMouseEvent* event) override { owner_->surfaceMousePress(event); }
    void mouseMoveEvent(QMouseEvent* event) override { owner_->surfaceMouseMove(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { owner_->surfaceMouseRelease(event); }

private:
    TPagePrinter* owner_;
};

namespace {

int roundToInt(double v) { return int(roundHalfEven(v)); }

// A flag that is set for the life of the object (also when an error ends it).
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

// No paint of a widget while it lives; the widget's own state comes back
// (also when an error ends it), and with it the paints that were asked for.
class UpdateLock {
public:
    // What is given back is the widget's own setting, not what it inherits:
    // inside a parent that draws nothing the widget draws again when the
    // parent does.
    explicit UpdateLock(QWidget& widget)
        : widget_(widget), enabled_(!widget.testAttribute(Qt::WA_ForceUpdatesDisabled)) {
        widget_.setUpdatesEnabled(false);
    }
    ~UpdateLock() { widget_.setUpdatesEnabled(enabled_); }
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;

private:
    QWidget& widget_;
    bool enabled_;
};

// Pictures of the shown page up to this many pixels are kept between paints
// (32 MB); a larger one (a high zoom) is drawn from the recording at each
// paint, clipped to what the paint exposes.
constexpr qint64 MaxPaintedPixels = 8 * 1024 * 1024;

Rect toRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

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
    horizontalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setSingleStep(16);
    resize(89, 115);
    document_->AddObserver(this);
    UpdateScrollRanges();
    constructing_ = false;
    layoutSurface();
}

TPagePrinter::~TPagePrinter() {
    if (panCursorSet_) endPanning();
    document_->RemoveObserver(this);
    DropOverlays();
}

void TPagePrinter::Loaded() {
    if (ownsDocument_) document_->Loaded();
    UpdateScrollRanges();
    Invalidate();
}

// ---- following the document ----------------------------------------------------

void TPagePrinter::DropOverlays() {
    for (auto& [area, overlay] : overlays_) {
        for (QPointer<QWidget>* w : {&overlay.Control, &overlay.LinkLabel}) {
            QWidget* control = w->data();
            if (!control) continue;
            // Nothing of a control that goes reaches its area any more (a
            // field losing the focus as it is hidden would store into the
            // page shown next).
            control->removeEventFilter(this);
            QObject::disconnect(control, nullptr, this, nullptr);
            control->hide();
            if (control == clickedControl_)
                control->deleteLater();  // its click is still being handed out
            else
                delete control;
        }
    }
    overlays_.clear();
    if (focusFrame_) focusFrame_->hide();
}

void TPagePrinter::pagesCleared() {
    DropOverlays();
    dropPaintedPage();
}

void TPagePrinter::shownPageChanged() {
    // The controls belong to the page shown so far; the shown page builds
    // its own at its next paint.
    DropOverlays();
    dropPaintedPage();
    UpdateScrollRanges();
    Invalidate();
}

void TPagePrinter::pageLayoutChanged() {
    dropPaintedPage();
    UpdateScrollRanges();
    Invalidate();
}

void TPagePrinter::printFinished() {
    Busy = false;
    Invalidate();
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
    // The colour shows wherever the paint leaves the surface as it is.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(redOf(c), greenOf(c), blueOf(c)));
    setPalette(pal);
    Invalidate();
}

void TPagePrinter::SetShadowColor(Color value) {
    if (value == ShadowColor) return;
    ShadowColor = value;
    Invalidate();
}

void TPagePrinter::SetShowMargins(bool value) {
    if (value == ShowMargins) return;
    ShowMargins = value;
    Invalidate();
}

void TPagePrinter::SetGradientBackground(bool value) {
    if (value == GradientBackground) return;
    GradientBackground = value;
    Invalidate();
}

void TPagePrinter::Invalidate() { surface_->update(); }

// ---- preview geometry ------------------------------------------------------------

void TPagePrinter::SetZoomPercent(unsigned value) {
    zoomPercent_ = clampZoom(value);
    UpdateScrollRanges();
}

void TPagePrinter::SetShadowOffset(unsigned value) {
    if (value == shadowOffset_) return;
    shadowOffset_ = value;
    UpdateScrollRanges();
    Invalidate();
}

TPagePrinter::PageDots TPagePrinter::physicalPage(Axis axis) const {
    const bool horizontal = axis == Axis::Horizontal;
    if (!document_->hasPrinter()) {
        // The default page at the screen's resolution.
        const bool mm = document_->GetMeasureUnit() == muMillimeters;
        const double size = mm ? (horizontal ? 210 : 297) : (horizontal ? 8.5 : 11);
        return {UnitsToScreen(axis, size), 1};
    }
    EngineContext& ctx = document_->Context();
    if (ctx.host.keepsAppliedOrientation && ctx.printer.orientation() != LastOrientation)
        ctx.printer.setOrientation(LastOrientation);
    const PageMetrics m = ctx.printer.metrics();
    return {horizontal ? m.physicalWidth : m.physicalHeight, GetDeviceRatio(axis)};
}

int TPagePrinter::GetPageExtent(Axis axis) const {
    const PageDots page = physicalPage(axis);
    return zoomedExtent(page.dots, zoomPercent_, page.ratio);
}

Size TPagePrinter::clientRoom() const {
    const QSize room = contentsRect().size();
    return {std::max(0, room.width()), std::max(0, room.height())};
}

Size TPagePrinter::scrollBarExtent() const {
    return {verticalScrollBar()->sizeHint().width(), horizontalScrollBar()->sizeHint().height()};
}

// The fits measure the window as it is without scroll bars and take the
// scroll bar's room off whether one shows or not, so that the page fits
// beside a bar and a fit never shows or hides one (which would change the
// room of the next fit).
void TPagePrinter::ZoomToWidth() {
    const PageDots page = physicalPage(Axis::Horizontal);
    SetZoomPercent(fitZoom(fitRoom(clientRoom().cx, scrollBarExtent().cx, shadowOffset_), page.dots, page.ratio));
    ZoomType = zZoomToWidth;
}

void TPagePrinter::ZoomToHeight() {
    const PageDots page = physicalPage(Axis::Vertical);
    SetZoomPercent(fitZoom(fitRoom(clientRoom().cy, scrollBarExtent().cy, shadowOffset_), page.dots, page.ratio));
    ZoomType = zZoomToHeight;
}

void TPagePrinter::ZoomToFit() {
    const Size client = clientRoom();
    if (fitsByWidth(GetPageWidthPx(), GetPageHeightPx(), client.cx, client.cy))
        ZoomToWidth();
    else
        ZoomToHeight();
    ZoomType = zZoomToFit;
}

void TPagePrinter::layoutSurface() {
    const SurfaceLayout layout = surfaceLayout({horzRange_, vertRange_}, clientRoom(), scrollBarExtent());
    // The bars are the layout's, not the scroll area's own guess from the
    // ranges of the bars it showed so far (which could keep a bar that is
    // no longer needed).
    setHorizontalScrollBarPolicy(layout.horzBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(layout.vertBar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    surface_->resize(layout.surface.cx, layout.surface.cy);
    // The scroll area sets the same ranges once it has laid itself out; a
    // hidden one has not, and its view is placed all the same.
    const QSize client = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, layout.surface.cx - client.width()));
    verticalScrollBar()->setRange(0, std::max(0, layout.surface.cy - client.height()));
}

void TPagePrinter::UpdateScrollRanges() {
    horzRange_ = scrollRange(GetPageWidthPx(), shadowOffset_);
    vertRange_ = scrollRange(GetPageHeightPx(), shadowOffset_);
    if (constructing_) return;
    layoutSurface();
    // The scroll bars clamp a position outside their range. (Setting a
    // position a bar already has changes nothing, so the view is where it
    // belongs without first moving it away.)
    const QSize client = viewport()->size();
    const Point start = viewStart(ZoomLocation, {horzRange_, vertRange_}, {client.width(), client.height()});
    horizontalScrollBar()->setValue(start.x);
    verticalScrollBar()->setValue(start.y);
}

void TPagePrinter::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    layoutSurface();
}

void TPagePrinter::SetPageNumber(unsigned n) {
    UpdateLock lock(*this);
    document_->SetPageNumber(n);
}

// ---- painting --------------------------------------------------------------------

void TPagePrinter::gradientFill(Canvas& canvas, const Rect& r, Color from, Color to, bool vertical,
                                const Rect& visible) {
    const int n = (vertical ? r.height() : r.width()) - 1;
    if (n <= 0) return;
    const int origin = vertical ? r.top : r.left;
    const int first = std::max(0, (vertical ? visible.top : visible.left) - origin);
    const int last = std::min(n, (vertical ? visible.bottom : visible.right) - 1 - origin);
    Brush brush = canvas.brush();
    brush.style = BrushStyle::Solid;
    for (int c = first; c <= last; ++c) {
        brush.color = rampColor(from, to, c, n);
        canvas.setBrush(brush);
        if (vertical)
            canvas.fillRect({std::max(r.left, visible.left), r.top + c, std::min(r.right, visible.right), r.top + c + 1});
        else
            canvas.fillRect({r.left + c, std::max(r.top, visible.top), r.left + c + 1, std::min(r.bottom, visible.bottom)});
    }
}

void TPagePrinter::matchPrinterOrientation() {
    const unsigned n = PageNumber;
    // Without a printer there is nothing to turn (and a page that differs
    // from no printer would ask for it at every paint).
    if (n == 0 || n > unsigned(GetPageCount()) || !document_->hasPrinter()) return;
    EngineContext& ctx = document_->Context();
    const std::uint8_t wanted = GetPage(int(n))->Orientation == poLandscape ? poLandscape : poPortrait;
    for (int pass = 0; pass < 2; ++pass) {
        const int applied = ctx.host.keepsAppliedOrientation ? LastOrientation : ctx.printer.orientation();
        if (wanted != applied) {
            // First, so that the page is measured at it when the turn sets
            // the scroll ranges.
            LastOrientation = wanted;
            SetOrientation(wanted);
        }
        // A new device context, then the same check once more.
        if (pass == 0) ctx.printer.applyDeviceMode();
    }
}

void TPagePrinter::drawPage(QPainter& painter, int n, const Rect& content) {
    const QSize size(content.width(), content.height());
    if (size.isEmpty()) return;
    const qreal pixelRatio = surface_->devicePixelRatioF();
    const QSize pixels = (QSizeF(size) * pixelRatio).toSize();
    const auto hints = QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform;
    const int dpiX = int(surfaceDpi(Axis::Horizontal)), dpiY = int(surfaceDpi(Axis::Vertical));
    const TPrintPage* page = GetPage(n);
    const Metafile* background = document_->Background.get();
    // A page still being recorded changes: it is drawn afresh each time.
    if (!Recording && qint64(pixels.width()) * pixels.height() <= MaxPaintedPixels) {
        if (painted_.page != page || painted_.background != background || painted_.size != size ||
            painted_.pixelRatio != pixelRatio) {
            dropPaintedPage();
            QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
            if (!image.isNull()) {
                image.setDevicePixelRatio(pixelRatio);
                image.fill(Qt::transparent);
                QPainter p(&image);
                p.setRenderHints(hints);
                QtCanvas canvas(p, dpiX, dpiY);
                drawPageOnBackground(*document_, n, canvas, Rect{0, 0, size.width(), size.height()});
            }
            painted_ = {page, background, size, pixelRatio, std::move(image)};
        }
        if (!painted_.image.isNull()) {
            painter.drawImage(QPoint(content.left, content.top), painted_.image);
            return;
        }
    }
    dropPaintedPage();
    QtCanvas canvas(painter, dpiX, dpiY);
    painter.setRenderHints(hints);
    drawPageOnBackground(*document_, n, canvas, content);
}

void TPagePrinter::dropPaintedPage() { painted_ = {}; }

std::size_t TPagePrinter::PaintCacheBytes() const { return std::size_t(painted_.image.sizeInBytes()); }

void TPagePrinter::PaintPreview(QPainter& painter, const QRect& exposed) {
    if (Busy || GetPageCount() == 0) return;
    FlagScope busy(Busy);
    // The fitting zooms follow the window.
    if (ZoomType == zZoomToFit)
        ZoomToFit();
    else if (ZoomType == zZoomToHeight)
        ZoomToHeight();

    EngineContext& ctx = document_->Context();
    const Rect visible = toRect(exposed);
    const Size surface{surface_->width(), surface_->height()};
    QtCanvas canvas(painter, int(surfaceDpi(Axis::Horizontal)), int(surfaceDpi(Axis::Vertical)));
    if (GradientBackground) gradientFill(canvas, {0, 0, surface.cx, surface.cy}, clBlack, color_, true, visible);
    matchPrinterOrientation();
    {
        FlagScope painting(Painting);
        const unsigned n = PageNumber;
        const TPrintPage* page = n >= 1 && n <= unsigned(GetPageCount()) ? GetPage(int(n)) : nullptr;
        const TPrintPage* sized = page ? page : CurrentPage;
        if (!sized) return;
        // The frame is the page's recording at the zoom, at the resolution
        // it was recorded at.
        auto pageRatio = [&](Axis axis) {
            const int dpi = axis == Axis::Horizontal ? sized->Picture.dpiX() : sized->Picture.dpiY();
            const double screen = surfaceDpi(axis);
            return dpi > 0 && screen > 0 ? dpi / screen : GetDeviceRatio(axis);
        };
        const Size frameSize{zoomedExtent(sized->Width(), zoomPercent_, pageRatio(Axis::Horizontal)),
                             zoomedExtent(sized->Height(), zoomPercent_, pageRatio(Axis::Vertical))};
        const Rect frame = pageFrame(surface, frameSize);
        ctx.pagePrnt.PageOrigin = {frame.left, frame.top};

        if (shadowOffset_ > 0) {
            canvas.setPen(Pen{ShadowColor, 1, PenStyle::Solid});
            canvas.setBrush(Brush{ShadowColor, BrushStyle::Solid});
            for (const Rect& band : shadowBands(frame, shadowOffset_)) canvas.rectangle(band);
        }
        // The page frame is a white rectangle (its outline is filled over).
        canvas.setBrush(Brush{clWhite, BrushStyle::Solid});
        canvas.fillRect(frame);

        Rect content;
        if (page) {
            content = pageContent(frame, UnitsToZoomedScreen(Axis::Horizontal, GetMinLeftMargin()),
                                  UnitsToZoomedScreen(Axis::Vertical, GetMinTopMargin()));
            AxisPair& printerDpi = ctx.pagePrnt.PaintedPrinterResolution;
            if (document_->hasPrinter() && ctx.printer.dpiX() > 0)
                printerDpi = {ctx.printer.dpiX(), ctx.printer.dpiY()};
            // A page recorded across the printer is also drawn under what
            // the owner draws before it.
            if (recordedAcross({page->Picture.dpiX(), page->Picture.dpiY()}, printerDpi))
                drawPage(painter, int(n), content);
            if (OnBeforePaint) OnBeforePaint(*this, canvas, content);
            drawPage(painter, int(n), content);
        }
        if (ShowMargins) {
            canvas.setPen(Pen{rgb(0xC0, 0xC0, 0xC0), 1, PenStyle::Dot});
            canvas.setBrush(Brush{clWhite, BrushStyle::Clear});
            canvas.rectangle(marginLines(frame, UnitsToZoomedScreen(Axis::Horizontal, GetMarginLeft()),
                                         UnitsToZoomedScreen(Axis::Vertical, GetMarginTop()),
                                         UnitsToZoomedScreen(Axis::Horizontal, GetMarginRight()),
                                         UnitsToZoomedScreen(Axis::Vertical, GetMarginBottom())));
        }
        if (page) placeOverlayControls(content);
    }
    if (OnAfterPaint) OnAfterPaint(*this);
}

// ---- the surface's mouse -----------------------------------------------------------

void TPagePrinter::surfaceMousePress(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        pressPos_ = pos;
        clickPending_ = true;
    }
    if (!horizontalScrollBar()->isVisibleTo(this) && !verticalScrollBar()->isVisibleTo(this)) return;
    PagePrntState& state = document_->Context().pagePrnt;
    state.Panning = true;
    state.PanAnchor = {pos.x(), pos.y()};
    surface_->setCursor(handCursor(HandCursor::Closed));
    if (!panCursorSet_) {
        QGuiApplication::setOverrideCursor(handCursor(HandCursor::Closed));
        panCursorSet_ = true;
    }
}

void TPagePrinter::surfaceMouseMove(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    if (clickPending_ && (pos - pressPos_).manhattanLength() >= QApplication::startDragDistance())
        clickPending_ = false;
    const PagePrntState& state = document_->Context().pagePrnt;
    if (!state.Panning) return;
    // The surface moves with the view, so the point under the mouse follows it.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + state.PanAnchor.x - pos.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + state.PanAnchor.y - pos.y());
}

void TPagePrinter::surfaceMouseRelease(QMouseEvent* event) {
    const bool click = clickPending_ && event->button() == Qt::LeftButton;
    clickPending_ = false;
    endPanning();
    if (click && OnClick) OnClick(*this);
}

void TPagePrinter::endPanning() {
    PagePrntState& state = document_->Context().pagePrnt;
    state.Panning = false;
    state.PanAnchor = {0, 0};
    surface_->setCursor(handCursor(HandCursor::Open));
    if (panCursorSet_) {
        QGuiApplication::restoreOverrideCursor();
        panCursorSet_ = false;
    }
}

void TPagePrinter::wheelEvent(QWheelEvent* event) {
    if (!OnMouseWheelDown && !OnMouseWheelUp) {
        QScrollArea::wheelEvent(event);
        return;
    }
    // One call a notch of the wheel; finer wheels add up to notches. A
    // notch the owner leaves unhandled scrolls.
    wheelRemainder_ += event->angleDelta().y();
    const QPoint at = viewport()->mapTo(this, event->position().toPoint());
    bool notched = false, handled = true;
    while (std::abs(wheelRemainder_) >= QWheelEvent::DefaultDeltasPerStep) {
        const bool down = wheelRemainder_ < 0;
        wheelRemainder_ += down ? QWheelEvent::DefaultDeltasPerStep : -QWheelEvent::DefaultDeltasPerStep;
        const TMouseWheelUpDownEvent& handler = down ? OnMouseWheelDown : OnMouseWheelUp;
        bool h = false;
        if (handler) handler(*this, event->modifiers(), Point{at.x(), at.y()}, h);
        notched = true;
        handled = handled && h;
    }
    if (notched && !handled)
        QScrollArea::wheelEvent(event);
    else
        event->accept();
}

}  // namespace lumeck
