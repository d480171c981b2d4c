// The handler table of the dispatcher: one row per handler, grouped by the
// first character of the tag name. A chain of one character is tried in
// the order of its rows' order numbers. Add a row here for a new handler.
#include "barcodes.h"
#include "dispatcher.h"
#include "fonts.h"
#include "interpreter.h"
#include "merge_tags.h"
#include "printer_settings.h"
#include "text.h"

namespace lumeck {

const std::vector<HandlerRow>& handlerTable() {
    static const std::vector<HandlerRow> rows = {
        {'@', 10, &doTagAt, "@anything: accepted, nothing else"},
        {'M', 10, &doTagMergeNext, "MERGE-NEXT: the next record of the merge data file"},
        // Text runs and fonts.
        {'A', 1, &flushRunsBeforeATag, "any A tag: the collected alignment runs are drawn first"},
        {'A', 20, &doTagAdjust, "ADJUST=LPI, ADJUST=CPI"},
        {'A', 30, &doTagAngle, "ANGLE=degrees"},
        {'B', 10, &doTagBold, "B: bold"},
        {'B', 50, &doTagBarcode, "BARCODE...: a barcode in the tag rectangle"},
        {'C', 10, &doTagCpi, "CPI=n, CPIn"},
        {'C', 30, &doTagCharset, "CHARSET=name or number"},
        {'F', 40, &doTagFgColor, "FGCOLOR=colour"},
        {'F', 90, &doTagFontName, "F<name>: font name (after the other F tags)"},
        {'I', 30, &doTagItalic, "I: italic"},
        {'K', 10, &doTagStrikeOut, "K: strike-out"},
        {'L', 10, &doTagLpi, "LPI=n, LPIn"},
        {'P', 90, &doTagFontSize, "P<size>: font size in points (after the PDF and other P tags)"},
        {'T', 40, &doTagTruncate, "TRUNCATEw=text"},
        {'U', 10, &doTagUnderline, "U: underline"},
        {'W', 10, &doTagWidth, "WIDTHw=text"},
        // Printer settings.
        {'E', 50, &doTagEscape, "ESCAPE=data: raw printer data for the page"},
        {'O', 10, &doTagO, "O with PORTRAIT or LANDSCAPE"},
        {'X', 10, &doTagX, "X<n>: copies"},
        {'/', 10, &doTagCloseFont, "/ANGLE (other /A consumed), /B (not /BACK), /I (not /INDENT), /K, /U"},
    };
    return rows;
}

}  // namespace lumeck
