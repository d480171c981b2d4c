// The report run: reset, options, the line loop, the end of a run and the
// clean-up.
#include "interpreter.h"

#include "background.h"
#include "dispatcher.h"
#include "fonts.h"
#include "frames.h"
#include "lines_boxes.h"
#include "output.h"
#include "printer_settings.h"
#include "run_hooks.h"
#include "text.h"

#include "pageprinter/page_printer.h"
#include "pageprinter/page_printer_state.h"
#include "platform/crash_reporter.h"
#include "platform/messages.h"
#include "printers/printers.h"
#include "platform/process.h"
#include "util/numbers.h"
#include "util/strings.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace lumeck {

namespace {

constexpr char FormFeed = 12;
constexpr std::size_t LongLine = 2000;

// Asks the application to end when it next looks at its event queue.
void requestApplicationTerminate() {
    if (auto* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// Whether the coming tag (its text between "<" and ">", as written) leaves
// the collected alignment runs collecting: a style letter (U, B, I, K), a
// colour (FGCOLOR...), a font name (F..., but not FAX, FROM, FILL, FORMAT or
// FRAME) or a font size (P followed by digits or nothing). The name is the
// text without a leading "/", cut at its first "=", in any case. Only the
// characters the answer needs are looked at, so asking costs no more than the
// name's first few characters (or the digits of a size).
bool keepsCollecting(std::string_view tag) {
    if (!tag.empty() && tag[0] == '/') tag.remove_prefix(1);
    // The first characters of the name, upper-cased.
    constexpr std::size_t Head = 7;
    char head[Head];
    std::size_t n = 0;
    while (n < Head && n < tag.size() && tag[n] != '=') {
        head[n] = asciiUpper(tag[n]);
        ++n;
    }
    const std::string_view name(head, n);
    const bool nameEnds = n == tag.size() || tag[n] == '=';
    if (name.empty()) return false;
    if (n == 1 && nameEnds && std::string_view("UBIK").find(name[0]) != std::string_view::npos) return true;
    if (name == "FGCOLOR") return true;
    if (name[0] == 'F') {
        for (std::string_view notFont : {"FAX", "FROM", "FILL", "FORMAT", "FRAME"})
            if (name.substr(0, notFont.size()) == notFont) return false;
        return true;
    }
    if (name[0] == 'P') {
        std::size_t k = 1;
        while (k < tag.size() && tag[k] >= '0' && tag[k] <= '9') ++k;
        return k == tag.size() || tag[k] == '=';
    }
    return false;
}

}  // namespace

RunProgress::~RunProgress() = default;

bool renderProgressShouldShow(int totalPages, bool silentMode, bool alreadyVisible) {
    return totalPages > 9 && !silentMode && !alreadyVisible;
}

Interpreter::Interpreter(EngineContext& context) : ctx(context) {}

Interpreter::~Interpreter() {
    // A form destroyed in the middle of a run (an exception its caller
    // swallowed) must not leave the program marked as running.
    if (running_) ctx.runUnderWay = false;
}

std::string Interpreter::interpreterCaption() { return std::string("Morvane version ") + versionText; }

int Interpreter::referencePageNumber() const {
    if (output.directPrinting || output.pdfDirect) return 0;
    if (pageDocument && pageDocument->Recording) return int(pageDocument->GetPageNumber());
    return output.pageCounter;
}

// ---- crash report -------------------------------------------------------------

void Interpreter::ensureCrashLists() {
    if (crashListsExist_) return;
    crashListsExist_ = true;
    crashFiles_.clear();
    crashData_.clear();
}

void Interpreter::addCrashFile(const std::string& path) {
    ensureCrashLists();
    crashFiles_.push_back(path);
    publishCrashReport();
}

void Interpreter::addCrashData(const std::string& line) {
    ensureCrashLists();
    crashData_.push_back(line);
    publishCrashReport();
}

void Interpreter::publishCrashReport() { crash::setReport(crashFiles_, crashData_); }

// ---- the run --------------------------------------------------------------------

void Interpreter::FillFile() {
    if (ctx.runUnderWay)
        throw ReportRunError("A report is being run in this process already; a second run cannot start "
                             "before it ends.");
    ctx.runUnderWay = true;
    running_ = true;
    endRunDone_ = false;
    struct RunFlag {
        Interpreter& interp;
        ~RunFlag() {
            interp.running_ = false;
            interp.ctx.runUnderWay = false;
        }
    } flag{*this};
    crash::install();
    try {
        runReport();
    } catch (...) {
        // The crash report of this error names the run's files and data
        // lines: they are taken before the clean-up frees them, and stay the
        // report until the next run makes its own.
        const std::vector<std::string> files = crashFiles_, data = crashData_;
        // Whatever ended the run, the next run of this process starts clean:
        // a direct print job is given up, then the clean-up runs. Their own
        // errors are dropped so that the error that ended the run is the one
        // that reaches the caller.
        if (!endRunDone_) {
            try {
                abortOutput(*this);
            } catch (...) {
                // A backend that cannot record the aborted job: the printer
                // object is free all the same (Printer::abort drops the job
                // before it tells the backend).
            }
            try {
                endRun();
            } catch (...) {
                // Only memory can run out in the clean-up.
            }
        }
        progress.reset();
        reportFile_.close();
        crash::setReport(files, data);
        throw;
    }
}

void Interpreter::runReport() {
    resetInterpreter();
    ctx.pagePrnt.ReportFileName = reportFileName;
    addCrashFile(reportFileName);
    addCrashData("FileName=" + reportFileName);

    getPrinterMetrics(*this);
    if (!reportFile_.open(reportFileName))
        throw ReportIoError("Cannot open the report file \"" + reportFileName + "\".");

    geometry.leftOffset = 0;
    geometry.topOffset = 0;
    position.currentX = 0;
    position.currentY = truncDots(double(geometry.topOffset) - lineStep());

    readOptionsFile("Lumeck.opt");
    readIgnoreFile("Lumeck.ign");

    if (progressFactory && !ctx.host.rendersQuietly) {
        RunProgressSetup setup;
        setup.caption = interpreterCaption() + " - Rendering...";
        setup.totalPages = output.totalPages;
        setup.page = output.pageCounter;
        if (output.directPrinting)
            setup.info1 = "Direct printing...";
        else if (output.pdfDirect)
            setup.info1 = "PDF direct export...";
        progress = progressFactory(setup);
        if (progress) progress->processMessages();
    }

    if (!runLines()) return;  // abandoned
    endOfRun();
}

void Interpreter::resetInterpreter() {
    // The temporary folder of the run's files.
    tempFolder = lumeck::tempFolder();

    // A new search index; merging off.
    searchIndex.startRun();
    closeMergeInput();

    // No printer at all.
    if (printerSystem().printers().empty()) {
        showMessage(interpreterCaption(), "You don't have any printer, abort.", MsgIcon::None);
        terminateRequested = true;
        requestApplicationTerminate();
    }

    // The printer back to the system default.
    resetPrinter();

    // The defaults of every state group.
    geometry = PageGeometry{};
    position = DrawPosition{};
    text = TextState{};
    frame = FrameState{};
    namedPositions = NamedPositions{};
    output = OutputMode{};
    device = DeviceSettings{};
    pens = PenState{};
    if (!ctx.host.formOutlivesRuns) barcodes = BarcodeComponents{};
    background = BackgroundState{};
    pictures = PictureStore{};
    saved = SavedState{};
    pdf = PdfSettings{};
    html = HtmlSettings{};
    exportBatch = ExportBatch{};
    ruler = TableRuler{};
    previewOptions = PreviewOptions{};
    mail = MailRequest{};
    fax = FaxRequest{};
    partLines.clear();
    anchors.clear();
    ignoreMasks_.reset();
    target.reset();
    canvas = nullptr;
    if (ctx.host.keepsPages) output.previewWanted = true;
    runAbandoned = false;
    printStatus = 3;
    mailResult = 0;
    mailButtonClosed = false;
    longLineWarned_ = false;

    // The message file.
    loadMessages("Lumeck.lng");

    // The report must exist.
    if (!fileExists(reportFileName)) {
        std::string text = getMessage(1);
        if (text.empty()) text = "Unknown input file";
        showMessage(interpreterCaption(), text + "\"" + reportFileName + "\".", MsgIcon::None);
        return;
    }

    // progressOn (numbers never depend on the locale here).
    ruler.progressOn = true;

    // Crash-report lists, anchors, page count, per-page tables, the
    // carried drawing state, orientation and the remaining defaults.
    addCrashData(std::string("Version=") + versionText);
    output.totalPages = countPages(reportFileName);
    addCrashData("#Pages=" + std::to_string(output.totalPages));
    anchors = scanLabels(reportFileName);
    pens.penStyle = PenStyle::Solid;
    ctx.pagePrnt.PageBins.clear();
    ctx.pagePrnt.PageEscapes.clear();
    ctx.pagePrnt.PrinterCopies = 1;
    ctx.pagePrnt.UsePrinterCopies = false;
    ctx.pagePrnt.ReadOnlyFields = false;
    saved.font = Font{};
    output.carriedFont = Font{};
    output.carriedBrush = Brush{};
    output.carriedPen = Pen{};
    try {
        if (printer().available()) printer().setOrientation(0);
    } catch (...) {
        // Ignored like every printer error of the reset: the printer keeps
        // its orientation, and the orientation tags and the page document
        // still set the pages' own.
    }
    if (pageDocument) {
        pageDocument->Duplex = DuplexMode::None;
        pageDocument->SetCollate(true);
        if (!pageDocument->Recording) pageDocument->SetOrientation(poPortrait);
    }
    if (pageWidget) pageWidget->ZoomType = zZoomToFit;
    lastPrinterName.clear();

    // The viewer's -PREVIEW switch.
    if (forcePreview) {
        output.previewWanted = true;
        output.directPrinting = false;
    }
}

// The line height in whole dots; a height beyond the range of a dot count
// (a tiny LPI) is the largest one.
int Interpreter::lineStep() const { return truncDots(geometry.lineHeight); }

std::string Interpreter::readReportLine() {
    ruler.previousLine = ruler.currentLine;
    ruler.currentLine = reportFile_.readLine();
    if (!longLineWarned_ && ruler.currentLine.size() > LongLine) {
        longLineWarned_ = true;
        addCrashData("WARNING=Line too long (" + std::to_string(ruler.currentLine.size()) + " bytes)");
    }
    ++ruler.lineNumber;
    ExpandContext context{output.totalPages, referencePageNumber(), &anchors};
    return expandLine(ruler.currentLine, context);
}

void Interpreter::startLine() {
    if (!partLines.empty()) printJLines(*this);
    if (frame.inFrame) {
        position.currentX = frameLineStart(*this);
    } else {
        position.currentX = geometry.leftOffset;
        frame.indent = 0;
        frame.keptIndent = 0;
        position.alignMode = AlignMode::None;
    }
    position.currentY = truncDots(double(position.currentY) + lineStep());
}

bool Interpreter::runLines() {
    // The rest of the current line is line[pos...]; pieces are taken off
    // by moving pos, so a long line costs no copying per piece.
    std::string line;
    std::size_t pos = 0;
    auto restEmpty = [&] { return pos >= line.size(); };
    // The first ">" at or after a point of the line, found once for all
    // the collected runs before it (the points asked for only grow).
    std::size_t close = std::string::npos;
    bool closeKnown = false;
    auto closeFrom = [&](std::size_t from) {
        if (!closeKnown || (close != std::string::npos && close < from)) {
            close = line.find('>', from);
            closeKnown = true;
        }
        return close;
    };
    auto setRest = [&](std::string text) {
        line = std::move(text);
        pos = 0;
        closeKnown = false;
    };
    // Text of justified, centred or right-aligned lines is collected.
    auto collecting = [&] {
        return !ruler.rulerOpen && (position.alignMode == AlignMode::Justify ||
                                    position.alignMode == AlignMode::Center || position.alignMode == AlignMode::Right);
    };
    // After a collected piece: the collected runs are drawn at the end of
    // the line, before a form feed and before a tag that does not keep them
    // collecting.
    auto afterCollected = [&] {
        if (partLines.empty()) return;
        if (pos < line.size() && line[pos] != FormFeed) {
            if (line[pos] != '<') return;  // the text of a refused tag goes on
            const std::size_t end = closeFrom(pos + 1);
            if (end != std::string::npos && keepsCollecting(std::string_view(line).substr(pos + 1, end - pos - 1)))
                return;
        }
        printJLines(*this);
    };
    bool merged = false;
    // A line read at a form feed that ended its line is handled as the next
    // line even when it is empty (the empty line still moves down a line).
    bool lineReady = false;
    while (!reportFile_.atEnd() || !restEmpty() || lineReady) {
        // A line is merged once, its pieces after form feeds included.
        if (restEmpty() && !lineReady) {
            setRest(readReportLine());
            merged = false;
        }
        lineReady = false;
        startLine();

        while (!restEmpty()) {
            recordTagRectCorner(*this);
            const std::string_view rest = std::string_view(line).substr(pos);
            const char c = rest[0];
            if (c == FormFeed) {
                if (progress && renderProgressShouldShow(output.totalPages, output.silentMode, progress->isVisible()))
                    progress->show();
                int carry = 0;
                if (rest.size() == 1) {
                    if (reportFile_.atEnd()) {
                        // A form feed that ends the file starts no page.
                        pos = line.size();
                        break;
                    }
                    setRest(readReportLine());
                    merged = false;
                    carry = lineStep();
                } else {
                    ++pos;
                }
                newPage(*this);
                if (frame.inFrame && frame.autoBreak) continue;
                if (!partLines.empty()) printJLines(*this);
                position.currentX = frame.inFrame ? frameLineStart(*this) : geometry.leftOffset;
                position.currentY = truncDots(double(geometry.topOffset) + carry - lineStep());
                // The rest is handled as a new line: at the top of the page
                // after text on the form feed's line, one line lower when the
                // form feed ended its line.
                lineReady = true;
                break;
            }
            if (c == '<') {
                const std::size_t length = cutTag(rest);
                if (length != std::string_view::npos) {
                    const bool accepted = doTag(std::string(rest.substr(1, length)));
                    if (accepted) pos += length + 2;
                    if (runAbandoned) {
                        reportFile_.close();
                        abortOutput(*this);  // a direct print job is not left running
                        endRun();
                        progress.reset();
                        return false;
                    }
                    if (accepted) continue;
                }
                // A tag that cannot be cut or is refused is text; in an
                // aligned line it is collected with the rest of the line,
                // where it stands.
                ++pos;
                if (collecting()) {
                    partLines.push_back(TPartLine{currentFont(*this), "<", 0, 0});
                    afterCollected();
                } else {
                    printLine(*this, "<", false);
                }
                recordTagRectCorner(*this);
                continue;
            }
            // A text run.
            if (merge.on && !merged) {
                setRest(mergeFields(rest, mergeRecord_));
                merged = true;
                continue;
            }
            // The run ends at the next "<" or form feed (a plain loop: find_first_of
            // would search its set once per character).
            const auto stop = std::find_if(rest.begin(), rest.end(), [](char ch) { return ch == '<' || ch == FormFeed; });
            const std::size_t end = stop == rest.end() ? std::string_view::npos : std::size_t(stop - rest.begin());
            const std::string run = restoreEscapes(rest.substr(0, end));
            const bool collect = collecting();
            if (collect) {
                partLines.push_back(TPartLine{currentFont(*this), run, 0, 0});
            } else {
                if (!partLines.empty()) printJLines(*this);
                printLine(*this, run, end != std::string_view::npos);
            }
            pos = end == std::string_view::npos ? line.size() : pos + end;
            if (collect) afterCollected();
            recordTagRectCorner(*this);
        }
    }
    return true;
}

void Interpreter::endOfRun() {
    // Close the output.
    if (!partLines.empty()) printJLines(*this);
    endPage(*this);
    reportFile_.close();
    endDocument(*this);
    // The report is read to its end (a pending image export may now run).
    exportBatch.runFinished = true;
    // Carry the paper bins forward.
    int pages = recordedPageCount();
    for (int p = 2; p <= pages && p <= MaxStoredPage; ++p)
        if (ctx.pagePrnt.PageBins[p] == 0) ctx.pagePrnt.PageBins.set(p, ctx.pagePrnt.PageBins[p - 1]);
    // The progress window goes; the search index forgets the last font.
    progress.reset();
    searchIndex.resetLastFont();
    // The HTML navigator, the merge data, a background still recording, the fax.
    writeHtmlNavigator(*this);
    closeMergeInput();
    if (background.recording) closeBackgroundPicture(*this);
    if (fax.mode == "I") sendFax(*this);
    // Mail.
    mailResult = 0;
    if (mail.sendAfterRun) {
        std::string file = mail.attachKind == AttachKind::Pdf && !pdf.pdfOutputName.empty() ? pdf.pdfOutputName
                                                                                           : reportFileName;
        mailResult = 1000 * sendMail(*this, file);
    }
    // Pages sent straight to the printer, or a PDF only to be shown, want no window (the control is its own).
    if (!ctx.host.keepsPages && (output.directPrinting || pdf.pdfView)) output.windowWanted = false;
    // The window or the print-out.
    if (output.windowWanted) {
        if (output.silentMode && pageDocument) pageDocument->ShowProgress = false;
        if (!exportBatch.pendingPath.empty() && !output.pdfDirect) exportPendingSegment();
        if (!ruler.sideFileName.empty()) closeExcelSideFile(*this);
        if (noPreviewMode) output.previewWanted = false;
        if (ctx.host.keepsPages) output.previewWanted = true;
        searchIndex.close();
        progress.reset();
        if (output.previewWanted) {
            int dpiX = geometry.dpiX, dpiY = geometry.dpiY;
            try {
                if (printer().available()) {
                    dpiX = printer().dpiX();
                    dpiY = printer().dpiY();
                }
            } catch (...) {
                // A printer list that cannot be read: the pages are shown at
                // the resolution they were drawn at.
            }
            ctx.pagePrnt.RecordResolution = {dpiX, dpiY};
            ctx.pagePrnt.OutputResolution = {dpiX, dpiY};
            createThumbnail(*this);
            PreviewZoom zoom = previewZoom(previewOptions.zoomText);
            if (pageWidget) {
                pageWidget->ZoomType = zoom.toWidth ? zZoomToWidth : zoom.percent ? zZoomValue : zZoomToFit;
                if (zoom.percent) pageWidget->SetZoomPercent(unsigned(zoom.percent));
            }
            if (showPreview) {
                showPreview(*this);
            } else {
                showNotice(interpreterCaption(), "the preview window is not available in this program; the run "
                                                 "goes on as if it had been closed.");
            }
        } else if (output.printWanted) {
            if (pageDocument) pageDocument->SetCollate(output.collateOn);
            if (output.monochromeWanted) setColorMode(*this, 1);
            if (output.colorWanted) setColorMode(*this, 2);
            printRecordedPages(*this);
        }
    }
    // The clean-up; the control keeps its pages until its next report.
    if (!ctx.host.keepsPages) endRun();
}

int Interpreter::recordedPageCount() const {
    if (output.directPrinting || output.pdfDirect) return 0;
    if (target) return target->pageCount();
    return pageDocument ? pageDocument->GetPageCount() : 0;
}

void Interpreter::exportPendingSegment() {
    std::error_code ec;
    const auto folder = std::filesystem::current_path(ec);
    struct Restore {
        const std::filesystem::path& folder;
        bool valid;
        ~Restore() {
            std::error_code e;
            if (valid) std::filesystem::current_path(folder, e);
        }
    } restore{folder, !ec};
    if (imageExport) imageExport(*this);
}

void Interpreter::endRun() {
    endRunDone_ = true;
    // The drawing state carried over page changes.
    output.carriedFont = Font{};
    output.carriedBrush = Brush{};
    output.carriedPen = Pen{};
    // A temporary PDF made only for mail, view or merging. One handed to the
    // desktop's opener stays: the program showing it may not have read it yet.
    auto dropTemporary = [&](const std::string& file) {
        if (file.empty() || file == pdf.shownFile || pdf.outputNameFromReport) return;
        if (std::filesystem::path(file).parent_path() == std::filesystem::path(tempFolder)) std::remove(file.c_str());
    };
    if (pdf.pdfSegments.size() == 1) dropTemporary(pdf.pdfSegments[0].FileName);
    if (pdf.pdfSegments.empty()) dropTemporary(pdf.fileName);
    pdf.directWriter.reset();
    pdf.pendingInputs.clear();
    pdf.pdfOutlines.clear();
    pdf.pdfSegments.clear();
    pdf.mergeCommand.clear();
    // The run's lists.
    messages_.clear();
    crashFiles_.clear();
    crashData_.clear();
    crashListsExist_ = false;
    publishCrashReport();
    saved.font = Font{};
    namedPositions = NamedPositions{};
    // The search index file closes; no text is turned any more.
    searchIndex.close();
    text.rotationActive = false;
    // A background picture still recording ends; the run's picture goes.
    freeBackgroundPicture(*this);
    // The run's pictures (the recorded pages keep the images they draw).
    pictures = PictureStore{};
    // The files of the search index and of the table ruler are deleted.
    searchIndex.endRun();
    if (!ruler.sideFileName.empty()) deleteExcelSideFile(*this);
    ruler.sideFileName.clear();
    closeMergeInput();
    anchors.clear();
    ignoreMasks_.reset();
    // The printer back to the system default.
    resetPrinter();
    if (mail.mailLibraryLoaded) unloadMailLibrary(*this);
    // The temporary picture of PDF-IMAGE.
    if (!pdf.pdfImageFile.empty()) {
        std::remove(pdf.pdfImageFile.c_str());
        pdf.pdfImageFile.clear();
    }
}

void Interpreter::resetPrinter() {
    Printer& p = printer();
    try {
        if (!p.available()) return;
        lastPrinterName = p.name();
        p.resetDeviceMode();
        p.setPrinterIndex(-1);
    } catch (...) {
        // Never passed on: the reset and the clean-up go on whatever the
        // printer system says. A printer busy with a job (setPrinterIndex
        // refuses) or a list that cannot be read keeps its selection: the
        // job keeps its printer, and the next reset tries again.
    }
}

// ---- merge data -------------------------------------------------------------------

void Interpreter::openMergeInput(const std::string& path) {
    closeMergeInput();
    if (!fileExists(path)) return;
    auto reader = std::make_shared<LineReader>();
    if (!reader->open(path)) throw ReportIoError("Cannot read the merge data file \"" + path + "\".");
    merge.file = reader;
    merge.on = true;
    merge.header = asciiUpper(reader->readLine());
    if (reader->atEnd()) {
        closeMergeInput();
        return;
    }
    merge.record = reader->readLine();
    mergeRecord_ = MergeRecord(merge.header, merge.record);
}

void Interpreter::closeMergeInput() {
    merge = MergeInput{};
    mergeRecord_ = MergeRecord{};
}

bool Interpreter::mergeNext() {
    if (!merge.on) return false;
    if (merge.file && !merge.file->atEnd()) {
        merge.record = merge.file->readLine();
        mergeRecord_.setRecord(merge.record);
    }
    return true;
}

PreviewZoom previewZoom(const std::string& zoomText) {
    if (zoomText == "ZOOMTOWIDTH") return {true, 0};
    if (zoomText.empty() || !isNumber(zoomText)) return {};
    double whole = std::trunc(toFloat(zoomText));
    if (!(whole >= 1)) return {};  // zero or negative: zoom to fit
    return {false, whole > 400 ? 400 : int(whole)};
}

}  // namespace lumeck
