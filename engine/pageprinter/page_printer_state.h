// The shared values of the page-printer unit: what the report interpreter
// hands over for printing (raw printer data and paper tray per page, copies,
// resolutions and offsets, the report path) and the texts of the print
// progress dialog that the message file may replace. One set lives in the
// engine context of a program (engine_context.h); every document and widget
// of the program and its interpreter share it, and the interpreter resets
// the run-related ones at the start of each run.
#pragma once

#include "platform/geometry.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumeck {

// Pages 1..MaxStoredPage carry a tray and raw printer data; a page above it
// has neither, so nothing is stored or sent for it.
inline constexpr int MaxStoredPage = 10000;

// A per-page table indexed 1..MaxStoredPage. Reads outside the range give
// the empty value; writes outside it are dropped.
template <typename T>
class PageTable {
public:
    const T& operator[](long long page) const {
        return inRange(page) ? items_[std::size_t(page)] : empty_;
    }
    void set(long long page, T value) {
        if (inRange(page)) items_[std::size_t(page)] = std::move(value);
    }
    void clear() { items_.fill(T{}); }
    static bool inRange(long long page) { return page >= 1 && page <= MaxStoredPage; }

private:
    std::array<T, MaxStoredPage + 1> items_{};  // slot 0 unused
    static inline const T empty_{};
};

// A horizontal and a vertical value (resolutions in dots per inch, offsets
// in dots).
struct AxisPair {
    int h = 0;
    int v = 0;
    friend bool operator==(const AxisPair&, const AxisPair&) = default;
};

struct PagePrntState {
    std::string ReportFileName;
    // Raw printer data per page, bytes as the report gave them.
    PageTable<std::string> PageEscapes;
    // Paper tray per page; 0 = no tray.
    PageTable<std::uint16_t> PageBins;
    // Copies the printer driver makes when UsePrinterCopies allows it.
    int PrinterCopies = 1;
    bool UsePrinterCopies = false;
    bool ReadOnlyFields = false;
    // The resolution the pages were recorded for, and the one they are printed at.
    AxisPair RecordResolution;
    AxisPair OutputResolution;
    // The unprintable offsets of the recording and of the output printer.
    AxisPair RecordOffset;
    AxisPair OutputOffset;
    // Top-left corner of the page frame at the last paint.
    Point PageOrigin;
    // The printer's resolution as the last paint of the preview saw it
    // (kept from the last paint at which the printer reported one).
    AxisPair PaintedPrinterResolution;
    // Panning the preview: on from a mouse button pressed on a page that
    // scrolls until it is released; the anchor is where it went down, in
    // coordinates of the drawing surface.
    bool Panning = false;
    Point PanAnchor;
    int CanvasPixelsPerInch = 0;

    std::string FinishMarker = "<FINISH>";
    std::string SendingPagesText = "Sending Pages To Printer";
    std::string PrintingCancelledText = "Printing cancelled.";
    std::string CancelText = "Cancel";
    std::string PageText = "Page";
    std::string OfText = "of";

    // Every value back to its initial one.
    void resetAll() { *this = PagePrntState{}; }
};

// A duplex request of a report or a dialog, as the document keeps it.
enum class DuplexMode : std::uint8_t {
    None,        // no request
    Simplex,     // one side ("NO")
    Vertical,    // both sides, bound on the long edge ("V...")
    Horizontal,  // both sides, bound on the short edge ("H...")
    AsDriver,    // another word: the duplex field is marked, its value stays the printer's
};

// The request a report's word makes: "NO" Simplex, a word beginning with
// "V" Vertical, with "H" Horizontal, an empty word None, any other AsDriver.
DuplexMode duplexModeOf(std::string_view word);

// The text up to and including its last character that is a blank, a
// control character (code 32 or below) or a hyphen, searching from the end;
// the whole text when it has none.
std::string cutAtLastBreak(std::string_view text);

}  // namespace lumeck
