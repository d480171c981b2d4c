#include "page_printer_state.h"

namespace lumeck {
namespace PagePrnt {

namespace {
constexpr const char* DefaultFinishMarker = "<FINISH>";
constexpr const char* DefaultSendingPagesText = "Sending Pages To Printer";
constexpr const char* DefaultPrintingCancelledText = "Printing cancelled.";
constexpr const char* DefaultCancelText = "Cancel";
constexpr const char* DefaultPageText = "Page";
constexpr const char* DefaultOfText = "of";
}  // namespace

std::string ReportFileName;
PageTable<std::string> PageEscapes;
PageTable<std::uint16_t> PageBins;
int PrinterCopies = 1;
bool UsePrinterCopies = false;
bool ReadOnlyFields = false;
AxisPair RecordResolution;
AxisPair OutputResolution;
AxisPair RecordOffset;
AxisPair OutputOffset;
Point PageOrigin;
int CanvasPixelsPerInch = 0;

std::string FinishMarker = DefaultFinishMarker;
std::string SendingPagesText = DefaultSendingPagesText;
std::string PrintingCancelledText = DefaultPrintingCancelledText;
std::string CancelText = DefaultCancelText;
std::string PageText = DefaultPageText;
std::string OfText = DefaultOfText;

void resetAll() {
    ReportFileName.clear();
    PageEscapes.clear();
    PageBins.clear();
    PrinterCopies = 1;
    UsePrinterCopies = false;
    ReadOnlyFields = false;
    RecordResolution = {};
    OutputResolution = {};
    RecordOffset = {};
    OutputOffset = {};
    PageOrigin = {};
    CanvasPixelsPerInch = 0;
    FinishMarker = DefaultFinishMarker;
    SendingPagesText = DefaultSendingPagesText;
    PrintingCancelledText = DefaultPrintingCancelledText;
    CancelText = DefaultCancelText;
    PageText = DefaultPageText;
    OfText = DefaultOfText;
}

}  // namespace PagePrnt

std::string cutAtLastBreak(std::string_view text) {
    for (std::size_t i = text.size(); i-- > 0;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c <= 32 || c == '-') return std::string(text.substr(0, i + 1));
    }
    return std::string(text);
}

}  // namespace lumeck
