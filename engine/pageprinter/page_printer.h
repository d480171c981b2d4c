// TPagePrinter: the component through which every page of the page-printer
// output is recorded, kept, shown and printed. It is a scroll area with one
// drawing surface. A report run opens a document (BeginDoc), draws each page
// on GetPageCanvas(), starts the next page with NewPage and closes the
// document with EndDoc; pages are metafiles in dots of the current printer
// (printer() of printers.h). Print sends a range of them to the printer.
//
// Lengths of the margin and metric operations are in MeasureUnit (inches or
// millimetres); positions on a page are printer dots. Without any printer,
// every metric falls back to a 300 dots-per-inch page of 8.5 x 11 in or
// 210 x 297 mm.
#pragma once

#include "pages.h"
#include "page_printer_state.h"
#include "print_plan.h"
#include "printers/printers.h"

#include <QScrollArea>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace lumeck {

class TPPPrnPrgDlg;

enum TMeasureUnit : std::uint8_t { muInches, muMillimeters };
enum TZoom : std::uint8_t { zZoomToFit, zZoomToHeight, zZoomToWidth, zZoomValue };
enum TZoomLocation : std::uint8_t { zlTopLeft, zlTopCenter, zlCenter };
enum TLineSpacing : std::uint8_t { lsHalfSpace, lsSingleSpace, lsSingleAndAHalf, lsDoubleSpace };
enum TPageBorder : std::uint8_t { pbTop, pbBottom, pbLeft, pbRight };
using TPageBorders = unsigned;  // bit (1 << TPageBorder) per border

// Page and printer orientation values (those of the printer's orientation
// property).
enum TPrinterOrientation : std::uint8_t { poPortrait = 0, poLandscape = 1 };

enum class Axis : std::uint8_t { Horizontal, Vertical };

// Errors of the component.
class EPagePrinter : public PrinterError {
public:
    using PrinterError::PrinterError;
};

// The user cancelled printing.
class ECancelPrinting : public EPagePrinter {
public:
    using EPagePrinter::EPagePrinter;
};

class TPagePrinter;
using TPaintEvent = std::function<void(TPagePrinter& sender, Canvas& canvas, const Rect& r)>;
using TNotifyEvent = std::function<void(TPagePrinter& sender)>;
using TLumeckEVent = std::function<void(TPagePrinter& sender, TSensitive& area)>;

class TPagePrinter : public QScrollArea {
    Q_OBJECT
public:
    explicit TPagePrinter(QWidget* parent = nullptr);
    ~TPagePrinter() override;

    // Called by the owner once it has set the component's properties.
    void Loaded();

    // ---- recording ------------------------------------------------------
    void BeginDoc();
    unsigned NewPage();  // returns the new page number
    void EndDoc();
    void ClearPages(bool addFirst);
    void AddPage();
    void ClosePage();
    void CreatePage();
    Canvas* GetPageCanvas() const;
    int GetPageCount() const { return PageList.Count(); }
    unsigned GetPageNumber() const { return PageNumber; }
    // Page n (1-based): nullptr below 1; above the count std::out_of_range.
    TPrintPage* GetPage(int n) const;
    bool GetPrinting() const { return Recording; }
    void UpdateMetrics();
    void RefreshPrinter();
    void SetCanvasResolution();
    // The printer the pages are recorded for; nullptr without printer.
    Printer* GetPrinterHandle() const;

    // ---- font -----------------------------------------------------------
    // The component's font. Every change is copied to the page canvas at
    // once, at the printer's resolution.
    const Font& GetFont() const { return font_; }
    void SetFont(const Font& f);

    // ---- metrics, in MeasureUnit -----------------------------------------
    double GetMinTopMargin() const;
    double GetMinBottomMargin() const;
    double GetMinLeftMargin() const;
    double GetMinRightMargin() const;
    double GetPhysicalWidth() const;
    double GetPhysicalHeight() const;
    int UnitsToDotsX(double length) const;
    int UnitsToDotsY(double length) const;
    double DotsToUnitsX(int dots) const;
    double DotsToUnitsY(int dots) const;
    int UnitsToScreen(Axis axis, double length) const;
    int UnitsToZoomedScreen(Axis axis, double length) const;
    double GetDeviceRatio(Axis axis) const;

    // ---- margins and unit -----------------------------------------------
    TMeasureUnit GetMeasureUnit() const { return measureUnit_; }
    void SetMeasureUnit(TMeasureUnit unit);
    double GetMarginTop() const { return margins_[Top]; }
    double GetMarginBottom() const { return margins_[Bottom]; }
    double GetMarginLeft() const { return margins_[Left]; }
    double GetMarginRight() const { return margins_[Right]; }
    // Throw EPagePrinter ("Top margin", ...) while recording; otherwise the
    // value is clamped to what the printer can print.
    void SetMarginTop(double value) { setMargin(Top, value, true); }
    void SetMarginBottom(double value) { setMargin(Bottom, value, true); }
    void SetMarginLeft(double value) { setMargin(Left, value, true); }
    void SetMarginRight(double value) { setMargin(Right, value, true); }

    // ---- orientation ----------------------------------------------------
    // While a page is recorded or shown, that page's orientation; otherwise
    // the printer's; portrait without printer.
    std::uint8_t GetOrientation() const;
    void SetOrientation(std::uint8_t value);

    // ---- other properties -------------------------------------------------
    std::string GetTitle() const;  // "<Unknown>" without printer
    void SetTitle(const std::string& title);
    unsigned GetCopies() const { return copies_; }
    void SetCopies(unsigned copies) { copies_ = copies == 0 ? 1 : copies; }
    bool GetCollate() const { return collate_; }
    void SetCollate(bool collate) { collate_ = collate; }
    unsigned GetFromPage() const { return fromPage_; }
    unsigned GetToPage() const { return toPage_; }
    // Setting FromPage above ToPage raises ToPage with it; setting ToPage
    // below FromPage lowers FromPage with it.
    void SetFromPage(unsigned value);
    void SetToPage(unsigned value);
    Color GetColor() const { return color_; }
    void SetColor(Color c);

    // ---- preview geometry --------------------------------------------------
    unsigned GetZoomPercent() const { return zoomPercent_; }
    void SetZoomPercent(unsigned value);  // no repaint
    int GetPageWidthPx() const { return GetPageExtent(Axis::Horizontal); }
    int GetPageHeightPx() const { return GetPageExtent(Axis::Vertical); }
    int GetPageExtent(Axis axis) const;
    void UpdateScrollRanges();
    int HorzRange() const { return horzRange_; }
    int VertRange() const { return vertRange_; }
    // Shows page n; EPagePrinter when n is outside 1..count while pages exist.
    void SetPageNumber(unsigned n);
    Point GetPageOrigin() const { return PagePrnt::PageOrigin; }
    unsigned GetShadowOffset() const { return shadowOffset_; }
    void SetShadowOffset(unsigned value);
    QWidget* Surface() const { return surface_; }
    // Paints the shown page on the drawing surface.
    virtual void PaintPreview();

    // ---- printing -------------------------------------------------------
    // Prints FromPage..ToPage; true when the job ran to its end (also with no
    // pages), false when the user cancelled. Other errors are passed on
    // after the job has been aborted and the printer's copy count restored.
    bool Print();
    void sendPageEscape(int page);
    void setPaperBin(int bin);
    void ApplyDuplex(const std::string& value);
    bool isDuplexOn() const;
    void UpdateProgress(const std::string& status, unsigned pageNo, unsigned fromPage,
                        unsigned toPage);
    void CancelClick() { CancelRequested = true; }

    // ---- public state ---------------------------------------------------
    TPageList PageList;
    unsigned PageNumber = 0;
    TPrintPage* CurrentPage = nullptr;
    bool ScratchPage = false;
    bool Recording = false;
    bool Busy = false;
    bool Painting = false;
    std::uint8_t LastOrientation = poPortrait;
    std::string Duplex;  // "NO", "V", "H" or empty
    bool CancelRequested = false;
    std::unique_ptr<TPPPrnPrgDlg> ProgressDialog;

    bool AbortOnCancel = false;
    bool ShowProgress = true;
    bool ShowCancel = true;
    std::string ProgressMessage;
    TZoom ZoomType = zZoomToFit;
    TZoomLocation ZoomLocation = zlTopLeft;
    Color ShadowColor = 0x808080;  // the button-shadow colour
    bool ShowMargins = true;
    bool GradientBackground = true;
    TLineSpacing LineSpacing = lsSingleSpace;

    TPaintEvent OnBeforePaint;
    TNotifyEvent OnAfterPaint;
    TLumeckEVent LumeckEvent;

private:
    enum Side { Top, Bottom, Left, Right };
    void setMargin(Side side, double value, bool refuseWhileRecording);
    void StartPage();
    void applyCanvasFont();
    void applyCanvasFont(int dpiY);  // dpiY: printerDpiY() as just read
    bool hasPrinter() const;
    int printerDpiX() const;  // 300 without printer or resolution
    int printerDpiY() const;
    double toInches(double length) const;
    double fromInches(double inches) const;
    double surfaceDpi(Axis axis) const;

    // Printing.
    std::vector<PlanPage> planPages() const;
    void runPlan(const PrintPlan& plan);
    void beginJob(int bin, std::uint8_t orientation);
    void checkStep(int page, int from, int to);
    void switchOrientation(std::uint8_t orientation);
    void drawPage(int page);
    void readOutputOffset();

    QWidget* surface_ = nullptr;
    std::unique_ptr<TPrintPage> scratch_;
    std::unique_ptr<MetafileCanvas> pageCanvas_;
    Font font_;
    TMeasureUnit measureUnit_ = muInches;
    double margins_[4] = {0, 0, 0, 0};
    unsigned copies_ = 1;
    bool collate_ = true;
    unsigned fromPage_ = 0;
    unsigned toPage_ = 0;
    unsigned zoomPercent_ = 25;
    unsigned shadowOffset_ = 5;
    Color color_ = 0xFFFFFF;
    Color surfacePenColor_ = 0;
    int horzRange_ = 0;
    int vertRange_ = 0;
    bool constructing_ = true;
};

}  // namespace lumeck
