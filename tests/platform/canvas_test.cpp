/*
 * Checks what a canvas does with drawing calls before they reach the device: filling text
 * backgrounds, normalising rectangles, dropping empty shapes, tracking the clip and breaking text
 * into lines. RecordingCanvas writes the operations that get through as strings in ops, so a test
 * compares both their text and their number, and a call that should draw nothing shows up as an
 * unchanged count. Pen, brush, font, clip and text reference stay set between calls, so the order
 * of the setters is part of each test. Most text tests start from courierCanvas, whose round
 * measures let the coordinates be worked out by hand.
 */
#include "platform/font_metrics.h"
#include "recording_canvas.h"

#include <QImage>
#include <gtest/gtest.h>

#include <limits>

using namespace lumeck;
using lumeck::test::font;
using lumeck::test::RecordingCanvas;

namespace {
// Courier New at 100 dots: 60 dots a character, cell 113 (ascent 83).
RecordingCanvas courierCanvas(BrushStyle brush = BrushStyle::Clear) {
    RecordingCanvas c;
    c.setFont(font("Courier New", 100));
    // The unusual colour makes this brush easy to recognise in the recorded strings. With the
    // default clear style textOut records the text alone.
    c.setBrush({rgb(1, 2, 3), brush});
    return c;
}
}  // namespace

TEST(Canvas, TextOutHandsOnTheFontAdvancesPerByte) {
    RecordingCanvas c = courierCanvas();
    c.textOut(10, 20, "ab");
    ASSERT_EQ(c.ops.size(), 1u);
    EXPECT_EQ(c.ops[0], "text 10,20 'ab' font=Courier New/100 top adv=60;60;");
    // An empty text adds no operation, so the count stays at 1.
    c.textOut(10, 20, "");
    EXPECT_EQ(c.ops.size(), 1u);
}

TEST(Canvas, SolidBrushFillsTheTextCellFirst) {
    RecordingCanvas c = courierCanvas(BrushStyle::Solid);
    c.textOut(10, 20, "abc");
    ASSERT_EQ(c.ops.size(), 2u);
    // Three characters of 60 dots from x = 10 end at 190, and the cell of 113 from y = 20 ends at
    // 133. The fill has to come before the text or it would cover the letters.
    EXPECT_EQ(c.ops[0], "rect 10,20,190,133 fill pen=1/0/0 brush=0/" + std::to_string(rgb(1, 2, 3)));
    EXPECT_EQ(c.ops[1].substr(0, 14), "text 10,20 'ab");
    // A hatched brush, like a clear one, leaves the background alone.
    RecordingCanvas hatched = courierCanvas(BrushStyle::Cross);
    hatched.textOut(10, 20, "abc");
    ASSERT_EQ(hatched.ops.size(), 1u);
}

TEST(Canvas, OpaqueTextCellOnTheBaseLine) {
    // The cell starts one ascent above y.
    RecordingCanvas c = courierCanvas(BrushStyle::Solid);
    c.setTextReference(TextReference::Baseline);
    c.textOut(10, 200, "a");
    // 200 less the ascent of 83 is 117, and 117 + 113 gives 230.
    EXPECT_EQ(c.ops[0].substr(0, 20), "rect 10,117,70,230 f");
    EXPECT_NE(c.ops[1].find(" base "), std::string::npos);
}

TEST(Canvas, OpaqueBackgroundTurnsWithTheEscapement) {
    RecordingCanvas c = courierCanvas(BrushStyle::Solid);
    Font f = c.font();
    // Tenths of a degree, so 900 is a quarter turn.
    f.escapement = 900;  // upwards
    c.setFont(f);
    c.textOut(100, 500, "ab");
    ASSERT_EQ(c.ops.size(), 2u);
    // The unturned cell is 120 wide and 113 high. Turned about 100,500 its width runs up to y =
    // 380 and its height runs right to x = 213, which is why a polygon is recorded and not a
    // rectangle.
    EXPECT_EQ(c.ops[0].substr(0, 39), "polygon 100,500 100,380 213,380 213,500");
    EXPECT_NE(c.ops[0].find("pen=0/5/"), std::string::npos);  // no outline
}

TEST(Canvas, LineToDrawsFromThePenPositionAndMovesIt) {
    RecordingCanvas c;
    c.moveTo(1, 2);
    c.lineTo(5, 6);
    c.lineTo(7, 8);
    c.setPen({clBlack, 1, PenStyle::Clear});
    // A clear pen records no line but still moves the position, so a later visible line would
    // start at 9,9.
    c.lineTo(9, 9);
    ASSERT_EQ(c.ops.size(), 2u);
    EXPECT_EQ(c.ops[0].substr(0, 13), "line 1,2-5,6 ");
    EXPECT_EQ(c.ops[1].substr(0, 13), "line 5,6-7,8 ");
    EXPECT_EQ(c.penPosition(), (Point{9, 9}));
}

TEST(Canvas, ShapesPassOnWhatTheyDrawAndNormaliseRectangles) {
    RecordingCanvas c;
    // The corners are given the wrong way round; the operation arrives as 0,0,10,10.
    c.rectangle({10, 10, 0, 0});
    c.setBrush({clWhite, BrushStyle::Clear});
    c.rectangle({0, 0, 10, 10});
    c.fillRect({0, 0, 10, 10});  // clear brush: nothing
    c.setPen({clBlack, 1, PenStyle::Clear});
    c.rectangle({0, 0, 10, 10});  // nothing at all
    c.ellipse({0, 0, 10, 10});
    c.setBrush({clWhite, BrushStyle::Solid});
    c.fillRect({0, 0, 10, 10});
    // Unlike rectangle, fillRect does not swap reversed edges: a right edge left of the left one
    // counts as empty.
    c.fillRect({10, 0, 0, 10});  // empty
    c.polygon({{0, 0}});         // too few points
    c.polyline({{0, 0}, {5, 5}}); // clear pen: nothing
    // The pen reads width/style/colour and the brush style/colour, so 1/5/0 is the clear black pen
    // and 1/16777215 the clear white brush. Comparing the whole list also catches a stray
    // operation from the calls that should draw nothing.
    std::vector<std::string> expected = {
        "rect 0,0,10,10 outline fill pen=1/0/0 brush=0/16777215",
        "rect 0,0,10,10 outline pen=1/0/0 brush=1/16777215",
        "rect 0,0,10,10 fill pen=1/5/0 brush=0/16777215",
    };
    EXPECT_EQ(c.ops, expected);
}

TEST(Canvas, ClipsIntersectAndClear) {
    RecordingCanvas c;
    c.intersectClip({0, 0, 100, 100});
    c.intersectClip({50, 50, 200, 200});
    EXPECT_EQ(c.clipRect(), (Rect{50, 50, 100, 100}));
    // This rectangle lies outside the current clip. The result is a clip that is set but empty,
    // which differs from having no clip, as after clearClip below.
    c.intersectClip({300, 300, 400, 400});
    EXPECT_TRUE(c.clipRect()->isEmpty());
    c.clearClip();
    EXPECT_FALSE(c.clipRect());
    EXPECT_EQ(c.ops.back(), "clearclip");
}

TEST(Canvas, PicturesCarryAnIdentity) {
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    Picture a = Picture::fromImage(img), b = Picture::fromImage(img);
    EXPECT_NE(a.id, 0u);
    // The identity belongs to the call of fromImage, not to the pixels: the same image gives two
    // different ids.
    EXPECT_NE(a.id, b.id);
    RecordingCanvas c;
    c.drawPicture({0, 0, 10, 10}, a, rgb(255, 0, 0));
    // rgb puts red in the lowest byte, so pure red is written as 255.
    EXPECT_EQ(c.ops.back(), "picture 0,0,10,10 id=" + std::to_string(a.id) + " transparent=255");
    // A picture with an image but id 0 is given an id of its own when drawn, so the device does
    // not see 0.
    Picture anonymous{a.image, 0};
    c.drawPicture({0, 0, 10, 10}, anonymous);
    EXPECT_EQ(c.ops.back().find("id=0 "), std::string::npos);
    c.drawPicture({0, 0, 10, 10}, Picture{});           // no image
    c.drawPicture({0, 0, 0, 10}, a);                    // nothing to fill
    EXPECT_EQ(c.ops.size(), 2u);
}

namespace {
// One call of drawTextInRect into a rectangle 600 dots wide that starts at y = 1000 and is height
// dots high; lines holds the text operations expected, in order.
struct RectTextCase {
    const char* name;
    std::string text;
    unsigned flags;
    int height;
    std::vector<std::string> lines;  // "y:text"
};

// Reduces the text operations to "y:text" and skips clips and the rest: "text 500,1113 'cccc' ..."
// becomes "1113:cccc". The 2 taken off the length accounts for the comma and the blank before the
// quote. The x position is dropped, so these cases do not check it.
std::vector<std::string> textLines(const RecordingCanvas& c) {
    std::vector<std::string> out;
    for (const std::string& op : c.ops) {
        if (op.rfind("text ", 0) != 0) continue;
        size_t comma = op.find(',');
        size_t q1 = op.find('\''), q2 = op.rfind('\'');
        out.push_back(op.substr(comma + 1, q1 - comma - 2) + ":" + op.substr(q1 + 1, q2 - q1 - 1));
    }
    return out;
}
}  // namespace

TEST(Canvas, DrawTextInRectBreaksLinesLikeDrawText) {
    // 10 characters a line (600 dots), lines 113 apart from y = 1000.
    using namespace dt;
    // At 113 dots a line, a height of 250 holds two lines (226) and 24 dots of a third; that third
    // line is drawn and left to the clip, or left out with EditControl. An empty paragraph records
    // no text but takes its 113 dots, so "b" lands at 1226. Without NoPrefix a doubled & gives one
    // and a single & disappears, even at the end.
    std::vector<RectTextCase> cases = {
        {"breaks at blanks", "aaaa bbbb cccc", WordBreak | NoPrefix, 400, {"1000:aaaa bbbb", "1113:cccc"}},
        {"exact fit stays", "aaaaa bbbb cccc", WordBreak | NoPrefix, 400, {"1000:aaaaa bbbb", "1113:cccc"}},
        {"blanks at a break vanish", "aaaa      bbbb", WordBreak | NoPrefix, 400, {"1000:aaaa", "1113:bbbb"}},
        {"leading blanks stay", "  aa", WordBreak | NoPrefix, 400, {"1000:  aa"}},
        {"long word whole", "abcdefghijklmno x", WordBreak | NoPrefix, 400, {"1000:abcdefghijklmno", "1113:x"}},
        {"edit control breaks long word", "abcdefghijklmno", WordBreak | NoPrefix | EditControl, 400,
         {"1000:abcdefghij", "1113:klmno"}},
        {"line ends", "a\r\nb\nc\rd", WordBreak | NoPrefix, 500, {"1000:a", "1113:b", "1226:c", "1339:d"}},
        {"empty paragraph keeps its line", "a\n\nb", WordBreak | NoPrefix, 400, {"1000:a", "1226:b"}},
        {"partial last line drawn", "a b c", WordBreak | NoPrefix, 250, {"1000:a b c"}},
        {"partial last line clipped", "aaaaaa bbbbbb cccccc", WordBreak | NoPrefix, 250,
         {"1000:aaaaaa", "1113:bbbbbb", "1226:cccccc"}},
        {"edit control leaves partial last line out", "aaaaaa bbbbbb cccccc", WordBreak | NoPrefix | EditControl,
         250, {"1000:aaaaaa", "1113:bbbbbb"}},
        {"without word break one line", "aaaa bbbb cccc dddd", NoPrefix, 400, {"1000:aaaa bbbb cccc dddd"}},
        {"prefixes", "a&&b&c&", WordBreak, 400, {"1000:a&bc"}},
        {"no prefix", "a&&b&c", WordBreak | NoPrefix, 400, {"1000:a&&b&c"}},
    };
    for (const RectTextCase& tc : cases) {
        RecordingCanvas c = courierCanvas();
        // Set to the base line on purpose: the operations below must still say "top", and the
        // caller's reference must be back afterwards.
        c.setTextReference(TextReference::Baseline);
        c.drawTextInRect({500, 1000, 1100, 1000 + tc.height}, tc.text, tc.flags);
        EXPECT_EQ(textLines(c), tc.lines) << tc.name;
        EXPECT_EQ(c.ops.front(), "clip 500,1000,1100," + std::to_string(1000 + tc.height)) << tc.name;
        EXPECT_EQ(c.textReference(), TextReference::Baseline);
        for (const std::string& op : c.ops) {
            if (op.rfind("text", 0) == 0) {
                EXPECT_NE(op.find(" top "), std::string::npos) << tc.name;
            }
        }
    }
}

TEST(Canvas, DrawTextInRectRestoresTheCallersClip) {
    RecordingCanvas c = courierCanvas();
    c.intersectClip({0, 0, 5000, 5000});
    // Forgets the caller's own clip operation, so that ops holds just what drawTextInRect records.
    c.ops.clear();
    c.drawTextInRect({100, 100, 700, 300}, "x", dt::WordBreak);
    // The text operation is copied from the result, so what is checked is its place between the
    // clips. intersectClip can only shrink a clip, so restoring takes a clear followed by the
    // caller's rectangle.
    std::vector<std::string> expected = {"clip 100,100,700,300", c.ops[1], "clearclip", "clip 0,0,5000,5000"};
    EXPECT_EQ(c.ops, expected);
    EXPECT_EQ(c.clipRect(), (Rect{0, 0, 5000, 5000}));
}

TEST(Canvas, FillRectsLeavesOutEmptyRectanglesAndDrawsNothingWithAClearBrush) {
    RecordingCanvas c;
    c.setBrush({clWhite, BrushStyle::Clear});
    c.fillRects({{0, 0, 10, 10}});
    c.setBrush({rgb(1, 2, 3), BrushStyle::Solid});
    c.fillRects({});
    c.fillRects({{5, 5, 5, 9}, {10, 0, 0, 10}});  // all empty
    // The empty rectangle in the middle is dropped and the other two arrive together in one
    // operation. The three calls before this one must add nothing for the list to match.
    c.fillRects({{0, 0, 2, 9}, {3, 3, 3, 3}, {4, 0, 6, 9}});
    std::vector<std::string> expected = {"fillrects 0,0,2,9 4,0,6,9 brush=0/" + std::to_string(rgb(1, 2, 3))};
    EXPECT_EQ(c.ops, expected);
}

TEST(Canvas, OperationsACanvasLeavesOutHaveDefaults) {
    // A canvas that draws rectangles only: filled rectangles come to it one
    // by one, annotations not at all.
    struct Rectangles : NullCanvas {
        std::vector<Rect> filled;
        void doRectangle(const Rect& r, bool outline, bool fill) override {
            // Keeps fills without an outline, so a default that also drew the outline would leave
            // filled short and fail the comparison.
            if (fill && !outline) filled.push_back(r);
        }
    } c;
    c.setBrush({clBlack, BrushStyle::Solid});
    c.fillRects({{0, 0, 2, 9}, {4, 0, 6, 9}});
    Annotation a;
    a.rect = {0, 0, 100, 100};
    c.annotate(a);
    EXPECT_EQ(c.filled, (std::vector<Rect>{{0, 0, 2, 9}, {4, 0, 6, 9}}));
}

TEST(Canvas, AnnotationsArriveWithANormalisedRectangle) {
    RecordingCanvas c;
    Annotation mark;
    mark.kind = Annotation::Kind::Bookmark;
    // Right and bottom are smaller than left and top; the operation must show 10,20,50,60. Fields
    // left unset, such as target and hint, are written empty.
    mark.rect = {50, 60, 10, 20};
    mark.name = "CH1";
    mark.title = "Chapter one";
    mark.parent = "TOP";
    mark.level = 1;
    c.annotate(mark);
    ASSERT_EQ(c.ops.size(), 1u);
    EXPECT_EQ(c.ops[0],
              "annotation bookmark 10,20,50,60 name=CH1 target= title=Chapter one parent=TOP level=1 hint= value=");
}

TEST(Canvas, HugeTextWidthsSaturateInsteadOfOverflowing) {
    // 13,200 W of Courier New at 32,767 points and 600 dpi are wider than a
    // dot count can hold.
    RecordingCanvas c;
    // 32,767 x 600 / 72 is 273,058 dots. A character is about 0.6 of that, roughly 163,800 dots,
    // so 13,200 of them come to about 2.16 billion, just above the int limit of 2,147,483,647.
    c.setFont(font("Courier New", 273058));
    const int w = fontMetrics(c.font()).advance['W'];
    const int hi = std::numeric_limits<int>::max();
    // Multiplied in 64 bits, because the product would overflow an int. If the font were narrower,
    // the checks below would pass without reaching the limit.
    ASSERT_GT(13200LL * w, hi);
    const std::string text(13200, 'W');
    EXPECT_EQ(fontMetrics(c.font()).width(text), hi);
    EXPECT_EQ(c.textExtent(text).cx, hi);
    // The longest text that still fits must give its exact width, so the limit may not take hold
    // too early.
    const int fit = hi / w;  // as many as the range holds
    EXPECT_EQ(c.textWidth(std::string(fit, 'W')), fit * w);

    // The opaque cell ends at the last dot there is.
    c.setBrush({clWhite, BrushStyle::Solid});
    c.textOut(0, 0, text);
    ASSERT_EQ(c.ops.size(), 2u);
    EXPECT_EQ(c.ops[0].rfind("rect 0,0," + std::to_string(hi) + ",", 0), 0u) << c.ops[0];

    // Lines break where the width runs out, not where the sum wrapped.
    RecordingCanvas r;
    r.setFont(c.font());
    r.setBrush({clWhite, BrushStyle::Clear});
    // The rectangle is narrower than the int limit, so the break is found while the sum is still
    // exact. EditControl is needed because a word too long for the line otherwise stays whole.
    r.drawTextInRect({0, 0, 2000000000, 2000000}, text + " W", dt::WordBreak | dt::NoPrefix | dt::EditControl);
    std::vector<std::size_t> lengths;
    for (const std::string& op : r.ops)
        if (op.rfind("text ", 0) == 0) lengths.push_back(op.find('\'', op.find('\'') + 1) - op.find('\'') - 1);
    const std::size_t first = 2000000000 / w;
    // The first line takes as many W as fit in 2,000,000,000 dots. The rest of the word and the
    // two characters of " W" share the second.
    EXPECT_EQ(lengths, (std::vector<std::size_t>{first, 13200 - first + 2}));
}
