// Output targets and page transitions: every page of a run is drawn on
// exactly one target, chosen when the output opens (the page printer's
// recorded pages, the printer directly, or the PDF writer directly). The
// run calls the routines below; option keywords never open the output,
// every other tag and every text run does (startOutput).
//
// The targets live in output_targets.cpp; what later features add to a
// page change or to the closing of the output (table grid, HTML pages, the
// PDF written from the recorded pages, merging, direct PDF output) is
// reached through the hooks at the end of this header.
#pragma once

#include <memory>
#include <string_view>

namespace lumeck {

class Canvas;
class Interpreter;
class TPageDocument;
class TPagePrinter;

// One output target.
class OutputTarget {
public:
    virtual ~OutputTarget();
    // Opens the document; afterwards canvas() is the canvas of page
    // interp.output.pageCounter.
    virtual void beginDocument(Interpreter& interp) = 0;
    // Ends the finished page and starts the next (the page counter has
    // already been incremented).
    virtual void switchPage(Interpreter& interp) = 0;
    // Closes the document.
    virtual void endDocument(Interpreter& interp) = 0;
    // The canvas of the page being drawn.
    virtual Canvas* canvas() = 0;
    // Number of pages the target holds or has sent (for the end of the run).
    virtual int pageCount() const = 0;
    // Gives up an open document without finishing it (a run that ends by
    // an error or is abandoned); the default closes nothing.
    virtual void abandon(Interpreter& interp);
    // Direct printing: ends the print job in the middle of the page (a tray
    // change); what the page holds so far is printed in it, the rest of the
    // page begins the next job, which starts on the device mode then in
    // force. The default does nothing.
    virtual void restartJob(Interpreter& interp);
    // Direct printing: the page being drawn is left out of the document
    // when nothing is drawn on it yet (a printer change at the top of a
    // page leaves no blank sheet). The default does nothing.
    virtual void skipBlankPage();
    // Raw printer data for the page being drawn, sent before the next page
    // that reaches the printer; false when the target sends none.
    virtual bool sendRaw(std::string_view bytes);
};

// Opens the output when it is not open (first drawing tag or text run).
void startOutput(Interpreter& interp);
// Opens the document on the target the output mode chooses.
void beginDocument(Interpreter& interp);
// Ends the current page and starts the next (form feed, full frame).
void newPage(Interpreter& interp);
// The end-of-page work (new page, end of the run, /PROGRESS).
void endPage(Interpreter& interp);
// Closes the output (end of the run, printer change).
void endDocument(Interpreter& interp);
// Gives up the output of a run that ends by an error or is abandoned: a
// direct print job is aborted rather than left running, so the printer
// object is free for the next run.
void abortOutput(Interpreter& interp);

// The page list of PAGES= for the run: true when direct printing sends the
// page; true when a page after it, up to the report's last page, is listed.
bool pageListed(const Interpreter& interp, long long page);
bool morePagesListed(const Interpreter& interp, long long page);

// The run's document: the one of the run's form, or one the run makes and
// owns (with the font and margins the preview form gives its page printer)
// when the entry gave none. No widget is made.
TPageDocument& ensurePageDocument(Interpreter& interp);
// The widget of a form that shows the run's document (ensurePageDocument):
// the one given, or one the run makes and owns with the settings the
// preview form gives its page printer.
TPagePrinter& ensurePagePrinter(Interpreter& interp);

// Lets the application handle its pending window messages (every tenth
// page change). A call made while messages are being handled does nothing,
// so a page change reached from a message handler cannot nest.
void processPendingMessages(Interpreter& interp);

// A new temporary file for a PDF made only to be shown, mailed or merged:
// made from the prefix "~lPDF" in the temporary folder, the last three
// characters of its name turned into "pdf". Throws std::runtime_error when
// none can be made.
std::string newTemporaryPdf();

// The target the output mode chooses (the interpreter's targetFactory when
// one is installed).
std::unique_ptr<OutputTarget> makeOutputTarget(Interpreter& interp);

// ---- hooks of later features (output_unbuilt.cpp until they land) ----------

// The table ruler's grid is closed at the end of a page (PROGRESS).
void closeTableGrid(Interpreter& interp);
// HTML pages: the page change ends one and begins the next; the end of the
// output ends the last.
void htmlNextPage(Interpreter& interp);
void htmlEndPage(Interpreter& interp);

// ---- PDF (pdf_export.cpp, pdf_merge.cpp, pdf_direct.cpp) ---------------------

// Writes the recorded pages as PDF without asking anything (the export
// dialog's PDF export, for the end of the run and the mail button): to
// pdf.pdfOutputName, split into a file for each PDF-OUTPUT= segment at its
// start page, with the background, the fill-in values, the form fields,
// the bookmarks and the document's settings; shown afterwards when
// PREVIEW=PDF asks for it. A name that does not end in ".pdf" receives a
// copy of the report instead (the saved report). False when it failed;
// the failure is said in a box.
bool exportRecordedPagesToPdf(Interpreter& interp);
// Joins the inputs of PDF-SEGMENT= with their page selections into the
// PDF-MERGE= target ("%SELF%" is the run's PDF).
void mergePdf(Interpreter& interp);
// The direct PDF output target (PDF=DIRECT, PDF-DIRECT).
std::unique_ptr<OutputTarget> makePdfDirectTarget(Interpreter& interp);

}  // namespace lumeck
