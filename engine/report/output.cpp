// Opening the output, the page change at each form feed, the end of a
// page, and the closing of the output with the PDF it may leave.
#include "output.h"

#include "background.h"
#include "fonts.h"
#include "frames.h"
#include "interpreter.h"
#include "lines_boxes.h"
#include "output_pages.h"
#include "pageprinter/page_document.h"
#include "pdf_document.h"
#include "pdf_tags.h"
#include "printers/printers.h"
#include "run_hooks.h"
#include "text.h"
#include "util/numbers.h"
#include "system/shell.h"
#include "util/strings.h"
#include "system/temp_files.h"

#include <QCoreApplication>

#include <algorithm>
#include <filesystem>

namespace lumeck {

bool pageListed(const Interpreter& interp, long long page) {
    return lumeck::pageListed(interp.output.pageList, page);
}

bool morePagesListed(const Interpreter& interp, long long page) {
    return lumeck::morePagesListed(interp.output.pageList, page, interp.output.totalPages);
}

void processPendingMessages(Interpreter& interp) {
    bool& handling = interp.ctx.handlingMessages;
    if (handling) return;
    handling = true;
    struct Done {
        bool& handling;
        ~Done() { handling = false; }
    } done{handling};
    if (interp.progress)
        interp.progress->processMessages();
    else if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

void beginDocument(Interpreter& interp) {
    interp.target = makeOutputTarget(interp);
    interp.target->beginDocument(interp);
    interp.canvas = interp.target->canvas();
}

void startOutput(Interpreter& interp) {
    auto& out = interp.output;
    // The run's form and the title of the window, the job and the PDF.
    if (!interp.ctx.host.keepsPages) {
        TPageDocument& pages = ensurePageDocument(interp);
        if (out.windowTitle.empty())
            out.windowTitle = Interpreter::interpreterCaption() + " - Ostrel (" + interp.reportFileName + ")";
        // A title the printer already has is not set again.
        if (interp.printer().title != out.windowTitle) pages.SetTitle(out.windowTitle);
    }
    if (out.outputOpen) return;
    // Copies and the tray of page 1 go to the printer before the job.
    if (out.directPrinting && !interp.ctx.host.keepsPages) {
        interp.printer().setCopies(interp.ctx.pagePrnt.PrinterCopies);
        if (interp.ctx.pagePrnt.PageBins[1] != 0) {
            ensurePageDocument(interp).setPaperBin(interp.ctx.pagePrnt.PageBins[1]);
            interp.ctx.pagePrnt.PageBins.set(1, 0);
        }
    }
    beginDocument(interp);
    out.outputOpen = true;
    attachPendingPdfInputs(interp);
    // The drawing state every document starts with.
    setFontName(interp, "Courier New");
    setFontSize(interp, 12);
    if (interp.canvas) {
        Pen pen = interp.canvas->pen();
        pen.color = clBlack;
        pen.width = 1;
        interp.canvas->setPen(pen);
        Brush brush = interp.canvas->brush();
        brush.color = clBlack;
        interp.canvas->setBrush(brush);
    }
    // Recorded pages print with the run's copy count.
    if (interp.pageDocument && interp.canvas == interp.pageDocument->GetPageCanvas())
        interp.pageDocument->SetCopies(unsigned(std::max(interp.ctx.pagePrnt.PrinterCopies, 0)));
}

void endPage(Interpreter& interp) {
    startOutput(interp);
    if (interp.ruler.rulerOpen && interp.ruler.progressOn) {
        closeTableGrid(interp);
        interp.ruler.rulerOpen = false;
    }
}

void newPage(Interpreter& interp) {
    auto& out = interp.output;
    // The output opens if it is not open yet; a background picture still recording ends here.
    startOutput(interp);
    if (interp.background.recording) closeBackgroundPicture(interp);
    // The drawing state the next page takes over.
    const Font kept = currentFont(interp);
    out.carriedFont = kept;
    if (interp.canvas) {
        out.carriedBrush = interp.canvas->brush();
        out.carriedPen = interp.canvas->pen();
    }
    // The page ends and the target starts the next one.
    endPage(interp);
    ++out.pageCounter;
    interp.target->switchPage(interp);
    interp.canvas = interp.target->canvas();
    if (interp.html.on) htmlNextPage(interp);
    // The new page keeps the font and starts with the run's pen; an open
    // table ruler does not carry over.
    setCurrentFont(interp, kept);
    applyRunPen(interp);
    interp.ruler.rulerOpen = false;
    // The position at the top of the new page.
    const int lineHeight = truncDots(double(roundHalfEven(interp.geometry.lineHeight)));
    interp.position.currentX = interp.geometry.leftOffset;
    interp.position.currentY = truncDots(double(interp.geometry.topOffset) - lineHeight);
    if (interp.frame.inFrame) {
        interp.frame.currentFrame = getFrame(interp, interp.frame.restartFrame);
        interp.position.currentX = interp.frame.currentFrame.Left;
        interp.position.currentY = truncDots(double(interp.frame.currentFrame.Top) + lineHeight);
    }
    // The progress window shows the page; events are handled every tenth page.
    if (!interp.ctx.host.rendersQuietly) {
        if (interp.progress) interp.progress->setPage(out.pageCounter);
        if (out.pageCounter % 10 == 0) processPendingMessages(interp);
    }
}

// The file made by the name rule is renamed, so the name stays reserved and
// nothing else is left behind.
std::string newTemporaryPdf() {
    const std::string made = makeTempFileName("~lPDF");
    std::string pdf = made.substr(0, made.size() - 3) + "pdf";
    std::error_code ec;
    std::filesystem::rename(made, pdf, ec);
    if (ec) {
        std::filesystem::remove(made, ec);
        throw std::runtime_error("Cannot create the temporary PDF file \"" + pdf + "\".");
    }
    return pdf;
}

namespace {

// The merge inputs are the run's own PDF alone (or none): a merge of all
// its pages would only copy it.
bool mergesOnlyItself(const PdfSettings& pdf) {
    return std::all_of(pdf.mergeSegments.begin(), pdf.mergeSegments.end(),
                       [](const TMergeSegment& s) { return s.File == "%SELF%"; });
}

}  // namespace

void endDocument(Interpreter& interp) {
    auto& pdf = interp.pdf;
    // The document closes; whether the PDF is to be shown is kept, as the steps below change it.
    bool view = pdf.pdfView;
    if (interp.target) {
        interp.target->endDocument(interp);
        // No page is drawn any more: no canvas of the closed document stays current.
        interp.canvas = interp.target->canvas();
    }
    // Direct PDF output whose file goes on in the run's next document: the
    // PDF is not finished yet.
    const bool pdfGoesOn = interp.output.pdfDirect && pdf.directWriter;
    if (!interp.ctx.host.keepsPages && !pdfGoesOn) {
        // The page selections of the merge, or no merge.
        if (!pdf.mergeSelections.empty()) {
            if (pdf.mergeSelections.front() == ':') pdf.mergeSelections.erase(0, 1);
        } else {
            pdf.mergeTarget.clear();
        }
        // A PDF that the view, the mail or the merge needs. A merge of the
        // run's own pages alone writes them straight under its target's name.
        if (pdf.pdfOutputName.empty()) {
            if (!pdf.mergeTarget.empty() && asciiUpper(pdf.mergeSelections) == "ALL" && mergesOnlyItself(pdf)) {
                pdf.pdfOutputName = pdf.mergeTarget;
                pdf.mergeTarget.clear();
            }
            if (view || interp.mail.attachKind == AttachKind::Pdf || !pdf.mergeTarget.empty())
                pdf.pdfOutputName = newTemporaryPdf();
        }
        // The PDF written from the recorded pages (it is shown when it is
        // to be and nothing is merged); direct output's is shown likewise.
        if (view && !pdf.mergeTarget.empty()) pdf.pdfView = false;
        if (!pdf.pdfOutputName.empty() && !interp.output.pdfDirect) {
            interp.exportBatch.pdfInteractive = false;
            struct Restore {
                Interpreter& interp;
                ~Restore() { interp.exportBatch.pdfInteractive = true; }
            } restore{interp};
            exportRecordedPagesToPdf(interp);
        } else if (interp.output.pdfDirect && pdf.pdfView && !pdf.fileName.empty()) {
            showPdf(pdf, pdf.fileName);
        }
        // The merge, and the PDF shown after it when it is to be shown.
        if (!pdf.mergeTarget.empty()) mergePdf(interp);
        pdf.pdfView = view;
        if (view && !pdf.mergeTarget.empty()) {
            std::error_code ec;
            const std::string& shown =
                std::filesystem::exists(pdf.mergeTarget, ec) ? pdf.mergeTarget : pdf.pdfOutputName;
            showPdf(pdf, shown, true);
            interp.output.previewWanted = false;
        }
    }
    // The last HTML page ends.
    if (interp.ctx.host.writesHtml && interp.html.on && !interp.html.stopped) htmlEndPage(interp);
}

void abortOutput(Interpreter& interp) {
    if (!interp.target) return;
    interp.target->abandon(interp);
    interp.canvas = interp.target->canvas();
}

// The end of a run without preview (the run has set collation and colour
// mode): every recorded page to the printer; the result is not looked at.
// Without any installed printer there is nothing to print on: the reset has
// said so in its box, and the run ends as far as it could go.
void printRecordedPages(Interpreter& interp) {
    if (printerSystem().printers().empty()) return;
    if (interp.pageDocument) interp.pageDocument->Print();
}

}  // namespace lumeck
