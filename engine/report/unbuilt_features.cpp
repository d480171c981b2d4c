// What the run needs of features that are not built yet. Each definition
// moves into the file of its feature when that feature lands (and leaves
// this file); until then the run goes on: end-of-run steps do nothing, and
// tags of a missing feature are refused, so they are drawn as text.
#include "interpreter.h"
#include "platform/messages.h"
#include "printer_settings.h"
#include "run_hooks.h"
#include "util/strings.h"

namespace lumeck {

// ---- end of a run -------------------------------------------------------------
void writeHtmlNavigator(Interpreter&) {}
void sendFax(Interpreter&) {}
int sendMail(Interpreter&, const std::string&) { return 0; }
void closeExcelSideFile(Interpreter&) {}
void deleteExcelSideFile(Interpreter& interp) { interp.ruler.sideFileName.clear(); }
void unloadMailLibrary(Interpreter& interp) { interp.mail.mailLibraryLoaded = false; }

// ---- option keywords of later features -------------------------------------------
bool doHtmlTag(Interpreter&, const std::string&) { return true; }
void writeExcelFormula(Interpreter&, const std::string&) {}

// ---- HTML elements of barcodes -----------------------------------------------
void htmlLinearBarcode(Interpreter&, const Rect&, const std::string&) {}
void htmlBarcode2D(Interpreter&, const Rect&, const std::string&) {}

}  // namespace lumeck
