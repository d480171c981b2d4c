// Virtual printers declared in an INI file. Each section is one printer,
// in file order:
//
//   [Printer name]            ; section order = list order
//   dpi = 600                 ; or 600x300 (horizontal x vertical)
//   paper = A4                ; default paper: a name of the paper list, or WxH in mm
//   offset = 100,120          ; physical offsets in dots, x,y (default 0,0)
//   bins = Upper=1,Lower=2,Manual=4
//   duplex = yes              ; yes or no
//   color = yes
//   copies = yes              ; the driver can make copies itself
//   default = yes             ; at most one printer
//   output = out              ; folder for its jobs, relative to the INI file's folder
//
// Every job writes, in the output folder, NNNN.pdf (the next free number
// from 0001, one that neither file of a job has; one page per page that
// reached the printer, at the page's paper size and orientation) and, when
// the job ends, NNNN.ticket. Both are written as .NNNN.pdf.part and
// .NNNN.ticket.part (which hold the number meanwhile) and renamed when the
// job is complete, the PDF first: a job that cannot be written, such as on
// a full disk, leaves neither file and raises a PrinterError with the
// system's reason. The ticket:
//
//   printer=NAME
//   title=TITLE
//   copies=N                  ; the device mode's copy count
//   collate=yes|no
//   duplex=none|long|short    ; device-mode duplex 1, 2, 3
//   pages=N                   ; pages that reached the printer
//   page=N orientation=portrait|landscape bin=B paper=NAME   ; as page N starts
//   raw=N HEX                 ; raw data sent while page N was current
//   aborted=yes               ; last line of an aborted job
#pragma once

#include "printers.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumeck {

struct VirtualPrinterConfig {
    PrinterCaps caps;          // caps.port is the output folder
    std::string outputFolder;  // absolute
    bool isDefault = false;
};

struct VirtualPrinterList {
    std::vector<VirtualPrinterConfig> printers;
    // One message a problem ("printers.ini:5: ..."); the value in question
    // keeps its default.
    std::vector<std::string> warnings;
};

// Parses the text of an INI file; relative output folders are taken from
// iniFolder. label names the file in warnings.
VirtualPrinterList parseVirtualPrinters(std::string_view text, const std::string& iniFolder,
                                        const std::string& label);

// The INI text with "default = yes" in the section of the printer name and
// no default line in any other section; every other line is kept as it
// was. An empty name only removes the default lines.
std::string withDefaultPrinter(std::string_view text, const std::string& name);

// The driver name of virtual printers in the default printer entry.
constexpr const char* kVirtualDriver = "lumeck-virtual";

// A virtual printer writing its jobs as described above.
std::shared_ptr<PrinterDevice> makeVirtualPrinter(const VirtualPrinterConfig& config);

// The printers of one INI file. A missing or unreadable file gives no
// printers (and a warning).
class VirtualPrinterSystem : public ListedPrinterSystem {
public:
    explicit VirtualPrinterSystem(std::string iniPath);
    bool setDefaultPrinter(const std::string& name) override;

    const std::string& iniPath() const { return path_; }
    const std::vector<std::string>& warnings() const { return warnings_; }
    // Whether the file names a default printer, and clearing it (the
    // combined list does so when a CUPS printer becomes the default).
    bool hasDefault();
    bool clearDefault();

private:
    std::string path_;
    std::vector<std::string> warnings_;
    void load() override;
    bool rewrite(const std::string& name);
};

// The printer system the environment asks for: LUMECK_PRINTERS's file
// alone when it is set, else the CUPS destinations followed by the
// printers of $XDG_CONFIG_HOME/lumeck/printers.ini (~/.config by default).
std::unique_ptr<PrinterSystem> makePrinterSystemFromEnvironment();

// The INI file of the user's own virtual printers (it may not exist).
std::string userPrintersIniPath();

}  // namespace lumeck
