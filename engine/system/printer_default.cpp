/*
 * Reads and sets the default printer through the shared printer system. ensureDefaultPrinter
 * passes an empty name, which fits the first printer in the list.
 */
#include "printer_default.h"

#include "util/strings.h"

#include "platform/messages.h"
#include "printers/printers.h"

namespace lumeck {

void ensureDefaultPrinter(Printer& programPrinter) {
    if (readDefaultPrinter().empty()) selectDefaultPrinter({}, programPrinter);
}

bool selectDefaultPrinter(const std::string& name, Printer& programPrinter) {
    PrinterSystem& system = printerSystem();
    const auto& printers = system.printers();
    for (const auto& device : printers) {
        const std::string& candidate = device->caps().name;
        // List order decides, not the closest match: "Laser" takes "Laser 2" if that stands before
        // "Laser".
        if (!startsText(candidate, name)) continue;
        system.setDefaultPrinter(candidate);
        programPrinter.setPrinterIndex(-1);
        return true;
    }
    MessageRequest request;
    request.text = "Printer '" + name + "' not found.";
    // An empty list is reported as an error, since no name could succeed; otherwise just this name
    // failed, which is a warning.
    if (printers.empty()) {
        request.text += "\nAbort (No printer).";
        request.icon = MsgIcon::Error;
        request.caption = "Morvane";
    } else {
        request.icon = MsgIcon::Warning;
        request.caption = "Morvane (setDefaultPrinter)";
    }
    showMessage(request);
    return false;
}

std::string readDefaultPrinter() { return printerSystem().defaultPrinterEntry(); }

}  // namespace lumeck
