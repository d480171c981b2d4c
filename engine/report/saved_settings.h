// SAVE= and RESTORE=: the text settings a report keeps and brings back
// later (lines and characters per inch, the length unit, the font, the
// position). The kept position lasts for the process, the rest for one run.
#pragma once

#include "dispatcher.h"

#include <string>

namespace lumeck {

class Interpreter;

// ---- tag handlers (rows of handler_table.cpp) --------------------------------
// SAVE=items: LPI, CPI, UNITS, FONT, POS... (comma-separated, any order).
TagResult doTagSave(Interpreter& interp, const std::string& tagText);
// RESTORE=items: what SAVE= kept for each item; then the page geometry is
// measured again from the printer with the restored measures.
TagResult doTagRestore(Interpreter& interp, const std::string& tagText);

}  // namespace lumeck
