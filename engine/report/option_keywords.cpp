// The option keywords of the dispatcher, in their test order: whole words
// that set the run's options and never open the output. Each row's handler
// answers Accepted, Refused, or NotMine to let the tests go on with the
// next row.
#include "dispatcher.h"

#include "interpreter.h"
#include "letter_tags.h"
#include "option_values.h"
#include "printer_settings.h"
#include "printer_settings_tables.h"
#include "run_hooks.h"
#include "text.h"

#include "pageprinter/page_document.h"
#include "pageprinter/page_printer_state.h"
#include "platform/process.h"
#include "util/numbers.h"
#include "util/strings.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <dlfcn.h>
#include <filesystem>

namespace lumeck {

namespace {

using R = TagResult;
constexpr R Accepted = R::Accepted;

R accepted(bool yes) { return yes ? R::Accepted : R::Refused; }

// The text after the first "=" of the tag text, in its case as written.
std::string afterEquals(const std::string& tagText) {
    // Only the first "=" splits the text, so a value may hold further ones: "XLS-TITLE=a=b" gives
    // "a=b". A text without "=" gives the same empty string as one that ends at its "=".
    auto eq = tagText.find('=');
    return eq == std::string::npos ? std::string() : tagText.substr(eq + 1);
}

// The comma-separated items of a value.
std::vector<std::string> items(const std::string& value) {
    // The list has at least one item: an empty value gives one empty string, and "A,,B" gives "A",
    // "" and "B". exportSegment relies on this when it takes fields[0] without a test. Blanks
    // around an item are kept.
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = value.find(',', start);
        out.push_back(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

// A number that passes the number test and is not empty, as its whole part
// kept within the range of an int.
std::optional<int> wholePart(const std::string& text) {
    // The fraction is cut towards zero, so "2.9" gives 2 and "-2.9" gives -2. The clamp has to
    // come before the cast, because converting a double outside the range of int is undefined. An
    // infinite or NaN result counts as no number.
    if (text.empty() || !isNumber(text)) return std::nullopt;
    double v = std::trunc(toFloat(text));
    if (!std::isfinite(v)) return std::nullopt;
    return int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

// A text shorter than count comes back whole, since substr stops at the end of the string.
std::string firstChars(const std::string& text, std::size_t count) { return text.substr(0, count); }

// The page number an image export segment starts at: the page the page
// printer records (1 when it records none).
int currentPageForExport(const Interpreter& interp) {
    int page = interp.referencePageNumber();
    return page == 0 ? 1 : page;
}

// ---- the rows -------------------------------------------------------------------

R kwDebug(Interpreter&, const std::string&) { return Accepted; }
R kwOutlook(Interpreter& i, const std::string&) { i.mail.outlookChannel = true; return Accepted; }
R kwNoOutlook(Interpreter& i, const std::string&) { i.mail.outlookChannel = false; return Accepted; }
R kwExcel(Interpreter& i, const std::string&) { i.ruler.excelOn = true; return Accepted; }
R kwLockToolbars(Interpreter& i, const std::string&) { i.previewOptions.lockToolbars = true; return Accepted; }
R kwNoExcel(Interpreter& i, const std::string&) { i.ruler.excelOn = false; return Accepted; }

R kwViewPage(Interpreter& i, const std::string&) {
    // The page stays text here and is not tested for being a number.
    i.previewOptions.startPage = trimBlanks(i.tagValue());
    return Accepted;
}

R kwXls(Interpreter& i, const std::string& tagText) {
    // Two kinds of tag arrive here. "XLS-name=value" stores a setting in the ruler; anything else
    // that begins with XLS goes to writeExcelFormula. The setting is recognised in the tag name,
    // but its value is cut from the tag text, which keeps the case as written.
    const std::string& name = i.tagName();
    if (name.size() > 3 && name[3] == '-' && name.find('=') != std::string::npos) {
        const std::string setting = name.substr(4);
        const std::string value = afterEquals(tagText);
        struct Field {
            const char* name;
            std::string TableRuler::*field;
        };
        // Each setting is paired with a pointer to the ruler member it fills. No name in the table
        // is the beginning of another, so the order of the entries does not affect which one is
        // found.
        static const Field fields[] = {
            {"LEFT-HEADER", &TableRuler::xlsLeftHeader},   {"RIGHT-HEADER", &TableRuler::xlsRightHeader},
            {"CENTER-HEADER", &TableRuler::xlsCenterHeader}, {"LEFT-FOOTER", &TableRuler::xlsLeftFooter},
            {"CENTER-FOOTER", &TableRuler::xlsCenterFooter}, {"RIGHT-FOOTER", &TableRuler::xlsRightFooter},
            {"TITLE", nullptr},                            {"COLUMNS", &TableRuler::xlsColumns},
            {"DECIMAL", &TableRuler::xlsDecimal},
        };
        // The setting still carries its "=value" part, as in "COLUMNS=...", so it is compared by
        // its beginning and not as a whole.
        for (const auto& f : fields) {
            if (setting.rfind(f.name, 0) != 0) continue;
            if (f.field) i.ruler.*(f.field) = value;  // XLS-TITLE= changes nothing that is used
            break;
        }
        // A setting that matches no entry is accepted too and changes nothing, so no later row
        // gets to see it.
        return Accepted;
    }
    // Without a side file name there is nowhere to write the formula, and the tag is accepted
    // without effect.
    if (!i.ruler.sideFileName.empty()) writeExcelFormula(i, tagText);
    return Accepted;
}

R kwPrint(Interpreter& i, const std::string&) {
    // A host with keepsPages set keeps its own output choices, so the tag is consumed before its
    // value is looked at.
    if (i.ctx.host.keepsPages) return Accepted;
    const std::string v = trimBlanks(i.tagValue());
    if (v == "NO" || v == "FALSE")
        i.output.printWanted = false;
    else if (v == "YES" || v == "TRUE")
        i.output.printWanted = true;
    else if (v == "DIRECT")
        i.output.directPrinting = true;
    else if (v == "FULL")
        i.output.reducedPrintDialog = true;
    // A value outside the tested ones leaves the output settings as they were. DIRECT and FULL set
    // their own flags and do not touch printWanted.
    return Accepted;
}

R kwSendMail(Interpreter& i, const std::string& tagText) { return accepted(doSendMailTag(i, tagText)); }

R kwPdfDirect(Interpreter& i, const std::string&) {
    if (!i.ctx.host.keepsPages) i.output.pdfDirect = true;
    return Accepted;
}

R kwCloseOnPrint(Interpreter& i, const std::string&) { i.output.closeOnPrint = true; return Accepted; }

R kwMail(Interpreter& i, const std::string& tagText) {
    doMailTag(i, tagText);
    return Accepted;
}

R kwPages(Interpreter& i, const std::string& tagText) {
    const std::string list = afterEquals(tagText);
    // The list is checked before it is stored, so a refused tag leaves an earlier page list in
    // force.
    if (!isPageList(list)) return R::Refused;
    i.output.pageList = list;
    return Accepted;
}

R kwLeft(Interpreter& i, const std::string&) {
    if (i.tagValue().empty()) return Accepted;
    // The offset is counted from physOffsetX, not from the paper edge: a length of 200 dots with a
    // physOffsetX of 50 gives 150. The current position moves there at once, so what follows
    // starts at the new margin.
    i.geometry.leftOffset = unitsToDots(i.tagValue(), i.geometry.dpiX) - i.geometry.physOffsetX;
    i.position.currentX = i.geometry.leftOffset;
    return Accepted;
}

R kwTop(Interpreter& i, const std::string&) {
    if (i.tagValue().empty()) return Accepted;
    i.geometry.topOffset = unitsToDots(i.tagValue(), i.geometry.dpiY) - i.geometry.physOffsetY;
    // The offset is added to the current height: 30 with a topOffset of 150 gives 180. The sum is
    // formed in double, so it cannot overflow an int before truncDots brings it back to a dot
    // count.
    i.position.currentY = truncDots(double(i.position.currentY) + i.geometry.topOffset);
    return Accepted;
}

R kwToolbar(Interpreter& i, const std::string&) {
    i.setToolbarButtons(i.tagValue());
    return Accepted;
}

R kwReadOnly(Interpreter& i, const std::string&) {
    i.ctx.pagePrnt.ReadOnlyFields = true;
    return Accepted;
}

R kwHtml(Interpreter& i, const std::string& tagText) {
    doHtmlTag(i, tagText);
    return Accepted;
}

R kwFormat(Interpreter& i, const std::string&) {
    setPaperFormat(i, i.tagValue());
    // The metrics are read after the paper format is set; read before it, they would describe the
    // former paper. The orientation handlers keep the same order.
    getPrinterMetrics(i);
    return Accepted;
}

R kwTitle(Interpreter& i, const std::string& tagText) { return accepted(applyTitleTag(i, tagText)); }

R kwPrinterCopies(Interpreter& i, const std::string&) {
    i.ctx.pagePrnt.UsePrinterCopies = true;
    return Accepted;
}

R kwNoThumbnail(Interpreter& i, const std::string&) { i.previewOptions.showThumbnails = false; return Accepted; }
// Accepting the tag without acting on it ends the tests, so it does not reach the rows below.
R kwTimeOut(Interpreter&, const std::string&) { return Accepted; }

R kwPrinter(Interpreter& i, const std::string& tagText) {
    // "PRINTER=name" and "PRINTERname" alike.
    std::string value = tagText.size() > 7 && tagText[7] == '=' ? tagText.substr(8) : tagText.substr(7);
    if (selectPrinter(i, value)) {
        // A paper format chosen earlier is applied again, now to the newly selected printer.
        if (!i.device.paperFormat.empty()) setPaperFormat(i, i.device.paperFormat);
        // COPIES=ALWAYS clears copiesFromDialog. After "COPIES=3,ALWAYS" a later PRINTER tag
        // therefore leaves the count at 3 instead of taking the printer's own.
        if (i.output.copiesFromDialog) {
            try {
                i.ctx.pagePrnt.PrinterCopies = selectedPrinterCopies(i);
            } catch (...) {
                // The printer was selected; when its copy count cannot be
                // read, the run's own copy count stays in force.
            }
        }
    } else {
        // A printer that cannot be selected abandons the run. The tag itself still counts as
        // accepted, so the caller has to look at runAbandoned to notice the failure.
        i.runAbandoned = true;
    }
    return Accepted;
}

R kwPreview(Interpreter& i, const std::string& tagText) {
    // The tag alone asks for the preview, unless noPreviewMode forbids it. This is set before the
    // items are read, because PDF and NO among them switch it off again.
    if (!i.ctx.host.keepsPages) i.output.previewWanted = !i.noPreviewMode;
    if (tagText.size() > 7 && tagText[7] == '=') {
        // The items act from left to right, so a later one can overrule an earlier one: "NO,PDF"
        // first asks for printing, then replaces that with the PDF view. "X=10,Y=-5,W=800" sets
        // windowLeft to 10, windowTop to -1 and windowWidth to 800.
        for (const std::string& raw : items(i.tagValue())) {
            const std::string item = trimBlanks(raw);
            const auto eq = item.find('=');
            if (item == "PDF") {
                // Only this item is skipped for such a host; window sizes and zoom in the same tag
                // still apply.
                if (i.ctx.host.keepsPages) continue;
                i.pdf.pdfView = true;
                i.output.previewWanted = false;
                i.output.printWanted = false;
            } else if (item == "NORMAL") {
                i.previewOptions.windowState = 'N';  // a char: GCC 12 warns (-Wrestrict) on the literal here
            } else if (eq != std::string::npos && wholePart(item.substr(eq + 1))) {
                // The condition above has established that there is a number, so the optional can
                // be read directly. Any negative number becomes -1, while 0 stays 0. A letter
                // other than X, Y, W or H is dropped without effect.
                int n = *wholePart(item.substr(eq + 1));
                if (n < 0) n = -1;
                const std::string which = item.substr(0, eq);
                if (which == "X") i.previewOptions.windowLeft = n;
                else if (which == "Y") i.previewOptions.windowTop = n;
                else if (which == "W") i.previewOptions.windowWidth = n;
                else if (which == "H") i.previewOptions.windowHeight = n;
            } else if (item == "NO") {
                if (i.ctx.host.keepsPages) continue;
                i.output.previewWanted = false;
                i.pdf.pdfView = false;
                i.output.printWanted = true;
            } else {
                // What no other branch takes becomes the zoom text, including an item such as
                // "X=abc" whose right side is not a number.
                i.previewOptions.zoomText = item;
            }
        }
    }
    return Accepted;
}

// loadMessages empties the message list before it searches, so a file that is not found leaves no
// messages from an earlier LANG tag. A file that is found but cannot be opened throws
// ReportIoError out of this handler.
R kwLang(Interpreter& i, const std::string& tagText) {
    // The file name keeps its case (file names are case-sensitive here).
    i.loadMessages(portablePath(afterEquals(tagText)));
    return Accepted;
}

R kwProgress(Interpreter& i, const std::string&) { i.ruler.progressOn = true; return Accepted; }

R kwSilent(Interpreter& i, const std::string&) {
    // FALSE is the one value that switches silent mode off; an empty value or NO switches it on.
    i.output.silentMode = i.tagValue() != "FALSE";
    return Accepted;
}

R kwCollate(Interpreter& i, const std::string&) {
    // When both words appear, the last one counts; other items are ignored.
    for (const std::string& item : items(i.tagValue())) {
        if (item == "FALSE") i.output.collateOn = false;
        else if (item == "TRUE") i.output.collateOn = true;
    }
    return Accepted;
}

R kwPrintDialog(Interpreter& i, const std::string&) {
    const std::string& v = i.tagValue();
    if (v == "FALSE" || v == "NO") i.output.printDialogAllowed = false;
    else if (v == "TRUE" || v == "YES") i.output.printDialogAllowed = true;
    return Accepted;
}

R kwCopies(Interpreter& i, const std::string&) {
    // A count and ALWAYS can stand in one tag, in either order. "2.7" counts as 2, a negative
    // number is ignored, and of several valid numbers the last one stays.
    for (const std::string& item : items(i.tagValue())) {
        if (item == "ALWAYS") {
            i.output.copiesFromDialog = false;
        } else if (auto n = wholePart(item)) {
            // As X refuses them, a number no device mode can hold is no copy count.
            if (*n >= 0 && *n <= deviceModeFieldMax) i.ctx.pagePrnt.PrinterCopies = *n;
        }
    }
    return Accepted;
}

R kwExport(Interpreter& i, const std::string& tagText) {
    // A host that exports no segments accepts the tag and leaves exportBatch as it is.
    if (!i.ctx.host.exportsSegments) return Accepted;
    i.exportSegment(tagText);
    return Accepted;
}

R kwMergeInput(Interpreter& i, const std::string& tagText) {
    // The name is cut to 999 characters before its path is converted, the same limit exportSegment
    // puts on its value.
    i.openMergeInput(portablePath(firstChars(afterEquals(tagText), 999)));
    return Accepted;
}

R kwOrientationO(Interpreter& i, const std::string&) {
    // The leading O is dropped, so "OPORTRAIT" reaches setPageOrientation as "PORTRAIT". The row
    // matches exactly, so no other words arrive here.
    setPageOrientation(i, i.tagName().substr(1));
    getPrinterMetrics(i);
    return Accepted;
}

R kwOrientation(Interpreter& i, const std::string&) {
    setPageOrientation(i, i.tagName());
    getPrinterMetrics(i);
    return Accepted;
}

R kwUnits(Interpreter& i, const std::string&) {
    // Exactly "MM" selects millimetres; any other value, even an empty one, selects inches.
    i.geometry.unitsMode = i.tagValue() == "MM" ? LengthUnit::Millimetres : LengthUnit::Inches;
    return Accepted;
}

R kwDuplex(Interpreter& i, const std::string&) {
    // The mode goes to two places: the page document, if there is one yet, and the printer
    // settings. Changing only one of them would let the two disagree.
    if (i.pageDocument) i.pageDocument->Duplex = duplexModeOf(i.tagValue());
    setDuplex(i, i.tagValue());
    return Accepted;
}

R kwNoDuplex(Interpreter& i, const std::string&) {
    if (i.pageDocument) i.pageDocument->Duplex = DuplexMode::Simplex;
    setDuplex(i, "NO");
    return Accepted;
}

R kwFonts(Interpreter& i, const std::string&) {
    setTrueTypeOption(i, i.tagValue());
    return Accepted;
}

R kwAlign(Interpreter& i, const std::string&) {
    if (i.tagValue() == "BASE") i.position.textAlign = TextAlign::Baseline;
    else if (i.tagValue() == "TOP") i.position.textAlign = TextAlign::Top;
    return Accepted;
}

R kwProLabels(Interpreter& i, const std::string&) {
    // An empty or non-numeric value keeps the factor already in force.
    if (!i.tagValue().empty() && isNumber(i.tagValue())) i.ruler.rulerFactor = toFloat(i.tagValue());
    return Accepted;
}

R kwPdf(Interpreter& i, const std::string& tagText) {
    // PDF=DIRECT and PDF-DIRECT do not arrive here, because their own row stands earlier and
    // accepts them.
    doPdfTag(i, tagText);
    return Accepted;
}

R kwModal(Interpreter& i, const std::string&) {
    // There are three ways out. A host that does not hand previews to the viewer accepts the tag
    // without effect. Otherwise NO and FALSE start the viewer, and a different value is passed on
    // to the later tests as NotMine.
    if (!i.ctx.host.handsModelessPreviewToViewer) return Accepted;
    if (i.tagValue() != "NO" && i.tagValue() != "FALSE") return R::NotMine;
    return accepted(handReportToViewer(i));
}

R kwBin(Interpreter& i, const std::string&) {
    auto bin = getBinNumber(i.tagValue());
    // The refusal comes before the cast below, which would otherwise cut a larger number down to
    // its low 16 bits.
    if (!bin) return R::Refused;  // a number a 16-bit device-mode field cannot hold
    setBin(i, std::uint16_t(*bin));
    return Accepted;
}

R kwSearch(Interpreter& i, const std::string&) {
    const std::string& v = i.tagValue();
    if (v == "Y" || v == "YES") i.text.searchEnabled = true;
    else if (v == "N" || v == "NO") i.text.searchEnabled = false;
    return Accepted;
}

R kwBlackWhite(Interpreter& i, const std::string&) {
    // This flag and colorWanted are set as a pair, here and in kwColor, so the later of the two
    // tags decides and they are not both on.
    i.output.monochromeWanted = true;
    i.output.colorWanted = false;
    return Accepted;
}

R kwColor(Interpreter& i, const std::string&) {
    i.output.colorWanted = true;
    i.output.monochromeWanted = false;
    return Accepted;
}

constexpr KeywordMatch Exact = KeywordMatch::Exact;
constexpr KeywordMatch Begins = KeywordMatch::Begins;

}  // namespace

// The order of the rows is part of the behaviour, since the first one that matches gets the tag.
// PRINTERCOPIES must stand before PRINTER, which would take it for a printer called "COPIES", and
// PDF=DIRECT before PDF. The list is built once and stays unchanged, which the index below needs
// because it keeps pointers to the rows.
const std::vector<KeywordRow>& optionKeywords() {
    static const std::vector<KeywordRow> rows = {
        {"DEBUG=", nullptr, Begins, kwDebug},
        {"OUTLOOK", nullptr, Exact, kwOutlook},
        {"/OUTLOOK", nullptr, Exact, kwNoOutlook},
        {"EXCEL", nullptr, Exact, kwExcel},
        {"LOCKTOOLBARS", nullptr, Exact, kwLockToolbars},
        {"/EXCEL", nullptr, Exact, kwNoExcel},
        {"VIEWPAGE", nullptr, Begins, kwViewPage},
        {"XLS", nullptr, Begins, kwXls},
        {"PRINT=", nullptr, Begins, kwPrint},
        {"SENDMAIL", nullptr, Begins, kwSendMail},
        {"PDF=DIRECT", "PDF-DIRECT", Exact, kwPdfDirect},
        {"CLOSEONPRINT", nullptr, Begins, kwCloseOnPrint},
        {"MAIL", nullptr, Begins, kwMail},
        {"PAGES=", nullptr, Begins, kwPages},
        {"LEFT=", nullptr, Begins, kwLeft},
        {"TOP=", nullptr, Begins, kwTop},
        {"TOOLBAR=", nullptr, Begins, kwToolbar},
        {"READONLY", nullptr, Begins, kwReadOnly},
        {"HTML", nullptr, Begins, kwHtml},
        {"FORMAT=", nullptr, Begins, kwFormat},
        {"TITLE=", nullptr, Begins, kwTitle},
        {"PRINTERCOPIES", nullptr, Exact, kwPrinterCopies},
        {"/THUMBNAIL", nullptr, Begins, kwNoThumbnail},
        {"TIME-OUT", nullptr, Begins, kwTimeOut},
        {"PRINTER", nullptr, Begins, kwPrinter},
        {"PREVIEW", nullptr, Begins, kwPreview},
        {"LANG", nullptr, Begins, kwLang},
        {"PROGRESS", nullptr, Exact, kwProgress},
        {"SILENT=", nullptr, Begins, kwSilent},
        {"COLLATE=", nullptr, Begins, kwCollate},
        {"PRINTDIALOG=", nullptr, Begins, kwPrintDialog},
        {"COPIES=", nullptr, Begins, kwCopies},
        {"EXPORT=", "/EXPORT", Begins, kwExport},
        {"MERGE-INPUT=", nullptr, Begins, kwMergeInput},
        {"OPORTRAIT", "OLANDSCAPE", Exact, kwOrientationO},
        {"PORTRAIT", "LANDSCAPE", Exact, kwOrientation},
        {"UNITS=", nullptr, Begins, kwUnits},
        {"DUPLEX", nullptr, Begins, kwDuplex},
        {"/DUPLEX", nullptr, Begins, kwNoDuplex},
        {"FONTS=", "FONT=", Begins, kwFonts},
        {"ALIGN=", nullptr, Begins, kwAlign},
        {"PROLABELS=", nullptr, Begins, kwProLabels},
        {"PDF", nullptr, Begins, kwPdf},
        {"MODAL=", nullptr, Begins, kwModal},
        {"TRAY=", "BIN=", Begins, kwBin},
        {"SEARCH=", nullptr, Begins, kwSearch},
        {"BW", nullptr, Exact, kwBlackWhite},
        {"COLOR", nullptr, Exact, kwColor},
    };
    return rows;
}

// This form tests a row directly, without the index. A missing second word is skipped. A tag name
// shorter than the word is simply unequal, because substr with start 0 stops at the end instead of
// throwing.
bool keywordMatches(const KeywordRow& row, std::string_view tagName) {
    for (const char* w : {row.word, row.alternative}) {
        if (!w) continue;
        const std::string_view word(w);
        if (row.match == KeywordMatch::Exact ? tagName == word : tagName.substr(0, word.size()) == word)
            return true;
    }
    return false;
}

namespace {

// The size test rules out a tag name that is shorter than the word. The result is the same as that
// of the row form above.
bool wordMatches(std::string_view word, KeywordMatch match, std::string_view tagName) {
    return match == KeywordMatch::Exact ? tagName == word
                                        : tagName.size() >= word.size() && tagName.compare(0, word.size(), word) == 0;
}

// The rows by the first character of their words, in their test order. A
// row whose two words begin differently is in both lists; a row with an
// empty word would match every tag and is in every list.
struct KeywordIndex {
    // One list for each value a byte can have, so a first character can be used directly as the
    // index.
    std::array<std::vector<KeywordCandidate>, 256> byFirst;

    KeywordIndex() {
        // Rows are the outer loop, so each list receives them in table order and the first match
        // in a list is also the first match in the table.
        for (const KeywordRow& row : optionKeywords()) {
            // The views point at string literals and the row pointer into the static table, so
            // both stay valid as long as the index. Two flags tell a missing word from an empty
            // one, which look alike as views.
            KeywordCandidate candidate{&row, row.word ? std::string_view(row.word) : std::string_view(),
                                       row.alternative ? std::string_view(row.alternative) : std::string_view(),
                                       bool(row.word), bool(row.alternative)};
            for (auto& list : byFirst) {
                // The list's place in the array is the character it serves. Places from 128 up may
                // become negative as char, which is why the lookup goes back through unsigned
                // char.
                const char first = char(&list - byFirst.data());
                // One combined test adds a row at most once to a list. "FONTS=" and "FONT=" share
                // the list of F and give one entry there, while "EXPORT=" and "/EXPORT" put their
                // row in the lists of E and "/".
                const bool listed = (candidate.hasWord && (candidate.word.empty() || candidate.word[0] == first)) ||
                                    (candidate.hasAlternative &&
                                     (candidate.alternative.empty() || candidate.alternative[0] == first));
                if (listed) list.push_back(candidate);
            }
        }
    }
};

}  // namespace

// This only narrows the rows by first character. The caller still has to test each candidate with
// keywordMatches, in the order given.
const std::vector<KeywordCandidate>& keywordCandidates(std::string_view tagName) {
    static const KeywordIndex index;
    // An empty tag name is in the list of character 0, which holds only the
    // rows with an empty word.
    return index.byFirst[tagName.empty() ? 0 : static_cast<unsigned char>(tagName[0])];
}

bool keywordMatches(const KeywordCandidate& candidate, std::string_view tagName) {
    // The flags are checked first, because the empty view of a missing word would match every tag
    // name under Begins.
    const KeywordMatch match = candidate.row->match;
    return (candidate.hasWord && wordMatches(candidate.word, match, tagName)) ||
           (candidate.hasAlternative && wordMatches(candidate.alternative, match, tagName));
}

// ---- image export segments ------------------------------------------------------

void Interpreter::exportSegment(const std::string& tagText) {
    // The segment that is still pending ends here.
    if (!exportBatch.pendingPath.empty()) exportPendingSegment();
    // No segment is pending now.
    exportBatch.exportStartPage = 0;
    // The clearing comes after the export of the pending segment, which still needs its path. For
    // /EXPORT the work ends with this cleared state, so nothing is left pending.
    exportBatch.pendingPath.clear();
    // A new segment.
    if (asciiUpper(tagText).rfind("EXPORT=", 0) != 0) return;  // /EXPORT
    // "EXPORT=" is 7 characters long. The upper-case copy serves only for the comparison; the
    // value is cut from the original text, so the file name keeps its case.
    const std::string value = tagText.size() > 7 ? firstChars(tagText.substr(7), 999) : std::string();
    const auto fields = items(value);
    exportBatch.pendingPath = portablePath(fields[0]);
    exportBatch.exportFormat = ExportFormat::TrueColor;
    // The first field is the path, the rest are options in any order.
    // "EXPORT=out.bmp,gray,WIDTH=800" gives the path out.bmp, Gray256 and a width of 800. Without
    // a format field TrueColor stays, of several formats the last counts, and unknown fields are
    // ignored.
    for (std::size_t f = 1; f < fields.size(); ++f) {
        const std::string field = asciiUpper(fields[f]);
        if (field == "BW") exportBatch.exportFormat = ExportFormat::BlackWhite;
        else if (field == "GRAY16") exportBatch.exportFormat = ExportFormat::Gray16;
        else if (field == "GRAY" || field == "GRAY256") exportBatch.exportFormat = ExportFormat::Gray256;
        else if (field == "COLOR16") exportBatch.exportFormat = ExportFormat::Color16;
        else if (field == "COLOR256") exportBatch.exportFormat = ExportFormat::Color256;
        else if (field.rfind("WIDTH=", 0) == 0) {
            // The upper limit is tested before the number is narrowed to int. Zero, negative or
            // unreadable widths leave the old one. The width lives in the process context and is
            // not reset here, so it carries over to later segments that give none.
            if (auto n = parseInteger(field.substr(6)); n && *n > 0 && *n <= INT_MAX)
                ctx.process.exportWidth = int(*n);
        }
    }
    // The start page is recorded when the tag is met, so the segment begins with the page current
    // at that moment. It is at least 1 when no page is recorded, which keeps it apart from the 0
    // of the cleared state.
    exportBatch.exportStartPage = currentPageForExport(*this);
}

// ---- MODAL=NO in the library --------------------------------------------------------

std::string viewerProgramPath() {
    // Beside the library: the file that holds this code (the shared library,
    // or the program it is linked into).
    Dl_info info{};
    // An empty folder means that the library's place could not be found; both failures below leave
    // it so and lead to the fallback.
    std::string folder;
    // The address of this very function makes dladdr name the module that contains it; a result of
    // 0 means failure. The canonical path resolves symbolic links, so the viewer is looked for
    // beside the real file and not beside a link to it.
    if (::dladdr(reinterpret_cast<void*>(&viewerProgramPath), &info) != 0 && info.dli_fname) {
        std::error_code ec;
        auto path = std::filesystem::canonical(info.dli_fname, ec);
        if (!ec) folder = path.parent_path().string();
    }
    // The running program's folder is the second choice; it can differ from the library's folder
    // when another program has loaded the library.
    if (folder.empty()) folder = executableFolder();
    return folder + "/Morvane";
}

bool handReportToViewer(Interpreter& interp) {
    // The viewer program by its full path, the report path as its one
    // argument: never through a shell or a search of the current folder.
    std::error_code ec;
    // The current folder is passed on as the viewer's working folder, so a relative report path
    // means the same file there. If it cannot be read, an empty string is passed instead.
    const std::string folder = std::filesystem::current_path(ec).string();
    const bool started = startDetached(viewerProgramPath(), {interp.reportFileName}, ec ? std::string() : folder);
    // This run stops whether or not the viewer started. The result only decides if kwModal accepts
    // or refuses the tag.
    interp.runAbandoned = true;
    return started;
}

// ---- tool-bar switches --------------------------------------------------------------

void Interpreter::setToolbarButtons(const std::string& list) {
    // Each item changes one switch and the others keep their state, so "PRINT,!MAIL" shows the
    // print button, hides the mail button and leaves the export button alone. The words are
    // compared in upper case and unknown ones are ignored. The info button can only be hidden
    // here, by "!HELP".
    for (const std::string& item : items(asciiUpper(list))) {
        if (item == "PRINT") previewOptions.showPrint = true;
        else if (item == "!PRINT") previewOptions.showPrint = false;
        else if (item == "EXPORT") previewOptions.showExport = true;
        else if (item == "!EXPORT") previewOptions.showExport = false;
        else if (item == "PRINT1") previewOptions.showPrintOnePage = true;
        else if (item == "!PRINT1") previewOptions.showPrintOnePage = false;
        else if (item == "MAIL") previewOptions.showMail = true;
        else if (item == "!MAIL") previewOptions.showMail = false;
        else if (item == "!HELP") previewOptions.showInfo = false;
    }
}

}  // namespace lumeck
