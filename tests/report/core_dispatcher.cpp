// The dispatcher's tables and pure rules: keyword order, ignore masks, the
// page list, lengths with units, the preview zoom.
#include "report/dispatcher.h"
#include "report/interpreter.h"
#include "report/option_values.h"

#include <gtest/gtest.h>

namespace lumeck {
namespace {

// The number (1..48) of the first keyword row that takes the upper-cased
// tag name, 0 for none.
int keywordNumber(const std::string& name) {
    const auto& rows = optionKeywords();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (keywordMatches(rows[i], name)) return int(i) + 1;
    return 0;
}

TEST(OptionKeywords, FortyEightRowsTestedInTheirOrder) {
    EXPECT_EQ(optionKeywords().size(), 48u);
    struct Case {
        const char* name;
        int row;
    };
    const Case cases[] = {
        {"DEBUG=1", 1},        {"OUTLOOK", 2},          {"OUTLOOKX", 0},      {"/OUTLOOK", 3},
        {"EXCEL", 4},          {"LOCKTOOLBARS", 5},     {"/EXCEL", 6},        {"VIEWPAGE=LAST", 7},
        {"XLS-TITLE=A", 8},    {"XLSFORMULA", 8},       {"PRINT=NO", 9},      {"SENDMAIL=PDF", 10},
        {"PDF=DIRECT", 11},    {"PDF-DIRECT", 11},      {"PDF-OUTPUT=A", 43}, {"CLOSEONPRINT", 12},
        {"MAIL-TO=X", 13},     {"PAGES=1-3", 14},       {"LEFT=1I", 15},      {"TOP=1I", 16},
        {"TOOLBAR=!MAIL", 17}, {"READONLY", 18},        {"HTML=ON", 19},      {"FORMAT=A4", 20},
        {"TITLE=X", 21},       {"PRINTERCOPIES", 22},   {"/THUMBNAIL", 23},   {"TIME-OUT=5", 24},
        {"PRINTER=HP", 25},    {"PRINTERHP", 25},       {"PREVIEW", 26},      {"PREVIEW=150", 26},
        {"LANG=DE.LNG", 27},   {"PROGRESS", 28},        {"PROGRESS=1", 0},    {"SILENT=TRUE", 29},
        {"COLLATE=TRUE", 30},  {"PRINTDIALOG=NO", 31},  {"COPIES=3", 32},     {"EXPORT=A.BMP", 33},
        {"/EXPORT", 33},       {"MERGE-INPUT=A", 34},   {"OPORTRAIT", 35},    {"OLANDSCAPE", 35},
        {"PORTRAIT", 36},      {"LANDSCAPE", 36},       {"UNITS=MM", 37},     {"DUPLEX=V", 38},
        {"/DUPLEX", 39},       {"FONTS=BITMAP", 40},    {"FONT=SUBDEV", 40},  {"ALIGN=BASE", 41},
        {"PROLABELS=2", 42},   {"PDF-TITLE=X", 43},     {"MODAL=NO", 44},     {"TRAY=UPPER", 45},
        {"BIN=2", 45},         {"SEARCH=NO", 46},       {"BW", 47},           {"COLOR", 48},
        {"COLORS", 0},         {"B", 0},                {"FONTARIAL", 0},     {"MERGE-NEXT", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(keywordNumber(c.name), c.row) << c.name;
}

// The rows that take the name, in their order: by the whole table, and by
// the lists of the name's first character that the dispatcher tests.
std::vector<const KeywordRow*> rowsByTable(const std::string& name) {
    std::vector<const KeywordRow*> out;
    for (const auto& row : optionKeywords())
        if (keywordMatches(row, name)) out.push_back(&row);
    return out;
}

std::vector<const KeywordRow*> rowsByFirstCharacter(const std::string& name) {
    std::vector<const KeywordRow*> out;
    for (const auto& candidate : keywordCandidates(name))
        if (keywordMatches(candidate, name)) out.push_back(candidate.row);
    return out;
}

TEST(OptionKeywords, TheListsByFirstCharacterFindTheSameRowsInTheSameOrder) {
    std::vector<std::string> names = {"", "B", "X", "=", "/", "PDF", "PDF-TITLE=X", "MODAL=YES", "PRINTERCOPIES"};
    for (const auto& row : optionKeywords())
        for (const char* w : {row.word, row.alternative}) {
            if (!w) continue;
            const std::string word(w);
            names.insert(names.end(), {word, word + "X", word + "=1", word.substr(0, word.size() - 1)});
        }
    for (const auto& name : names) EXPECT_EQ(rowsByFirstCharacter(name), rowsByTable(name)) << name;
}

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
        Interpreter interp;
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
