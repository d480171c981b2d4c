// TRANSPARENT=, TIF=, TITLE=, the fax fields, /HTML and /PROGRESS.
#include "letter_tags.h"

#include "drawing_hooks.h"
#include "interpreter.h"
#include "output.h"
#include "pageprinter/page_document.h"
#include "util/strings.h"

namespace lumeck {

// Handlers for tags that mostly just record state for other parts of the run. Each tests the
// upper-cased name that the interpreter keeps from the last doTag call, so doTag must have set it
// first; a mismatch returns NotMine and changes nothing. Titles and fax fields are cut from the
// tag text itself, which keeps their case as written.
TagResult doTagTransparent(Interpreter& interp, const std::string&) {
    if (!startsStr(interp.tagName(), "TRANSPARENT=")) return TagResult::NotMine;
    // Any value other than exactly TRUE, an empty one included, turns transparency off.
    interp.pens.transparent = interp.tagValue() == "TRUE";
    return TagResult::Accepted;
}

TagResult doTagTif(Interpreter& interp, const std::string&) {
    if (!startsStr(interp.tagName(), "TIF=")) return TagResult::NotMine;
    interp.exportBatch.tifCompression = interp.tagValue();
    return TagResult::Accepted;
}

bool applyTitleTag(Interpreter& interp, const std::string& tagText) {
    // The text between the first "=" and a further one, as written.
    const std::string title = getField(2, tagText, '=');
    auto& out = interp.output;
    out.windowTitle = title;
    // A direct print job takes the title when it begins; otherwise the
    // recorded pages print under it and the preview shows it.
    if (!(out.directPrinting && out.outputOpen)) ensurePageDocument(interp).SetTitle(title);
    if (interp.ctx.host.htmlAndPdfTags) {
        // Only empty titles are filled: after TITLE=A and then TITLE=B the window title is B,
        // while the HTML and PDF titles stay A.
        if (interp.html.title.empty()) interp.html.title = htmlEncode(title);
        if (interp.pdf.pdfTitle.empty()) interp.pdf.pdfTitle = title;
    }
    return true;
}

TagResult doTagFax(Interpreter& interp, const std::string& tagText) {
    static constexpr struct {
        const char* name;
        std::string FaxRequest::*field;
    } fields[] = {{"FAX-PRINTER=", &FaxRequest::printer},
                  {"FAX-NUMBER=", &FaxRequest::number},
                  {"FAX-SUBJECT=", &FaxRequest::subject},
                  {"FAX-RECIPNAME=", &FaxRequest::recipName},
                  {"FAX-RECIPCOMPANY=", &FaxRequest::recipCompany}};
    for (const auto& f : fields) {
        if (!startsStr(interp.tagName(), f.name)) continue;
        // A second "=" ends the value: FAX-NUMBER=12=34 stores 12.
        interp.fax.*(f.field) = getField(2, tagText, '=');
        // Only the number sets the mode; the other fields leave it as it was.
        if (f.field == &FaxRequest::number) interp.fax.mode = 'P';  // a char: GCC 12 warns (-Wrestrict) on the literal here
        return TagResult::Accepted;
    }
    return TagResult::NotMine;
}

TagResult doTagCloseHtml(Interpreter& interp, const std::string&) {
    const std::string& name = interp.tagName();
    if (!startsStr(name, "/H")) return TagResult::NotMine;
    // Without the host's HTML and PDF capability the tag is still consumed, but has no effect.
    if (name == "/HTML" && interp.ctx.host.htmlAndPdfTags) interp.html.stopped = true;
    return TagResult::Accepted;
}

TagResult doTagCloseProgress(Interpreter& interp, const std::string&) {
    const std::string& name = interp.tagName();
    if (!startsStr(name, "/P")) return TagResult::NotMine;
    if (name == "/PROGRESS") {
        TableRuler& ruler = interp.ruler;
        if (ruler.progressOn && ruler.rulerOpen) {
            closeTableGrid(interp);
            // Cleared so that a repeated /PROGRESS does not close the same grid twice.
            ruler.rulerOpen = false;
        }
        ruler.progressOn = false;
    }
    return TagResult::Accepted;
}

}  // namespace lumeck
