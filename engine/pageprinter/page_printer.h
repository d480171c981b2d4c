// TPagePrinter: the widget that shows a recorded document (TPageDocument,
// page_document.h): a scroll area with one drawing surface, the zoom, the
// shown page and the controls laid over its areas. It holds the document
// it shows (its own, or one it is given) and forwards the document's
// members under their published names, so a caller drives recording and
// printing through the widget as through the document. It follows the
// document's changes as its observer.
//
// The shown page is painted from its recording whenever the surface needs
// it: background (plain or a ramp), drop shadow, the white page frame, the
// page stretched to the zoom, the margin lines, and the controls laid over
// the page's sensitive areas (overlay_controls.cpp: an edit or memo for a
// fill-in field, a push button, a link label), placed for the zoom at each
// paint. The arithmetic is in preview_geometry.h. A mouse button held on a
// page that scrolls drags it along (panning, with the hand cursors of
// hand_cursors.h).
#pragma once

#include "page_document.h"
#include "platform/process.h"
#include "preview_geometry.h"

#include <QImage>
#include <QPointer>
#include <QScrollArea>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QPainter;

namespace lumeck {

enum TLineSpacing : std::uint8_t { lsHalfSpace, lsSingleSpace, lsSingleAndAHalf, lsDoubleSpace };
enum TPageBorder : std::uint8_t { pbTop, pbBottom, pbLeft, pbRight };
using TPageBorders = unsigned;  // bit (1 << TPageBorder) per border

enum class Axis : std::uint8_t { Horizontal, Vertical };

class TPagePrinter;
class PreviewSurface;
using TPaintEvent = std::function<void(TPagePrinter& sender, Canvas& canvas, const Rect& r)>;
using TNotifyEvent = std::function<void(TPagePrinter& sender)>;
using TLumeckEVent = std::function<void(TPagePrinter& sender, TSensitive& area)>;
// A wheel notch turned over the widget, with the keys held and the mouse
// position in the widget; setting handled keeps the widget from scrolling.
using TMouseWheelUpDownEvent =
    std::function<void(TPagePrinter& sender, Qt::KeyboardModifiers shift, Point mousePos, bool& handled)>;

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
    void AddSensitive(std::string_view kind, const std::string& name, const std::string& action,
                      const std::string& format, int lines, std::string_view value, const std::string& hint,
                      const Rect& rect, const Font& font, bool flag) {
        document_->AddSensitive(kind, name, action, format, lines, value, hint, rect, font, flag);
    }
    int SensitiveCount(int page) const { return document_->SensitiveCount(page); }
    TSensitive* GetPageSensitive(int page, int index) const { return document_->GetPageSensitive(page, index); }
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
    // Stores the zoom (within MinZoomPercent..MaxZoomPercent) and sets the
    // scroll ranges; no repaint.
    void SetZoomPercent(unsigned value);
    // The zoom at which the page fits the window (its width or its height,
    // whichever is tighter), its width, its height; each sets ZoomType.
    // In a window too small for any page the zoom is MinZoomPercent.
    void ZoomToFit();
    void ZoomToWidth();
    void ZoomToHeight();
    int GetPageWidthPx() const { return GetPageExtent(Axis::Horizontal); }
    int GetPageHeightPx() const { return GetPageExtent(Axis::Vertical); }
    // The physical page on one axis in surface pixels at the zoom.
    int GetPageExtent(Axis axis) const;
    // Sets both scroll ranges and moves the view to ZoomLocation.
    void UpdateScrollRanges();
    int HorzRange() const { return horzRange_; }
    int VertRange() const { return vertRange_; }
    // Shows page n (the document's page number); EPagePrinter when n is
    // outside 1..count while pages exist. Nothing of the widget is painted
    // while the page changes.
    void SetPageNumber(unsigned n);
    Point GetPageOrigin() const { return document_->Context().pagePrnt.PageOrigin; }
    unsigned GetShadowOffset() const { return shadowOffset_; }
    void SetShadowOffset(unsigned value);
    // Each repaints when the value changes.
    void SetShadowColor(Color value);
    void SetShowMargins(bool value);
    void SetGradientBackground(bool value);
    QWidget* Surface() const { return surface_; }
    // Asks for a repaint of the surface.
    void Invalidate();
    // Paints the shown page with painter, whose device is the drawing
    // surface (or anything of its size): the paint handler of the surface.
    // exposed is the part that needs painting.
    virtual void PaintPreview(QPainter& painter, const QRect& exposed);
    // The memory the painted picture of the shown page holds (the only page
    // the widget keeps a picture of); 0 when there is none.
    std::size_t PaintCacheBytes() const;

    // The controls over an area of the shown page (made on first use); they
    // go when another page is shown or the pages are cleared.
    TOverlay& Overlay(const TSensitive& area) { return overlays_[&area]; }
    // Hides and frees every overlay control; the areas keep their values.
    // A control whose click is being handed to LumeckEvent goes once the
    // click is over (a handler may show another page from it).
    void DropOverlays();

    // ---- the overlay controls' handlers (overlay_controls.cpp) -------------
    // Each control carries the 1-based index of its area in the shown page
    // (its tag, overlayTag; 0 for none). A fill-in field that gets the
    // focus is framed (FocusFrame); its text goes to its area's Value at
    // every change and when it loses the focus, which also drops the frame.
    // A change of a control without a tag stores nothing: box "onChange
    // error !".
    void FieldEnter(QWidget* control);
    void FieldChange(QWidget* control);
    void FieldExit(QWidget* control);
    // A button, or a link label whose address it does not open itself:
    // LumeckEvent with the area of the shown page that has the control's tag.
    void AreaClick(QWidget* control);
    static int overlayTag(const QObject* control);
    // The dashed frame around the focused fill-in field; nullptr when none.
    QWidget* FocusFrame() const { return focusFrame_; }
    // Opens an address a link label opens itself (a well-formed http, https
    // or mailto address): the desktop's opener unless another is set.
    std::function<bool(const std::string& address, std::string* error)> OpenAddress = openWithDesktop;

    // The background ramp: r filled band by band (rows when vertical, else
    // columns) from `from` at its first band to `to` at its last; only the
    // bands that meet `visible` are drawn. Nothing for a rectangle of one
    // band or less.
    static void gradientFill(Canvas& canvas, const Rect& r, Color from, Color to, bool vertical,
                             const Rect& visible);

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
    Color ShadowColor = 0x808080;  // the button-shadow colour; SetShadowColor repaints
    bool ShowMargins = true;         // SetShowMargins repaints
    bool GradientBackground = true;  // SetGradientBackground repaints
    TLineSpacing LineSpacing = lsSingleSpace;

    // Called with the surface's canvas and the page's content rectangle
    // before the page is drawn there (and for each page a print draws, with
    // the printer's canvas).
    TPaintEvent OnBeforePaint;
    TNotifyEvent OnAfterPaint;
    TLumeckEVent LumeckEvent;
    // A click on the page: the left button pressed and released without
    // dragging.
    TNotifyEvent OnClick;
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // The focus of the fill-in fields.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class PreviewSurface;

    // Following the document.
    void pagesCleared() override;
    void shownPageChanged() override;
    void pageLayoutChanged() override;
    void appearanceChanged() override { Invalidate(); }
    void printStarted() override { Busy = true; }
    void printFinished() override;
    void beforePrintPage(Canvas& canvas, const Rect& r) override;

    double surfaceDpi(Axis axis) const;
    // The physical page on one axis in printer dots, with the printer dots
    // a surface pixel holds.
    struct PageDots {
        int dots;
        double ratio;
    };
    PageDots physicalPage(Axis axis) const;
    // The window's client area as it is without scroll bars, and the extent
    // of each scroll bar across its axis.
    Size clientRoom() const;
    Size scrollBarExtent() const;
    // Sizes the surface for the scroll ranges and the window.
    void layoutSurface();

    // Steps of a paint.
    void matchPrinterOrientation();
    // Page n over the document's background, stretched into content.
    void drawPage(QPainter& painter, int n, const Rect& content);
    // Builds the overlay controls of the shown page's areas that have none
    // yet and places all of them for the zoom, relative to the content
    // rectangle, with the focus frame that surrounds one of them.
    void placeOverlayControls(const Rect& content);
    void buildOverlay(TSensitive& area, int tag, TOverlay& overlay);
    void linkClicked(QWidget* label);
    // The shown page's area with the control's tag; nullptr for none.
    TSensitive* taggedArea(const QWidget* control) const;
    void dropPaintedPage();

    // The surface's mouse.
    void surfaceMousePress(QMouseEvent* event);
    void surfaceMouseMove(QMouseEvent* event);
    void surfaceMouseRelease(QMouseEvent* event);
    void endPanning();

    QWidget* surface_ = nullptr;  // a PreviewSurface
    std::map<const TSensitive*, TOverlay> overlays_;
    QPointer<QWidget> focusFrame_;
    // The control whose click LumeckEvent is being told of.
    QPointer<QWidget> clickedControl_;
    bool ownsDocument_ = false;  // the widget made its document
    unsigned zoomPercent_ = 25;
    unsigned shadowOffset_ = 5;
    Color color_ = 0xFFFFFF;
    int horzRange_ = 0;
    int vertRange_ = 0;
    bool constructing_ = true;
    // The shown page as last painted, for the paints that follow until the
    // page, its background, the zoom or the resolution change.
    struct PaintedPage {
        const TPrintPage* page = nullptr;
        const Metafile* background = nullptr;
        QSize size;
        qreal pixelRatio = 0;
        QImage image;
    };
    PaintedPage painted_;
    // A paint that failed says why once, until a paint succeeds again.
    std::string lastPaintError_;
    // Set while this widget's panning has the application's cursor.
    bool panCursorSet_ = false;
    // Where the left button went down, for telling a click from a drag.
    QPoint pressPos_;
    bool clickPending_ = false;
    int wheelRemainder_ = 0;
};

}  // namespace lumeck
