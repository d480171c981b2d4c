// The printer exports: the installed printers, the library's printer and
// its settings, the printer setup dialog, and the default printer.
#include "library_frame.h"
#include "printer_description.h"

#include "platform/dialogs.h"
#include "platform/messages.h"
#include "printers/printers.h"
#include "report/printer_settings_dialogs.h"
#include "system/printer_default.h"

namespace lumeck::library {

namespace {

// Gives a reference into the library's shared state, so the printer one export selects is the
// printer the next one describes.
Printer& libraryPrinter() { return state().context.printer; }

std::string printerList() {
    std::string list;
    for (const auto& device : printerSystem().printers()) {
        // The comma goes in front of a name once the list holds text, so none is left at the end.
        if (!list.empty()) list += ',';
        list += device->caps().name;
    }
    return list;
}

// The printer setup dialog on the library's printer: the description when
// confirmed, an empty text when cancelled (the printer then stays as it was).
std::string runPrinterDialog() {
    Printer& printer = libraryPrinter();
    // Without a widget application the dialog cannot be shown; the caller gets the same empty text
    // as after a cancel.
    if (!hasWidgetApplication()) return {};
    PrinterSetupBox box(printer);
    if (runModal(box, QDialog::Rejected) != QDialog::Accepted) return {};
    // The choice must be applied before the description is built, or the caller would get the
    // settings from before the dialog.
    applyPrinterSetupChoice(printer, box);
    return describePrinter(printer);
}

// More than a query: it moves the library's printer to index -1 before it reads the name, which
// replaces a selection made earlier through setPrinter.
std::string printerDefault() {
    Printer& printer = libraryPrinter();
    try {
        ensureDefaultPrinter(printer);
        printer.setPrinterIndex(-1);
        return printer.name();
    } catch (...) {
        // A printer that cannot be selected now gives an empty name.
        return {};
    }
}

}  // namespace

extern "C" {

LUMECK_API int32_t getPrinterList(int32_t maxLen, char* out) {
    return guarded([&] { copyLimited(printerList(), maxLen, out); });
}

LUMECK_API int32_t getPrinter(char* out) {
    return textResult(out, [] { return describePrinter(libraryPrinter()); });
}

// The Ex exports use the same text builders as the plain ones, so a change to a builder shows in
// both.
LUMECK_API int32_t getPrinterEx(char* out, int32_t size, int32_t* needed) {
    return sizedTextResult(out, size, needed, [] { return describePrinter(libraryPrinter()); });
}

LUMECK_API int32_t setPrinter(const char* settings) {
    return guarded([&] { applyPrinterSettings(state().context, text(settings, "the settings")); });
}

LUMECK_API int32_t printerDialog(char* out) { return textResult(out, runPrinterDialog); }

LUMECK_API int32_t printerDialogEx(char* out, int32_t size, int32_t* needed) {
    return sizedTextResult(out, size, needed, runPrinterDialog);
}

LUMECK_API int32_t extPrinterDialog(int32_t, int32_t, int32_t) {
    return guarded([] {});
}

LUMECK_API int32_t getLastPrinter(char* out) {
    return textResult(out, [] { return state().lastPrinterName; });
}

LUMECK_API int32_t getLastPrinterEx(char* out, int32_t size, int32_t* needed) {
    return sizedTextResult(out, size, needed, [] { return state().lastPrinterName; });
}

LUMECK_API int32_t getPrinterDefault(char* out) { return textResult(out, printerDefault); }

LUMECK_API int32_t getPrinterDefaultEx(char* out, int32_t size, int32_t* needed) {
    return sizedTextResult(out, size, needed, printerDefault);
}

// Takes the name from readDefaultPrinter alone and, unlike getPrinterDefault, does not move the
// library's printer to another index.
LUMECK_API int32_t getDefaultPrinter(char* out) { return textResult(out, readDefaultPrinter); }

LUMECK_API int32_t getDefaultPrinterEx(char* out, int32_t size, int32_t* needed) {
    return sizedTextResult(out, size, needed, readDefaultPrinter);
}

LUMECK_API int32_t setDefaultPrinter(const char* name) {
    return guarded([&] {
        const std::string printer = text(name, "the printer name");
        // An empty name is answered with a message and goes no further, so selectDefaultPrinter
        // gets a name of at least one character.
        if (printer.empty()) {
            showMessage("Morvane (setDefaultPrinter)", "No printer name", MsgIcon::Error);
            return;
        }
        selectDefaultPrinter(printer, libraryPrinter());
    });
}

LUMECK_API int32_t getPrinterRes(int32_t* dotsPerInch) {
    return guarded([&] {
        // The pointer is checked before a printer is set up or a message appears, since both
        // outcomes below write through it.
        required(dotsPerInch, "the resolution");
        Printer& printer = libraryPrinter();
        ensureDefaultPrinter(printer);
        // Without a printer the result is 0 after the message, so a caller has to test for 0
        // before dividing by it. Otherwise the horizontal resolution is the one given.
        if (!printer.available()) {
            showMessage("", "No default printer !", MsgIcon::None);
            *dotsPerInch = 0;
            return;
        }
        *dotsPerInch = printer.dpiX();
    });
}

}  // extern "C"

}  // namespace lumeck::library
