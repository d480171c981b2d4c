// Printer selection and the device settings of the printer tags, carried
// out on the printer object's device mode and on the page printer.
#include "printer_settings.h"

#include "interpreter.h"
#include "output.h"
#include "pageprinter/mul_div.h"
#include "pageprinter/page_printer.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "printers/printers.h"
#include "printer_settings_dialogs.h"
#include "util/numbers.h"
#include "util/strings.h"

namespace lumeck {

namespace {

// The device mode changed through the printer object: the field, its bit,
// and the device mode handed back.
template <typename Change>
void changeDeviceMode(Printer& printer, std::uint32_t bit, Change change) {
    DeviceMode& mode = printer.deviceMode();
    mode.fields |= bit;
    change(mode);
    printer.applyDeviceMode();
}

void incorrectFormat(Interpreter& interp, const std::string& value) {
    interp.device.paperFormat.clear();
    showMessage(Interpreter::interpreterCaption(), "Format '" + value + "' is incorrect.", MsgIcon::Warning);
}

// Copies go to the printer in direct printing, to the page printer on its
// target (not in direct PDF output).
void giveCopies(Interpreter& interp, int copies) {
    if (interp.output.directPrinting)
        interp.printer().setCopies(copies);
    else if (!interp.output.pdfDirect)
        ensurePageDocument(interp).SetCopies(unsigned(copies < 0 ? 0 : copies));
}

void applyMetricsToPages(Interpreter& interp) {
    getPrinterMetrics(interp);
    ensurePageDocument(interp).UpdateMetrics();
    if (interp.pageWidget) interp.pageWidget->UpdateScrollRanges();
}

// Orientation and paper format again after a dialog (the run's own choice
// wins over the dialog's).
void reapplyAfterDialog(Interpreter& interp) {
    getPrinterMetrics(interp);
    setPageOrientation(interp, ensurePageDocument(interp).GetOrientation() == poLandscape ? "LANDSCAPE" : "PORTRAIT");
    if (!interp.device.paperFormat.empty()) setPaperFormat(interp, interp.device.paperFormat);
}

void applyWantedColorMode(Interpreter& interp) {
    if (interp.output.monochromeWanted) setColorMode(interp, dm::ColorMonochrome);
    if (interp.output.colorWanted) setColorMode(interp, dm::ColorColor);
}

// A printer chosen in a dialog: it starts from its driver's defaults.
void choosePrinter(Printer& printer, int index) {
    if (index >= 0 && index != printer.printerIndex()) printer.setPrinterIndex(index);
}

std::vector<std::string> printerNames() {
    std::vector<std::string> names;
    for (const auto& device : printerSystem().printers()) names.push_back(device->caps().name);
    return names;
}

}  // namespace

bool selectPrinter(Interpreter& interp, const std::string& value) {
    const bool printDialogWanted = value == "?";
    const bool setupWanted = asciiUpper(value) == "SETUP";
    int match = -1;
    if (!printDialogWanted && !setupWanted) {
        if (value.empty()) return true;  // no printer named: keep the current one
        match = matchPrinter(printerNames(), value);
        if (match < 0) return false;     // the current printer stays; the run is abandoned
    }
    // The document on the old printer ends; the next drawing opens one
    // on the new printer.
    if (interp.output.outputOpen) {
        // A page that nothing is drawn on yet goes on with the new printer:
        // the old one gets no blank sheet for it.
        if (interp.target) interp.target->skipBlankPage();
        endDocument(interp);
        interp.output.outputOpen = false;
    }
    bool result = true;
    if (printDialogWanted) {
        result = printDialog(interp);
    } else if (setupWanted) {
        result = printerSetupDialog(interp);
    } else {
        // The selected printer starts from its driver's default device mode.
        interp.printer().setPrinterIndex(match);
        giveCopies(interp, interp.ctx.pagePrnt.PrinterCopies);
    }
    applyMetricsToPages(interp);
    return result;
}

bool printerSetupDialog(Interpreter& interp) {
    if (!interp.output.printDialogAllowed) return true;
    if (!interp.ctx.host.showsPrintDialogs) return true;
    applyWantedColorMode(interp);
    PrinterSetupBox box(interp.printer());
    const bool accepted = runModal(box, QDialog::Accepted) == QDialog::Accepted;
    if (accepted) {
        // The box starts from the current settings, so what is not changed
        // in it stays as it was.
        applyPrinterSetupChoice(interp.printer(), box);
    }
    reapplyAfterDialog(interp);
    return accepted;
}

bool printDialog(Interpreter& interp) {
    if (!interp.output.printDialogAllowed || !interp.ctx.host.showsPrintDialogs) return true;
    applyWantedColorMode(interp);
    auto& out = interp.output;
    PrintDialogBox box(interp.printer(), interp.ctx.pagePrnt.PrinterCopies, out.collateOn, out.totalPages);
    if (runModal(box, QDialog::Accepted) != QDialog::Accepted) return false;
    TPageDocument& pages = ensurePageDocument(interp);
    applyPrintDialogPrinter(interp, box);
    if (out.copiesFromDialog) {
        // The dialog's copies are the printer's copy count, which PRINTER=
        // takes as the run's copies after the dialog.
        interp.ctx.pagePrnt.PrinterCopies = box.copies();
        interp.printer().setCopies(box.copies());
    }
    switch (box.range()) {
        case PrintDialogBox::AllPages:
            pages.SetFromPage(1);
            pages.SetToPage(0);
            break;
        case PrintDialogBox::Selection:
            pages.SetFromPage(pages.GetPageNumber());
            pages.SetToPage(pages.GetPageNumber());
            break;
        case PrintDialogBox::PageNumbers:
            pages.SetFromPage(unsigned(box.fromPage()));
            pages.SetToPage(unsigned(box.toPage()));
            break;
    }
    reapplyAfterDialog(interp);
    return true;
}

void applyPrintDialogPrinter(Interpreter& interp, const PrintDialogBox& box) {
    Printer& printer = interp.printer();
    choosePrinter(printer, box.printerIndex());
    if (!printer.available()) return;
    const DeviceMode& mode = printer.deviceMode();
    const int paper = box.paperCode(), color = box.colorMode(), duplex = box.duplex();
    if (paper > 0 && paper != mode.paperSize)
        changeDeviceMode(printer, dm::PaperSize, [&](DeviceMode& m) { m.paperSize = std::int16_t(paper); });
    if (color != mode.color) setColorMode(interp, color);
    if (duplex != mode.duplex) {
        const DuplexMode request = duplex == dm::DuplexVertical     ? DuplexMode::Vertical
                                   : duplex == dm::DuplexHorizontal ? DuplexMode::Horizontal
                                                                    : DuplexMode::Simplex;
        TPageDocument& pages = ensurePageDocument(interp);
        pages.ApplyDuplex(request);
        interp.device.duplex = pages.Duplex;
    }
}

void setPaperFormat(Interpreter& interp, const std::string& value) {
    const std::string name = getField(1, value, ',');
    const int position = paperPosition(name);
    if (position == 0) {
        incorrectFormat(interp, value);
        return;
    }
    // The print job runs from the moment the output opens, although its
    // first sheet reaches the printer only when a listed page is finished.
    if (interp.output.directPrinting && interp.output.outputOpen) return;
    if (position != customPaperPosition) {
        changeDeviceMode(interp.printer(), dm::PaperSize, [&](DeviceMode& m) { m.paperSize = std::int16_t(position); });
    } else {
        const std::string width = getField(2, value, ','), length = getField(3, value, ',');
        if (fieldCount(value, ',') == 3 && isNumber(width) && isNumber(length)) {
            const long long w = roundHalfEven(toFloat(width)), l = roundHalfEven(toFloat(length));
            if (w < 1 || l < 1 || w > deviceModeFieldMax || l > deviceModeFieldMax) {
                incorrectFormat(interp, value);
                return;
            }
            changeDeviceMode(interp.printer(), dm::PaperSize | dm::PaperLength | dm::PaperWidth, [&](DeviceMode& m) {
                m.paperSize = std::int16_t(dm::PaperUser);
                m.paperWidth = std::int16_t(w);
                m.paperLength = std::int16_t(l);
            });
        } else {
            changeDeviceMode(interp.printer(), dm::PaperSize, [](DeviceMode&) {});
        }
    }
    if (interp.device.paperFormat.empty()) {
        interp.device.paperFormat = value;
    } else {
        ensurePageDocument(interp).UpdateMetrics();
        if (TPagePrinter* widget = interp.pageWidget) {
            widget->UpdateScrollRanges();
            widget->Surface()->update();
        }
    }
}

void setBin(Interpreter& interp, std::uint16_t bin) {
    auto& out = interp.output;
    if (bin > deviceModeFieldMax) return;  // no device mode can hold it
    const bool direct = out.directPrinting || out.pdfDirect;
    int page = 1;
    if (!direct && out.outputOpen) page = int(ensurePageDocument(interp).GetPageNumber());
    interp.ctx.pagePrnt.PageBins.set(page, bin);
    if (out.directPrinting && out.outputOpen && interp.target) {
        // The print job ends and a new one begins on the new bin; the page
        // counter runs on.
        interp.target->restartJob(interp);
        ensurePageDocument(interp).setPaperBin(bin);
        interp.canvas = interp.target->canvas();
    } else if (out.pdfDirect) {
        ensurePageDocument(interp).setPaperBin(bin);
    }
}

void setDuplex(Interpreter& interp, const std::string& value) {
    const DuplexMode request = duplexModeOf(value);
    if (request == DuplexMode::None) return;
    TPageDocument& pages = ensurePageDocument(interp);
    pages.ApplyDuplex(request);
    interp.device.duplex = pages.Duplex;
}

void setColorMode(Interpreter& interp, int mode) {
    if (mode != dm::ColorMonochrome && mode != dm::ColorColor) return;
    changeDeviceMode(interp.printer(), dm::Color, [&](DeviceMode& m) { m.color = std::int16_t(mode); });
}

void setTrueTypeOption(Interpreter& interp, const std::string& value) {
    changeDeviceMode(interp.printer(), dm::TTOption, [&](DeviceMode& m) {
        if (value == "BITMAP") m.ttOption = 1;
        else if (value == "DOWNLOAD") m.ttOption = 2;
        else if (value == "SUBDEV") m.ttOption = 3;
    });
}

void setOrientation(Interpreter& interp, int orientation) {
    const std::int16_t wanted = orientation == 1 ? dm::OrientLandscape : dm::OrientPortrait;
    DeviceMode& mode = interp.printer().deviceMode();
    mode.fields |= dm::Orientation;
    if (mode.orientation == wanted) return;
    mode.orientation = wanted;
    interp.printer().applyDeviceMode();
    if (interp.pageDocument) interp.pageDocument->LastOrientation = std::uint8_t(orientation == 1);
}

void setPageOrientation(Interpreter& interp, const std::string& name) {
    if (name != "PORTRAIT" && name != "LANDSCAPE") return;
    const int wanted = name == "LANDSCAPE" ? 1 : 0;
    interp.device.orientation = wanted;
    auto& out = interp.output;
    TPageDocument& pages = ensurePageDocument(interp);
    if (out.directPrinting) {
        // The next sheet of the job comes in the new orientation.
        if (interp.printer().orientation() == wanted) return;
        interp.printer().setOrientation(wanted);
    } else {
        if (pages.GetOrientation() == wanted) {
            pages.LastOrientation = std::uint8_t(wanted);
            return;
        }
        if (out.outputOpen) {
            // The change ends the page; the next one has the new orientation.
            pages.ClosePage();
            setOrientation(interp, wanted);
            pages.CreatePage();
            interp.canvas = pages.GetPageCanvas();
            newPage(interp);
        }
        pages.SetOrientation(std::uint8_t(wanted));
        setOrientation(interp, wanted);
        interp.printer().setOrientation(wanted);
        if (wanted == 1 && interp.pageWidget) interp.pageWidget->ZoomType = zZoomToFit;
        pages.LastOrientation = std::uint8_t(wanted);
        if (!out.pdfDirect) interp.canvas = pages.GetPageCanvas();
    }
    getPrinterMetrics(interp);
    interp.position.currentX = interp.geometry.leftOffset;
    interp.position.currentY = interp.geometry.topOffset;
}

void setEscape(Interpreter& interp, const std::string& value) {
    auto& out = interp.output;
    const bool direct = out.directPrinting || out.pdfDirect;
    const int page = direct ? 1 : int(ensurePageDocument(interp).GetPageNumber());
    interp.ctx.pagePrnt.PageEscapes.set(page, parseEscape(value));
    // In direct printing the data goes to the printer with the page being
    // drawn.
    if (out.directPrinting && interp.target) interp.target->sendRaw(interp.ctx.pagePrnt.PageEscapes[1]);
}

void getPrinterMetrics(Interpreter& interp) {
    auto& g = interp.geometry;
    PageMetrics m;
    if (interp.printer().available()) m = interp.printer().metrics();
    if (m.dpiX <= 0 || m.dpiY <= 0) {
        // No printer: a 300 dots-per-inch page of 8.5 x 11 in.
        m = PageMetrics{300, 300, 2550, 3300, 0, 0, 2550, 3300};
    }
    g.dpiX = m.dpiX;
    g.dpiY = m.dpiY;
    g.dotsPerMmX = g.dpiX / 25.4;
    g.dotsPerMmY = g.dpiY / 25.4;
    if (g.lpi > 0) g.lineHeight = g.dpiY / g.lpi;
    if (g.cpi > 0) g.charWidth = g.dpiX / g.cpi;
    g.physOffsetX = m.offsetX;
    g.physOffsetY = m.offsetY;
    g.printableRect = Rect{0, 0, m.printableWidth, m.printableHeight};
    g.cornerSize = Size{mulDiv(100, g.dpiX, 300), mulDiv(100, g.dpiY, 300)};
}

int selectedPrinterCopies(Interpreter& interp) { return interp.printer().copies(); }

// ---- tag handlers --------------------------------------------------------------

TagResult doTagX(Interpreter& interp, const std::string& tagText) {
    const std::string rest = tagText.substr(1);
    if (!isNumber(rest)) return TagResult::NotMine;
    const long long copies = roundHalfEven(toFloat(rest));
    if (copies < 0 || copies > deviceModeFieldMax) return TagResult::NotMine;
    interp.ctx.pagePrnt.PrinterCopies = int(copies);
    giveCopies(interp, int(copies));
    return TagResult::Accepted;
}

TagResult doTagO(Interpreter& interp, const std::string&) {
    const std::string word = interp.tagName().substr(1);
    if (word != "PORTRAIT" && word != "LANDSCAPE") return TagResult::NotMine;
    setPageOrientation(interp, word);
    getPrinterMetrics(interp);
    return TagResult::Accepted;
}

TagResult doTagEscape(Interpreter& interp, const std::string& tagText) {
    if (!startsStr(interp.tagName(), "ESCAPE=")) return TagResult::NotMine;
    // The data ends at a further "=", in its case as written.
    setEscape(interp, getField(2, tagText, '='));
    return TagResult::Accepted;
}

}  // namespace lumeck
