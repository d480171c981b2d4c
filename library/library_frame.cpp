/*
 * Holds what the exports share: one state object per process, the Qt application and the copying
 * of results into callers' buffers. guarded() calls ensureApplication before an export's body, and
 * the copy functions throw on a null buffer so that guarded() can turn it into an error result.
 */
#include "library_frame.h"

#include "report/report_file.h"

#include <QApplication>
#include <QCoreApplication>

#include <algorithm>

namespace lumeck::library {

LibraryState& state() {
    static LibraryState kept;
    return kept;
}

namespace {

bool noDisplay() {
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

}  // namespace

void ensureApplication() {
    if (QCoreApplication::instance()) return;
    // Qt reads the variable while the application object is constructed, so it has to be set
    // first.
    if (noDisplay()) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The library's own application object lives as long as the process
    // (the library stays loaded until the process ends).
    static int argc = 1;
    // QApplication keeps using argc and argv after construction, hence the static storage.
    static char name[] = "Lumeck";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

bool hasWidgetApplication() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

void copyWhole(std::string_view text, char* out) {
    required(out, "the text buffer");
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = '\0';
}

void copyLimited(std::string_view text, std::int32_t maxLen, char* out) {
    // Returns before the null check, so a null buffer is accepted here.
    if (maxLen < 1) return;
    required(out, "the text buffer");
    // With maxLen 4, "Arial" is cut to "Ari" plus the zero.
    const std::size_t n = std::min(text.size(), std::size_t(maxLen - 1));
    std::copy_n(text.begin(), n, out);
    out[n] = '\0';
}

void copySized(std::string_view text, char* out, std::int32_t size, std::int32_t* needed) {
    if (size > 0) required(out, "the text buffer");
    const std::size_t wanted = text.size() + 1;
    // A negative size counts as 0; cast directly, it would become a huge number and pass the test.
    if (wanted <= std::size_t(std::max(size, 0))) {
        std::copy(text.begin(), text.end(), out);
        out[text.size()] = '\0';
    } else if (size > 0) {
        out[0] = '\0';
    }
    if (needed) *needed = wanted > std::size_t(INT32_MAX) ? INT32_MAX : std::int32_t(wanted);
}

std::string reportPath(const char* path) { return portablePath(text(path, "the path")); }

}  // namespace lumeck::library
