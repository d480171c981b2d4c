// The report interpreter: one object owns every state group of a run, the
// run's lists (anchors, ignore masks, messages, crash-report lines) and
// the drawing surfaces, and runs one report at a time (FillFile). Handlers
// receive the interpreter; nothing of a run lives in globals. What lasts
// beyond a run (the printer object, the page-printer values, what a run
// leaves for the next, what the program does differently) is the program's
// engine context, which the interpreter is given.
//
// Only one run can be under way in a context: the printer object and the
// page-printer tables are shared. A run started while another runs is
// refused with ReportRunError.
#pragma once

#include "pageprinter/engine_context.h"
#include "report_file.h"
#include "state.h"
#include "text_search_index.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumeck {

class Canvas;
class OutputTarget;
class TPageDocument;
class TPagePrinter;

// An error that ends a run: a second run while one is under way, a file
// that cannot be read.
class ReportRunError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
class ReportIoError : public ReportRunError {
public:
    using ReportRunError::ReportRunError;
};

// The version shown in the interpreter caption and the crash reports.
inline constexpr const char* versionText = "9.39g";

// The rendering progress window as the run sees it (the window itself is
// a widget of the preview folder; the entry installs a factory).
class RunProgress {
public:
    virtual ~RunProgress();
    virtual void show() = 0;
    virtual bool isVisible() const = 0;
    // The page being drawn (the window shows page, total and elapsed time).
    virtual void setPage(int page) = 0;
    // Lets the application handle its pending window messages.
    virtual void processMessages() = 0;
};

// Whether a form feed shows the window: only for reports of more than nine
// pages, never in silent mode, and only once.
bool renderProgressShouldShow(int totalPages, bool silentMode, bool alreadyVisible);

struct RunProgressSetup {
    std::string caption;   // interpreter caption + " - Rendering..."
    int totalPages = 0;
    int page = 1;
    std::string info1;     // "Direct printing..." / "PDF direct export..." / empty
};

class Interpreter {
public:
    // The program's engine context: its printer object, the page-printer
    // values, what runs leave for each other, the host's capabilities.
    EngineContext& ctx;
    Printer& printer() const { return ctx.printer; }

    explicit Interpreter(EngineContext& context);
    ~Interpreter();
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // ---- set by the entry before a run -------------------------------------
    std::string reportFileName;   // full path of the report
    bool viewerMode = false;      // true in the viewer program
    bool noPreviewMode = false;   // the library's noPreview export
    bool forcePreview = false;    // the viewer's -PREVIEW switch; not cleared by the reset

    // ---- left for the entry after a run ----------------------------------
    bool runAbandoned = false;
    int printStatus = 3;
    bool mailButtonClosed = false;
    int mailResult = 0;
    std::string lastPrinterName;

    // ---- the run ----------------------------------------------------------
    // Runs the report named by reportFileName: reset, options, the lines,
    // the end of the run. endRun runs on every way out, an exception
    // included. Throws ReportRunError when a run is already under way.
    void FillFile();
    void resetInterpreter();
    void endRun();
    void resetPrinter();
    bool running() const { return running_; }
    // The report is still being read (false once the run has read it to
    // its end and closes its output, and outside a run).
    bool readingReport() const { return reportFile_.isOpen(); }

    // "Morvane version 9.39g".
    static std::string interpreterCaption();

    // ---- the dispatcher ------------------------------------------------------
    // Interprets one tag (text between "<" and ">", placeholders still in
    // it, in its case as written); true when it is consumed.
    bool doTag(const std::string& tagText);
    // The upper-cased tag with escapes restored, and its value (after the
    // first "="), both of the last tag given to doTag.
    const std::string& tagName() const { return tagName_; }
    const std::string& tagValue() const { return tagValue_; }
    // Applies the items of TOOLBAR= to the tool-bar switches.
    void setToolbarButtons(const std::string& list);
    // EXPORT= and /EXPORT: ends the pending image export segment (its
    // export runs now) and, for EXPORT=, starts the next.
    void exportSegment(const std::string& tagText);

    // ---- options, ignore and message files -----------------------------------
    void readOptionsFile(const std::string& name);
    void readIgnoreFile(const std::string& name);
    void loadMessages(const std::string& name);
    // Message n of the message file, or empty.
    std::string getMessage(int n) const;
    bool hasIgnoreMasks() const { return ignoreMasks_.has_value(); }
    const std::vector<std::string>& ignoreMasks() const;

    // ---- merge data ------------------------------------------------------------
    void openMergeInput(const std::string& path);
    void closeMergeInput();
    // MERGE-NEXT: false when merging is off.
    bool mergeNext();

    // ---- state groups (defaults in state.h) -----------------------------------
    PageGeometry geometry;
    DrawPosition position;
    TextState text;
    FrameState frame;
    NamedPositions namedPositions;
    OutputMode output;
    DeviceSettings device;
    PenState pens;
    BarcodeComponents barcodes;
    PictureStore pictures;
    BackgroundState background;
    SavedState saved;
    PdfSettings pdf;
    HtmlSettings html;
    ExportBatch exportBatch;
    TableRuler ruler;
    PreviewOptions previewOptions;
    MailRequest mail;
    FaxRequest fax;
    MergeInput merge;
    SearchIndex searchIndex;
    std::vector<TPartLine> partLines;  // collected alignment runs
    AnchorList anchors;

    // ---- drawing surfaces -------------------------------------------------------
    // The canvas every drawing routine draws on: fixed by the output target
    // when the output opens; nullptr before.
    Canvas* canvas = nullptr;
    // The output target of the run (created when the output opens).
    std::unique_ptr<OutputTarget> target;
    // Makes the target when the output opens; empty = the target that the
    // output mode chooses. Tests install a recording target here.
    std::function<std::unique_ptr<OutputTarget>(Interpreter&)> targetFactory;
    // The document the run records on: the one of the run's form, or one
    // the run makes itself when the entry gave none (ensurePageDocument,
    // output.h), then owned by ownedPageDocument.
    TPageDocument* pageDocument = nullptr;
    std::shared_ptr<TPageDocument> ownedPageDocument;
    // The widget that shows the document when a form shows one (none for
    // the library's runs); ensurePagePrinter makes one owned by
    // ownedPageWidget.
    TPagePrinter* pageWidget = nullptr;
    std::shared_ptr<TPagePrinter> ownedPageWidget;

    // ---- run services installed by the entry -----------------------------------
    // Makes the rendering progress window (none when empty or headless
    // entries leave it out).
    std::function<std::unique_ptr<RunProgress>(const RunProgressSetup&)> progressFactory;
    std::unique_ptr<RunProgress> progress;
    // Shows the preview window modally; empty: said on standard error, and
    // the run goes on as if the window had been closed.
    std::function<void(Interpreter&)> showPreview;
    // Exports the pending EXPORT= segment's pictures (the export dialog of
    // the preview folder, never shown); empty: the segment is not exported.
    std::function<void(Interpreter&)> imageExport;

    // ---- crash report ----------------------------------------------------------
    const std::vector<std::string>& crashFiles() const { return crashFiles_; }
    const std::vector<std::string>& crashData() const { return crashData_; }
    void addCrashFile(const std::string& path);
    void addCrashData(const std::string& line);

    // The page number "@" stands for in a page reference: the page the page
    // printer records (0 in direct printing and direct PDF output).
    int referencePageNumber() const;

    // The temporary folder of the run.
    std::string tempFolder;

    // The reset found no printer and asked the application to end.
    bool terminateRequested = false;

private:
    void runReport();
    bool runLines();  // false when the run was abandoned
    void endOfRun();
    void startLine();
    std::string readReportLine();
    int lineStep() const;
    int recordedPageCount() const;
    void exportPendingSegment();
    void ensureCrashLists();
    bool openSettingsFile(const std::string& name, const char* dataKey, LineReader& reader);
    void publishCrashReport();

    bool running_ = false;
    bool endRunDone_ = false;
    std::string tagName_;
    std::string tagValue_;
    std::optional<std::vector<std::string>> ignoreMasks_;
    std::vector<std::string> messages_;
    std::vector<std::string> crashFiles_;
    std::vector<std::string> crashData_;
    bool crashListsExist_ = false;
    bool longLineWarned_ = false;
    LineReader reportFile_;
    MergeRecord mergeRecord_;  // the fields of merge.header and merge.record
};

// How the preview window opens, from the zoom text of PREVIEW=:
// "ZOOMTOWIDTH" to the page width; a number its whole part in percent (at
// most 400); an empty text, zero, a negative number or any other text to
// fit the page.
struct PreviewZoom {
    bool toWidth = false;
    int percent = 0;  // 0 = zoom to fit
    friend bool operator==(const PreviewZoom&, const PreviewZoom&) = default;
};
PreviewZoom previewZoom(const std::string& zoomText);

// ---- routines of the text runs (text.cpp) -------------------------------------

// Draws one run at the current position with the current font; more tells
// whether the source line goes on after it.
void printLine(Interpreter& interp, std::string_view text, bool more);

// ---- routines of the alignment (alignment.cpp) -----------------------------------

// Lays out and draws the collected alignment runs (partLines), justified,
// centred or right-aligned; the list is empty afterwards.
void printJLines(Interpreter& interp);

}  // namespace lumeck
