// TPagePrinter: the widget that shows a recorded document (TPageDocument,
// page_document.h): a scroll area with one drawing surface, the zoom, the
// shown page and the controls laid over its areas. It holds the document
// it shows (its own, or one it is given) and forwards the document's
// members under their published names, so a caller drives recording and
// printing through the widget as through the document. It follows the
// document's changes as its observer.
#pragma once

#include "page_document.h"

#include <QPointer>
#include <QScrollArea>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace lumeck {

enum TZoom : std::uint8_t { zZoomToFit, zZoomToHeight, zZoomToWidth, zZoomValue };
enum TZoomLocation : std::uint8_t { zlTopLeft, zlTopCenter, zlCenter };
enum TLineSpacing : std::uint8_t { lsHalfSpace, lsSingleSpace, lsSingleAndAHalf, lsDoubleSpace };
enum TPageBorder : std::uint8_t { pbTop, pbBottom, pbLeft, pbRight };
using TPageBorders = unsigned;  // bit (1 << TPageBorder) per border

enum class Axis : std::uint8_t { Horizontal, Vertical };

class TPagePrinter;
using TPaintEvent = std::function<void(TPagePrinter& sender, Canvas& canvas, const Rect& r)>;
using TNotifyEvent = std::function<void(TPagePrinter& sender)>;
using TLumeckEVent = std::function<void(TPagePrinter& sender, TSensitive& area)>;

// The live controls laid over one area of the shown page.
struct TOverlay {
    QPointer<QWidget> Control;    // edit, memo or button
    QPointer<QWidget> LinkLabel;  // link label
};

class TPagePrinter : public QScrollArea, private TPageDocumentObserver {
    Q_OBJECT
    // First of the members: the forwarded state below refers into it.
    std::shared_ptr<TPageDocument> document_;

public:
    // A widget with a document of its own, in the program's context.
    explicit TPagePrinter(EngineContext& context, QWidget* parent = nullptr);
    // A widget that shows the given document.
    explicit TPagePrinter(std::shared_ptr<TPageDocument> document, QWidget* parent = nullptr);
    ~TPagePrinter() override;

    TPageDocument& Document() const { return *document_; }

    // Called by the owner once it has set the component's properties. A
    // document the widget made itself is loaded with it (Loaded of the
    // document: the document is empty again); a given one is left as it is.
    void Loaded();

    // ---- recording (the document's) --------------------------------------
    void BeginDoc() { document_->BeginDoc(); }
    unsigned NewPage() { return document_->NewPage(); }
    void EndDoc() { document_->EndDoc(); }
    void ClearPages(bool addFirst) { document_->ClearPages(addFirst); }
    void AddPage() { document_->AddPage(); }
    void ClosePage() { document_->ClosePage(); }
    void CreatePage() { document_->CreatePage(); }
    Canvas* GetPageCanvas() const { return document_->GetPageCanvas(); }
    int GetPageCount() const { return document_->GetPageCount(); }
    unsigned GetPageNumber() const { return document_->GetPageNumber(); }
    TPrintPage* GetPage(int n) const { return document_->GetPage(n); }
    bool GetPrinting() const { return document_->GetPrinting(); }
    void UpdateMetrics() { document_->UpdateMetrics(); }
    void RefreshPrinter() { document_->RefreshPrinter(); }
    void SetCanvasResolution() { document_->SetCanvasResolution(); }
    Printer* GetPrinterHandle() const { return document_->GetPrinterHandle(); }
    const Font& GetFont() const { return document_->GetFont(); }
    void SetFont(const Font& f) { document_->SetFont(f); }

    // ---- metrics, in MeasureUnit (the document's) ------------------------
    double GetMinTopMargin() const { return document_->GetMinTopMargin(); }
    double GetMinBottomMargin() const { return document_->GetMinBottomMargin(); }
    double GetMinLeftMargin() const { return document_->GetMinLeftMargin(); }
    double GetMinRightMargin() const { return document_->GetMinRightMargin(); }
    double GetPhysicalWidth() const { return document_->GetPhysicalWidth(); }
    double GetPhysicalHeight() const { return document_->GetPhysicalHeight(); }
    int UnitsToDotsX(double length) const { return document_->UnitsToDotsX(length); }
    int UnitsToDotsY(double length) const { return document_->UnitsToDotsY(length); }
    double DotsToUnitsX(int dots) const { return document_->DotsToUnitsX(dots); }
    double DotsToUnitsY(int dots) const { return document_->DotsToUnitsY(dots); }
    // The screen's side.
    int UnitsToScreen(Axis axis, double length) const;
    int UnitsToZoomedScreen(Axis axis, double length) const;
    double GetDeviceRatio(Axis axis) const;

    // ---- margins, unit, orientation and the print settings (the document's)
    TMeasureUnit GetMeasureUnit() const { return document_->GetMeasureUnit(); }
    void SetMeasureUnit(TMeasureUnit unit) { document_->SetMeasureUnit(unit); }
    double GetMarginTop() const { return document_->GetMarginTop(); }
    double GetMarginBottom() const { return document_->GetMarginBottom(); }
    double GetMarginLeft() const { return document_->GetMarginLeft(); }
    double GetMarginRight() const { return document_->GetMarginRight(); }
    void SetMarginTop(double value) { document_->SetMarginTop(value); }
    void SetMarginBottom(double value) { document_->SetMarginBottom(value); }
    void SetMarginLeft(double value) { document_->SetMarginLeft(value); }
    void SetMarginRight(double value) { document_->SetMarginRight(value); }
    std::uint8_t GetOrientation() const { return document_->GetOrientation(); }
    void SetOrientation(std::uint8_t value) { document_->SetOrientation(value); }
    std::string GetTitle() const { return document_->GetTitle(); }
    void SetTitle(const std::string& title) { document_->SetTitle(title); }
    unsigned GetCopies() const { return document_->GetCopies(); }
    void SetCopies(unsigned copies) { document_->SetCopies(copies); }
    bool GetCollate() const { return document_->GetCollate(); }
    void SetCollate(bool collate) { document_->SetCollate(collate); }
    unsigned GetFromPage() const { return document_->GetFromPage(); }
    unsigned GetToPage() const { return document_->GetToPage(); }
    void SetFromPage(unsigned value) { document_->SetFromPage(value); }
    void SetToPage(unsigned value) { document_->SetToPage(value); }

    // ---- printing (the document's) ----------------------------------------
    bool Print() { return document_->Print(); }
    void sendPageEscape(int page) { document_->sendPageEscape(page); }
    void setPaperBin(int bin) { document_->setPaperBin(bin); }
    void ApplyDuplex(DuplexMode request) { document_->ApplyDuplex(request); }
    bool isDuplexOn() const { return document_->isDuplexOn(); }
    void UpdateProgress(const std::string& status, unsigned pageNo, unsigned fromPage, unsigned toPage) {
        document_->UpdateProgress(status, pageNo, fromPage, toPage);
    }
    void CancelClick() { document_->CancelClick(); }

    // ---- the view ----------------------------------------------------------
    Color GetColor() const { return color_; }
    void SetColor(Color c);
    unsigned GetZoomPercent() const { return zoomPercent_; }
    void SetZoomPercent(unsigned value);  // no repaint
    // The zoom that shows the whole page, its width or its height in the
    // client area; each sets ZoomType.
    void ZoomToFit();
    void ZoomToWidth();
    void ZoomToHeight();
    int GetPageWidthPx() const { return GetPageExtent(Axis::Horizontal); }
    int GetPageHeightPx() const { return GetPageExtent(Axis::Vertical); }
    int GetPageExtent(Axis axis) const;
    void UpdateScrollRanges();
    int HorzRange() const { return horzRange_; }
    int VertRange() const { return vertRange_; }
    // Shows page n (the document's page number); EPagePrinter when n is
    // outside 1..count while pages exist.
    void SetPageNumber(unsigned n) { document_->SetPageNumber(n); }
    Point GetPageOrigin() const { return document_->Context().pagePrnt.PageOrigin; }
    unsigned GetShadowOffset() const { return shadowOffset_; }
    void SetShadowOffset(unsigned value);
    QWidget* Surface() const { return surface_; }
    // Paints the shown page on the drawing surface.
    virtual void PaintPreview();

    // The controls over an area of the shown page (made on first use); they
    // go when another page is shown or the pages are cleared.
    TOverlay& Overlay(const TSensitive& area) { return overlays_[&area]; }
    // Hides and frees every overlay control; the areas keep their values.
    void DropOverlays();

    // ---- the document's state, under the published names ---------------
    TPageList& PageList;
    unsigned& PageNumber;
    TPrintPage*& CurrentPage;
    bool& ScratchPage;
    bool& Recording;
    std::uint8_t& LastOrientation;
    DuplexMode& Duplex;
    bool& CancelRequested;
    bool& AbortOnCancel;
    bool& ShowProgress;
    bool& ShowCancel;
    std::string& ProgressMessage;

    // ---- the widget's state ------------------------------------------------
    bool Busy = false;      // a paint or a print is running: paints draw nothing
    bool Painting = false;  // a paint draws the page and places the controls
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
    // Following the document.
    void pagesCleared() override { DropOverlays(); }
    void shownPageChanged() override;
    void pageLayoutChanged() override;
    void appearanceChanged() override;
    void printStarted() override { Busy = true; }
    void printFinished() override;
    void beforePrintPage(Canvas& canvas, const Rect& r) override;

    double surfaceDpi(Axis axis) const;

    QWidget* surface_ = nullptr;
    std::map<const TSensitive*, TOverlay> overlays_;
    bool ownsDocument_ = false;  // the widget made its document
    unsigned zoomPercent_ = 25;
    unsigned shadowOffset_ = 5;
    Color color_ = 0xFFFFFF;
    Color surfacePenColor_ = 0;
    int horzRange_ = 0;
    int vertRange_ = 0;
    bool constructing_ = true;
};

}  // namespace lumeck
