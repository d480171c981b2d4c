// The printer description of getPrinter and printerDialog, and the items
// of setPrinter.
#pragma once

#include "pageprinter/engine_context.h"
#include "printers/printers.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumeck::library {

// "name,paper,width,height,orientation,BIN=bin,COPIES=n" of a device mode:
// the paper by the device-mode paper number (CUSTOM for the user size,
// UNKNOWN out of the list), its size in tenths of a millimetre (the stored
// size for CUSTOM, the paper table's for numbers 1 to 68, else empty), and
// the bin by its name or number.
std::string describeDeviceMode(const std::string& printerName, const DeviceMode& mode, int copies);

// The description of the program's printer object; empty when no default
// printer can be set or the printer has no device mode.
std::string describePrinter(Printer& printer);

// The settings of a setPrinter text in their order: every item with exactly
// one "=", key and value upper-cased and trimmed.
std::vector<std::pair<std::string, std::string>> printerSettingItems(std::string_view settings);

// PRINTER= of setPrinter among the names in the system's order: the first
// whose upper-cased name equals the value, else the last that begins with
// it; -1 when none does.
int matchSettingPrinter(const std::vector<std::string>& names, std::string_view value);

// Applies the settings to the printer object. Throws for a COPIES value that
// is a number but no whole one; what came before it stays applied.
void applyPrinterSettings(EngineContext& context, std::string_view settings);

}  // namespace lumeck::library
