// Drawing runs: the position they are drawn at and advance, the pending
// alignment of drawText, the base-line rule, and the flow of text through
// frames.
#include "text_recording_target.h"

#include "platform/font_metrics.h"
#include "report/report_file.h"
#include "report/frames.h"

namespace lumeck::testing {
namespace {

class TextDrawing : public TextTest {};

TEST_F(TextDrawing, ARunIsDrawnAtTheCurrentPositionAndAdvancesIt) {
    interp.position.currentX = 300;
    interp.position.currentY = 200;
    run("Hello");
    run(" world");
    auto all = items();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].bytes, "Hello");
    EXPECT_EQ(all[0].x, 300);
    EXPECT_EQ(all[0].y, 200);
    EXPECT_EQ(all[0].reference, TextReference::Top);
    EXPECT_EQ(all[1].x, 600);
    EXPECT_EQ(interp.position.currentX, 300 + 11 * 60);
    EXPECT_EQ(interp.canvas->penPosition(), (Point{960, 200}));  // the pen ends at the text's end
}

TEST_F(TextDrawing, PlaceholdersComeBackAsTheirCharacters) {
    std::string text = "a";
    text += escape::Less;
    text += "b";
    text += escape::Greater;
    text += escape::OpenBracket;
    run(text);
    EXPECT_EQ(last().bytes, "a<b>[");
}

TEST_F(TextDrawing, TextNeverFillsItsBackground) {
    interp.canvas->setBrush({0x00FF00, BrushStyle::Solid});
    run("Hi");
    Metafile& page = *target->pages.back();
    // Only the text was recorded: no rectangle under it.
    EXPECT_EQ(page.recordCount(), 1u);
    EXPECT_EQ(interp.canvas->brush().style, BrushStyle::Solid);  // the brush itself is kept
}

TEST_F(TextDrawing, BaselineAlignmentDrawsFourFifthsOfALineBelowTheTop) {
    interp.position.textAlign = TextAlign::Baseline;
    interp.geometry.lineHeight = 85;
    interp.position.currentY = 1000;
    run("base");
    EXPECT_EQ(last().y, 1000 + 68);  // Trunc(0.8 * 85)
    EXPECT_EQ(last().reference, TextReference::Baseline);
}

TEST_F(TextDrawing, PendingAlignmentPlacesTheLeftEdge) {
    struct Case { AlignMode mode; int target, start; const char* text; bool more; double x; } cases[] = {
        {AlignMode::Right, 3000, 0, "right", false, 3000 - 5 * 60},
        {AlignMode::Right, 120, 0, "too wide", false, 120 - 8 * 60},     // starts left of the page origin
        {AlignMode::Center, 1300, 100, "abc", false, 600 + (1200 - 180) / 2},  // centred in alignStart..target from x
        {AlignMode::Center, 200, 100, "abc", false, 600},                 // wider than the range: at x
        {AlignMode::Decimal, 3000, 0, "1,234.50", false, 3000 - 6 * 60},   // the point's right edge on the target
        {AlignMode::Decimal, 3000, 0, "12", false, 3000 - 2 * 60},         // no separator: the text's right edge
        {AlignMode::Decimal, 3000, 0, "12,5", false, 3000 - 3 * 60},
        {AlignMode::Justify, 3000, 0, "  trimmed  ", false, 600},          // justified: leading blanks dropped
    };
    for (const auto& c : cases) {
        interp.position.currentX = 600;
        interp.position.alignMode = c.mode;
        interp.position.columnTarget = c.target;
        interp.position.alignStart = c.start;
        run(c.text, c.more);
        EXPECT_EQ(last().x, c.x) << int(c.mode) << " " << c.text;
        EXPECT_EQ(interp.position.alignMode, AlignMode::None) << "an alignment applies to one drawing outside frames";
        // The position advances by the text as given, not where it was drawn.
        EXPECT_EQ(interp.position.currentX, 600 + 60 * int(std::string(c.text).size())) << c.text;
    }
}

TEST_F(TextDrawing, JustifiedTextSpreadsOverItsBlanksWhenTheLineGoesOn) {
    interp.position.currentX = 0;
    interp.position.alignMode = AlignMode::Justify;
    interp.position.columnTarget = 1000;
    run(" aa bb cc ", true);  // trimmed "aa bb cc": 480 dots, 520 to spread over 2 blanks
    auto all = items();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].bytes, "aa ");
    EXPECT_EQ(all[0].x, 0);
    EXPECT_EQ(all[1].bytes, "bb ");
    EXPECT_EQ(all[1].x, 180 + 260);
    EXPECT_EQ(all[2].bytes, "cc");
    EXPECT_EQ(all[2].x, 440 + 180 + 260);
    EXPECT_EQ(all[2].x + 120, 1000);  // the text ends at the target
    EXPECT_EQ(interp.canvas->penPosition().x, 1000);
}

TEST_F(TextDrawing, JustifiedSpreadGivesTheRemainderToTheFirstBlanks) {
    interp.position.currentX = 0;
    interp.position.alignMode = AlignMode::Justify;
    interp.position.columnTarget = 481;  // "a b c d": 420 dots, 61 over 3 blanks: 21, 20, 20
    run("a b c d", true);
    auto all = items();
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[1].x, 120 + 21);
    EXPECT_EQ(all[2].x, 120 + 21 + 120 + 20);
    EXPECT_EQ(all[3].x + 60, 481);
}

TEST_F(TextDrawing, JustifiedTextEndingItsLineIsNotSpread) {
    interp.position.alignMode = AlignMode::Justify;
    interp.position.columnTarget = 3000;
    run("aa bb", false);
    auto all = items();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].bytes, "aa bb");
}

// ---- frames --------------------------------------------------------------------

class FrameFlow : public TextTest {
protected:
    void useFrame(const std::string& name, const std::string& entry) {
        interp.namedPositions.set("+" + name, entry);
    }
    void enter(const std::string& name) {
        interp.frame.inFrame = true;
        interp.frame.restartFrame = name;
        interp.frame.currentFrame = getFrameFor(name);
        interp.position.currentX = interp.frame.currentFrame.Left;
        interp.position.currentY = interp.frame.currentFrame.Top;
    }
    Tframe getFrameFor(const std::string& name) { return getFrame(interp, name); }
    std::vector<std::pair<std::string, Point>> drawn(int page = 1) {
        std::vector<std::pair<std::string, Point>> out;
        for (const auto& i : items(page)) out.push_back({i.bytes, Point{int(i.x), int(i.y)}});
        return out;
    }
};

using Drawn = std::vector<std::pair<std::string, Point>>;

TEST_F(FrameFlow, TextWrapsAtTheFramesRightEdgeBetweenWords) {
    useFrame("BOX", "600,600,1199,1000");  // 600 dots wide: ten characters
    enter("box");
    run("The quick brown fox jumps");
    EXPECT_EQ(drawn(), (Drawn{{"The quick ", {600, 600}}, {"brown fox ", {600, 700}}, {"jumps", {600, 800}}}));
    EXPECT_EQ(interp.position.currentX, 600 + 5 * 60);
    EXPECT_EQ(interp.position.currentY, 800);
}

TEST_F(FrameFlow, AWordLongerThanTheFrameIsCut) {
    useFrame("BOX", "600,600,899,2000");  // five characters
    enter("BOX");
    run("abcdefghijkl xyz");
    // Every piece ends its line of the frame.
    EXPECT_EQ(drawn(), (Drawn{{"abcde", {600, 600}}, {"fghij", {600, 700}}, {"kl ", {600, 800}}, {"xyz", {600, 900}}}));
}

TEST_F(FrameFlow, LinesStartAtTheIndent) {
    useFrame("BOX", "600,600,1199,2000");
    enter("BOX");
    interp.frame.indent = 120;
    interp.position.currentX = 720;
    run("aaaa bbbb cccc");
    EXPECT_EQ(drawn(), (Drawn{{"aaaa ", {720, 600}}, {"bbbb ", {720, 700}}, {"cccc", {720, 800}}}));
}

TEST_F(FrameFlow, AFullFrameWithoutNextFrameDropsTheRest) {
    useFrame("BOX", "600,600,1199,800");  // room for one line
    enter("BOX");
    const FontMetrics& fm = fontMetrics(interp.canvas->font());
    ASSERT_LE(600 + fm.height, 800);
    ASSERT_GT(700 + fm.height, 800);
    run("aaaa bbbb cccc dddd eeee");
    EXPECT_EQ(drawn(), (Drawn{{"aaaa bbbb ", {600, 600}}}));
    EXPECT_EQ(target->pages.size(), 1u);
}

TEST_F(FrameFlow, AFullFrameContinuesInItsNextFrame) {
    useFrame("A", "600,600,1199,800,B");
    useFrame("B", "3000,100,3599,2000");
    enter("A");
    run("aaaa bbbb cccc dddd");
    EXPECT_EQ(drawn(), (Drawn{{"aaaa bbbb ", {600, 600}}, {"cccc dddd", {3000, 100}}}));
    EXPECT_EQ(interp.position.columnTarget, 3599);
}

TEST_F(FrameFlow, AutomaticPageBreakRestartsTheFrameOnANewPage) {
    useFrame("A", "600,600,1199,800");
    enter("A");
    interp.frame.autoBreak = true;
    run("aaaa bbbb cccc dddd eeee");
    ASSERT_EQ(target->pages.size(), 3u);
    EXPECT_EQ(drawn(1), (Drawn{{"aaaa bbbb ", {600, 600}}}));
    EXPECT_EQ(drawn(2), (Drawn{{"cccc dddd ", {600, 600}}}));
    EXPECT_EQ(drawn(3), (Drawn{{"eeee", {600, 600}}}));
    EXPECT_TRUE(interp.frame.inFrame);
}

TEST_F(FrameFlow, AFrameThatCanHoldNothingEndsTheFlow) {
    // Too low for one line, chained to itself, with automatic page break:
    // the text can never be placed, so it is dropped after one new page.
    useFrame("A", "600,600,1199,610,A");
    enter("A");
    interp.frame.autoBreak = true;
    run("never placed");
    EXPECT_TRUE(items(1).empty());
    EXPECT_LE(target->pages.size(), 2u);

    // A frame narrower than nothing (its indent lies beyond its right edge).
    useFrame("N", "600,600,500,2000");
    enter("N");
    interp.frame.autoBreak = false;
    run("no room");
    EXPECT_TRUE(items(int(target->pages.size())).empty());
}

}  // namespace
}  // namespace lumeck::testing
