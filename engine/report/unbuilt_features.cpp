// What the run needs of features that are not built yet. Each definition
// moves into the file of its feature when that feature lands (and leaves
// this file); until then the run goes on: end-of-run steps do nothing, and
// tags of a missing feature are refused, so they are drawn as text.
#include "interpreter.h"
#include "printer_settings.h"
#include "run_hooks.h"

namespace lumeck {

// ---- alignment --------------------------------------------------------------
void printJLines(Interpreter& interp) {
    // Without the alignment layout the collected runs are drawn one after
    // the other.
    auto runs = std::move(interp.partLines);
    interp.partLines.clear();
    for (std::size_t i = 0; i < runs.size(); ++i) printLine(interp, runs[i].Text, i + 1 < runs.size());
}

bool applyTitleTag(Interpreter& interp, const std::string& tagText) {
    auto eq = tagText.find('=');
    interp.output.windowTitle = eq == std::string::npos ? std::string() : tagText.substr(eq + 1);
    return true;
}

// ---- end of a run -------------------------------------------------------------
void writeHtmlNavigator(Interpreter&) {}
void closeBackgroundPicture(Interpreter&) {}
void sendFax(Interpreter&) {}
int sendMail(Interpreter&, const std::string&) { return 0; }
void runImageExport(Interpreter&) {}
void closeExcelSideFile(Interpreter&) {}
void deleteExcelSideFile(Interpreter& interp) { interp.ruler.sideFileName.clear(); }
void unloadMailLibrary(Interpreter& interp) { interp.mail.mailLibraryLoaded = false; }

// ---- option keywords of later features -------------------------------------------
bool doHtmlTag(Interpreter&, const std::string&) { return true; }
bool doSendMailTag(Interpreter&, const std::string&) { return false; }
bool doMailTag(Interpreter&, const std::string&) { return false; }
bool doPdfTag(Interpreter&, const std::string&) { return false; }
void writeExcelFormula(Interpreter&, const std::string&) {}

}  // namespace lumeck
