// The letter tags that set state for other features: picture transparency
// (TRANSPARENT=), the TIFF compression of the image export (TIF=), the
// window and document title (TITLE=), the fax fields (FAX-...), and the
// closing tags of the HTML pages (/HTML) and of the table ruler
// (/PROGRESS).
#pragma once

#include "dispatcher.h"

#include <string>

namespace lumeck {

class Interpreter;

// TITLE=text (through its option keyword; the case as written is kept):
// the title of the window, the print job and, where still empty, of the
// HTML pages and the PDF. Always true.
bool applyTitleTag(Interpreter& interp, const std::string& tagText);

// ---- tag handlers (rows of handler_table.cpp) --------------------------------
TagResult doTagTransparent(Interpreter& interp, const std::string& tagText);  // TRANSPARENT=word
TagResult doTagTif(Interpreter& interp, const std::string& tagText);          // TIF=compression
// FAX-PRINTER=, FAX-NUMBER=, FAX-SUBJECT=, FAX-RECIPNAME=, FAX-RECIPCOMPANY=
TagResult doTagFax(Interpreter& interp, const std::string& tagText);
// /H...: exactly /HTML stops the HTML pages; any other name is consumed.
TagResult doTagCloseHtml(Interpreter& interp, const std::string& tagText);
// /P...: exactly /PROGRESS ends the table ruler; any other name is consumed.
TagResult doTagCloseProgress(Interpreter& interp, const std::string& tagText);

}  // namespace lumeck
