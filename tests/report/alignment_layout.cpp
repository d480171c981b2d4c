// Justified, centred, right-aligned and decimal-aligned text in whole
// reports: where the recorded pages get each piece, inside and outside
// frames.
#include "pieces_fixture.h"

#include "platform/font_metrics.h"

#include <algorithm>
#include <map>

namespace lumeck::testing {
namespace {

class AlignedRun : public PiecesRunTest {
protected:
    // The texts of the line y of a page, left to right.
    std::string lineText(int y, int page = 1) const {
        Pieces line;
        for (const Piece& p : drawn(page))
            if (p.y == y) line.push_back(p);
        std::stable_sort(line.begin(), line.end(), [](const Piece& a, const Piece& b) { return a.x < b.x; });
        std::string text;
        for (const Piece& p : line) text += p.text;
        return text;
    }
    // Where the text drawn last on a page ends.
    int endOfLast(int page = 1) const {
        const auto items = pages->pages.at(std::size_t(page - 1))->textItems();
        return int(items.back().x) + fontMetrics(items.back().font).width(items.back().bytes);
    }
};

TEST_F(AlignedRun, JustifiedLinesReachTheFramesRightEdgeAndTheLastLineIsNotSpread) {
    run(std::string(Box) + "<USE#BOX><JUST>aaaa bbbb cccc dddd eeee ffff  gggg hhhh iiii\r\n");
    // 60 dots short of the edge over three blanks: 20 dots more each.
    EXPECT_EQ(drawn(), (Pieces{{"aaaa ", 600, 600},
                               {"bbbb ", 920, 600},
                               {"cccc ", 1240, 600},
                               {"dddd", 1560, 600},
                               {"eeee ", 600, 700},
                               {"ffff ", 920, 700},
                               {"gggg ", 1240, 700},
                               {"hhhh", 1560, 700},
                               {"iiii", 600, 800}}));
    EXPECT_EQ(endOfLast(), 600 + 240);
}

TEST_F(AlignedRun, EveryRunOfAJustifiedLineTakesItsShareInProportionToItsWidth) {
    run(std::string(Box) + "<USE#BOX><JUST>aa aa <B>bbbb bbbb </B>cc cc\r\n");
    // 360 + 600 + 120 dots of text in 1200: shares 400, 667 and 133.
    const Pieces expected{{"aa ", 600, 600},   {"aa ", 800, 600}, {"bbbb ", 1000, 600},
                          {"bbbb ", 1334, 600}, {"cc", 1667, 600}, {"cc", 600, 700}};
    EXPECT_EQ(drawn(), expected);
    const auto items = pages->pages[0]->textItems();
    EXPECT_FALSE(items[1].font.bold);
    EXPECT_TRUE(items[2].font.bold);
    EXPECT_TRUE(items[3].font.bold);
    EXPECT_FALSE(items[4].font.bold);
}

TEST_F(AlignedRun, TargetsOfCentredRightAndDecimalText) {
    struct Case {
        const char* line;
        Pieces expected;
    } cases[] = {
        {"<CENTER=C41>abc", {{"abc", 1110, 0}}},                     // between x 0 and column 41 (2400)
        {"<C11><CENTER=C31>abcd", {{"abcd", 1080, 0}}},              // between 600 and 1800
        {"<RIGHT=C81>abc", {{"abc", 4620, 0}}},                      // ends at column 81
        {"<C11><RIGHT=C+10>abc", {{"abc", 1020, 0}}},                // ten columns right of x
        {"<RIGHT=2.5>abc", {{"abc", 1320, 0}}},                      // 2.5 inches from the edge
        {"<C11><RIGHT=+1>abc", {{"abc", 1020, 0}}},                  // an inch right of x
        {"<UNITS=MM><RIGHT=50>abc", {{"abc", 1181 - 180, 0}}},       // Trunc(50 mm at 600 dpi)
        {"<C21><#R><C1><RIGHT#R>abc", {{"abc", 1020, 0}}},           // a named position
        {"<C21><#R><C1><JUSTIFY#r>abc", {{"abc", 0, 0}}},            // one line: not spread
        {"<C21><#M><C1><CENTER#M>ab", {{"ab", 540, 0}}},             // centred between 0 and 1200
        {"<DEC=C41>1,234.50", {{"1,234.50", 2400 - 360, 0}}},        // the point's right edge at 2400
        {"<DECIMAL=C41>12", {{"12", 2400 - 120, 0}}},                // no separator: the text's end
        {"<C11><RIGHT=C31>   aa  bb", {{"aa bb", 1500, 0}}},         // leading blanks dropped, two blanks one
        {"<CENTER=C5>abcdefghij", {{"abcdefghij", 0, 0}}},           // wider than its range: from x
        {"<RIGHT=C11>aaaa bbbb cccc", {{"aaaa bbbb", 60, 0}}},       // what does not fit is dropped
        // A decimal alignment applies to the next run only; the position then
        // moves on by the width of the text from where it was.
        {"<DEC=3>12.5<B>100", {{"12.5", 1800 - 180, 0}, {"100", 240, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        run(std::string(c.line) + "\r\n");
        EXPECT_EQ(drawn(), c.expected);
    }
}

TEST_F(AlignedRun, TargetsThatNameNothingAreDrawnAsText) {
    struct Case {
        const char* line;
        const char* text;  // all that is drawn, left to right
        int x;             // where it starts
    } cases[] = {
        {"<RIGHT=#NOPE>abc", "<RIGHT=#NOPE>abc", 0},   // unknown position
        {"<#Z><C11><RIGHT#Z>abc", "<RIGHT#Z>abc", 600},  // a position at x 0
        {"<CENTER=Cx>abc", "<CENTER=Cx>abc", 0},       // a column that is no number
        {"<CENTER>abc", "<CENTER>abc", 0},             // no range to centre in outside a frame
        {"<RIGHT=abc>xyz", "xyz", 0},                  // a length that is no number: consumed, not aligned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        run(std::string(c.line) + "\r\n");
        EXPECT_EQ(lineText(0), c.text);
        EXPECT_EQ(drawn().front().x, c.x);
    }
}

TEST_F(AlignedRun, ARefusedTagInAnAlignedLineStaysWhereItIsWritten) {
    // "<P>" keeps the line collecting and is then refused: it is text of the
    // right-aligned line, between the words it stands between.
    run("<RIGHT=C41>Hello <P> world\r\n");
    EXPECT_EQ(lineText(0), "Hello <P> world");
    EXPECT_EQ(drawn().front(), (Piece{"Hello ", 2400 - 15 * 60, 0}));
    EXPECT_EQ(endOfLast(), 2400);
}

TEST_F(AlignedRun, TheBlankEndingAnAlignedLineIsLeftOutOfItsWidth) {
    // Right-aligned text ends at its target; after justified text that a tag
    // ends, the next text keeps the blank's distance.
    run("<RIGHT=C41>Total: <Q>\r\n<C11><JUST=C41>Name: <#P>value\r\n");
    EXPECT_EQ(probes.at(0).x, 2400);
    EXPECT_EQ(drawn(), (Pieces{{"Total:", 2400 - 360, 0}, {"Name:", 600, 100}, {"value", 600 + 360, 100}}));
}

TEST_F(AlignedRun, TextOfWhichNoWordFitsItsTargetOutsideAFrameIsKeptWhole) {
    // Four characters fit before column 5; they are right-aligned there and
    // the rest of the word follows them.
    run("<RIGHT=C5>Supercalifragilistic next\r\n");
    EXPECT_EQ(drawn(), (Pieces{{"Supe", 0, 0}, {"rcalifragilistic next", 240, 0}}));
}

TEST_F(AlignedRun, AlignmentEndsWithItsClosingTagInAFrameAndAtTheLineOutside) {
    run(std::string(Box) + "<USE#BOX><RIGHT>ab\r\ncd\r\n</R>ef\r\n</USE><RIGHT=C41>gh\r\nij\r\n");
    EXPECT_EQ(drawn(), (Pieces{{"ab", 1800 - 120, 600},
                               {"cd", 1800 - 120, 700},  // a frame keeps the alignment
                               {"ef", 600, 800},
                               {"gh", 2400 - 120, 900},
                               {"ij", 0, 1000}}));  // outside a frame it ends with the line
}

TEST_F(AlignedRun, CentredAndRightAlignedTextWrapsInAFrame) {
    run(std::string(Box) + "<USE#BOX><CENTER>aaaa bbbb cccc dddd eeee\r\n<RIGHT>ffff gggg hhhh iiii jjjj\r\n");
    EXPECT_EQ(drawn(), (Pieces{{"aaaa bbbb cccc dddd", 600 + 30, 600},
                               {"eeee", 600 + 480, 700},
                               {"ffff gggg hhhh iiii", 1800 - 19 * 60, 800},
                               {"jjjj", 1800 - 240, 900}}));
}

TEST_F(AlignedRun, LinesAfterAFullLineKeepTheLeftEdgeTheJustificationBeganAt) {
    // Begun in the middle of a frame line: the following lines start there.
    run(std::string(Box) + "<USE#BOX>xx <JUST>aaaa bbbb cccc dddd eeee\r\n");
    EXPECT_EQ(drawn(), (Pieces{{"xx ", 600, 600},
                               {"aaaa ", 780, 600},
                               {"bbbb ", 780 + 300 + 90, 600},
                               {"cccc", 780 + 2 * 300 + 180, 600},
                               {"dddd eeee", 780, 700}}));
}

TEST_F(AlignedRun, JustifiedLinesOfAnIndentedFrameStayAtTheIndent) {
    // The indent counts once, also in the next frame of the chain.
    run(std::string(Box) + Next + "<CHAIN=BOX,NEXT>"
                           "<USE#BOX><INDENT=C3><JUST>aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk llll "
                           "mmmm nnnn oooo pppp qqqq rrrr ssss tttt uuuu vvvv wwww xxxx\r\n");
    // The left end of every line, by frame (NEXT lies right of x 2400).
    std::map<std::pair<bool, int>, int> lineStarts;
    for (const Piece& p : drawn()) {
        auto [it, added] = lineStarts.try_emplace({p.x >= 2400, p.y}, p.x);
        if (!added) it->second = std::min(it->second, p.x);
    }
    int linesInNext = 0;
    for (const auto& [line, x] : lineStarts) {
        SCOPED_TRACE(line.second);
        EXPECT_EQ(x, line.first ? 2400 + 120 : 600 + 120);  // the frame's left edge plus two columns
        linesInNext += line.first;
    }
    EXPECT_EQ(linesInNext, 3);
}

}  // namespace
}  // namespace lumeck::testing
