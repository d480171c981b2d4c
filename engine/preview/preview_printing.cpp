// Printing from the preview window: the print button (the print dialog,
// then all pages, the current page or a page range), the one-page button
// (the current page, no dialog), and the run's print status that they
// leave for the print library's caller:
//   3  nothing printed from the preview yet
//   1  the print dialog or the printing was cancelled while it was 3
//   0  every page printed
//   2  part of the pages printed
// The printing itself is the document's Print on the program's printer
// object.
#include "preview_window.h"

#include "export_dialog.h"

#include "pageprinter/page_printer.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "report/interpreter.h"
#include "report/printer_settings.h"
#include "report/printer_settings_dialogs.h"

#include <QTimer>

#include <filesystem>

namespace lumeck {

namespace {

constexpr const char* productName = "Morvane";

// The box after the user cancelled printing: message 53 of the message
// file, or the designed text.
void tellCancelled(const Interpreter& interp) {
    std::string text = interp.getMessage(53);
    if (text.empty()) text = "You cancelled printing.";
    showMessage(productName, text, MsgIcon::Information);
}

}  // namespace

void TForm2::showPrintFailure(const std::exception& error) {
    // The failure ends the button's work; the status and the window stay.
    showMessage(productName, error.what(), MsgIcon::Error);
}

void TForm2::printButtonClick() {
    try {
        TPageDocument& pages = Preview->Document();
        const OutputMode& out = interp.output;
        const unsigned remembered = Preview->GetPageNumber();
        const unsigned count = unsigned(Preview->GetPageCount());

        if (pages.Duplex != DuplexMode::None) pages.ApplyDuplex(pages.Duplex);
        if (out.monochromeWanted) setColorMode(interp, 1);
        if (out.colorWanted) setColorMode(interp, 2);

        pages.SetCollate(out.collateOn);
        bool allPages = true;
        unsigned from = 1, to = count;
        if (out.printDialogAllowed) {
            PrintDialogBox box(interp.printer(), int(pages.GetCopies()), out.collateOn, int(count), this);
            box.setPageRange(int(remembered), int(count));
            // PRINT=FULL offers neither a page range nor the current page.
            box.offerRanges(!out.reducedPrintDialog, !out.reducedPrintDialog);
            if (runModal(box, QDialog::Accepted) != QDialog::Accepted) {
                if (interp.printStatus == 3) interp.printStatus = 1;
                return;
            }
            applyPrintDialogPrinter(interp, box);
            if (out.copiesFromDialog) {
                pages.SetCopies(unsigned(box.copies()));
                interp.ctx.pagePrnt.PrinterCopies = box.copies();
            }
            if (!interp.device.paperFormat.empty()) setPaperFormat(interp, interp.device.paperFormat);
            pages.UpdateMetrics();
            if (interp.printer().available())
                interp.ctx.pagePrnt.OutputResolution = {interp.printer().dpiX(), interp.printer().dpiY()};
            switch (box.range()) {
            case PrintDialogBox::AllPages: break;
            case PrintDialogBox::Selection:
                allPages = false;
                from = to = remembered;
                break;
            case PrintDialogBox::PageNumbers:
                allPages = false;
                from = unsigned(box.fromPage());
                to = unsigned(box.toPage());
                break;
            }
            // The collate box is not read back: the pages collate by the
            // report's COLLATE=.
        }
        if (!interp.device.paperFormat.empty()) setPaperFormat(interp, interp.device.paperFormat);
        pages.SetFromPage(from);
        pages.SetToPage(to);

        if (!pages.Print()) {
            if (interp.printStatus == 3) interp.printStatus = 1;
            tellCancelled(interp);
        } else if (allPages) {
            interp.printStatus = 0;
        } else if (interp.printStatus != 0) {
            interp.printStatus = from == 1 && to == count ? 0 : 2;
        }

        if (Preview->GetPageNumber() != remembered && remembered >= 1 && int(remembered) <= Preview->GetPageCount()) {
            Preview->SetPageNumber(remembered);
            FormShow();
        }
        if (out.closeOnPrint) close();
    } catch (const std::exception& e) {
        showPrintFailure(e);
    }
}

void TForm2::printOnePageClick() {
    try {
        TPageDocument& pages = Preview->Document();
        const OutputMode& out = interp.output;
        const unsigned current = Preview->GetPageNumber();
        pages.SetFromPage(current);
        pages.SetToPage(current);
        if (out.monochromeWanted) setColorMode(interp, 1);
        if (out.colorWanted) setColorMode(interp, 2);
        if (Preview->GetPageCount() == 0) {
            showMessage(productName, "Nothing to print.  Press preview first.", MsgIcon::Information);
            return;
        }
        if (!interp.device.paperFormat.empty()) setPaperFormat(interp, interp.device.paperFormat);
        if (pages.Print()) {
            if (interp.printStatus == 3) interp.printStatus = Preview->GetPageCount() == 1 ? 0 : 2;
        } else {
            tellCancelled(interp);
        }
        if (Preview->GetPageNumber() != current && current >= 1 && int(current) <= Preview->GetPageCount()) {
            lockWindowUpdate();
            Preview->SetPageNumber(current);
            ZoomTimer->start();
        }
        if (out.closeOnPrint) close();
    } catch (const std::exception& e) {
        showPrintFailure(e);
    }
}

void TForm2::bExportClick() {
    // The export dialog writes its own segments.
    interp.pdf.pdfSegments.clear();
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::current_path(ec);
    {
        TExport dialog(interp, Preview->Document());
        runModal(dialog);
    }
    if (!ec) std::filesystem::current_path(folder, ec);
}

}  // namespace lumeck
