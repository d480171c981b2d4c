// Direct PDF output (PDF=DIRECT, PDF-DIRECT): each page is drawn as a
// metafile of the printer's page size, as on the other targets, and handed
// to the PDF writer when it ends, shifted by PDF-LEFT= and PDF-TOP=, with
// the bookmarks and form fields given on it.
//
// The file is the first PDF-OUTPUT= segment's. Without one (always in the
// viewer, where PDF-OUTPUT= changes nothing) the PDF goes to a temporary
// file that is shown when the run ends, as PREVIEW=PDF shows its PDF (or
// that the merge of PDF-MERGE= takes, in the library).
//
// A document closed in the middle of the run (a printer change) keeps its
// writer: the next document of the run goes on in the same file, and the
// file is finished when the run has read its report.
#include "interpreter.h"
#include "output.h"
#include "pdf_document.h"
#include "platform/messages.h"
#include "platform/metafile.h"
#include "printers/printers.h"

#include <filesystem>

namespace lumeck {

namespace {

class PdfDirectTarget : public OutputTarget {
public:
    explicit PdfDirectTarget(Printer& printer) : printer_(printer) {}
    ~PdfDirectTarget() override {
        // A document nobody closed is given up, as an aborted print job is.
        if (writer_ && !kept_) dropDocument();
    }

    void beginDocument(Interpreter& interp) override { beginPdf(interp); }

    void switchPage(Interpreter& interp) override {
        handOver(interp);
        startPage(interp);
    }

    void endDocument(Interpreter& interp) override {
        handOver(interp);
        PdfSettings& pdf = interp.pdf;
        if (interp.readingReport()) {
            // The run goes on: its next document continues this file.
            pdf.directWriter = writer_;
            kept_ = true;
            return;
        }
        std::shared_ptr<pdf::PdfWriter> writer = std::move(writer_);
        pdf.directWriter.reset();
        try {
            writer->finish();
            finishPdfFile(interp.pdf, pdf.fileName);
        } catch (...) {
            // A file that could not be completed is not left as if it were.
            writer.reset();
            std::error_code ec;
            std::filesystem::remove(pdf.fileName, ec);
            throw;
        }
    }

    void abandon(Interpreter& interp) override {
        canvas_.reset();
        page_.reset();
        if (writer_ || interp.pdf.directWriter) {
            if (!writer_) writer_ = interp.pdf.directWriter;
            interp.pdf.directWriter.reset();
            dropDocument();
        }
    }

    Canvas* canvas() override { return canvas_.get(); }
    int pageCount() const override { return pages_; }

private:
    // Begins the document on the run's file and its first page.
    void beginPdf(Interpreter& interp) {
        PdfSettings& pdf = interp.pdf;
        if (pdf.directWriter) {
            writer_ = pdf.directWriter;
        } else {
            if (pdf.fileName.empty() && !pdf.pdfSegments.empty()) pdf.fileName = pdf.pdfSegments.front().FileName;
            if (pdf.fileName.empty()) {
                // A PDF of no name of its own: shown at the end, unless a
                // merge takes it.
                pdf.fileName = newTemporaryPdf();
                if (pdf.pdfOutputName.empty()) pdf.pdfOutputName = pdf.fileName;
                if (pdf.mergeTarget.empty()) pdf.pdfView = true;
            }
            writer_ = openPdfWriter(interp.pdf, pdf.fileName, PdfPath::Direct);
            // Bookmarks of an earlier document are no parents here.
            for (TOutline& entry : pdf.pdfOutlines) entry.Handle = 0;
        }
        file_ = pdf.fileName;
        startPage(interp);
        syncPdfCanvas(interp);
    }

    // The first page takes the font, brush and pen that the last page
    // change carried.
    void syncPdfCanvas(Interpreter& interp) {
        canvas_->setFont(interp.output.carriedFont);
        canvas_->setBrush(interp.output.carriedBrush);
        canvas_->setPen(interp.output.carriedPen);
    }

    void startPage(Interpreter& interp) {
        Printer& p = printer_;
        int width = 0, height = 0, dpiX = 0, dpiY = 0, orientation = 0;
        try {
            width = p.pageWidth();
            height = p.pageHeight();
            dpiX = p.dpiX();
            dpiY = p.dpiY();
            orientation = p.available() ? p.orientation() : 0;
        } catch (const PrinterError&) {
            // No printer to measure: the page of the geometry's resolution below.
        }
        if (dpiX <= 0 || dpiY <= 0 || width <= 0 || height <= 0) {
            dpiX = interp.geometry.dpiX;
            dpiY = interp.geometry.dpiY;
            width = int(8.27 * dpiX);
            height = int(11.69 * dpiY);
        }
        setup_ = pdfPageFor(p, orientation, width, height, dpiX, dpiY);
        page_ = std::make_unique<Metafile>(width, height, dpiX, dpiY);
        canvas_ = std::make_unique<MetafileCanvas>(*page_);
        pageNumber_ = interp.output.pageCounter;
    }

    // The finished page to the writer, at the PDF offsets.
    void handOver(Interpreter& interp) {
        canvas_.reset();  // completes the page
        std::unique_ptr<Metafile> page = std::move(page_);
        if (!page || !writer_) return;
        PdfSettings& pdf = interp.pdf;
        Canvas& out = writer_->beginPage(setup_);
        const int dx = pdf.pdfLeftOffset, dy = pdf.pdfTopOffset;
        if (dx == 0 && dy == 0)
            page->replay(out);
        else
            page->replay(out, Rect{dx, dy, dx + page->width(), dy + page->height()});
        auto& pending = pdf.pendingInputs;
        for (auto it = pending.begin(); it != pending.end();) {
            if (it->Page > pageNumber_) {
                ++it;
                continue;
            }
            annotateField(out, it->Field, dx, dy);
            it = pending.erase(it);
        }
        addPageBookmarks(pdf, *writer_, pageNumber_);
        writer_->endPage();
        ++pages_;
    }

    // Gives the document up: what it wrote is removed.
    void dropDocument() {
        std::shared_ptr<pdf::PdfWriter> writer = std::move(writer_);
        try {
            writer->finish();
        } catch (const std::exception&) {
            // The file goes in any case.
        }
        writer.reset();
        std::error_code ec;
        if (!file_.empty()) std::filesystem::remove(file_, ec);
    }

    Printer& printer_;
    std::shared_ptr<pdf::PdfWriter> writer_;
    std::string file_;
    bool kept_ = false;  // the writer went on to the run's next document
    pdf::PageSetup setup_;
    std::unique_ptr<Metafile> page_;
    std::unique_ptr<MetafileCanvas> canvas_;
    int pageNumber_ = 1;
    int pages_ = 0;
};

}  // namespace

std::unique_ptr<OutputTarget> makePdfDirectTarget(Interpreter& interp) {
    return std::make_unique<PdfDirectTarget>(interp.printer());
}

}  // namespace lumeck
