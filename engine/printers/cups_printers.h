// Printers of the CUPS scheduler (libcups). A destination's resolution,
// papers, bins, duplex, colour and copies come from its IPP attributes
// (printer-resolution, media-col-database/media-supported,
// media-source-supported, sides-supported, print-color-mode-supported,
// copies-supported), with the defaults of a 600 dpi A4 printer where an
// attribute is missing. A job records each page, writes the pages at the
// printer's resolution through the PDF writer into temporary files, and
// sends them when it ends, as one job with the device mode's copies,
// collate, sides, media and the bin as InputSlot (and media-source); raw
// printer data becomes a raw document (application/vnd.cups-raw) between
// the pages' PDF documents, where it was sent. A two-sided job keeps its
// pages in one PDF document, since every document starts a new sheet: its
// raw data goes in front of that document when it came before anything
// was drawn, after it otherwise.
#pragma once

#include "printers.h"

#include <string>
#include <string_view>
#include <vector>

namespace lumeck {

class CupsPrinterSystem : public ListedPrinterSystem {
public:
    CupsPrinterSystem();
    ~CupsPrinterSystem() override;
    // Writes the user's default destination into ~/.cups/lpoptions (never
    // the system-wide file, also when running as root).
    bool setDefaultPrinter(const std::string& name) override;

private:
    void load() override;
};

// The lpoptions text with the destination name as the default ("Default
// name ..."), any other Default line turned into a Dest line, and every
// other line kept.
std::string withLpoptionsDefault(std::string_view text, const std::string& name);
// ~/.cups/lpoptions of the user.
std::string userLpoptionsPath();

// The device-mode bin number of an IPP media-source keyword (auto 7,
// manual 4, ...); 0 for keywords without a Windows number.
int binNumberOfMediaSource(std::string_view keyword);
// The PPD InputSlot choice of an IPP media-source keyword, as the
// scheduler maps the two ("bottom" is "Lower", "tray-1" is "Tray1").
std::string inputSlotOfMediaSource(std::string_view keyword);
// A device URI without user name and password, for showing it.
std::string uriWithoutCredentials(std::string_view uri);

}  // namespace lumeck
