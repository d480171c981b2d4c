// The font and text-metric exports. Texts are measured on the canvas of the
// library's printer (the printer setPrinter or printerDialog chose, else the
// default printer) with the engine's font metrics, so a width here is the
// width a report run draws on that printer. The canvas keeps the font the
// last measuring export gave it.
#include "font_dialog.h"
#include "library_frame.h"
#include "text_metrics.h"

#include "platform/dialogs.h"
#include "platform/font_metrics.h"
#include "platform/text_codec.h"
#include "printers/printers.h"
#include "system/printer_default.h"
#include "util/strings.h"

#include <QGuiApplication>
#include <QScreen>

#include <climits>
#include <cstring>

namespace lumeck::library {

namespace {

// The library's printer, with a default printer made when there is none;
// an error when no printer is installed (after the box that says so).
Printer& measuringPrinter() {
    Printer& printer = state().context.printer;
    ensureDefaultPrinter(printer);
    if (!printer.available()) throw std::runtime_error("no printer is installed");
    return printer;
}

// Sets the printer canvas's font after the specification: getTextWidth's
// steps 1 to 3.
Canvas& canvasWithFont(std::string_view fontSpec, bool sizeRequired = false) {
    Canvas& canvas = measuringPrinter().canvas();
    const FontSpec spec = readFontSpec(fontSpec, sizeRequired);
    canvas.setFont(fontOf(spec, canvas));
    state().printerPrimed = true;
    return canvas;
}

std::string fontList() {
    std::string list;
    for (const std::string& family : installedFontFamilies()) {
        if (!list.empty()) list += ',';
        list += fromUtf8(family);
    }
    return list;
}

std::string linesPerInch(std::string_view fontSpec) {
    Printer& printer = measuringPrinter();
    Canvas& canvas = printer.canvas();
    canvas.setFont(fontOf(readFontSpec(fontSpec, true), canvas));
    const int height = canvas.textHeight("H");
    if (height <= 0) throw std::runtime_error("the font has no height");
    return fixedPoint(double(printer.dpiY()) / height, 2);
}

std::string charactersPerInch(int size) {
    Printer& printer = measuringPrinter();
    Canvas& canvas = printer.canvas();
    FontSpec spec;
    spec.name = "Courier New";
    spec.size = size;
    canvas.setFont(fontOf(spec, canvas));
    const int width = canvas.textWidth(std::string(101, 'W'));
    if (width <= 0) throw std::runtime_error("the font has no width");
    return "<CPI=" + fixedPoint(101.0 * printer.dpiX() / width, 3) + ">";
}

// The font dialog on the text: true when confirmed, with the text's new
// value in result.
bool runFontDialog(std::int32_t /*device: the screen's and the printer's fonts are the same here*/,
                   const std::string& text, std::string& result) {
    ChosenFont preset;
    if (fieldCount(text, '\n') >= 2) preset = fontFromTags(getField(2, text, '\n'));
    if (!hasWidgetApplication()) return false;
    FontDialogBox box(preset);
    if (runModal(box, QDialog::Rejected) != QDialog::Accepted) return false;
    result = fontDialogText(box.chosen());
    return true;
}

}  // namespace

extern "C" {

LUMECK_API int32_t getPrinterFonts(int32_t maxLen, char* out) {
    return guarded([&] {
        ensureDefaultPrinter(state().context.printer);
        copyLimited(fontList(), maxLen, out);
    });
}

LUMECK_API int32_t getScreenFonts(int32_t maxLen, char* out) {
    return guarded([&] { copyLimited(fontList(), maxLen, out); });
}

LUMECK_API int32_t getScreenRes(int32_t* pixelsPerInch) {
    return guarded([&] {
        required(pixelsPerInch, "the resolution");
        const QScreen* screen = QGuiApplication::primaryScreen();
        *pixelsPerInch = screen ? int32_t(screen->logicalDotsPerInch() + 0.5) : 96;
    });
}

LUMECK_API int32_t getTextWidth(const char* measuredText, const char* fontSpec, int32_t* width) {
    return guarded([&] {
        const std::string measured = text(measuredText, "the text");
        const std::string spec = text(fontSpec, "the font specification");
        required(width, "the width");
        *width = canvasWithFont(spec).textWidth(measured);
    });
}

LUMECK_API int32_t getTextHeight(const char* measuredText, const char* fontSpec, int32_t width, int32_t* lines) {
    return guarded([&] {
        const std::string measured = text(measuredText, "the text");
        const std::string spec = text(fontSpec, "the font specification");
        required(lines, "the line count");
        const Canvas& canvas = canvasWithFont(spec);
        const long long count =
            wrappedLineCount(fontMetrics(canvas.font(), canvas.dpiX(), canvas.dpiY()), measured, width);
        *lines = count > INT32_MAX ? INT32_MAX : int32_t(count);
    });
}

LUMECK_API int32_t getLPI(const char* fontSpec, char* out) {
    return textResult(out, [&] { return linesPerInch(text(fontSpec, "the font specification")); });
}

LUMECK_API int32_t getLPIEx(const char* fontSpec, char* out, int32_t size, int32_t* needed) {
    return sizedTextResult(out, size, needed, [&] { return linesPerInch(text(fontSpec, "the font specification")); });
}

LUMECK_API int32_t getCPI(int32_t fontSize, char* out) {
    return textResult(out, [&] { return charactersPerInch(fontSize); });
}

LUMECK_API int32_t getCPIEx(int32_t fontSize, char* out, int32_t size, int32_t* needed) {
    return sizedTextResult(out, size, needed, [&] { return charactersPerInch(fontSize); });
}

LUMECK_API int32_t fontDialog(int32_t device, char* fontText, unsigned char* confirmed) {
    return guarded([&] {
        const std::string in = required(fontText, "the text");
        required(confirmed, "the flag");
        std::string result;
        const bool ok = runFontDialog(device, in, result);
        *confirmed = ok ? 1 : 0;
        if (ok) copyWhole(result, fontText);
    });
}

LUMECK_API int32_t fontDialogEx(int32_t device, char* fontText, int32_t size, int32_t* needed,
                                unsigned char* confirmed) {
    return guarded([&] {
        required(fontText, "the text");
        if (size < 1) throw ArgumentError("the text buffer has no room");
        // The in text ends at its zero or at the end of the buffer.
        const std::string in(fontText, strnlen(fontText, std::size_t(size)));
        required(confirmed, "the flag");
        std::string result;
        const bool ok = runFontDialog(device, in, result);
        *confirmed = ok ? 1 : 0;
        if (!ok) {
            if (needed) *needed = int32_t(in.size() + 1);
            return;
        }
        if (result.size() + 1 > std::size_t(size)) {
            if (needed) *needed = int32_t(result.size() + 1);
            return;  // the text stays as it was
        }
        copySized(result, fontText, size, needed);
    });
}

}  // extern "C"

}  // namespace lumeck::library
