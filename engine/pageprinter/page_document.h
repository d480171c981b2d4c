// TPageDocument: the recorded document, with no widget. A report run opens
// it (BeginDoc), draws each page on GetPageCanvas(), starts the next page
// with NewPage and closes it with EndDoc; pages are metafiles in dots of the
// program's printer object (its engine context), kept with their orientation,
// tray, raw data and sensitive areas. Print sends a range of them to the
// printer. The library and the control print from a document alone; a
// widget that shows one (TPagePrinter, page_printer.h) follows its changes
// through TPageDocumentObserver.
//
// Lengths of the margin and metric operations are in MeasureUnit (inches or
// millimetres); positions on a page are printer dots. Without any printer,
// every metric falls back to a 300 dots-per-inch page of 8.5 x 11 in or
// 210 x 297 mm.
#pragma once

#include "engine_context.h"
#include "pages.h"
#include "page_printer_state.h"
#include "print_plan.h"
#include "print_progress.h"
#include "printers/printers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumeck {

enum TMeasureUnit : std::uint8_t { muInches, muMillimeters };

// Page and printer orientation values (those of the printer's orientation
// property).
enum TPrinterOrientation : std::uint8_t { poPortrait = 0, poLandscape = 1 };

// Copies of a document: at most what the device mode's copy field holds.
inline constexpr unsigned MaxCopies = 32767;

// Errors of the page printer.
class EPagePrinter : public PrinterError {
public:
    using PrinterError::PrinterError;
};

// The user cancelled printing.
class ECancelPrinting : public EPagePrinter {
public:
    using EPagePrinter::EPagePrinter;
};

// What a view of the document follows. Each call comes after the change.
class TPageDocumentObserver {
public:
    // Every page and its areas are gone (ClearPages, BeginDoc).
    virtual void pagesCleared() {}
    // SetPageNumber chose a page to show, also the one already shown.
    virtual void shownPageChanged() {}
    // The orientation or the document's end changed the page's extent.
    virtual void pageLayoutChanged() {}
    // Something shown changed (margins): repaint.
    virtual void appearanceChanged() {}
    // A print runs from printStarted to printFinished (also after an error).
    virtual void printStarted() {}
    virtual void printFinished() {}
    // A page recorded for the output resolution is about to be drawn on the
    // printer's canvas; r is the page rectangle.
    virtual void beforePrintPage(Canvas& /*canvas*/, const Rect& /*r*/) {}

protected:
    ~TPageDocumentObserver() = default;
};

class TPageDocument {
public:
    // A document of the program whose context is given: it records for and
    // prints on the context's printer object, with its shared page-printer
    // values. Sets the printer to portrait and opens the scratch page.
    explicit TPageDocument(EngineContext& context);
    ~TPageDocument();
    TPageDocument(const TPageDocument&) = delete;
    TPageDocument& operator=(const TPageDocument&) = delete;

    // Called by the owner once it has set the properties: the margins are
    // clamped again and the document is empty.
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
    // Shows page n; EPagePrinter when n is outside 1..count while pages exist.
    void SetPageNumber(unsigned n);
    // Page n (1-based): nullptr below 1; above the count std::out_of_range.
    TPrintPage* GetPage(int n) const;

    // ---- sensitive areas ------------------------------------------------
    // Adds an area to page PageNumber (the page being recorded); nothing
    // without such a page (direct printing and direct PDF output record
    // none). The kind word, compared after upper-casing: "FILLIN" or
    // "FILL-IN" a fill-in field, "BUTTON", "RADIO", "LINK" or "URL"; any
    // other word a fill-in field. Every byte 01 of value is a line break
    // (CR LF); the font is copied.
    void AddSensitive(std::string_view kind, const std::string& name, const std::string& action,
                      const std::string& format, int lines, std::string_view value, const std::string& hint,
                      const Rect& rect, const Font& font, bool flag);
    // The number of areas of page `page`; -1 when there is no such page.
    int SensitiveCount(int page) const;
    // The area at `index` (1-based) of page `page`; nullptr when there is
    // no such page or area.
    TSensitive* GetPageSensitive(int page, int index) const;
    bool GetPrinting() const { return Recording; }
    void UpdateMetrics();
    void RefreshPrinter();
    void SetCanvasResolution();
    // The printer the pages are recorded for; nullptr without printer.
    Printer* GetPrinterHandle() const;

    // ---- font -----------------------------------------------------------
    // The document's font. Every change is copied to the page canvas at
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
    // 0 stores 1; above MaxCopies stores MaxCopies.
    void SetCopies(unsigned copies);
    bool GetCollate() const { return collate_; }
    void SetCollate(bool collate) { collate_ = collate; }
    unsigned GetFromPage() const { return fromPage_; }
    unsigned GetToPage() const { return toPage_; }
    // Setting FromPage above ToPage raises ToPage with it; setting ToPage
    // below FromPage lowers FromPage with it.
    void SetFromPage(unsigned value);
    void SetToPage(unsigned value);

    // ---- printing -------------------------------------------------------
    // Prints FromPage..ToPage; true when the job ran to its end (also with no
    // pages), false when the user cancelled. Other errors are passed on
    // after the job has been aborted and the printer's copy count restored.
    bool Print();
    void sendPageEscape(int page);
    void setPaperBin(int bin);
    void ApplyDuplex(DuplexMode request);
    bool isDuplexOn() const;
    // The progress of a print: shown (and created on first use) unless
    // ShowProgress is off; status FinishMarker closes it.
    void UpdateProgress(const std::string& status, unsigned pageNo, unsigned fromPage,
                        unsigned toPage);
    void CancelClick() { CancelRequested = true; }
    // What shows the progress of prints; the progress dialog unless another
    // is set. nullptr: nothing is shown.
    void SetPrintProgress(std::unique_ptr<TPrintProgress> progress);

    // ---- views ----------------------------------------------------------
    void AddObserver(TPageDocumentObserver* observer);
    void RemoveObserver(TPageDocumentObserver* observer);

    // ---- the program's context, for views ----------------------------------
    EngineContext& Context() const { return ctx_; }
    bool hasPrinter() const;
    int printerDpiX() const;  // 300 without printer or resolution
    int printerDpiY() const;
    double toInches(double length) const;  // a length in MeasureUnit

    // ---- public state ---------------------------------------------------
    TPageList PageList;
    unsigned PageNumber = 0;
    TPrintPage* CurrentPage = nullptr;
    bool ScratchPage = false;
    bool Recording = false;
    std::uint8_t LastOrientation = poPortrait;
    DuplexMode Duplex = DuplexMode::None;
    bool CancelRequested = false;
    // The picture of the report's background (BACK), drawn beneath every
    // page on the screen, in the thumbnails and in the exports
    // (drawPageOnBackground, page_background.h); printing leaves it out.
    // None unless the report draws one.
    std::shared_ptr<const Metafile> Background;

    bool AbortOnCancel = false;
    bool ShowProgress = true;
    bool ShowCancel = true;
    std::string ProgressMessage;

private:
    enum Side { Top, Bottom, Left, Right };
    Printer& printer() const { return ctx_.printer; }
    void setMargin(Side side, double value, bool refuseWhileRecording);
    void StartPage();
    void applyCanvasFont();
    void applyCanvasFont(int dpiY);  // dpiY: printerDpiY() as just read
    double fromInches(double inches) const;
    // Tells every observer; a copy of the list, so that one may leave while
    // it is told.
    template <typename F>
    void notify(F&& call) {
        const std::vector<TPageDocumentObserver*> observers = observers_;
        for (TPageDocumentObserver* o : observers) call(*o);
    }

    // Printing.
    std::vector<PlanPage> planPages() const;
    void runStep(const PrintStep& step, const PrintJob& job);
    void beginJob(int bin, std::uint8_t orientation);
    void checkStep(int page, int from, int to);
    void switchOrientation(std::uint8_t orientation);
    void drawPage(int page);
    void readOutputOffset();

    EngineContext& ctx_;
    std::unique_ptr<TPrintPage> scratch_;
    std::unique_ptr<MetafileCanvas> pageCanvas_;
    std::unique_ptr<TPrintProgress> progress_;
    std::vector<TPageDocumentObserver*> observers_;
    Font font_;
    TMeasureUnit measureUnit_ = muInches;
    double margins_[4] = {0, 0, 0, 0};
    unsigned copies_ = 1;
    bool collate_ = true;
    unsigned fromPage_ = 0;
    unsigned toPage_ = 0;
    bool constructing_ = true;
};

}  // namespace lumeck
