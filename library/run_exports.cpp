// The exports that run a report: printFile, noPreview, printPDF and
// printFileStat. Each run has an interpreter (the run's form) of its own on
// the library's engine context, with the progress and the preview windows;
// the run itself reports its problems through its boxes and the status
// values, never through the result.
#include "library_frame.h"
#include "run_status.h"

#include "pageprinter/page_document.h"
#include "platform/messages.h"
#include "platform/text_codec.h"
#include "preview/export_dialog.h"
#include "preview/preview_window.h"
#include "preview/progress_window.h"
#include "printers/printers.h"
#include "report/interpreter.h"
#include "report/output.h"
#include "system/printer_default.h"

#include <filesystem>

namespace lumeck::library {

int composeRunStatus(const RunOutcome& o) {
    int status;
    if (o.abandoned) status = 1;
    else if (o.noPrinter) status = 4;
    else if (!o.previewWanted) status = 0;
    else status = o.printStatus;
    status += o.mailResult;
    if (o.mailButtonClosed) status += 1000000;
    return status;
}

namespace {

bool isReportFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The box of a run export given no report file.
void reportNotFound(const std::string& path) {
    showMessage("Morvane", "File " + fromUtf8(path) + " is not found.", MsgIcon::None);
}

// Steps 4 to 8 of a run: the default printer, the run's form and its run.
// What the run leaves for the library is taken on every way out.
RunOutcome runReport(const std::string& path, bool noPreviewMode) {
    LibraryState& s = state();
    if (!hasWidgetApplication()) throw std::runtime_error("the program's Qt application shows no windows");
    ensureDefaultPrinter(s.context.printer);
    Interpreter interp(s.context);
    interp.reportFileName = path;
    s.context.pagePrnt.ReportFileName = path;
    interp.viewerMode = false;
    interp.noPreviewMode = noPreviewMode;
    interp.progressFactory = makeRenderProgress;
    interp.showPreview = showPreviewWindow;  // modal; without a display the run goes on as if it was closed
    interp.imageExport = runBatchImageExport;  // the pictures of EXPORT= segments
    struct KeepLastPrinter {
        Interpreter& interp;
        ~KeepLastPrinter() { state().lastPrinterName = interp.lastPrinterName; }
    } keep{interp};
    ensurePageDocument(interp);
    interp.FillFile();
    RunOutcome outcome;
    outcome.abandoned = interp.runAbandoned;
    outcome.noPrinter = printerSystem().printers().empty();
    outcome.previewWanted = interp.output.previewWanted;
    outcome.printStatus = interp.printStatus;
    outcome.mailResult = interp.mailResult;
    outcome.mailButtonClosed = interp.mailButtonClosed;
    return outcome;
}

// printFile's steps: false when there is no such file (after the box).
bool runFile(const char* path, bool noPreviewMode) {
    state().printerPrimed = false;
    const std::string file = reportPath(path);
    state().context.pagePrnt.ReportFileName = file;
    if (!isReportFile(file)) {
        reportNotFound(path);
        return false;
    }
    runReport(file, noPreviewMode);
    return true;
}

}  // namespace

extern "C" {

LUMECK_API int32_t printFile(const char* path) {
    return guarded([&] { runFile(path, false); });
}

LUMECK_API int32_t noPreview(const char* path) {
    return guarded([&] {
        ensureDefaultPrinter(state().context.printer);
        runFile(path, true);
    });
}

LUMECK_API int32_t printPDF(const char* path, int32_t, int32_t) {
    return guarded([&] { runFile(path, false); });
}

LUMECK_API int32_t printFileStat(const char* path, int32_t* status) {
    return guarded([&] {
        required(status, "the status");
        state().printerPrimed = false;
        const std::string file = reportPath(path);
        state().context.pagePrnt.ReportFileName = file;
        if (!isReportFile(file)) {
            *status = missingReportStatus;
            return;
        }
        *status = composeRunStatus(runReport(file, false));
    });
}

}  // extern "C"

}  // namespace lumeck::library
