// Named positions and frames in whole reports: defining and reaching
// positions, AT=, the column moves, frames and their chains, text poured
// through them and across pages, the indent, and flows that must end.
#include "pieces_fixture.h"

#include "report/frames.h"

#include <algorithm>

namespace lumeck::testing {
namespace {

// TINY, lower than a line of text.
constexpr const char* Tiny = "<AT=1,1><#TINY><AT=1.05,3><FRAME#TINY>";

// n words of four letters with blanks between: four fill a line of BOX.
std::string words(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += std::string(4, char('a' + i % 26)) + (i + 1 < n ? " " : "");
    return text;
}

class FramesRun : public PiecesRunTest {
protected:
    // What the probe "<Q>" saw of the list and the frame state.
    void keepStateAtProbe() {
        onProbe = [this](Interpreter& i, const std::string&) {
            entries = i.namedPositions.entries();
            frame = i.frame;
            shapeRect = i.pens.shapeRect;
            lastPoint = i.position.lastPoint;
            pen = i.canvas ? i.canvas->penPosition() : Point{};
        };
    }
    // The frame of that name in the list the probe saw.
    Tframe frameNamed(const std::string& name) {
        interp.namedPositions = NamedPositions{};
        for (const auto& [n, v] : entries) interp.namedPositions.set(n, v);
        return getFrame(interp, name);
    }
    std::vector<std::pair<std::string, std::string>> entries;
    FrameState frame;
    Rect shapeRect;
    Point lastPoint, pen;
};

TEST_F(FramesRun, APositionDefinedAgainKeepsItsPlaceWithItsNewPoint) {
    keepStateAtProbe();
    run("<C3><#A><C1><#900><#901><C2><#a><=A><Q>\r\n");
    using Entries = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(entries, (Entries{{"#A", "60,0"}, {"#900", "0,0"}, {"#901", "0,0"}}));
    EXPECT_EQ(probes.back().x, 60);
}

TEST_F(FramesRun, GoingToAPositionMovesThePenToo) {
    keepStateAtProbe();
    run("<C5><AT=0.5><#Here><C1>x\r\n<=#here><Q>\r\n");
    EXPECT_EQ(probes.back().x, 240);
    EXPECT_EQ(probes.back().y, 300);
    EXPECT_EQ(pen, (Point{240, 300}));
    run("<=NOWHERE><Q>\r\n");
    EXPECT_EQ(probes.back().x, -1);
    EXPECT_EQ(probes.back().y, -1);
    EXPECT_EQ(lastPoint, (Point{-1, -1}));
    EXPECT_EQ(pen, (Point{-1, -1}));
}

TEST_F(FramesRun, AtMovesFromThePapersEdgeByTheCurrentUnit) {
    write("printers.ini", "[Offset Printer]\ndpi = 600\npaper = A4\noffset = 100,120\ndefault = yes\noutput = out\n");
    setPrinterSystem(nullptr);
    struct Case {
        const char* tags;
        int x, y;
    } cases[] = {
        {"<AT=1,2>", 1200 - 100, 600 - 120},
        {"<C11><AT=+0.5>", 600, 300},                     // down half an inch, x kept
        {"<C11><AT=1,-0.25>", 600 - 150, 600 - 120},      // a signed field moves
        {"<AT=,1>", 600 - 100, 0},                        // an empty field keeps its axis
        {"<C3><#P><C1><AT=2,#P>", 0 + 120, 1200 - 120},   // a named position gives its coordinate
        {"<UNITS=MM><AT=10,20>", 472 - 100, 236 - 120},   // Trunc(20 mm), Trunc(10 mm) at 600 dpi
        {"<C11><AT=x,1e999>", 600, 0},                    // no number: nothing moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags);
        run(std::string(c.tags) + "<Q>\r\n");
        EXPECT_EQ(probes.back().x, c.x);
        EXPECT_EQ(probes.back().y, c.y);
    }
}

TEST_F(FramesRun, ColumnMovesCountCharactersAndEndAnAlignmentOutsideAFrame) {
    struct Case {
        const char* tags;
        int x;
    } cases[] = {
        {"<C11>", 600},  {"<C11><C+2>", 720},   {"<C11><C-1.5>", 510}, {"<C2.5>", 90},
        {"<CZZ>", 0},  // no number: column 1
        {"<C9><#P><C1><C#p>", 480},            {"<C#NOPE>", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags);
        run(std::string(c.tags) + "<Q>\r\n");
        EXPECT_EQ(probes.back().x, c.x);
    }
    run("<RIGHT=C41><C11>abc\r\n");
    EXPECT_EQ(drawn(), (Pieces{{"abc", 600, 0}}));
}

TEST_F(FramesRun, AFrameSpansFromItsPositionToTheCurrentPositionWhicheverWayRound) {
    keepStateAtProbe();
    run("<AT=1,2><#BOX><AT=3,1><FRAME#box><Q>\r\n");
    const Tframe box = frameNamed("BOX");
    EXPECT_EQ(box.Left, 600);
    EXPECT_EQ(box.Top, 600);
    EXPECT_EQ(box.Right, 1200);
    EXPECT_EQ(box.Bottom, 1800);
    EXPECT_EQ(shapeRect, (Rect{600, 600, 1200, 1800}));
}

TEST_F(FramesRun, ChainsLinkTheFramesThatExist) {
    keepStateAtProbe();
    struct Case {
        const char* tags;
        const char* nextOfA;
        const char* nextOfB;
        const char* nextOfC;
    } cases[] = {
        {"<FRAME#A><FRAME#B><FRAME#C><CHAIN=A,B,C>", "B", "C", ""},
        {"<FRAME#A><FRAME#C><CHAIN=a,b,c>", "B", "", ""},           // B does not exist: skipped
        {"<FRAME#A><FRAME#B><CHAIN=A,,B>", "B", "", ""},            // empty names are passed over
        {"<FRAME#A><FRAME#B><CHAIN=,A,B>", "", "", ""},             // no first name: nothing chained
        {"<FRAME#A><FRAME#B><CHAIN=A,B><FRAME#A>", "", "", ""},     // defined again: the chain is gone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags);
        run(std::string("<#A><#B><#C><C11>") + c.tags + "<Q>\r\n");
        EXPECT_EQ(frameNamed("A").Next, c.nextOfA);
        EXPECT_EQ(frameNamed("B").Next, c.nextOfB);
        EXPECT_EQ(frameNamed("C").Next, c.nextOfC);
        EXPECT_EQ(frameNamed("A").Right, 600);
    }
}

TEST_F(FramesRun, TextPoursIntoTheNextFrameAndWithAutoOntoTheNextPages) {
    run(std::string(Box) + Next + "<CHAIN=BOX,NEXT><USE#BOX,AUTO>" + words(44) + "\r\n");
    ASSERT_EQ(pageCount(), 2);
    const Pieces one = drawn(1), two = drawn(2);
    ASSERT_EQ(one.size(), 10u);
    EXPECT_EQ(one[0], (Piece{"aaaa bbbb cccc dddd ", 600, 600}));
    EXPECT_EQ(one[4].y, 1000);
    EXPECT_EQ(one[5], (Piece{"uuuu vvvv wwww xxxx ", 2400, 600}));
    // After the chain's last frame the text restarts in BOX, not in NEXT.
    ASSERT_EQ(two.size(), 1u);
    EXPECT_EQ(two[0], (Piece{"oooo pppp qqqq rrrr", 600, 600}));
}

TEST_F(FramesRun, JustifiedTextPoursThroughTheFramesToo) {
    run(std::string(Box) + Next + "<CHAIN=BOX,NEXT><USE#BOX,AUTO><JUST>" + words(44) + "\r\n");
    ASSERT_EQ(pageCount(), 2);
    // Each full line is spread to its frame's right edge.
    const auto lineEnds = [&](int page, int left) {
        std::vector<int> ends;
        for (const auto& item : pages->pages[std::size_t(page - 1)]->textItems())
            if (item.x >= left && item.x < left + 1200 && item.bytes.back() != ' ') ends.push_back(int(item.x) + 240);
        return ends;
    };
    EXPECT_EQ(lineEnds(1, 600), std::vector<int>(5, 1800));
    EXPECT_EQ(lineEnds(1, 2400), std::vector<int>(5, 3600));
    EXPECT_EQ(drawn(2), (Pieces{{"oooo pppp qqqq rrrr", 600, 600}}));  // the last line is not spread
}

TEST_F(FramesRun, AutomaticPageBreakOutlivesTheFrameUntilUseSaysOtherwise) {
    keepStateAtProbe();
    run(std::string(Box) + "<USE#BOX,AUTO></USEX><USE#BOX><Q>" + words(24) + "\r\n");
    EXPECT_TRUE(frame.autoBreak);
    EXPECT_EQ(pageCount(), 2);
    run(std::string(Box) + "<USE#BOX,AUTO><USE#BOX,NOAUTO><Q>" + words(24) + "\r\n");
    EXPECT_FALSE(frame.autoBreak);
    EXPECT_EQ(pageCount(), 1);  // the rest is dropped
    EXPECT_EQ(drawn().size(), 5u);
}

TEST_F(FramesRun, TheFrameTagsThatCannotActAreDrawnAsText) {
    struct Case {
        const char* line;
        const char* text;
    } cases[] = {
        {"<NEXTFRAME>a", "<NEXTFRAME>a"},                         // no frame
        {"<USE#BOX><NEXTFRAME>a", "<NEXTFRAME>a"},                // no next frame
        {"<INDENT>a", "<INDENT>a"},                               // no frame
        {"<USE#BOX><INDENT=X>a", "<INDENT=X>a"},                  // neither a number nor a column
        {"<USE#BOX></USEX>a</UX>", "a</UX>"},                     // /USE... ends the frame, /UX is no tag
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        run(std::string(Box) + c.line + "\r\n");
        std::string all;
        for (const Piece& p : drawn()) all += p.text;
        EXPECT_EQ(all, c.text);
    }
}

TEST_F(FramesRun, NextFrameGoesOnAtTheTopLeftOfTheNextFrame) {
    run(std::string(Box) + Next + "<CHAIN=BOX,NEXT><USE#BOX><INDENT=C3>ab<NEXTFRAME>cd\r\nef\r\n");
    EXPECT_EQ(drawn(), (Pieces{{"ab", 720, 600}, {"cd", 2400, 600}, {"ef", 2520, 700}}));
}

TEST_F(FramesRun, AnIndentHoldsForTheFramesLinesAndIsKeptForLaterIndentTags) {
    run(std::string(Box) + "<USE#BOX>12<INDENT>aaaa bbbb cccc dddd\r\neeee\r\n</INDENT>\r\nab<INDENT>cd\r\n"
                           "</USE><USE#BOX><C15><INDENT>gh\r\n");
    EXPECT_EQ(drawn(), (Pieces{{"12", 600, 600},
                               {"aaaa bbbb cccc ", 720, 600},
                               {"dddd", 720, 700},
                               {"eeee", 720, 800},
                               {"ab", 600, 1000},
                               {"cd", 720, 1000},
                               {"gh", 840, 600}}));  // /USE forgot the kept indent
    struct Case {
        const char* tag;
        int x;
    } cases[] = {{"<INDENT=C3>", 720}, {"<INDENT=0.25>", 750}, {"<UNITS=MM><INDENT=5>", 600 + 118}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        run(std::string(Box) + "<USE#BOX>" + c.tag + "x\r\ny\r\n");
        EXPECT_EQ(drawn(), (Pieces{{"x", c.x, 600}, {"y", c.x, 700}}));
    }
}

TEST_F(FramesRun, FlowThatCannotPlaceTextEndsAfterOneRound) {
    struct Case {
        const char* what;
        std::string frames;
    } cases[] = {
        {"an indent wider than its frame", std::string(Box) + "<USE#BOX,AUTO><INDENT=5>"},
        {"a chain in a circle", std::string(Tiny) + "<AT=1,4><#LOW><AT=1.05,6><FRAME#LOW><CHAIN=TINY,LOW,TINY>"
                                                    "<USE#TINY,AUTO>"},
        {"a page break into a frame too low for a line", std::string(Tiny) + "<USE#TINY,AUTO>"},
        {"a frame that is not defined", "<USE#NOWHERE,AUTO>"},
        {"an indent beyond any position", std::string(Box) + "<USE#BOX><INDENT=1e300>"},
    };
    for (const Case& c : cases) {
        for (const char* align : {"", "<JUST>", "<CENTER>", "<RIGHT>"}) {
            SCOPED_TRACE(std::string(c.what) + " " + align);
            // Many lines: together they still make at most one blank page.
            std::string report = c.frames + align + words(30) + "\r\n";
            for (int i = 0; i < 50; ++i) report += words(8) + "\r\n";
            report += "</USE>after\r\n";
            run(report);
            ASSERT_LE(pageCount(), 2);
            const Pieces last = drawn(pageCount());
            ASSERT_EQ(last.size(), 1u);  // only the text after the frame
            EXPECT_EQ(last[0].text, "after");
        }
    }
}

}  // namespace
}  // namespace lumeck::testing
