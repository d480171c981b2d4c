// What the run needs of features that are not built yet. Each definition
// moves into the file of its feature when that feature lands (and leaves
// this file); until then the run goes on: end-of-run steps do nothing, and
// tags of a missing feature are refused, so they are drawn as text.
#include "interpreter.h"
#include "printer_settings.h"
#include "run_hooks.h"
#include "util/strings.h"

namespace lumeck {

// ---- alignment --------------------------------------------------------------
void printJLines(Interpreter& interp) {
    // Without the alignment layout the collected runs are drawn one after
    // the other.
    auto runs = std::move(interp.partLines);
    interp.partLines.clear();
    for (std::size_t i = 0; i < runs.size(); ++i) printLine(interp, runs[i].Text, i + 1 < runs.size());
}

// ---- end of a run -------------------------------------------------------------
void writeHtmlNavigator(Interpreter&) {}
void sendFax(Interpreter&) {}
int sendMail(Interpreter&, const std::string&) { return 0; }
void runImageExport(Interpreter&) {}
void closeExcelSideFile(Interpreter&) {}
void deleteExcelSideFile(Interpreter& interp) { interp.ruler.sideFileName.clear(); }
void unloadMailLibrary(Interpreter& interp) { interp.mail.mailLibraryLoaded = false; }
void createThumbnail(Interpreter&) {}

// ---- option keywords of later features -------------------------------------------
bool doHtmlTag(Interpreter&, const std::string&) { return true; }
bool doSendMailTag(Interpreter&, const std::string&) { return false; }
bool doMailTag(Interpreter&, const std::string&) { return false; }
void writeExcelFormula(Interpreter&, const std::string&) {}

// ---- tags of later features ----------------------------------------------------
TagResult doTagImage(Interpreter& interp, const std::string&) {
    return startsStr(interp.tagName(), "IMAGE") ? TagResult::Refused : TagResult::NotMine;
}
TagResult doTagBarcode(Interpreter& interp, const std::string&) {
    return startsStr(interp.tagName(), "BARCODE") ? TagResult::Refused : TagResult::NotMine;
}

}  // namespace lumeck
