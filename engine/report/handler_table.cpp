// The handler table of the dispatcher: one row per handler, grouped by the
// first character of the tag name. A chain of one character is tried in
// the order of its rows' order numbers. Add a row here for a new handler.
#include "alignment.h"
#include "dispatcher.h"
#include "fonts.h"
#include "frames.h"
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
        // Alignment and column moves.
        {'C', 20, &doTagCenter, "CENTER..., CENTER=target, CENTER#NAME: centred text"},
        {'C', 90, &doTagColumn, "C#NAME, C+n, C-n, Cn and any other C tag: column move (after the other C tags)"},
        {'D', 10, &doTagDecimal, "DEC=target, DECIMAL=target: decimal alignment"},
        {'J', 10, &doTagJust, "JUST..., JUSTIFY=target, JUSTIFY#NAME: justified text"},
        {'R', 20, &doTagRight, "RIGHT..., RIGHT#NAME: right-aligned text (after the R chain's first step)"},
        {'/', 20, &doTagCloseAlignment, "/C..., /J..., /R...: end of the alignment"},
        // Named positions and frames.
        {'#', 10, &doTagDefinePosition, "#NAME: define a named position"},
        {'=', 10, &doTagGoToPosition, "=NAME, =#NAME: go to a named position"},
        {'A', 10, &doTagAtPosition, "AT=v[,h]: move to a position"},
        {'C', 40, &doTagChain, "CHAIN=A,B,...: chain frames"},
        {'F', 50, &doTagFrame, "FRAME#NAME: define a frame (after FGCOLOR=, before the font name)"},
        {'I', 20, &doTagIndent, "INDENT, INDENT=n, INDENT=Cn: indent in a frame (after IMAGE)"},
        {'N', 10, &doTagNextFrame, "NEXTFRAME: go on in the next frame"},
        {'U', 20, &doTagUse, "USE#NAME[,AUTO]: text flows in a frame"},
        {'/', 30, &doTagCloseFrame, "/USE..., /INDENT"},
        // Printer settings.
        {'E', 50, &doTagEscape, "ESCAPE=data: raw printer data for the page"},
        {'O', 10, &doTagO, "O with PORTRAIT or LANDSCAPE"},
        {'X', 10, &doTagX, "X<n>: copies"},
        {'/', 10, &doTagCloseFont, "/ANGLE (other /A consumed), /B (not /BACK), /I (not /INDENT), /K, /U"},
    };
    return rows;
}

}  // namespace lumeck
