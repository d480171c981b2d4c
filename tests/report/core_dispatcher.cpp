// The dispatcher's tables and pure rules: keyword order, ignore masks, the
// page list, lengths with units, the preview zoom.
#include "report/dispatcher.h"
#include "report/interpreter.h"
#include "report/option_values.h"

#include <gtest/gtest.h>

namespace lumeck {
namespace {

// The word of the first keyword row that takes the upper-cased tag name,
// empty for none.
std::string keywordWord(const std::string& name) {
    // Rows can overlap, so the order of the table decides: the "PRINTER" row takes "PRINTERHP", a
    // name that merely goes on after the word, and "PRINTERCOPIES" gets its own row only because
    // that row is tested earlier.
    for (const auto& row : optionKeywords())
        if (keywordMatches(row, name)) return row.word;
    // No row of the table has an empty word, so an empty result can only mean that nothing took
    // the name.
    return {};
}

// Two checks work together: each sample name must reach its row through keywordWord(), and the
// words of the whole table must equal this list. The second also catches a row that was added,
// removed or moved without changing the result of a sample name.
TEST(OptionKeywords, EachNameGoesToTheFirstRowThatTakesItInTheTablesOrder) {
    // The rows by their word, in their test order, with names each takes:
    // a new keyword is one more line where it stands in the order.
    struct Row {
        const char* word;
        // Written in upper case, because keywordWord() passes them on unchanged. A name need not
        // begin with its row's word: "BIN=2" belongs to "TRAY=" and "LANDSCAPE" to "PORTRAIT".
        std::vector<const char*> names;
    };
    const Row rows[] = {
        {"DEBUG=", {"DEBUG=1"}},
        {"OUTLOOK", {"OUTLOOK"}},
        {"/OUTLOOK", {"/OUTLOOK"}},
        {"EXCEL", {"EXCEL"}},
        {"LOCKTOOLBARS", {"LOCKTOOLBARS"}},
        {"/EXCEL", {"/EXCEL"}},
        {"VIEWPAGE", {"VIEWPAGE=LAST"}},
        {"XLS", {"XLS-TITLE=A", "XLSFORMULA"}},
        {"PRINT=", {"PRINT=NO"}},
        {"SENDMAIL", {"SENDMAIL=PDF"}},
        {"PDF=DIRECT", {"PDF=DIRECT", "PDF-DIRECT"}},
        {"CLOSEONPRINT", {"CLOSEONPRINT"}},
        {"MAIL", {"MAIL-TO=X"}},
        {"PAGES=", {"PAGES=1-3"}},
        {"LEFT=", {"LEFT=1I"}},
        {"TOP=", {"TOP=1I"}},
        {"TOOLBAR=", {"TOOLBAR=!MAIL"}},
        {"READONLY", {"READONLY"}},
        {"HTML", {"HTML=ON"}},
        {"FORMAT=", {"FORMAT=A4"}},
        {"TITLE=", {"TITLE=X"}},
        {"PRINTERCOPIES", {"PRINTERCOPIES"}},
        {"/THUMBNAIL", {"/THUMBNAIL"}},
        {"TIME-OUT", {"TIME-OUT=5"}},
        {"PRINTER", {"PRINTER=HP", "PRINTERHP"}},
        {"PREVIEW", {"PREVIEW", "PREVIEW=150"}},
        {"LANG", {"LANG=DE.LNG"}},
        {"PROGRESS", {"PROGRESS"}},
        {"SILENT=", {"SILENT=TRUE"}},
        {"COLLATE=", {"COLLATE=TRUE"}},
        {"PRINTDIALOG=", {"PRINTDIALOG=NO"}},
        {"COPIES=", {"COPIES=3"}},
        {"EXPORT=", {"EXPORT=A.BMP", "/EXPORT"}},
        {"MERGE-INPUT=", {"MERGE-INPUT=A"}},
        {"OPORTRAIT", {"OPORTRAIT", "OLANDSCAPE"}},
        {"PORTRAIT", {"PORTRAIT", "LANDSCAPE"}},
        {"UNITS=", {"UNITS=MM"}},
        {"DUPLEX", {"DUPLEX=V"}},
        {"/DUPLEX", {"/DUPLEX"}},
        {"FONTS=", {"FONTS=BITMAP", "FONT=SUBDEV"}},
        {"ALIGN=", {"ALIGN=BASE"}},
        {"PROLABELS=", {"PROLABELS=2"}},
        {"PDF", {"PDF-OUTPUT=A", "PDF-TITLE=X"}},
        {"MODAL=", {"MODAL=NO"}},
        {"TRAY=", {"TRAY=UPPER", "BIN=2"}},
        {"SEARCH=", {"SEARCH=NO"}},
        {"BW", {"BW"}},
        {"COLOR", {"COLOR"}},
    };
    std::vector<std::string> expectedOrder, tableOrder;
    for (const Row& row : rows) {
        expectedOrder.push_back(row.word);
        for (const char* name : row.names) EXPECT_EQ(keywordWord(name), row.word) << name;
    }
    for (const auto& row : optionKeywords()) tableOrder.push_back(row.word);
    EXPECT_EQ(tableOrder, expectedOrder);
    // Names that no keyword takes: they go on to the handlers.
    for (const char* name : {"OUTLOOKX", "PROGRESS=1", "COLORS", "B", "FONTARIAL", "MERGE-NEXT"})
        EXPECT_EQ(keywordWord(name), "") << name;
}

// The rows that take the name, in their order: by the whole table, and by
// the lists of the name's first character that the dispatcher tests.
std::vector<const KeywordRow*> rowsByTable(const std::string& name) {
    // Keeps addresses and not copies, so a comparison of two results asks for the very same rows.
    // This needs optionKeywords() to hand out one lasting table.
    std::vector<const KeywordRow*> out;
    for (const auto& row : optionKeywords())
        if (keywordMatches(row, name)) out.push_back(&row);
    return out;
}

std::vector<const KeywordRow*> rowsByFirstCharacter(const std::string& name) {
    std::vector<const KeywordRow*> out;
    // The candidate is matched in its own form, but its row pointer is what gets collected; it has
    // to point into the table that rowsByTable() walks, or equal rows would compare as different.
    for (const auto& candidate : keywordCandidates(name))
        if (keywordMatches(candidate, name)) out.push_back(candidate.row);
    return out;
}

// The lists are a shortcut for the full walk and must not change its outcome. A row that takes
// names with different first characters, as "TRAY=" takes "BIN=2", has to be found under each of
// them.
TEST(OptionKeywords, TheListsByFirstCharacterFindTheSameRowsInTheSameOrder) {
    std::vector<std::string> names = {"", "B", "X", "=", "/", "PDF", "PDF-TITLE=X", "MODAL=YES", "PRINTERCOPIES"};
    for (const auto& row : optionKeywords())
        for (const char* w : {row.word, row.alternative}) {
            // A row without a second spelling has a null alternative, which must not reach the
            // std::string constructor.
            if (!w) continue;
            const std::string word(w);
            // Tries the edges of each word: "LEFT=" gives "LEFT=", "LEFT=X", "LEFT==1" and the
            // shortened "LEFT". Names that no row takes are useful too, as both results must then
            // be empty.
            names.insert(names.end(), {word, word + "X", word + "=1", word.substr(0, word.size() - 1)});
        }
    for (const auto& name : names) EXPECT_EQ(rowsByFirstCharacter(name), rowsByTable(name)) << name;
}

// "*" also stands for no characters, while "?" needs exactly one, so "B?N=2" refuses "BN=2". Sets
// and ranges in brackets ignore case as well, "!" inverts them, and a "[" that is never closed is
// an ordinary character.
TEST(IgnoreMasks, FileNameMasksIgnoringCase) {
    struct Case {
        const char* mask;
        const char* tag;
        bool match;
    };
    const Case cases[] = {
        {"FONT*", "Font=Arial", true},  {"Font*", "FONTS=BITMAP", true}, {"FONT*", "FGCOLOR=RED", false},
        {"BIN=*", "bin=2", true},       {"BIN=*", "BIN", false},         {"B?N=2", "BIN=2", true},
        {"B?N=2", "BN=2", false},       {"*", "", true},                 {"*=*", "P12", false},
        {"[BI]", "i", true},            {"[BI]", "U", false},            {"[A-C]X", "bx", true},
        {"[!B]", "B", false},           {"[!B]", "I", true},             {"*LINE*", "TOPLINE=3", true},
        {"[abc", "[abc", true},         {"A*B*C", "AxxBxxC", true},      {"A*B*C", "AxxBxx", false},
    };
    for (const auto& c : cases) EXPECT_EQ(maskMatches(c.mask, c.tag), c.match) << c.mask << " ~ " << c.tag;
}

// A value without a unit or without a readable number gives 0, the same as a true zero length. The
// halves pin the rounding: 0.125 inch at 20 dpi is 2.5 and gives 2, 0.375 inch at 4 dpi is 1.5 and
// also gives 2, which neither truncation nor rounding halves up would do in both cases.
TEST(OptionValues, UnitsToDotsReadsMillimetresAndInches) {
    struct Case {
        const char* value;
        int dpi;
        int dots;
    };
    const Case cases[] = {
        {"1I", 600, 600},    {"1i", 300, 300},    {"0.5I", 600, 300},   {"1,5I", 600, 900},
        {"25.4MM", 600, 600}, {"10mm", 600, 236}, {"1MM", 254, 10},     {"20", 600, 0},
        {"xI", 600, 0},      {"MM", 600, 0},      {"", 600, 0},         {"0.125I", 20, 2},  // 2.5 to even
        {"0.375I", 4, 2},
        {"-1I", 600, -600},
    };
    for (const auto& c : cases) EXPECT_EQ(unitsToDots(c.value, c.dpi), c.dots) << c.value;
}

// Only the form is judged. A number of twenty digits passes, so a valid list may still hold values
// too large for an int, and code that converts the items has to allow for that.
TEST(OptionValues, PageListItemsAreWholeNumbersOrRanges) {
    struct Case {
        const char* list;
        bool valid;
    };
    const Case cases[] = {
        {"1", true},      {"1,3-5", true}, {"2,4", true},   {"1, 7-9", true}, {"", false},
        {"1,x", false},   {"1,", false},   {"-3", false},   {"3-", false},    {"1.5", false},
        {"1-2-3", false}, {"99999999999999999999", true},
    };
    for (const auto& c : cases) EXPECT_EQ(isPageList(c.list), c.valid) << c.list;
}

// Numbers above 400 are held at 400 and fractions are cut off, so "75.9" gives 75. Zero, negative
// numbers and unknown words all end as 0, the same result as an empty text.
TEST(PreviewZoomText, ZoomFromTheItemsOfPreview) {
    struct Case {
        const char* text;
        PreviewZoom zoom;
    };
    const Case cases[] = {
        {"", {false, 0}},      {"150", {false, 150}}, {"900", {false, 400}}, {"400", {false, 400}},
        {"ZOOMTOWIDTH", {true, 0}}, {"75.9", {false, 75}}, {"0", {false, 0}}, {"-20", {false, 0}},
        {"BIG", {false, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(previewZoom(c.text), c.zoom) << c.text;
}

// Items are split at commas without trimming and applied from left to right, so in "!PRINT,PRINT"
// the later item wins. Buttons that the list doesn't name stay on, and "!print1" leaves the plain
// print button alone.
TEST(Toolbar, ItemsSwitchTheButtonsComparedExactly) {
    struct Case {
        const char* list;
        bool print, printOne, exportButton, mail, info;
    };
    const Case cases[] = {
        {"!PRINT,!MAIL", false, true, true, false, true},
        {"!PRINT, !MAIL", false, true, true, true, true},  // " !MAIL" is no item
        {"!print1,!export,!help", true, false, false, true, false},
        {"!PRINT,PRINT", true, true, true, true, true},
    };
    for (const auto& c : cases) {
        // A new context and interpreter for each case, since a button switched off by one list
        // would otherwise still be off for the next. The context is declared first so that it
        // outlives the interpreter built on it.
        EngineContext ctx;
        Interpreter interp(ctx);
        interp.setToolbarButtons(c.list);
        const PreviewOptions& o = interp.previewOptions;
        EXPECT_EQ(o.showPrint, c.print) << c.list;
        EXPECT_EQ(o.showPrintOnePage, c.printOne) << c.list;
        EXPECT_EQ(o.showExport, c.exportButton) << c.list;
        EXPECT_EQ(o.showMail, c.mail) << c.list;
        EXPECT_EQ(o.showInfo, c.info) << c.list;
    }
}

}  // namespace
}  // namespace lumeck
