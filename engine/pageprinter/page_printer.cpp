#include "page_printer.h"

#include "mul_div.h"
#include "print_progress.h"
#include "util/numbers.h"

#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace lumeck {

namespace {

constexpr int FallbackDpi = 300;
constexpr double MmPerInch = 25.4;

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

int fontHeightFor(double points, int dpi) {
    if (points == std::floor(points) && std::fabs(points) < 1e9) return mulDiv(int(points), dpi, 72);
    const double exact = points * dpi / 72.0;
    return int(exact < 0 ? std::ceil(exact - 0.5) : std::floor(exact + 0.5));
}

// ---- construction -----------------------------------------------------------

TPagePrinter::TPagePrinter(QWidget* parent) : QScrollArea(parent) {
    surface_ = new PreviewSurface(this);
    setWidget(surface_);
    setWidgetResizable(false);
    font_ = Font{};
    font_.name = "Courier New";
    font_.size = 10;
    font_.height = fontHeightFor(10, int(surfaceDpi(Axis::Vertical)));
    resize(89, 115);
    margins_[Top] = GetMinTopMargin();
    margins_[Bottom] = GetMinBottomMargin();
    margins_[Left] = GetMinLeftMargin();
    margins_[Right] = GetMinRightMargin();
    SetOrientation(poPortrait);
    CreatePage();
    constructing_ = false;
}

TPagePrinter::~TPagePrinter() {
    ClosePage();
    ProgressDialog.reset();
    // The fill-in data file is written here once fill-in areas are shown.
    PageList.Clear();
}

void TPagePrinter::Loaded() {
    UpdateMetrics();
    ClearPages(false);
    UpdateScrollRanges();
    surfacePenColor_ = color_;
    surface_->update();
}

// ---- recording ---------------------------------------------------------------

void TPagePrinter::BeginDoc() {
    UpdateMetrics();
    Recording = true;
    ClearPages(true);
    SetCanvasResolution();
    PageNumber = 1;
    StartPage();
}

unsigned TPagePrinter::NewPage() {
    ClosePage();
    AddPage();
    ++PageNumber;
    StartPage();
    return PageNumber;
}

void TPagePrinter::EndDoc() {
    Recording = false;
    ClosePage();
    CreatePage();
    SetPageNumber(1);
    UpdateScrollRanges();
    surface_->update();
}

void TPagePrinter::ClearPages(bool addFirst) {
    ClosePage();
    PageList.Clear();
    PageNumber = 0;
    if (addFirst)
        AddPage();
    else
        CreatePage();
}

void TPagePrinter::AddPage() {
    CreatePage();
    ScratchPage = false;
    PageList.Add(std::move(scratch_));
}

void TPagePrinter::ClosePage() {
    if (pageCanvas_) pageCanvas_.reset();  // completes the page's metafile
    if (ScratchPage && scratch_) {
        scratch_.reset();
        CurrentPage = nullptr;
    }
}

void TPagePrinter::CreatePage() {
    ClosePage();
    // The physical page less the unprintable offset of one side.
    scratch_ = std::make_unique<TPrintPage>(UnitsToDotsX(GetPhysicalWidth() - GetMinRightMargin()),
                                            UnitsToDotsY(GetPhysicalHeight() - GetMinBottomMargin()),
                                            printerDpiX(), printerDpiY());
    ScratchPage = true;
    CurrentPage = scratch_.get();
    CurrentPage->Orientation = GetOrientation();
    pageCanvas_ = std::make_unique<MetafileCanvas>(CurrentPage->Picture);
    SetCanvasResolution();
    Brush clear = pageCanvas_->brush();
    clear.style = BrushStyle::Clear;
    pageCanvas_->setBrush(clear);
    applyCanvasFont();
}

void TPagePrinter::StartPage() {
    if (!pageCanvas_) return;
    Pen pen = pageCanvas_->pen();
    pen.width = 2 * (printerDpiY() / 300);
    pen.width = 2 * (printerDpiX() / 300);
    pageCanvas_->setPen(pen);
}

Canvas* TPagePrinter::GetPageCanvas() const { return pageCanvas_.get(); }

TPrintPage* TPagePrinter::GetPage(int n) const { return PageList.Items(n - 1); }

void TPagePrinter::UpdateMetrics() {
    if (!Recording) {
        for (Side side : {Top, Bottom, Left, Right}) setMargin(side, margins_[side], false);
    }
    SetCanvasResolution();
}

void TPagePrinter::RefreshPrinter() {
    if (hasPrinter() && printer().dpiX() == 0) printer().applyDeviceMode();
}

void TPagePrinter::SetCanvasResolution() {
    const int dpiY = printerDpiY();
    PagePrnt::CanvasPixelsPerInch = dpiY;
    applyCanvasFont(dpiY);
}

void TPagePrinter::applyCanvasFont() {
    if (pageCanvas_) applyCanvasFont(printerDpiY());
}

void TPagePrinter::applyCanvasFont(int dpiY) {
    if (!pageCanvas_) return;
    Font f = font_;
    f.height = fontHeightFor(f.size, dpiY);
    pageCanvas_->setFont(f);
}

void TPagePrinter::SetFont(const Font& f) {
    font_ = f;
    SetCanvasResolution();
}

Printer* TPagePrinter::GetPrinterHandle() const { return hasPrinter() ? &printer() : nullptr; }

// ---- printer and metrics ------------------------------------------------------

bool TPagePrinter::hasPrinter() const { return printer().available(); }

int TPagePrinter::printerDpiX() const {
    const int dpi = hasPrinter() ? printer().dpiX() : 0;
    return dpi > 0 ? dpi : FallbackDpi;
}

int TPagePrinter::printerDpiY() const {
    const int dpi = hasPrinter() ? printer().dpiY() : 0;
    return dpi > 0 ? dpi : FallbackDpi;
}

double TPagePrinter::toInches(double length) const {
    return measureUnit_ == muMillimeters ? length / MmPerInch : length;
}

double TPagePrinter::fromInches(double inches) const {
    return measureUnit_ == muMillimeters ? inches * MmPerInch : inches;
}

double TPagePrinter::GetMinTopMargin() const {
    if (!hasPrinter()) return measureUnit_ == muMillimeters ? 6 : 0.25;
    return DotsToUnitsY(printer().metrics().offsetY);
}

double TPagePrinter::GetMinBottomMargin() const { return GetMinTopMargin(); }

double TPagePrinter::GetMinLeftMargin() const {
    if (!hasPrinter()) return measureUnit_ == muMillimeters ? 6 : 0.25;
    return DotsToUnitsX(printer().metrics().offsetX);
}

double TPagePrinter::GetMinRightMargin() const { return GetMinLeftMargin(); }

double TPagePrinter::GetPhysicalWidth() const {
    if (!hasPrinter()) return measureUnit_ == muMillimeters ? 210 : 8.5;
    return DotsToUnitsX(printer().metrics().physicalWidth);
}

double TPagePrinter::GetPhysicalHeight() const {
    if (!hasPrinter()) return measureUnit_ == muMillimeters ? 297 : 11;
    return DotsToUnitsY(printer().metrics().physicalHeight);
}

int TPagePrinter::UnitsToDotsX(double length) const {
    return roundToInt(toInches(length) * printerDpiX());
}

int TPagePrinter::UnitsToDotsY(double length) const {
    return roundToInt(toInches(length) * printerDpiY());
}

double TPagePrinter::DotsToUnitsX(int dots) const { return fromInches(double(dots) / printerDpiX()); }

double TPagePrinter::DotsToUnitsY(int dots) const {
    if (hasPrinter() && printer().dpiY() == 0) const_cast<TPagePrinter*>(this)->RefreshPrinter();
    return fromInches(double(dots) / printerDpiY());
}

double TPagePrinter::surfaceDpi(Axis axis) const {
    if (constructing_ || !surface_) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return 96;
        return axis == Axis::Horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    }
    return axis == Axis::Horizontal ? surface_->logicalDpiX() : surface_->logicalDpiY();
}

int TPagePrinter::UnitsToScreen(Axis axis, double length) const {
    return roundToInt(toInches(length) * surfaceDpi(axis));
}

int TPagePrinter::UnitsToZoomedScreen(Axis axis, double length) const {
    return roundToInt(UnitsToScreen(axis, length) * double(zoomPercent_) / 100.0);
}

double TPagePrinter::GetDeviceRatio(Axis axis) const {
    if (!hasPrinter() || constructing_) return 1;
    const double printerDpi = axis == Axis::Horizontal ? printerDpiX() : printerDpiY();
    const double screenDpi = surfaceDpi(axis);
    return screenDpi > 0 ? printerDpi / screenDpi : 1;
}

// ---- margins -----------------------------------------------------------------

void TPagePrinter::setMargin(Side side, double value, bool refuseWhileRecording) {
    static const char* const names[] = {"Top margin", "Bottom margin", "Left margin", "Right margin"};
    if (refuseWhileRecording && Recording) throw EPagePrinter(names[side]);
    double low = 0, high = 0;
    switch (side) {
    case Top:
        low = GetMinTopMargin();
        high = GetPhysicalHeight() - GetMinBottomMargin();
        break;
    case Bottom:
        low = GetMinBottomMargin();
        high = GetPhysicalHeight() - GetMinTopMargin();
        break;
    case Left:
        low = GetMinLeftMargin();
        high = GetPhysicalWidth() - GetMinRightMargin();
        break;
    case Right:
        low = GetMinRightMargin();
        high = GetPhysicalWidth() - GetMinLeftMargin();
        break;
    }
    if (value < low) value = low;
    if (value > high) value = high;
    margins_[side] = value;
    surface_->update();
}

void TPagePrinter::SetMeasureUnit(TMeasureUnit unit) {
    if (unit == measureUnit_) return;
    measureUnit_ = unit;
    if (constructing_) return;
    // The margins keep their length on paper, so converting them is allowed
    // while recording too.
    for (Side side : {Top, Bottom, Left, Right}) {
        const double v = unit == muMillimeters ? margins_[side] * MmPerInch : margins_[side] / MmPerInch;
        setMargin(side, v, false);
    }
    UpdateMetrics();
}

// ---- orientation ---------------------------------------------------------------

std::uint8_t TPagePrinter::GetOrientation() const {
    if (PageNumber != 0 && int(PageNumber) <= PageList.Count())
        return PageList.Items(int(PageNumber) - 1)->Orientation;
    if (!hasPrinter()) return poPortrait;
    return std::uint8_t(printer().orientation());
}

void TPagePrinter::SetOrientation(std::uint8_t value) {
    if (hasPrinter()) {
        Printer& p = printer();
        p.deviceMode().orientation = value == poLandscape ? dm::OrientLandscape : dm::OrientPortrait;
        p.deviceMode().fields |= dm::Orientation;
        p.applyDeviceMode();
        p.setOrientation(value);
    }
    if (PageNumber != 0 && Recording && CurrentPage) {
        CurrentPage->Orientation = value;
        LastOrientation = value;
    }
    UpdateScrollRanges();
    surface_->update();
}

// ---- properties ------------------------------------------------------------------

std::string TPagePrinter::GetTitle() const { return hasPrinter() ? printer().title : "<Unknown>"; }

void TPagePrinter::SetTitle(const std::string& title) {
    if (hasPrinter()) printer().title = title;
}

void TPagePrinter::SetFromPage(unsigned value) {
    if (value == fromPage_) return;
    fromPage_ = value;
    if (fromPage_ > toPage_) toPage_ = fromPage_;
}

void TPagePrinter::SetToPage(unsigned value) {
    if (value == toPage_) return;
    toPage_ = value;
    if (toPage_ < fromPage_) fromPage_ = toPage_;
}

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
    if (!hasPrinter()) {
        const double size = measureUnit_ == muMillimeters ? (horizontal ? 210 : 297) : (horizontal ? 8.5 : 11);
        return roundToInt(UnitsToScreen(axis, size) * double(zoomPercent_) / 100.0);
    }
    const PageMetrics m = printer().metrics();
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

void TPagePrinter::SetPageNumber(unsigned n) {
    const int count = PageList.Count();
    if (n >= 1 && n <= unsigned(count)) {
        if (PageNumber >= 1 && PageNumber <= unsigned(count))
            for (auto& area : PageList.Items(int(PageNumber) - 1)->Areas) area->dropControls();
        PageNumber = n;
        UpdateScrollRanges();
        surface_->update();
    } else if (count == 0) {
        PageNumber = 0;
    } else {
        throw EPagePrinter("PageNumber must be between 1 and " + std::to_string(count));
    }
}

void TPagePrinter::PaintPreview() {
    // The page itself, its margins and its overlay controls are drawn by the
    // preview painting; until then a paint only honours the busy state.
    if (Busy || PageList.Count() == 0) return;
}

}  // namespace lumeck
