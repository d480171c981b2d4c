// What every export of the library shares: the library's engine context
// and the state kept between calls, the Qt application, the guard that
// turns any error into E_UNEXPECTED, and the copying of texts into the
// caller's buffers.
#pragma once

#include "lumeck.h"

#include "pageprinter/engine_context.h"

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lumeck::library {

// What lives in the process between calls.
struct LibraryState {
    EngineContext context{HostCapabilities::library()};
    // getTextWidth has measured on the printer since the last run.
    bool printerPrimed = false;
    // The printer that was selected when the last run ended.
    std::string lastPrinterName;
};

// The library's state, made on first use.
LibraryState& state();

// Makes the Qt application object when the program has none (offscreen
// when there is no display). Every export calls it first.
void ensureApplication();
// True when the program's application object can show windows (the
// library's own, or a QApplication of the program).
bool hasWidgetApplication();

// An error raised for a bad argument (a null pointer for an output).
class ArgumentError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The argument, or ArgumentError when it is null.
template <typename T>
T* required(T* pointer, const char* what) {
    if (!pointer) throw ArgumentError(std::string(what) + " is a null pointer");
    return pointer;
}
// A text argument; a null pointer is an empty text, as the calling
// convention has always read it.
inline std::string text(const char* argument, const char* /*what*/) { return argument ? argument : ""; }

// Runs an export's body: LUMECK_OK when it ends, LUMECK_E_UNEXPECTED when
// anything is thrown inside it. Nothing crosses to the caller.
template <typename Body>
std::int32_t guarded(Body&& body) noexcept {
    try {
        ensureApplication();
        body();
        return LUMECK_OK;
    } catch (...) {
        // The caller learns of it by the result only, as the calling
        // convention says; the outputs stay as they were.
        return LUMECK_E_UNEXPECTED;
    }
}

// An export whose result is a text: the text produce() makes, copied whole
// (textResult) or into a buffer of the given size (sizedTextResult, the
// "Ex" twins). The buffer is checked before produce() runs, so a null
// buffer shows no dialog.
template <typename Produce>
std::int32_t textResult(char* out, Produce&& produce) noexcept;
template <typename Produce>
std::int32_t sizedTextResult(char* out, std::int32_t size, std::int32_t* needed, Produce&& produce) noexcept;

// Copies the whole text and its zero into a buffer the caller made large
// enough.
void copyWhole(std::string_view text, char* out);
// At most maxLen - 1 characters and the zero; nothing when maxLen < 1.
void copyLimited(std::string_view text, std::int32_t maxLen, char* out);
// The text and its zero when they fit in size bytes, else an empty text
// (when size is at least 1); needed (when not null) gets the size the
// text needs.
void copySized(std::string_view text, char* out, std::int32_t size, std::int32_t* needed);

// A path given to the library: "\" separates folders as "/" does.
std::string reportPath(const char* path);

template <typename Produce>
std::int32_t textResult(char* out, Produce&& produce) noexcept {
    return guarded([&] {
        required(out, "the text buffer");
        copyWhole(produce(), out);
    });
}

template <typename Produce>
std::int32_t sizedTextResult(char* out, std::int32_t size, std::int32_t* needed, Produce&& produce) noexcept {
    return guarded([&] {
        if (size > 0) required(out, "the text buffer");
        copySized(produce(), out, size, needed);
    });
}

}  // namespace lumeck::library
