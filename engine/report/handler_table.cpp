// The handler table of the dispatcher: one row per handler, grouped by the
// first character of the tag name. A chain of one character is tried in
// the order of its rows' order numbers; a tag that no row of its chain
// takes is refused (drawn as text). Add a row here for a new handler.
//
// A few tags never reach their chain because an option keyword takes them
// first: BIN= (B), TITLE= (T), PAGES= and the PDF tags (P), the MAIL tags
// (M), SENDMAIL (S), LANG (L), FORMAT=, FONTS= and FONT= (F).
#include "alignment.h"
#include "background.h"
#include "barcodes.h"
#include "dispatcher.h"
#include "fonts.h"
#include "frames.h"
#include "images.h"
#include "interpreter.h"
#include "letter_tags.h"
#include "lines_boxes.h"
#include "merge_tags.h"
#include "pdf_tags.h"
#include "printer_settings.h"
#include "request_tags.h"
#include "row_tags.h"
#include "run_hooks.h"
#include "saved_settings.h"
#include "sensitive_tags.h"
#include "text.h"

namespace lumeck {

const std::vector<HandlerRow>& handlerTable() {
    static const std::vector<HandlerRow> rows = {
        {'#', 10, &doTagDefinePosition, "#NAME: the current point becomes a named position"},
        {'=', 10, &doTagGoToPosition, "=NAME, =#NAME: a move to a named position"},
        {'@', 10, &doTagAt, "@anything: accepted, nothing else"},

        {'A', 1, &flushRunsBeforeATag, "any A tag: the collected alignment runs are drawn first"},
        {'A', 10, &doTagAtPosition, "AT=v[,h]"},
        {'A', 20, &doTagAdjust, "ADJUST=LPI, ADJUST=CPI"},
        {'A', 30, &doTagAngle, "ANGLE=degrees"},

        {'B', 10, &doTagBold, "B: bold"},
        {'B', 20, &doTagBgColor, "BGCOLOR=colour: the fill colour of shapes"},
        {'B', 30, &doTagBack, "BACK...: drawing goes to the background picture"},
        {'B', 50, &doTagBarcode, "BARCODE...: a barcode in the tag rectangle"},

        {'C', 10, &doTagCpi, "CPI=n, CPIn"},
        {'C', 20, &doTagCenter, "CENTER..., CENTER#NAME"},
        {'C', 30, &doTagCharset, "CHARSET=name or number"},
        {'C', 40, &doTagChain, "CHAIN=A,B,...: next frames"},
        {'C', 90, &doTagColumn, "any other C tag: a column move (C#NAME, C+n, C-n, Cn)"},

        {'D', 10, &doTagDecimal, "DEC=..., DECIMAL=..."},

        {'E', 10, &doTagEllipse, "ELLIPSE[#NAME]"},
        {'E', 50, &doTagEscape, "ESCAPE=data: raw printer data for the page"},

        {'F', 10, &doTagFrom, "FROM: the start point of lines and tag rectangles"},
        {'F', 20, &doTagFax, "FAX-PRINTER=, FAX-NUMBER=, FAX-SUBJECT=, FAX-RECIPNAME=, FAX-RECIPCOMPANY="},
        {'F', 30, &doTagFillRect, "FILLRECT, FILLRECT), FILLRECT|, FILLRECT+ [#NAME]"},
        {'F', 40, &doTagFgColor, "FGCOLOR=colour"},
        {'F', 50, &doTagFrame, "FRAME#NAME"},
        {'F', 90, &doTagFontName, "F<name>: font name (after the other F tags)"},

        {'I', 10, &doTagImage, "IMAGE[(l,t,r,b)][#NAME]=file: a picture"},
        {'I', 20, &doTagIndent, "INDENT, INDENT=n, INDENT=Cn"},
        {'I', 30, &doTagItalic, "I: italic"},

        {'J', 10, &doTagJust, "JUST..., JUSTIFY#NAME"},

        {'K', 10, &doTagStrikeOut, "K: strike-out"},

        {'L', 10, &doTagLpi, "LPI=n, LPIn"},
        {'L', 20, &doTagLineColor, "LINECOLOR=colour"},
        {'L', 30, &doTagLine, "LINE, LINE#NAME: a line to the current point"},

        {'M', 10, &doTagMergeNext, "MERGE-NEXT: the next record of the merge data file"},

        {'N', 10, &doTagNextFrame, "NEXTFRAME"},

        {'O', 10, &doTagO, "O with PORTRAIT or LANDSCAPE"},

        {'P', 10, &doTagPdfA, "PDF-A, PDF-A=x: PDF/A (through the keyword PDF)"},
        {'P', 20, &doTagPen, "PEN=style"},
        {'P', 30, &doTagPie, "PIE#NAME,START=p,END=p: a pie slice"},
        {'P', 40, &doTagPdf, "the other PDF- tags (through the keyword PDF)"},
        {'P', 90, &doTagFontSize, "P<size>: font size in points (after the other P tags)"},

        {'R', 1, &flushRunsBeforeRTag, "any R tag: runs drawn, the tag rectangle's far corner recorded"},
        {'R', 10, &doTagRotate, "ROTATE=degrees: the rotation of the next picture"},
        {'R', 20, &doTagRight, "RIGHT..., RIGHT#NAME"},
        {'R', 30, &doTagRestore, "RESTORE=items"},
        {'R', 40, &doTagRectOrRowMove, "RECT[#NAME]; any other R tag: a row move (R+n, R-n, R#NAME, Rn)"},

        {'S', 10, &doTagStatus, "STATUS=text: the preview's status text"},
        {'S', 20, &doTagSendFax, "SENDFAX, SENDFAX=I[,NOPREVIEW], SENDFAX=P: the fax request"},
        {'S', 30, &doTagSave, "SAVE=items"},
        {'S', 50, &doTagSensitive, "SENSITIVE[#NAME][,KEY=value]...: a fill-in field, button or link"},

        {'T', 10, &doTagTransparent, "TRANSPARENT=word"},
        {'T', 20, &doTagTif, "TIF=compression"},
        {'T', 40, &doTagTruncate, "TRUNCATEw=text"},

        {'U', 10, &doTagUnderline, "U: underline"},
        {'U', 20, &doTagUse, "USE#NAME[,AUTO]"},

        {'W', 10, &doTagWidth, "WIDTHw=text"},

        {'X', 10, &doTagX, "X<n>: copies"},

        {'|', 10, &doTagPenWidth, "|n: pen width in dots; ||n: in 1/300 inch"},

        // Closing tags, by the first character after "/"; a name no row
        // takes is refused.
        {'/', 10, &doTagCloseFont, "/ANGLE (other /A consumed), /B (not /BACK), /I (not /INDENT), /K, /U"},
        {'/', 20, &doTagCloseBack, "/BACK...: the background picture is complete"},
        {'/', 30, &doTagCloseAlignment, "/C..., /J..., /R...: the alignment ends"},
        {'/', 40, &doTagCloseHtml, "/HTML (other /H consumed)"},
        {'/', 50, &doTagCloseFrame, "/INDENT; /USE...: the text leaves the frame"},
        {'/', 60, &doTagCloseProgress, "/PROGRESS (other /P consumed)"},
    };
    return rows;
}

}  // namespace lumeck
