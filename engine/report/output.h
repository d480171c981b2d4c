// Output targets and page transitions: every page of a run is drawn on
// exactly one target, chosen when the output opens (the page printer's
// recorded pages, the printer directly, or the PDF writer directly). The
// run calls the routines below; option keywords never open the output,
// every other tag and every text run does (startOutput).
//
// The output targets are filled in by the output-target code (output*.cpp);
// the run's core only relies on the routines and the interface declared
// here.
#pragma once

namespace lumeck {

class Canvas;
class Interpreter;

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
};

// Opens the output when it is not open (first drawing tag or text run).
void startOutput(Interpreter& interp);
// Opens the document on the target the output mode chooses.
void beginDocument(Interpreter& interp);
// Ends the current page and starts the next (form feed, full frame).
void newPage(Interpreter& interp);
// The end-of-page work (new page, end of the run, /PROGRESS).
void endPage(Interpreter& interp);
// Closes the output (end of the run, printer change, tray change).
void endDocument(Interpreter& interp);

}  // namespace lumeck
