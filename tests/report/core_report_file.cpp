// The lexical layer of report files: line reading, page count, anchors,
// line expansion, tag cutting and merge fields.
#include "report/report_file.h"

#include "report/interpreter.h"
#include "platform/messages.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

namespace lumeck {
namespace {

class ReportFileTest : public ::testing::Test {
protected:
    std::string file(const std::string& content) {
        std::string path = dir.path().toStdString() + "/f" + std::to_string(++n) + ".txt";
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // A file that opens but cannot be read: nothing is mapped at the start
    // of /proc/self/mem, so reading it fails with an input/output error.
    std::string unreadable() {
        const std::string link = dir.path().toStdString() + "/unreadable" + std::to_string(++n) + ".txt";
        std::filesystem::create_symlink("/proc/self/mem", link);
        return link;
    }
    std::vector<std::string> lines(const std::string& content) {
        LineReader r(file(content));
        std::vector<std::string> out;
        while (!r.atEnd()) out.push_back(r.readLine());
        return out;
    }
    QTemporaryDir dir;
    int n = 0;
};

using Lines = std::vector<std::string>;

TEST_F(ReportFileTest, LineReaderSplitsAtLineFeedsDropsLoneCarriageReturnsAndStopsAtCtrlZ) {
    struct Case {
        std::string content;
        Lines expected;
    };
    const Case cases[] = {
        {"", {}},
        {"A", {"A"}},
        {"A\nB", {"A", "B"}},
        {"A\nB\n", {"A", "B"}},
        {"A\r\nB\r\n", {"A", "B"}},
        {"\n", {""}},
        {"A\n\nB", {"A", "", "B"}},
        {"A\rB\n", {"AB"}},              // a lone CR is dropped
        {"A\r\r\nB", {"A", "B"}},
        {"A\nB\x1a" "C\nD", {"A", "B"}},  // Ctrl+Z ends the file
        {"\x1a" "A", {}},
        {std::string("A\0B\n", 4), {std::string("A\0B", 3)}},
    };
    for (const auto& c : cases) EXPECT_EQ(lines(c.content), c.expected) << c.content;
}

TEST_F(ReportFileTest, LineReaderHasNoLengthLimit) {
    std::string longLine(300000, 'x');
    EXPECT_EQ(lines(longLine + "\nend"), (Lines{longLine, "end"}));
}

TEST_F(ReportFileTest, LineEndsAndCtrlZKeepTheirMeaningWhereverTheyFallInTheFile) {
    // The reader takes the file in blocks: a CR LF, a lone CR or a Ctrl+Z on
    // either side of a block edge reads as anywhere else.
    for (std::size_t at : {4095u, 4096u, 4097u, 65535u, 65536u, 65537u, 131071u, 131072u}) {
        const std::string head(at - 1, 'x');
        EXPECT_EQ(lines(head + "\r\nB\r\n"), (Lines{head, "B"})) << at;
        EXPECT_EQ(lines(head + "\rC\nD"), (Lines{head + "C", "D"})) << at;
        EXPECT_EQ(lines(head + "\n\x1a" "C\nD"), (Lines{head})) << at;
        EXPECT_EQ(lines(head + "\x1a" "C\nD"), (Lines{head})) << at;
        EXPECT_EQ(lines(head + "y\n"), (Lines{head + "y"})) << at;
    }
}

TEST_F(ReportFileTest, LineReaderRefusesToReadAFileThatIsNotOpen) {
    LineReader r;
    EXPECT_FALSE(r.open(dir.path().toStdString() + "/missing"));
    EXPECT_TRUE(r.atEnd());
    EXPECT_THROW(r.readLine(), std::runtime_error);
}

TEST_F(ReportFileTest, AReadErrorIsAnInputOutputErrorAndNotTheEndOfTheFile) {
    MessageRecorder rec;
    LineReader r(unreadable());
    ASSERT_TRUE(r.isOpen());
    EXPECT_THROW(
        {
            while (!r.atEnd()) r.readLine();
        },
        ReportIoError);
    // The first pass and the page count raise it too (the file did open, so
    // there is no warning box).
    EXPECT_THROW(countPages(unreadable()), ReportIoError);
    EXPECT_THROW(scanLabels(unreadable()), ReportIoError);
    EXPECT_TRUE(rec.messages().empty());
}

TEST_F(ReportFileTest, CountPagesCountsFormFeedsExceptTrailingOnes) {
    struct Case {
        std::string content;
        int pages;
    };
    const Case cases[] = {
        {"", 1},
        {"abc\ndef\n", 1},
        {"A\fB", 2},
        {"A\n\f\nB", 2},
        {"A\f", 1},                // a last form feed followed by nothing
        {"A\f  \n \n\n", 1},       // ... or only by blanks and empty lines
        {"A\f\fB", 3},
        {"A\f\f", 2},
        {"A\f x", 2},
        {"\f", 1},
        {"A\fB\x1a\f\f\f", 2},     // nothing after Ctrl+Z counts
    };
    for (const auto& c : cases) EXPECT_EQ(countPages(file(c.content)), c.pages) << c.content;
}

TEST_F(ReportFileTest, CountPagesOfAFileThatCannotBeOpenedWarnsAndGivesZero) {
    MessageRecorder rec;
    const std::string path = dir.path().toStdString() + "/missing.txt";
    EXPECT_EQ(countPages(path), 0);
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_EQ(rec.messages()[0].caption, "Morvane version 9.39g");
    EXPECT_EQ(rec.messages()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(rec.messages()[0].text, "Access to \"" + path +
                                          "\" is currently not available.\n\nCheck if the output stream is "
                                          "closed before calling printFile().");
}

TEST_F(ReportFileTest, AFolderCountsAsAFileThatCannotBeOpened) {
    MessageRecorder rec;
    const std::string folder = dir.path().toStdString();
    EXPECT_FALSE(LineReader().open(folder));
    EXPECT_EQ(countPages(folder), 0);
    EXPECT_TRUE(scanLabels(folder).empty());
    EXPECT_EQ(rec.messages().size(), 2u);  // the two warnings, no exception
}

TEST_F(ReportFileTest, ScanLabelsRecordsThePageOfEveryAnchor) {
    AnchorList a = scanLabels(file("[@Start]x\n\f\nmiddle [@mid]\fand [@Total]\n"
                                   "\\[@ESCAPED]\n[@twice]\f[@Twice]\f\n[@open to the end\fB"));
    EXPECT_EQ(a, (AnchorList{{"START", 1},
                             {"MID", 2},
                             {"TOTAL", 3},
                             {"TWICE", 4},  // the later page is kept
                             {"OPEN TO THE END", 5}}));
}

TEST_F(ReportFileTest, AnchorNamesKeepTheirFirst256Characters) {
    // 80 KB of "[@" without "]": every anchor's name runs to the end of the
    // line, and only its first 256 characters are kept, so the names are the
    // runs of "[@" of even lengths up to 256.
    std::string line;
    for (int i = 0; i < 40000; ++i) line += "[@";
    const AnchorList a = scanLabels(file(line));
    EXPECT_EQ(a.size(), 129u);
    std::size_t longest = 0;
    for (const auto& [name, page] : a) longest = std::max(longest, name.size());
    EXPECT_EQ(longest, 256u);

    // A long closed name: the anchor and a reference to it still meet.
    const std::string name(300, 'N');
    const AnchorList b = scanLabels(file("\f\f[@" + name + "]"));
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b.begin()->first, std::string(256, 'N'));
    const ExpandContext context{3, 1, &b};
    EXPECT_EQ(expandLine("x[@" + name + "]y[=@" + name + "]", context), "xy3");
}

TEST_F(ReportFileTest, ScanLabelsOfAFileThatCannotBeOpenedWarnsAndGivesNoAnchors) {
    MessageRecorder rec;
    EXPECT_TRUE(scanLabels(dir.path().toStdString() + "/missing.txt").empty());
    ASSERT_EQ(rec.messages().size(), 1u);
    EXPECT_NE(rec.messages()[0].text.find("is not available.\n\nCheck if the output stream is closed before "
                                          "calling Morvane."),
              std::string::npos);
}

TEST(LineExpansion, EscapesPageCountAnchorsAndPageReferences) {
    const AnchorList anchors{{"TOTAL", 3}, {"A", 2}};
    const ExpandContext page5{12, 5, &anchors};
    struct Case {
        std::string line;
        std::string expanded;  // placeholders restored
    };
    const Case cases[] = {
        {"Page <#PAGES>", "Page 12"},
        {"<#pages>/<#Pages>", "12/12"},
        {"\\<#PAGES>", "<#PAGES>"},
        {"x[@Total]y", "xy"},
        {"[@a][@A] [@a]", " "},
        {"up to the end [@open", "up to the end "},
        {"open [@x\fnext", "open \fnext"},
        {"[=@TOTAL-1]", "2"},
        {"[=@+1]", "6"},
        {"[=@]", "5"},
        {"[=@A+@TOTAL]", "5"},
        {"before [=@NOPE] after", "before  after"},
        {"[=@total] and [=@TOTAL]", "3 and 3"},
        {"[=0]", "[=0]"},
        {"[=@-5]", ""},      // 5 - 5 = 0: removed
        {"[=@+]", "5"},      // an operator with nothing after it
        {"[=@++1]", "6"},    // an empty term between operators adds nothing
        {"[=@+1.5]", "5"},   // a term that is no whole number names no anchor
        {"[=@TOTAL-9]", "-6"},
        {"unclosed [=@TOTAL", "unclosed [=@TOTAL"},
        {"\\[=@TOTAL]", "[=@TOTAL]"},
        {"\\<B\\> \\{x\\}", "<B> {x}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(restoreEscapes(expandLine(c.line, page5)), c.expanded) << c.line;
}

TEST(LineExpansion, EscapesBecomePlaceholdersThatNoLaterStepReadsAsMarkup) {
    EXPECT_EQ(hideEscapes("\\<\\>\\{\\}\\[\\n\\"), std::string("\x0e\x0f\x10\x11\x12\\n\\"));
    EXPECT_EQ(hideEscapes("\\\\<"), "\\\x0e");
    EXPECT_EQ(restoreEscapes("\x0e\x0f\x10\x11\x12"), "<>{}[");
}

TEST(LineExpansion, ALineOfManyDistinctAnchorsAndReferencesIsExpandedInOnePass) {
    // About 3 MB each: 300000 different anchors, then as many references.
    AnchorList anchors;
    std::string withAnchors, withReferences, expected;
    for (int i = 0; i < 300000; ++i) {
        const std::string name = "N" + std::to_string(i);
        withAnchors += "x[@" + name + "]";
        withReferences += "[=@" + name + "] ";
        anchors[name] = i % 7;
        expected += i % 7 ? std::to_string(i % 7) + " " : " ";
    }
    const ExpandContext context{1, 1, &anchors};
    EXPECT_EQ(expandLine(withAnchors, context), std::string(300000, 'x'));
    EXPECT_EQ(expandLine(withReferences, context), expected);
}

TEST(LineExpansion, AnAnchorOrReferenceRemovedJoinsWhatStoodAroundIt) {
    const AnchorList anchors{{"B", 4}};
    const ExpandContext page5{12, 5, &anchors};
    struct Case {
        std::string line;
        std::string expanded;
    };
    const Case cases[] = {
        {"[[@a]@b]x", "x"},        // removing [@a] makes [@b]
        {"[@a][[@A]@b]x", "x"},
        {"[=[=@NOPE]@B]x", "4x"},  // a reference worth 0 is removed: [=@B] follows
        {"[=[=@B]@B]", "[=4@B]"},
        {"[@\f[@\f[@", "\f\f"},  // unclosed: each reaches to its form feed
    };
    for (const auto& c : cases) EXPECT_EQ(expandLine(c.line, page5), c.expanded) << c.line;
}

TEST(LineExpansion, PageReferenceArithmeticSaturatesInsteadOfOverflowing) {
    const ExpandContext c{1, 1, nullptr};
    EXPECT_EQ(evaluatePageReference("@+99999999999999999999999", c), std::numeric_limits<long long>::max());
}

TEST(TagCutting, ATagIsTheTextUpToTheFirstCloseWithoutAnotherOpenBeforeIt) {
    struct Case {
        std::string rest;
        std::size_t length;
    };
    const std::size_t none = std::string_view::npos;
    const Case cases[] = {
        {"<B>", 1}, {"<FONT=Arial>text", 10}, {"<>", none}, {"<b<c>", none},
        {"<b", none}, {"<", none}, {"<a>>", 1}, {"x<a>", none},
    };
    for (const auto& c : cases) EXPECT_EQ(cutTag(c.rest), c.length) << c.rest;
}

TEST(TagCutting, EachOfMillionsOfUnclosedOpensIsRefusedAtOnce) {
    // A tag is looked for only up to the next "<": no "<" of this line
    // searches the rest of it.
    const std::string line(8000000, '<');
    std::size_t cut = 0;
    for (std::size_t i = 0; i < line.size(); ++i)
        if (cutTag(std::string_view(line).substr(i)) != std::string_view::npos) ++cut;
    EXPECT_EQ(cut, 0u);
    EXPECT_EQ(cutTag(line + "B>"), std::string_view::npos);
    EXPECT_EQ(cutTag("<B>" + line), 1u);
}

TEST(MergeFields, FieldsAreReplacedByTheRecordsValues) {
    const std::string header = "NAME\tCITY\tINNER\tSELF\tNEXT\tOPEN";
    const std::string record = "Smith\tParis\t{CITY}\t{SELF}\t{NEXT}{NEXT}\t{CI";
    struct Case {
        std::string text;
        std::string merged;
    };
    const Case cases[] = {
        {"Dear {name} from {CITY}", "Dear Smith from Paris"},
        {"{ZIP}", "{ZIP}"},
        {"{ZIP} {NAME}", "{ZIP} Smith"},
        {hideEscapes("\\{NAME\\}"), "{NAME}"},
        {"{INNER}", "Paris"},  // a field inside a value is replaced as well
        {"{name", "{name"},
        {"}{NAME}{", "}Smith{"},
        {"<IMAGE={NAME}.png>", "<IMAGE=Smith.png>"},
        // The search goes on from the start of each value, so a value can
        // open a field that the text after it closes...
        {"{OPEN}TY}", "Paris"},
        // ... and a "{" inside an unknown field finds only a later "}".
        {"{a{NAME}", "{a{NAME}"},
        {"{{NAME}}", "{{NAME}}"},
        {"{{NAME}}{NAME}", "{{NAME}}Smith"},
    };
    for (const auto& c : cases) EXPECT_EQ(mergeFields(c.text, header, record), c.merged) << c.text;
}

TEST(MergeFields, ARecordWithFewerFieldsGivesEmptyValues) {
    EXPECT_EQ(mergeFields("[{A}|{B}|{C}]", "A\tB\tC", "1"), "[1||]");
}

TEST(MergeFields, SubstitutionThatReferencesItselfEndsAtTheBound) {
    // SELF's value is "{SELF}": each substitution brings the field back.
    EXPECT_EQ(mergeFields("<{SELF}>", "SELF", "{SELF}"), "<{SELF}>");
    // NEXT doubles at every substitution: the bound also limits the growth.
    std::string grown = mergeFields("{NEXT}", "NEXT", "{NEXT}{NEXT}");
    EXPECT_EQ(grown.size(), std::size_t(mergeSubstitutionLimit + 1) * 6);
}

TEST(MergeFields, TheValuesOfOneLineComeToAtMostTheSizeBound) {
    // A value of 1000 (then 3000) fields that are itself: every substitution
    // adds 3 (9) KB, until the next one would pass the bound; the other
    // fields stay as text.
    for (int fields : {1000, 3000}) {
        std::string value;
        for (int i = 0; i < fields; ++i) value += "{A}";
        const std::size_t substitutions = mergeValueLimit / value.size();
        ASSERT_LT(substitutions, std::size_t(mergeSubstitutionLimit));
        std::string expected;
        for (std::size_t i = 0; i < 1 + substitutions * (fields - 1); ++i) expected += "{A}";
        EXPECT_EQ(mergeFields("{A}", "A", value), expected) << fields;
    }
}

TEST(Paths, ABackslashInAReportPathCountsAsASlash) {
    EXPECT_EQ(portablePath("C:\\data\\names.tsv"), "C:/data/names.tsv");
    EXPECT_EQ(portablePath("data/names.tsv"), "data/names.tsv");
}

}  // namespace
}  // namespace lumeck
