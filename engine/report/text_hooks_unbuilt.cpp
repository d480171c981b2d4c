// Definitions of text_hooks.h until the table ruler and HTML code take
// them over.
#include "text_hooks.h"

#include "interpreter.h"

namespace lumeck {

bool evalProgress(Interpreter&, const std::string&) { return false; }

void copyLineToExcelSideFile(Interpreter&) {}

void writeHtmlSpan(Interpreter&, int, int, const std::string&) {}

}  // namespace lumeck
