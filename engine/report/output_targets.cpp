// The output targets: the page printer's recorded pages and the printer
// directly. Direct PDF output is made by makePdfDirectTarget.
#include "output.h"

#include "interpreter.h"
#include "pageprinter/page_printer.h"
#include "platform/metafile.h"
#include "printers/printers.h"

namespace lumeck {

OutputTarget::~OutputTarget() = default;
void OutputTarget::abandon(Interpreter&) {}
void OutputTarget::restartJob(Interpreter&) {}
void OutputTarget::skipBlankPage() {}
bool OutputTarget::sendRaw(std::string_view) { return false; }

namespace {

// The pages of the run's document: BeginDoc, a recording canvas per page,
// NewPage at each page change, EndDoc.
class PagePrinterTarget : public OutputTarget {
public:
    explicit PagePrinterTarget(TPageDocument& pages) : pages_(pages) {}
    void beginDocument(Interpreter&) override { pages_.BeginDoc(); }
    void switchPage(Interpreter&) override { pages_.NewPage(); }
    void endDocument(Interpreter&) override { pages_.EndDoc(); }
    Canvas* canvas() override { return pages_.GetPageCanvas(); }
    int pageCount() const override { return pages_.GetPageCount(); }

private:
    TPageDocument& pages_;
};

// Pages straight to the printer. Each page is drawn on a page of the
// printer's size that goes to the printer when it is finished, and only
// when the PAGES= list names it; the job begins with the first page that
// reaches the printer. So exactly the listed pages leave the printer: no
// blank sheet follows the last one, a list that names no page prints
// nothing, and a tray change or a printer change ends the job without
// leaving a blank sheet.
class DirectPrintTarget : public OutputTarget {
public:
    explicit DirectPrintTarget(Printer& printer) : printer_(printer) {}
    ~DirectPrintTarget() override {
        // A job this target began and nobody closed is given up.
        if (ownsJob_ && printer_.printing()) printer_.abort();
    }

    void beginDocument(Interpreter& interp) override { startPage(interp); }

    void switchPage(Interpreter& interp) override {
        finishPage(interp, true);
        startPage(interp);
    }

    void restartJob(Interpreter& interp) override {
        // What the page holds so far is printed in this job; the rest of the
        // page, drawn with the same state, begins the next one.
        const DrawingState kept = DrawingState::of(*canvas_);
        finishPage(interp, false);
        if (ownsJob_ && printer_.printing()) printer_.endDoc();
        ownsJob_ = false;
        startPage(interp);
        kept.applyTo(*canvas_);
    }

    void skipBlankPage() override {
        canvas_.reset();  // completes the page
        // A page with raw data waiting for it still goes out, so the data
        // reaches the printer it was given for.
        if (page_ && page_->isEmpty() && raw_.empty()) page_.reset();
    }

    void endDocument(Interpreter& interp) override {
        finishPage(interp, true);
        if (ownsJob_ && printer_.printing()) printer_.endDoc();
        ownsJob_ = false;
        raw_.clear();
    }

    void abandon(Interpreter&) override {
        canvas_.reset();
        page_.reset();
        if (ownsJob_ && printer_.printing()) printer_.abort();
        ownsJob_ = false;
    }

    // Raw data goes to the printer at once while the job runs; before the
    // job has begun it waits for the job's first sheet.
    bool sendRaw(std::string_view bytes) override {
        if (ownsJob_ && printer_.printing())
            passThrough(bytes);
        else
            raw_.emplace_back(bytes);
        return true;
    }

    Canvas* canvas() override { return canvas_.get(); }
    int pageCount() const override { return sheets_; }

private:
    // The state a canvas draws with.
    struct DrawingState {
        Font font;
        Pen pen;
        Brush brush;
        TextReference reference;
        Point penPosition;
        static DrawingState of(const Canvas& c) {
            return {c.font(), c.pen(), c.brush(), c.textReference(), c.penPosition()};
        }
        void applyTo(Canvas& c) const {
            c.setFont(font);
            c.setPen(pen);
            c.setBrush(brush);
            c.setTextReference(reference);
            c.moveTo(penPosition.x, penPosition.y);
        }
    };

    void startPage(Interpreter& interp) {
        Printer& p = printer_;
        listed_ = pageListed(interp, interp.output.pageCounter);
        page_ = std::make_unique<Metafile>(p.pageWidth(), p.pageHeight(), p.dpiX(), p.dpiY());
        canvas_ = std::make_unique<MetafileCanvas>(*page_);
    }

    // Sends the finished page (a whole page even when nothing is drawn on
    // it; a part of a page only when it holds something). A job begins with
    // the run's title and the raw data given before it.
    void finishPage(Interpreter& interp, bool whole) {
        canvas_.reset();  // completes the page
        std::unique_ptr<Metafile> page = std::move(page_);
        if (!page || !listed_ || (!whole && page->isEmpty())) return;
        Printer& p = printer_;
        if (!ownsJob_) {
            if (!interp.output.windowTitle.empty()) p.title = interp.output.windowTitle;
            p.beginDoc();
            ownsJob_ = true;
            for (const std::string& data : raw_) passThrough(data);
            raw_.clear();
        } else {
            p.newPage();
        }
        ++sheets_;
        page->replay(p.canvas());
    }

    void passThrough(std::string_view data) {
        constexpr std::size_t maxBlock = 65535;  // what one pass-through block holds
        for (std::size_t at = 0; at < data.size(); at += maxBlock) printer_.passThrough(data.substr(at, maxBlock));
    }

    Printer& printer_;
    std::unique_ptr<Metafile> page_;
    std::unique_ptr<MetafileCanvas> canvas_;
    bool listed_ = false;
    std::vector<std::string> raw_;  // raw data waiting for the job's first sheet
    bool ownsJob_ = false;
    int sheets_ = 0;
};

}  // namespace

std::unique_ptr<OutputTarget> makeOutputTarget(Interpreter& interp) {
    if (interp.targetFactory) {
        if (auto target = interp.targetFactory(interp)) return target;
    }
    // A host that keeps the pages always records them.
    if (!interp.ctx.host.keepsPages) {
        if (interp.output.directPrinting) return std::make_unique<DirectPrintTarget>(interp.printer());
        if (interp.output.pdfDirect) return makePdfDirectTarget(interp);
    }
    return std::make_unique<PagePrinterTarget>(ensurePageDocument(interp));
}

TPageDocument& ensurePageDocument(Interpreter& interp) {
    if (interp.pageDocument) return *interp.pageDocument;
    // The font and margins the preview form gives its page printer.
    auto pages = std::make_shared<TPageDocument>(interp.ctx);
    Font font;
    font.name = "Courier New";
    font.size = 12;  // 16 pixels at the screen's 96 dots per inch
    pages->SetFont(font);
    pages->SetMarginTop(0.416666666666667);
    pages->SetMarginBottom(0.416666666666667);
    pages->SetMarginLeft(0.25);
    pages->SetMarginRight(0.25);
    pages->Loaded();
    interp.ownedPageDocument = pages;
    interp.pageDocument = pages.get();
    return *pages;
}

TPagePrinter& ensurePagePrinter(Interpreter& interp) {
    if (interp.pageWidget) return *interp.pageWidget;
    ensurePageDocument(interp);
    // The widget shares the document the run owns (a document given by
    // the entry is its own to keep alive).
    std::shared_ptr<TPageDocument> document = interp.ownedPageDocument;
    if (!document || document.get() != interp.pageDocument)
        document = std::shared_ptr<TPageDocument>(interp.pageDocument, [](TPageDocument*) {});
    // The settings the preview form gives its page printer.
    auto widget = std::make_shared<TPagePrinter>(document);
    widget->SetColor(rgb(48, 43, 74));
    widget->GradientBackground = false;
    widget->LineSpacing = lsHalfSpace;
    widget->ShadowColor = clBlack;
    widget->SetShadowOffset(0);
    widget->ShowMargins = false;
    widget->SetZoomPercent(100);
    widget->Loaded();
    interp.ownedPageWidget = widget;
    interp.pageWidget = widget.get();
    return *widget;
}

}  // namespace lumeck
