// What the output needs of features that are not built yet: the table
// ruler's grid, HTML pages, the PDF written from the recorded pages, the
// merging of PDF files and direct PDF output. Each definition moves into
// the file of its feature when that feature lands.
#include "output.h"

#include "interpreter.h"
#include "platform/messages.h"
#include "platform/metafile.h"
#include "printers/printers.h"

namespace lumeck {

void closeTableGrid(Interpreter&) {}
void htmlNextPage(Interpreter&) {}
void htmlEndPage(Interpreter&) {}

bool exportRecordedPagesToPdf(Interpreter& interp) {
    showNotice(Interpreter::interpreterCaption(),
               "PDF output is not available in this program; " + interp.pdf.pdfOutputName + " is not written.");
    return false;
}

void mergePdf(Interpreter&) {}

namespace {

// Until the PDF writer drives it, direct PDF output draws every page on a
// page of the printer's size and keeps nothing.
class UnwrittenPdfTarget : public OutputTarget {
public:
    explicit UnwrittenPdfTarget(Printer& printer) : printer_(printer) {}
    void beginDocument(Interpreter&) override {
        showNotice(Interpreter::interpreterCaption(),
                   "direct PDF output is not available in this program; no PDF is written.");
        startPage();
    }
    void switchPage(Interpreter&) override {
        startPage();
        ++pages_;
    }
    void endDocument(Interpreter&) override {
        canvas_.reset();
        page_.reset();
    }
    Canvas* canvas() override { return canvas_.get(); }
    int pageCount() const override { return pages_; }

private:
    void startPage() {
        canvas_.reset();
        Printer& p = printer_;
        page_ = std::make_unique<Metafile>(p.pageWidth(), p.pageHeight(), p.dpiX(), p.dpiY());
        canvas_ = std::make_unique<MetafileCanvas>(*page_);
    }
    Printer& printer_;
    std::unique_ptr<Metafile> page_;
    std::unique_ptr<MetafileCanvas> canvas_;
    int pages_ = 1;
};

}  // namespace

std::unique_ptr<OutputTarget> makePdfDirectTarget(Interpreter& interp) {
    return std::make_unique<UnwrittenPdfTarget>(interp.printer());
}

}  // namespace lumeck
