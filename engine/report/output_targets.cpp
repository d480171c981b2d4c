// The output targets: the page printer's recorded pages and the printer
// directly. Direct PDF output is made by makePdfDirectTarget.
#include "output.h"

#include "interpreter.h"
#include "pageprinter/page_printer.h"
#include "platform/deliverable.h"
#include "platform/metafile.h"
#include "platform/printers/printers.h"

namespace lumeck {

OutputTarget::~OutputTarget() = default;
void OutputTarget::abandon(Interpreter&) {}

namespace {

// The pages of the page printer: BeginDoc, a recording canvas per page,
// NewPage at each page change, EndDoc.
class PagePrinterTarget : public OutputTarget {
public:
    explicit PagePrinterTarget(TPagePrinter& pages) : pages_(pages) {}
    void beginDocument(Interpreter&) override { pages_.BeginDoc(); }
    void switchPage(Interpreter&) override { pages_.NewPage(); }
    void endDocument(Interpreter&) override { pages_.EndDoc(); }
    Canvas* canvas() override { return pages_.GetPageCanvas(); }
    int pageCount() const override { return pages_.GetPageCount(); }

private:
    TPagePrinter& pages_;
};

// Pages straight to the printer. A page outside the page list of PAGES=
// is drawn on a throw-away page of the printer's size, so that exactly the
// listed pages leave the printer and no blank sheet follows the last one.
class DirectPrintTarget : public OutputTarget {
public:
    ~DirectPrintTarget() override {
        // A job this target began and nobody closed is given up.
        if (ownsJob_ && printer().printing()) printer().abort();
    }

    void beginDocument(Interpreter& interp) override {
        Printer& p = printer();
        if (!interp.output.windowTitle.empty()) p.title = interp.output.windowTitle;
        p.beginDoc();
        ownsJob_ = true;
        sheets_ = 1;
        pickCanvas(interp);
    }

    void switchPage(Interpreter& interp) override {
        // A listed page is followed by a new sheet when a later listed page
        // is still to come; also when the new page itself is listed but lies
        // beyond the page count (pages that form feeds do not start), so it
        // never draws over the finished one.
        const long long finished = interp.output.pageCounter - 1;
        if (pageListed(interp, finished) &&
            (morePagesListed(interp, finished) || pageListed(interp, interp.output.pageCounter))) {
            printer().newPage();
            ++sheets_;
        }
        pickCanvas(interp);
    }

    void endDocument(Interpreter&) override {
        dropThrowAway();
        canvas_ = nullptr;
        if (ownsJob_ && printer().printing()) printer().endDoc();
        ownsJob_ = false;
    }

    void abandon(Interpreter&) override {
        dropThrowAway();
        canvas_ = nullptr;
        if (ownsJob_ && printer().printing()) printer().abort();
        ownsJob_ = false;
    }

    Canvas* canvas() override { return canvas_; }
    int pageCount() const override { return sheets_; }

private:
    void pickCanvas(Interpreter& interp) {
        dropThrowAway();
        if (pageListed(interp, interp.output.pageCounter)) {
            canvas_ = &printer().canvas();
            return;
        }
        Printer& p = printer();
        throwAway_ = std::make_unique<Metafile>(p.pageWidth(), p.pageHeight(), p.dpiX(), p.dpiY());
        throwAwayCanvas_ = std::make_unique<MetafileCanvas>(*throwAway_);
        canvas_ = throwAwayCanvas_.get();
    }

    void dropThrowAway() {
        throwAwayCanvas_.reset();
        throwAway_.reset();
    }

    Canvas* canvas_ = nullptr;
    std::unique_ptr<Metafile> throwAway_;
    std::unique_ptr<MetafileCanvas> throwAwayCanvas_;
    bool ownsJob_ = false;
    int sheets_ = 0;
};

}  // namespace

std::unique_ptr<OutputTarget> makeOutputTarget(Interpreter& interp) {
    if (interp.targetFactory) {
        if (auto target = interp.targetFactory(interp)) return target;
    }
    // The ActiveX control always records on its page printer.
    if (!inActiveX()) {
        if (interp.output.directPrinting) return std::make_unique<DirectPrintTarget>();
        if (interp.output.pdfDirect) return makePdfDirectTarget(interp);
    }
    return std::make_unique<PagePrinterTarget>(ensurePagePrinter(interp));
}

TPagePrinter& ensurePagePrinter(Interpreter& interp) {
    if (interp.pagePrinter) return *interp.pagePrinter;
    // The settings the preview form gives its component.
    auto pages = std::make_shared<TPagePrinter>();
    pages->SetColor(rgb(48, 43, 74));
    Font font;
    font.name = "Courier New";
    font.size = 12;  // 16 pixels at the screen's 96 dots per inch
    pages->SetFont(font);
    pages->GradientBackground = false;
    pages->LineSpacing = lsHalfSpace;
    pages->SetMarginTop(0.416666666666667);
    pages->SetMarginBottom(0.416666666666667);
    pages->SetMarginLeft(0.25);
    pages->SetMarginRight(0.25);
    pages->ShadowColor = clBlack;
    pages->SetShadowOffset(0);
    pages->ShowMargins = false;
    pages->SetZoomPercent(100);
    pages->Loaded();
    interp.ownedPagePrinter = pages;
    interp.pagePrinter = pages.get();
    return *pages;
}

}  // namespace lumeck
