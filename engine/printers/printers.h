// The printer system: installed printers, the default printer, device
// modes and print jobs, shaped after what the Windows printing interfaces
// give a program. Two backends fill it:
//   - CUPS: the CUPS destinations; a job's pages are written as PDF at the
//     printer's resolution and sent with the job's options;
//   - virtual printers from an INI file (see virtual_printers.h), which
//     write NNNN.pdf and NNNN.ticket into a folder.
// When LUMECK_PRINTERS names a file, the list is exactly that file's
// printers. Otherwise it is the CUPS destinations followed by the printers
// of $XDG_CONFIG_HOME/lumeck/printers.ini when that file exists.
//
// `Printer` is the program's printer object (the framework's printer of the
// desktop platform): which printer is selected, its device mode, its metrics
// and the running job. Each deliverable owns one, in its engine context.
#pragma once

#include "platform/canvas.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lumeck {

// Field bits of DeviceMode::fields (the Windows DM_ values).
namespace dm {
constexpr std::uint32_t Orientation = 0x00000001;
constexpr std::uint32_t PaperSize = 0x00000002;
constexpr std::uint32_t PaperLength = 0x00000004;
constexpr std::uint32_t PaperWidth = 0x00000008;
constexpr std::uint32_t Copies = 0x00000100;
constexpr std::uint32_t DefaultSource = 0x00000200;
constexpr std::uint32_t PrintQuality = 0x00000400;
constexpr std::uint32_t Color = 0x00000800;
constexpr std::uint32_t Duplex = 0x00001000;
constexpr std::uint32_t YResolution = 0x00002000;
constexpr std::uint32_t TTOption = 0x00004000;
constexpr std::uint32_t Collate = 0x00008000;
// Values
constexpr int OrientPortrait = 1;
constexpr int OrientLandscape = 2;
constexpr int PaperUser = 256;  // user-defined size in paperWidth/paperLength
constexpr int DuplexSimplex = 1;
constexpr int DuplexVertical = 2;
constexpr int DuplexHorizontal = 3;
constexpr int ColorMonochrome = 1;
constexpr int ColorColor = 2;
}  // namespace dm

// The device-mode fields the system uses, as 16-bit values like Windows'.
struct DeviceMode {
    std::uint32_t fields = 0;
    std::int16_t orientation = dm::OrientPortrait;
    std::int16_t paperSize = 9;    // device-mode paper code (9 = A4)
    std::int16_t paperLength = 0;  // tenths of a millimetre (user paper)
    std::int16_t paperWidth = 0;
    std::int16_t copies = 1;
    std::int16_t defaultSource = 0;  // paper bin; 0 = none set
    std::int16_t color = dm::ColorMonochrome;
    std::int16_t duplex = dm::DuplexSimplex;  // every device mode starts simplex
    std::int16_t ttOption = 0;
    std::int16_t collate = 0;  // 0 no, 1 yes
    friend bool operator==(const DeviceMode&, const DeviceMode&) = default;
};

struct PaperInfo {
    int code = 0;          // device-mode paper code
    std::string name;      // upper-case name of the paper name list (A4, LETTER, ...)
    int width = 0;         // tenths of a millimetre, portrait
    int height = 0;
};

struct BinInfo {
    std::string name;
    int number = 0;
};

// What one installed printer can do (DeviceCapabilities).
struct PrinterCaps {
    std::string name;
    std::string driver;
    std::string port;
    int dpiX = 600, dpiY = 600;
    std::vector<PaperInfo> papers;
    std::vector<BinInfo> bins;
    bool duplex = false;
    bool color = false;
    bool copies = false;     // the driver can make copies itself
    bool collate = false;
    int offsetX = 0, offsetY = 0;  // physical offsets in dots (portrait)
    DeviceMode defaults;     // the driver's default device mode
};

// Page geometry of a device mode on a printer, in device dots.
struct PageMetrics {
    int dpiX = 0, dpiY = 0;
    int physicalWidth = 0, physicalHeight = 0;   // the whole paper
    int offsetX = 0, offsetY = 0;                // unprintable corner
    int printableWidth = 0, printableHeight = 0; // HORZRES / VERTRES
};

// Geometry of a device mode for a printer (paper size by code, user size,
// orientation swapping width and height and the offsets).
PageMetrics pageMetricsFor(const PrinterCaps& caps, const DeviceMode& mode);

// One running print job on a backend. The canvas draws the current page in
// device dots with the origin at the printable corner.
class PrintJobSink {
public:
    virtual ~PrintJobSink();
    // A page begins with the device mode in force for it.
    virtual Canvas& beginPage(const DeviceMode& mode) = 0;
    virtual void endPage() = 0;
    // Raw printer data (the data bytes, without the length block), sent
    // while the current page is open (or between pages).
    virtual void rawData(std::string_view bytes) = 0;
    virtual void end() = 0;
    virtual void abort() = 0;
};

// One installed printer of a backend.
class PrinterDevice {
public:
    virtual ~PrinterDevice();
    virtual const PrinterCaps& caps() const = 0;
    // Starts a job; the device mode is the one at the start of the job.
    virtual std::unique_ptr<PrintJobSink> startJob(const std::string& title,
                                                   const DeviceMode& mode) = 0;
};

class PrinterSystem {
public:
    virtual ~PrinterSystem();
    // Installed printers in a stable order.
    virtual const std::vector<std::shared_ptr<PrinterDevice>>& printers() = 0;
    // The default printer's "name,driver,port"; empty when none is set.
    virtual std::string defaultPrinterEntry() = 0;
    // Makes the printer the default (user default on CUPS; "default = yes"
    // in the INI file of virtual printers). False when it is not installed.
    virtual bool setDefaultPrinter(const std::string& name) = 0;
    // Reads the list again (after the environment or the INI file changed).
    virtual void reload() = 0;
};

// The default printer entry "name,driver,port" of the printer of that name
// in the list; empty when the list has none of that name.
std::string printerEntryOf(const std::vector<std::shared_ptr<PrinterDevice>>& printers,
                           const std::string& name);

// A printer system whose list is read once, on first use, and again on
// reload(): load() fills printers_ and defaultName_.
class ListedPrinterSystem : public PrinterSystem {
public:
    const std::vector<std::shared_ptr<PrinterDevice>>& printers() override {
        ensureLoaded();
        return printers_;
    }
    std::string defaultPrinterEntry() override {
        ensureLoaded();
        return defaultName_.empty() ? std::string() : printerEntryOf(printers_, defaultName_);
    }
    void reload() override { load(); }

protected:
    void ensureLoaded() {
        if (!loaded_) load();
    }
    virtual void load() = 0;  // sets loaded_
    bool loaded_ = false;
    std::vector<std::shared_ptr<PrinterDevice>> printers_;
    std::string defaultName_;
};

// The process's printer system, built on first use from the environment.
PrinterSystem& printerSystem();
// Tests replace it (nullptr restores the environment's one). A printer
// object chosen on the earlier system starts afresh when next used.
void setPrinterSystem(std::unique_ptr<PrinterSystem> system);

class PrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The current printer object (the framework's Printer): the selected
// printer, its device mode and the job in progress. Without any installed
// printer, `available()` is false and metrics fall back as the callers say.
class Printer {
public:
    Printer() = default;
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;
    ~Printer();  // a running job is given up

    bool available() const;
    // The selected printer's index; -1 without printers.
    int printerIndex() const;
    // Selects the printer by index into printerSystem().printers(); -1 (or
    // any invalid index) selects the default printer. The device mode
    // becomes the printer's driver defaults.
    void setPrinterIndex(int index);
    // Selects the printer by its exact name; false when not installed.
    bool selectPrinter(const std::string& name);
    const PrinterCaps* caps() const;  // nullptr when not available
    std::string name() const;

    // The device mode: change fields with their bits, then `applyDeviceMode`
    // (which stands for handing the device mode back to the printer object
    // and rebuilding its device context).
    DeviceMode& deviceMode();
    const DeviceMode& deviceMode() const;
    void applyDeviceMode();
    void resetDeviceMode();  // the driver's defaults again

    PageMetrics metrics() const;  // for the current device mode
    int dpiX() const;
    int dpiY() const;

    // Orientation property (0 portrait, 1 landscape): sets the device mode's
    // orientation field.
    int orientation() const;
    void setOrientation(int value);
    int copies() const;
    void setCopies(int value);
    std::string title;

    // Job. beginDoc opens page 1; newPage ends the current page and opens
    // the next with the device mode then in force.
    bool printing() const;
    bool aborted() const { return aborted_; }
    int pageNumber() const { return pageNumber_; }
    void beginDoc();
    void newPage();
    void endDoc();
    void abort();
    // The page canvas while printing; otherwise a canvas at the printer's
    // resolution that measures text and draws nothing.
    Canvas& canvas();
    // The pass-through escape: data bytes (without the length block).
    void passThrough(std::string_view bytes);

    // The printable area of the current device mode in device dots
    // (HORZRES / VERTRES).
    int pageWidth() const { return metrics().printableWidth; }
    int pageHeight() const { return metrics().printableHeight; }

private:
    mutable int index_ = -2;  // -2: not chosen yet; -1: no printer
    mutable std::uint64_t generation_ = 0;  // the printer system it was chosen on
    mutable DeviceMode mode_;
    std::shared_ptr<PrinterDevice> device_;  // the device of the running job
    std::unique_ptr<PrintJobSink> job_;
    Canvas* canvas_ = nullptr;
    std::unique_ptr<Canvas> measureCanvas_;
    int pageNumber_ = 0;
    bool aborted_ = false;
    bool pageOpen_ = false;
    void ensureChosen() const;
    void choose(int index) const;
    void openPage();
    void reset();
};


}  // namespace lumeck
