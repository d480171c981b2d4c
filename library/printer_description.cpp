/*
 * Turns a printer's device mode into one comma-separated line, and applies a comma-separated list
 * of KEY=value items to the printer object. Applying splits the whole text into pairs first and
 * then handles them in their order, so a later item acts on the printer as the earlier ones left
 * it. The two texts are not of the same form: the description gives paper and orientation as bare
 * fields, and the settings reader drops items without a "=".
 */
#include "printer_description.h"

#include "report/interpreter.h"
#include "report/option_values.h"
#include "report/printer_settings.h"
#include "system/printer_default.h"
#include "util/numbers.h"
#include "util/strings.h"

#include <array>
#include <stdexcept>

namespace lumeck::library {

namespace {

// A width of 0 marks a number without a size; describeDeviceMode tests for it before it prints
// either side.
struct PaperSize {
    int width;
    int height;
};

// The sizes of the device-mode paper numbers 1 to 68 in tenths of a
// millimetre, as the description gives them; 48 and 49 have none.
constexpr std::array<PaperSize, 68> paperSizes = {{
    {2159, 2794}, {2159, 2794}, {2794, 4318}, {4318, 2794}, {2159, 3556}, {1397, 2159}, {1842, 2667},
    {2970, 4200}, {2100, 2970}, {2100, 2970}, {1480, 2100}, {2500, 3540}, {1820, 2570}, {2159, 3302},
    {2150, 2750}, {2540, 3556}, {2794, 4318}, {2159, 2794}, {984, 2254},  {1048, 2413}, {1143, 2635},
    {1207, 2794}, {1270, 2921}, {4318, 5588}, {5588, 8636}, {8636, 11176}, {1100, 2200}, {1620, 2290},
    {3240, 4580}, {2290, 3240}, {1140, 1620}, {1140, 2290}, {2500, 3530}, {1760, 2500}, {1760, 1250},
    {1100, 2300}, {984, 1905},  {920, 1651},  {3778, 2794}, {2159, 3048}, {2159, 3302}, {2500, 3530},
    {1000, 1480}, {2286, 2794}, {2540, 2794}, {3810, 2794}, {2200, 2200}, {0, 0},       {0, 0},
    {2355, 3048}, {2355, 3810}, {2969, 4572}, {2354, 3223}, {2101, 2794}, {2100, 2970}, {2355, 3048},
    {2270, 3560}, {3050, 4870}, {2159, 3223}, {2100, 3300}, {1480, 2100}, {1820, 2570}, {3220, 4450},
    {1740, 2350}, {2010, 2760}, {4200, 5940}, {2970, 4200}, {3220, 4450},
}};

// A number without a name here, such as 7, comes out as its digits, so the BIN field is not left
// empty.
std::string binName(int bin) {
    switch (bin) {
        case 1: return "UPPER";
        case 2: return "LOWER";
        case 3: return "MIDDLE";
        case 4: return "MANUAL";
        case 5: return "ENVELOPE";
        case 6: return "ENVMANUAL";
        case 8: return "TRACTOR";
        case 9: return "SMALLFMT";
        case 10: return "LARGEFMT";
        case 11: return "LARGECAPACITY";
        case 14: return "CASSETTE";
        default: return std::to_string(bin);
    }
}

// The order of the system's list must be kept, because the index matchSettingPrinter finds in
// these names goes straight to setPrinterIndex.
std::vector<std::string> installedPrinterNames() {
    std::vector<std::string> names;
    for (const auto& device : printerSystem().printers()) names.push_back(device->caps().name);
    return names;
}

}  // namespace

std::string describeDeviceMode(const std::string& printerName, const DeviceMode& mode, int copies) {
    const int code = mode.paperSize;
    std::string paper = "UNKNOWN", width, height;
    // Name and size are looked up with separate bounds. Number 9 reads entry 8 of both tables,
    // 2100 by 2970; number 48 has no size, so its width and height stay empty while their commas
    // are still written.
    if (code >= 1 && code <= paperNameCount) paper = std::string(paperNames()[std::size_t(code - 1)]);
    // Comes after the name lookup so that the user size overrides whatever that lookup gave.
    if (code == dm::PaperUser) {
        paper = "CUSTOM";
        width = std::to_string(mode.paperWidth);
        height = std::to_string(mode.paperLength);
    } else if (code >= 1 && code <= int(paperSizes.size()) && paperSizes[std::size_t(code - 1)].width > 0) {
        width = std::to_string(paperSizes[std::size_t(code - 1)].width);
        height = std::to_string(paperSizes[std::size_t(code - 1)].height);
    }
    return printerName + "," + paper + "," + width + "," + height + "," +
           (mode.orientation == dm::OrientLandscape ? "LANDSCAPE" : "PORTRAIT") + ",BIN=" +
           binName(mode.defaultSource) + ",COPIES=" + std::to_string(copies);
}

// The default printer is settled before anything is read, and both checks stand before the device
// mode is used.
std::string describePrinter(Printer& printer) {
    ensureDefaultPrinter(printer);
    if (readDefaultPrinter().empty() || !printer.available()) return {};
    return describeDeviceMode(printer.name(), printer.deviceMode(), printer.copies());
}

// "Bin = lower,X,A=B=C" gives the single pair BIN and LOWER: X has no "=" and A=B=C has two. Since
// values are upper-cased as well, the code that uses them compares with capitals.
std::vector<std::pair<std::string, std::string>> printerSettingItems(std::string_view settings) {
    std::vector<std::pair<std::string, std::string>> items;
    for (int n = 1, count = fieldCount(settings, ','); n <= count; ++n) {
        const std::string item = getField(n, settings, ',');
        const auto eq = item.find('=');
        if (eq == std::string::npos || item.find('=', eq + 1) != std::string::npos) continue;
        items.emplace_back(trimBlanks(asciiUpper(item.substr(0, eq))), trimBlanks(asciiUpper(item.substr(eq + 1))));
    }
    return items;
}

// The value must already be in upper case, since only the names are converted here. With "Laser A"
// and "Laser B", LASER gives 1 and LASER A gives 0.
int matchSettingPrinter(const std::vector<std::string>& names, std::string_view value) {
    int prefixMatch = -1;
    for (int i = 0; i < int(names.size()); ++i) {
        const std::string upper = asciiUpper(names[std::size_t(i)]);
        if (upper == value) return i;
        // The search goes on after a prefix match, because an equal name further down must win
        // over it.
        if (startsStr(upper, value)) prefixMatch = i;
    }
    return prefixMatch;
}

void applyPrinterSettings(EngineContext& context, std::string_view settings) {
    Printer& printer = context.printer;
    for (const auto& [key, value] : printerSettingItems(settings)) {
        if (key == "PRINTER") {
            const int index = matchSettingPrinter(installedPrinterNames(), value);
            // A value that fits no installed printer leaves the selected one in place, and the
            // items after it then apply to that one.
            if (index >= 0) printer.setPrinterIndex(index);
        } else if (key == "FORMAT") {
            // A comma would already have ended the item, so the parts of a format arrive with
            // other separators: 2100;2970 becomes 2100,2970 here.
            std::string format = value;
            for (char& c : format)
                if (c == ';' || c == '/' || c == '|') c = ',';
            // The interpreter's paper routine, on the library's printer.
            Interpreter paper(context);
            setPaperFormat(paper, format);
        } else if (key == "BIN") {
            // A number no device-mode field can hold leaves the bin as it is.
            if (const auto bin = getBinNumber(value)) {
                // The reference changes the printer's own mode. The field bit has to be set along
                // with the value, as a device mode marks there which of its members count.
                DeviceMode& mode = printer.deviceMode();
                mode.defaultSource = std::int16_t(*bin);
                mode.fields |= dm::DefaultSource;
                printer.applyDeviceMode();
            }
        } else if (key == "COPIES") {
            // Text that is no number is passed over without an error, while a number outside the
            // 32-bit range, such as 3000000000, throws and ends the whole call.
            if (!isNumber(value)) continue;
            const auto copies = parseInteger(value);
            if (!copies || *copies < INT32_MIN || *copies > INT32_MAX)
                throw std::invalid_argument("COPIES=" + value + " is no whole number");
            printer.setCopies(int(*copies));
        } else if (key == "ORIENTATION") {
            // The first letter decides, so L and LANDSCAPE do the same; a value starting with
            // another letter changes nothing.
            if (startsStr(value, "L")) printer.setOrientation(1);
            else if (startsStr(value, "P")) printer.setOrientation(0);
        }
    }
}

}  // namespace lumeck::library
