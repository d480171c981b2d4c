// The engine context: everything a program's engine keeps beyond one
// report run, in one object that the program (the viewer, the library or
// the control) owns and hands to its interpreter and its documents:
//   - what the program does differently from the others (HostCapabilities),
//     in place of asking which program the engine is linked into;
//   - the program's printer object, with its selected printer, device mode
//     and running job;
//   - the shared values of the page-printer unit (page_printer_state.h);
//   - the few values a run leaves for the next (ProcessState);
//   - whether a report run is under way (one at a time per program).
// Every instance of the control in a process shares one context, as the
// controls share these values.
#pragma once

#include "page_printer_state.h"
#include "printers/printers.h"

namespace lumeck {

// What the program the engine runs in does differently.
struct HostCapabilities {
    // The pages stay in the host's own window (the control): every report
    // is recorded and shown there; the output keywords that would print,
    // write a PDF directly or skip the preview change nothing; nothing is
    // printed at the end of a run, and the run's leftovers stay until the
    // next report is opened.
    bool keepsPages = false;
    // Renders without the progress window and without handling window
    // messages between pages (the control).
    bool rendersQuietly = false;
    // The printer setup and print dialogs a report asks for are shown (not
    // in the control).
    bool showsPrintDialogs = true;
    // HTML pages are written where a report asks for them (not in the viewer).
    bool writesHtml = true;
    // PDF-OUTPUT= names the PDF files, PDF-MERGE= and PDF-SEGMENT= merge them
    // (not in the viewer, nor in the control, which write no PDF of their
    // own choosing: there the tags are accepted and change nothing).
    bool namesPdfFiles = true;
    // EXPORT= segments are exported (not in the viewer).
    bool exportsSegments = true;
    // The export dialog writes PDF files (not in the control, whose dialog
    // saves the report only).
    bool exportsPdf = true;
    // MODAL=NO hands the report to the viewer program (the library).
    bool handsModelessPreviewToViewer = false;
    // Messages of the message file turn "#13" into a line break (the control).
    bool messageLineBreakCodes = false;
    // The preview holds the printer to the orientation it last applied for
    // the pages (LastOrientation), whatever else turned the printer since:
    // it measures the page at that orientation and turns the printer only
    // for a page that differs from it (the control).
    bool keepsAppliedOrientation = false;
    // TITLE= also titles the HTML pages and the PDF, and /HTML stops the
    // HTML pages (not in the control, where TITLE= reaches only its window
    // and /HTML does nothing).
    bool htmlAndPdfTags = true;
    // SENDFAX asks for a fax (not in the control, where the tag is drawn as
    // text).
    bool sendsFaxes = true;
    // The run's form, with the settings its barcode components keep from
    // tag to tag, lives as long as the host rather than one run (the
    // control); elsewhere every run starts from the form's defaults.
    bool formOutlivesRuns = false;

    static HostCapabilities viewer();
    static HostCapabilities library();
    static HostCapabilities control();
};

inline HostCapabilities HostCapabilities::viewer() {
    HostCapabilities h;
    h.writesHtml = false;
    h.exportsSegments = false;
    h.namesPdfFiles = false;
    return h;
}

inline HostCapabilities HostCapabilities::library() {
    HostCapabilities h;
    h.handsModelessPreviewToViewer = true;
    return h;
}

inline HostCapabilities HostCapabilities::control() {
    HostCapabilities h;
    h.keepsPages = true;
    h.rendersQuietly = true;
    h.showsPrintDialogs = false;
    h.messageLineBreakCodes = true;
    h.keepsAppliedOrientation = true;
    h.htmlAndPdfTags = false;
    h.namesPdfFiles = false;
    h.sendsFaxes = false;
    h.formOutlivesRuns = true;
    h.exportsPdf = false;
    return h;
}

// What a run leaves for the runs after it: no run resets these.
struct ProcessState {
    int exportWidth = 640;          // EXPORT=...,WIDTH=
    bool savedPositionSet = false;  // SAVE=POS
    Point savedPosition;
    Point fromPoint;                // FROM
};

class EngineContext {
public:
    explicit EngineContext(const HostCapabilities& capabilities = HostCapabilities::viewer())
        : host(capabilities) {}
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    HostCapabilities host;
    Printer printer;
    PagePrntState pagePrnt;
    ProcessState process;
    // A report run is under way (a second one is refused).
    bool runUnderWay = false;
    // Window messages are being handled between pages (a page change
    // reached from a message handler does not handle them again).
    bool handlingMessages = false;
};

}  // namespace lumeck
