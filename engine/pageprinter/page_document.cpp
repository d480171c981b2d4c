// The recorded document: the recording cycle, the font, the printer's
// metrics, the margins and the orientation. Printing is in printing.cpp.
#include "page_document.h"

#include "fill_in_file.h"
#include "mul_div.h"
#include "util/numbers.h"
#include "util/strings.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace lumeck {

namespace {

// Used when there is no printer or it reports no resolution, so the conversions below never divide
// by zero.
constexpr int FallbackDpi = 300;
constexpr double MmPerInch = 25.4;

int roundToInt(double v) { return int(roundHalfEven(v)); }

// The screen's vertical pixels per inch, for the document font's own height.
int screenDpiY() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? int(screen->logicalDotsPerInchY()) : 96;
}

}  // namespace

// Whole sizes go through mulDiv: 10 points at 300 dpi is 3000 / 72 = 41.67, so 42. Fractional
// sizes are computed in double and also rounded with halves away from zero: 10.5 points at 300 dpi
// is 43.75, so 44. The 1e9 bound keeps the cast to int in range.
int fontHeightFor(double points, int dpi) {
    if (points == std::floor(points) && std::fabs(points) < 1e9) return mulDiv(int(points), dpi, 72);
    const double exact = points * dpi / 72.0;
    return int(exact < 0 ? std::ceil(exact - 0.5) : std::floor(exact + 0.5));
}

// ---- construction -----------------------------------------------------------

TPageDocument::TPageDocument(EngineContext& context)
    : ctx_(context), progress_(makePrintProgressDialog([this] { CancelClick(); })) {
    font_ = Font{};
    font_.name = "Courier New";
    font_.size = 10;
    font_.height = fontHeightFor(10, screenDpiY());
    margins_[Top] = GetMinTopMargin();
    margins_[Bottom] = GetMinBottomMargin();
    margins_[Left] = GetMinLeftMargin();
    margins_[Right] = GetMinRightMargin();
    // Goes to the printer before the scratch page is made, because CreatePage takes the page size
    // from the printer's metrics.
    SetOrientation(poPortrait);
    CreatePage();
    constructing_ = false;
}

TPageDocument::~TPageDocument() {
    ClosePage();
    progress_.reset();
    // What was typed into the fill-in fields goes to the data file beside
    // the report (never over it); a file that cannot be written is said
    // and the document goes all the same.
    writeFillInFile(PageList, ctx_.pagePrnt.ReportFileName);
    // Must follow the writing of the data file: the typed values live in the areas these pages
    // own.
    PageList.Clear();
}

void TPageDocument::Loaded() {
    UpdateMetrics();
    ClearPages(false);
}

void TPageDocument::AddObserver(TPageDocumentObserver* observer) {
    // A null or already listed observer is ignored, so none is listed twice. The list holds plain
    // pointers, so an observer has to be removed before it is destroyed.
    if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
        observers_.push_back(observer);
}

void TPageDocument::RemoveObserver(TPageDocumentObserver* observer) {
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

// ---- recording ---------------------------------------------------------------

void TPageDocument::BeginDoc() {
    // Comes before Recording is set, since UpdateMetrics fits the margins to the printer outside a
    // recording and leaves them alone within one.
    UpdateMetrics();
    Recording = true;
    ClearPages(true);
    SetCanvasResolution();
    PageNumber = 1;
    StartPage();
}

unsigned TPageDocument::NewPage() {
    ClosePage();
    // The page is added while PageNumber still names the previous one, so GetOrientation passes
    // the previous page's orientation on to the new page.
    AddPage();
    ++PageNumber;
    StartPage();
    return PageNumber;
}

void TPageDocument::EndDoc() {
    Recording = false;
    ClosePage();
    // Opens a scratch page, so GetPageCanvas still has a canvas to return after the recording.
    CreatePage();
    SetPageNumber(1);
    notify([](TPageDocumentObserver& o) { o.pageLayoutChanged(); });
}

// Either branch at the end opens a page, so a canvas exists afterwards. Observers are told when
// the list is empty and PageNumber is 0, before that new page is made.
void TPageDocument::ClearPages(bool addFirst) {
    ClosePage();
    PageList.Clear();
    PageNumber = 0;
    notify([](TPageDocumentObserver& o) { o.pagesCleared(); });
    if (addFirst)
        AddPage();
    else
        CreatePage();
}

// Turns a fresh scratch page into a recorded one by moving its ownership to the list. The canvas
// stays open on that page's picture and CurrentPage still points to it, so drawing continues into
// the listed page.
void TPageDocument::AddPage() {
    CreatePage();
    ScratchPage = false;
    PageList.Add(std::move(scratch_));
}

// The canvas goes first because it records into the page's picture. A page already moved to the
// list survives, as AddPage has cleared ScratchPage. With nothing open this does nothing.
void TPageDocument::ClosePage() {
    if (pageCanvas_) pageCanvas_.reset();  // completes the page's metafile
    if (ScratchPage && scratch_) {
        scratch_.reset();
        CurrentPage = nullptr;
    }
}

// The picture's size is fixed here from the printer's present metrics. Without a printer, in
// inches, it is (8.5 - 0.25) * 300 = 2475 dots wide and (11 - 0.25) * 300 = 3225 high.
void TPageDocument::CreatePage() {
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

void TPageDocument::StartPage() {
    if (!pageCanvas_) return;
    Pen pen = pageCanvas_->pen();
    pen.width = 2 * (printerDpiY() / 300);
    pen.width = 2 * (printerDpiX() / 300);
    pageCanvas_->setPen(pen);
}

Canvas* TPageDocument::GetPageCanvas() const { return pageCanvas_.get(); }

// Pages are numbered from 1, the list from 0. The number is not checked here, so a caller checks
// it first, as SensitiveCount does.
TPrintPage* TPageDocument::GetPage(int n) const { return PageList.Items(n - 1); }

// ---- sensitive areas -------------------------------------------------------------

void TPageDocument::AddSensitive(std::string_view kind, const std::string& name, const std::string& action,
                                 const std::string& format, int lines, std::string_view value,
                                 const std::string& hint, const Rect& rect, const Font& font, bool flag) {
    // When PageNumber names no listed page, as after ClearPages(false), the area is dropped
    // without notice.
    if (PageNumber == 0 || PageNumber > unsigned(PageList.Count())) return;
    auto area = std::make_unique<TSensitive>();
    area->Kind = sensitiveKindOf(kind);
    area->Name = name;
    area->Action = action;
    area->Format = format;
    area->Lines = lines;
    // A byte 01 stands for a line break in the incoming value: "A", 01, "B" is stored as "A", CR
    // LF, "B".
    area->Value = replaceAll(value, "\x01", "\r\n");
    area->Hint = hint;
    area->Rect = rect;
    area->Font = font;
    area->Flag = flag;
    GetPage(int(PageNumber))->Areas.push_back(std::move(area));
}

// The result -1 tells a page that does not exist from one without areas, which gives 0.
int TPageDocument::SensitiveCount(int page) const {
    if (page < 1 || page > PageList.Count()) return -1;
    return int(GetPage(page)->Areas.size());
}

// The index counts from 1 in the order the areas were added: with two areas, 0 and 3 both give
// null. The page keeps ownership, so the pointer is good only as long as the page.
TSensitive* TPageDocument::GetPageSensitive(int page, int index) const {
    const int count = SensitiveCount(page);
    if (count < 0 || index < 1 || index > count) return nullptr;
    return GetPage(page)->Areas[std::size_t(index - 1)].get();
}

// With an empty list any number is accepted and becomes 0. With three pages, 0 or 4 throws and
// PageNumber stays as it was.
void TPageDocument::SetPageNumber(unsigned n) {
    const int count = PageList.Count();
    if (n >= 1 && n <= unsigned(count)) {
        PageNumber = n;
        notify([](TPageDocumentObserver& o) { o.shownPageChanged(); });
    } else if (count == 0) {
        PageNumber = 0;
    } else {
        throw EPagePrinter("PageNumber must be between 1 and " + std::to_string(count));
    }
}

void TPageDocument::UpdateMetrics() {
    if (!Recording) {
        // Setting each margin to its own value clamps it again to the limits of the printer as it
        // is now.
        for (Side side : {Top, Bottom, Left, Right}) setMargin(side, margins_[side], false);
    }
    SetCanvasResolution();
}

void TPageDocument::RefreshPrinter() {
    if (hasPrinter() && printer().dpiX() == 0) printer().applyDeviceMode();
}

// Keeps the context's resolution and the open canvas's font in step with the printer. The vertical
// resolution is used because font heights are measured along it.
void TPageDocument::SetCanvasResolution() {
    const int dpiY = printerDpiY();
    ctx_.pagePrnt.CanvasPixelsPerInch = dpiY;
    applyCanvasFont(dpiY);
}

void TPageDocument::applyCanvasFont() {
    if (pageCanvas_) applyCanvasFont(printerDpiY());
}

void TPageDocument::applyCanvasFont(int dpiY) {
    if (!pageCanvas_) return;
    // Works on a copy, so font_ keeps its own height while the canvas gets the one for the
    // printer.
    Font f = font_;
    f.height = fontHeightFor(f.size, dpiY);
    pageCanvas_->setFont(f);
}

void TPageDocument::SetFont(const Font& f) {
    font_ = f;
    SetCanvasResolution();
}

Printer* TPageDocument::GetPrinterHandle() const { return hasPrinter() ? &printer() : nullptr; }

// ---- printer and metrics ------------------------------------------------------

bool TPageDocument::hasPrinter() const { return printer().available(); }

int TPageDocument::printerDpiX() const {
    const int dpi = hasPrinter() ? printer().dpiX() : 0;
    return dpi > 0 ? dpi : FallbackDpi;
}

int TPageDocument::printerDpiY() const {
    const int dpi = hasPrinter() ? printer().dpiY() : 0;
    return dpi > 0 ? dpi : FallbackDpi;
}

double TPageDocument::toInches(double length) const {
    return measureUnit_ == muMillimeters ? length / MmPerInch : length;
}

double TPageDocument::fromInches(double inches) const {
    return measureUnit_ == muMillimeters ? inches * MmPerInch : inches;
}

double TPageDocument::GetMinTopMargin() const {
    if (!hasPrinter()) return measureUnit_ == muMillimeters ? 6 : 0.25;
    return DotsToUnitsY(printer().metrics().offsetY);
}

// The metrics give one offset per axis, so the bottom is taken to be as unprintable as the top.
double TPageDocument::GetMinBottomMargin() const { return GetMinTopMargin(); }

double TPageDocument::GetMinLeftMargin() const {
    if (!hasPrinter()) return measureUnit_ == muMillimeters ? 6 : 0.25;
    return DotsToUnitsX(printer().metrics().offsetX);
}

double TPageDocument::GetMinRightMargin() const { return GetMinLeftMargin(); }

double TPageDocument::GetPhysicalWidth() const {
    if (!hasPrinter()) return measureUnit_ == muMillimeters ? 210 : 8.5;
    return DotsToUnitsX(printer().metrics().physicalWidth);
}

double TPageDocument::GetPhysicalHeight() const {
    if (!hasPrinter()) return measureUnit_ == muMillimeters ? 297 : 11;
    return DotsToUnitsY(printer().metrics().physicalHeight);
}

int TPageDocument::UnitsToDotsX(double length) const {
    return roundToInt(toInches(length) * printerDpiX());
}

int TPageDocument::UnitsToDotsY(double length) const {
    return roundToInt(toInches(length) * printerDpiY());
}

double TPageDocument::DotsToUnitsX(int dots) const { return fromInches(double(dots) / printerDpiX()); }

double TPageDocument::DotsToUnitsY(int dots) const {
    // The cast is needed because RefreshPrinter is not const; it acts on the printer, not on this
    // object's members.
    if (hasPrinter() && printer().dpiY() == 0) const_cast<TPageDocument*>(this)->RefreshPrinter();
    return fromInches(double(dots) / printerDpiY());
}

// ---- margins -----------------------------------------------------------------

void TPageDocument::setMargin(Side side, double value, bool refuseWhileRecording) {
    static const char* const names[] = {"Top margin", "Bottom margin", "Left margin", "Right margin"};
    // Refuses before anything changes. The message is just the margin's name, looked up by side,
    // so the names must stay in the order of the Side values.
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
    // Without a printer, in inches, the top margin runs from 0.25 to 11 - 0.25 = 10.75, so 12
    // becomes 10.75. The upper limit is applied last and wins if the two cross.
    if (value < low) value = low;
    if (value > high) value = high;
    margins_[side] = value;
    notify([](TPageDocumentObserver& o) { o.appearanceChanged(); });
}

void TPageDocument::SetMeasureUnit(TMeasureUnit unit) {
    if (unit == measureUnit_) return;
    // Set before the margins are converted, because setMargin takes its limits in the new unit.
    // Without a printer, 6 mm becomes 0.236 inches and is raised to the 0.25 minimum.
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

std::uint8_t TPageDocument::GetOrientation() const {
    // The current page's own orientation comes first, then the printer's, and portrait when there
    // is neither.
    if (PageNumber != 0 && int(PageNumber) <= PageList.Count())
        return PageList.Items(int(PageNumber) - 1)->Orientation;
    if (!hasPrinter()) return poPortrait;
    return std::uint8_t(printer().orientation());
}

void TPageDocument::SetOrientation(std::uint8_t value) {
    if (hasPrinter()) {
        Printer& p = printer();
        p.deviceMode().orientation = value == poLandscape ? dm::OrientLandscape : dm::OrientPortrait;
        // A device mode member counts when its bit in fields is set, so the bit goes in before the
        // mode is applied.
        p.deviceMode().fields |= dm::Orientation;
        p.applyDeviceMode();
        p.setOrientation(value);
    }
    // A page being recorded takes the new orientation, though its picture keeps the size it was
    // created with. Outside a recording the listed pages keep theirs.
    if (PageNumber != 0 && Recording && CurrentPage) {
        CurrentPage->Orientation = value;
        LastOrientation = value;
    }
    notify([](TPageDocumentObserver& o) { o.pageLayoutChanged(); });
}

// ---- properties ------------------------------------------------------------------

std::string TPageDocument::GetTitle() const { return hasPrinter() ? printer().title : "<Unknown>"; }

void TPageDocument::SetTitle(const std::string& title) {
    // Without a printer the title is dropped and GetTitle goes on returning "<Unknown>".
    if (hasPrinter()) printer().title = title;
}

// A request for 0 copies becomes 1.
void TPageDocument::SetCopies(unsigned copies) { copies_ = std::clamp(copies, 1u, MaxCopies); }

void TPageDocument::SetFromPage(unsigned value) {
    if (value == fromPage_) return;
    fromPage_ = value;
    // Keeps the range in order by moving the other end: a start of 5 with an end of 3 gives 5 to
    // 5.
    if (fromPage_ > toPage_) toPage_ = fromPage_;
}

void TPageDocument::SetToPage(unsigned value) {
    if (value == toPage_) return;
    toPage_ = value;
    // The mirror case: an end of 2 with a start of 5 gives 2 to 2.
    if (toPage_ < fromPage_) fromPage_ = toPage_;
}

}  // namespace lumeck
