// Morvane <report file> [-PREVIEW]: runs one report (the preview window, a
// print-out or another output, as the report asks) and ends.
//
// Every parameter that is not -PREVIEW (any case) is the report path, the
// last one winning; -PREVIEW shows the preview window instead of printing
// directly. Without a display the program runs offscreen: its dialogs then
// answer by themselves, its messages go to standard error, and a preview
// window is not shown (the run goes on as if it had been closed).
#include "report/interpreter.h"
#include "report/output.h"
#include "pageprinter/page_printer_state.h"
#include "preview/preview_window.h"
#include "preview/progress_window.h"
#include "platform/crash_reporter.h"
#include "platform/messages.h"
#include "platform/text_codec.h"
#include "system/printer_default.h"
#include "util/strings.h"

#include <QApplication>

#include <exception>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr const char* caption = "Morvane";

bool noDisplay() {
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// A path from the command line (UTF-8) in a message (Windows-1252 text).
std::string shown(const std::string& path) { return lumeck::fromUtf8(path); }

bool isReportFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace lumeck;
    if (noDisplay()) qputenv("QT_QPA_PLATFORM", "offscreen");
    crash::install();
    QApplication app(argc, argv);
    // What the program's engine keeps: its printer object, the page
    // printer's shared values, and what it does as the viewer.
    EngineContext context(HostCapabilities::viewer());
    ensureDefaultPrinter(context.printer);

    const std::vector<std::string> params(argv + 1, argv + argc);
    if (params.empty()) {
        showMessage(caption, "No input file !", MsgIcon::None);
        return 0;
    }
    std::string report = params.front();
    bool forcePreview = false;
    for (const std::string& p : params) {
        if (asciiUpper(p) == "-PREVIEW")
            forcePreview = true;
        else
            report = p;
    }
    if (!isReportFile(report)) {
        showMessage(caption, "File \"" + shown(report) + "\" not found.", MsgIcon::None);
        return 0;
    }

    Interpreter interp(context);
    interp.reportFileName = report;
    context.pagePrnt.ReportFileName = report;
    interp.viewerMode = true;
    interp.forcePreview = forcePreview;
    interp.progressFactory = makeRenderProgress;
    interp.showPreview = showPreviewWindow;
    try {
        ensurePageDocument(interp);  // the document of the run's form
        interp.FillFile();
    } catch (const std::exception& e) {
        // An error the run did not handle ends the program: the crash
        // report is written and the error is shown.
        const std::string crashReport = crash::reportPath();
        const bool written = crash::writeReport(e.what());
        showMessage(caption, e.what(), MsgIcon::Error);
        if (written) showNotice(caption, "crash report written to " + crashReport);
        return 1;
    }
    return 0;
}
