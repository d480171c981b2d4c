// The drawing tags as a report uses them: what each snippet records on the
// page, with its coordinates and pen, at 600 dots per inch.
#include "drawing_fixture.h"

#include "platform/qt_canvas.h"

#include <QImage>
#include <QPainter>

#include <tuple>

namespace lumeck::testing {
namespace {

using Ops = std::vector<std::string>;

// A line as the recording canvas lists it.
std::string line(int x0, int y0, int x1, int y1, const std::string& pen = "1/0/0") {
    // The pen is written as width/style/colour, with red in the lowest byte of the colour: width 3
    // in red reads 3/0/255, and blue is 255 * 65536 = 16711680. The text is compared whole, so it
    // has to match the recording canvas character for character.
    return "line " + std::to_string(x0) + "," + std::to_string(y0) + "-" + std::to_string(x1) + "," +
           std::to_string(y1) + " pen=" + pen;
}

// The four edges RECT draws, each without its end dot as GDI draws lines.
Ops frame(int l, int t, int r, int b, const std::string& pen = "1/0/0") {
    // Top, left, bottom, right: the lists are compared in order, so this order is part of what is
    // tested. Edges run left to right and top to bottom, which is why the corners have to be
    // passed already normalised.
    return {line(l, t, r, t, pen), line(l, t, l, b, pen), line(l, b, r, b, pen), line(r, t, r, b, pen)};
}

TEST_F(DrawingTest, RectDrawsTheFourEdgesOfTheNormalisedTagRectangle) {
    struct Case {
        const char* what;
        std::string report;
        Ops shapes;
    };
    const Case cases[] = {
        {"from the FROM point down to the current point", "<FROM>\n\nXXXX<RECT>", frame(0, 0, 240, 200)},
        {"a current point above and left of the FROM point", "\n\nXXXX<FROM>\n<R1><RECT>", frame(0, 0, 240, 200)},
        {"zero size: four lines of no length", "<FROM><RECT>", frame(0, 0, 0, 0)},
        {"from a named position", "<QPOS A 300 500><QAT 100 50><RECT#a>", frame(100, 50, 300, 500)},
        {"an unknown name starts at (-1, -1)", "<QAT 10 20><RECT#NOPE>", frame(-1, -1, 10, 20)},
        {"in the line colour and pen width", "<LINECOLOR=RED><|3><FROM>XX<RECT>", frame(0, 0, 120, 0, "3/0/255")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run(c.report);
        EXPECT_EQ(shapes(), c.shapes);
    }
}

// Unlike RECT, LINE keeps its direction: the start is the FROM point or the named position, the
// end is the current point. XX after one line feed puts FROM at (120, 100), and XXXX two lines
// further down ends at (240, 300).
TEST_F(DrawingTest, LineRunsFromTheFromPointOrANamedPositionToTheCurrentPoint) {
    struct Case {
        const char* what;
        std::string report;
        Ops shapes;
    };
    const Case cases[] = {
        {"before any FROM of the process, from the origin", "XXXX<LINE>", {line(0, 0, 240, 0)}},
        {"from the FROM point", "\nXX<FROM>\n\nXXXX<LINE>", {line(120, 100, 240, 300)}},
        {"from a named position", "<QPOS A 50 60>\nXX<LINE#A>", {line(50, 60, 120, 100)}},
        {"from (-1, -1) for an unknown name", "<LINE#NOPE>", {line(-1, -1, 0, 0)}},
        {"with the canvas pen as it is", "<PEN=..><LINECOLOR=BLUE>XX<LINE>", {line(0, 0, 120, 0, "1/2/16711680")}},
        {"LINECOLOR= draws no line", "<LINECOLOR=RED>XX", {}},
        {"in any case", "XX<line>", {line(0, 0, 120, 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ctx.process.fromPoint = {};  // as in a new process: no FROM yet
        run(c.report);
        EXPECT_EQ(shapes(), c.shapes);
    }
}

TEST_F(DrawingTest, FromPointIsKeptForTheNextRunOfTheProcess) {
    // The line feed comes after XX, so FROM is taken at (0, 100). The second run starts at the top
    // again and XXX takes it to (180, 0), so the expected line climbs from a point that only the
    // first run set.
    run("XX\n<FROM>");
    run("XXX<LINE>");
    EXPECT_EQ(shapes(), (Ops{line(0, 100, 180, 0)}));
}

TEST_F(DrawingTest, PenWidthTagsAt600DotsPerInch) {
    struct Case {
        std::string tag;
        int width;  // -1: refused, drawn as text, the pen unchanged
    };
    // A fraction after a single bar is cut off, so 2.7 gives 2. The double bar scales its number
    // and stays at 1 or more: 0 gives 1 there, but 0 after a single bar. A bare bar reads as 0 in
    // both forms.
    const Case cases[] = {
        {"|5", 5},   {"|0", 0},   {"|2.7", 2}, {"||1", 2},  {"||0.5", 1},  {"||0", 1},  {"||2.9", 4},
        {"|", 0},    {"||", 1},   {"|x", -1},  {"||x", -1}, {"|-3", -1},   {"|99999", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        ctx.process.fromPoint = {};
        run("<" + c.tag + ">XX<LINE>");
        // A refused tag leaves the starting width of 1, the same width that the default pen 1/0/0
        // shows.
        const int width = c.width < 0 ? 1 : c.width;
        EXPECT_EQ(interp.pens.penWidth, width);
        EXPECT_EQ(pages->textOf(1), c.width < 0 ? "<" + c.tag + ">XX" : "XX");
        ASSERT_EQ(shapes().size(), 1u);
        // The end point depends on whether the tag was also drawn as text, so only the pen is
        // looked for. The space before it and the slash after it make the width match as a whole
        // number: 5 is not found in 15 or 50.
        EXPECT_NE(shapes()[0].find(" pen=" + std::to_string(width) + "/"), std::string::npos) << shapes()[0];
    }
}

TEST_F(DrawingTest, PenStylesAreTheStylesOfEveryFollowingPage) {
    struct Case {
        const char* value;
        PenStyle style;
    };
    // Both .- and -. mean dash-dot. The word solid is no style, so its expected Dash is the one
    // left by the PEN=-- that comes before it.
    const Case cases[] = {{"-", PenStyle::Solid},   {"..", PenStyle::Dot},           {"--", PenStyle::Dash},
                          {".-", PenStyle::DashDot}, {"-.", PenStyle::DashDot},       {"-..", PenStyle::DashDotDot},
                          {"inside", PenStyle::InsideFrame}, {"solid", PenStyle::Dash}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // A dashed pen first: a value that is no style leaves it.
        run(std::string("<PEN=-->x<PEN=") + c.value + "><LINECOLOR=RED><|5>one\f<LINE>");
        EXPECT_EQ(pages->textOf(1), "xone");
        // The number of the enum value is what the canvas records, so renumbering PenStyle changes
        // this text. Width 5 and red 255 come from tags given on page 1, though the line is drawn
        // on page 2.
        const std::string pen = "5/" + std::to_string(int(c.style)) + "/255";
        // The form feed puts the current point back at the origin and no FROM was given, so the
        // line has no length. It is still recorded, which is enough to show its pen.
        EXPECT_EQ(shapes(2), (Ops{line(0, 0, 0, 0, pen)}));
        EXPECT_EQ(interp.pens.penStyle, c.style);
    }
}

TEST_F(DrawingTest, APageStartedByAnOrientationChangeKeepsTheRunsPen) {
    // The page change of LANDSCAPE starts the next page as a form feed does:
    // with the line colour, width and style of the run.
    runOnDocument("<LINECOLOR=RED><|5><PEN=..>one<LANDSCAPE>XX<LINE>", [](TPageDocument& doc) {
        // The page count is asserted first because the next check reads page 2.
        ASSERT_EQ(doc.GetPageCount(), 2);
        EXPECT_EQ(shapesOf(operationsOf(doc.GetPage(2)->Picture)), (Ops{line(0, 0, 120, 0, "5/2/255")}));
    });
}

TEST_F(DrawingTest, RowMovesGoByLinesFromTheCurrentRowOrTheTopMargin) {
    struct Case {
        const char* what;
        std::string report;
        int y;
        double lineHeight = 100;
    };
    // Rows count from 1, so R3 goes to (3 - 1) * 100 = 200 and an empty number, read as 0, to
    // -100. A sign makes the move relative, and a comma serves as the decimal point: from 200,
    // R-0,5 goes up 50 to 150. With LPI=7 the line height 600 / 7 is cut to 85, and 1.5 * 85 =
    // 127.5 is cut to 127.
    const Case cases[] = {
        {"down one and a half lines", "<R+1.5><Q>", 150},
        {"up half a line", "\n\n<R-0,5><Q>", 150},
        {"to row 3", "\n<R3><Q>", 200},
        {"rows of a truncated line height", "<LPI=7><R+1.5><Q>", 127, 85},
        {"to the row of a named position", "<QPOS A 10 321>\n<R#a><Q>", 321},
        {"an unknown name gives -1", "<R#NOPE><Q>", -1},
        {"a row that is no number is row 1", "\n<Rx><Q>", 0},
        {"an empty row number reads 0", "<R><Q>", -100},
        {"RESTORE= is no row move", "\n<RESTORE=CPI><Q>", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Probes pile up from run to run. Without this, a case whose probe never fired would be
        // checked against the one before it.
        probes.clear();
        run(c.report);
        ASSERT_FALSE(probes.empty());
        EXPECT_EQ(probes.back().y, c.y);
        EXPECT_EQ(probes.back().x, 0);
        EXPECT_EQ(interp.geometry.lineHeight, c.lineHeight);
    }
}

// START and END are percentages of a full turn, beginning at three o'clock. With this circle 25 is
// (1200, 600), 50 is (600, 1200), and 100 is back at (1800, 1200), the same point as 0.
TEST_F(DrawingTest, PieSlicesRunCounterClockwiseFromTheStartToTheEndRadial) {
    // A square of 2 inches from (600, 600): centre (1200, 1200), radius 600.
    struct Case {
        const char* what;
        std::string fields;
        Ops shapes;
    };
    // The bounds of the ellipse come first, then the end points of the start and the end radial.
    // Swapping those two points would ask for the other part of the circle.
    const std::string box = "pie 600,600,1800,1800 ";
    const Case cases[] = {
        {"three o'clock to twelve o'clock", "START=0,END=25", {box + "1800,1200 1200,600"}},
        {"twelve o'clock to three o'clock", "START=25,END=0", {box + "1200,600 1800,1200"}},
        {"no START= points the start radial at the origin", "END=50", {box + "0,0 600,1200"}},
        {"the last field of each kind counts", "END=0,START=75,START=50,END=100", {box + "600,1200 1800,1200"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run("<QPOS A 600 600><QAT 1800 1800><PIE#A," + c.fields + ">");
        EXPECT_EQ(shapes(), c.shapes);
        EXPECT_EQ(pages->textOf(1), "");
    }
    // A field without a number draws nothing: the tag is text.
    run("<QPOS A 600 600><QAT 1800 1800><PIE#A,START=x>");
    EXPECT_EQ(shapes(), Ops{});
    EXPECT_EQ(pages->textOf(1), "<PIE#A,START=x>");
    // With no field at all the tag is text as well; END= alone was enough to draw in the cases
    // above.
    run("<PIE#A>");
    EXPECT_EQ(pages->textOf(1), "<PIE#A>");
}

// Which quarters of the 2-inch circle of a PIE the fill colour covers, on a
// rendering of the page at a tenth of its resolution.
std::string filledQuarters(const Metafile& page) {
    // A tenth of 600 dots per inch is the 60 given to the canvas below. The circle shrinks with it
    // to centre (120, 120) and radius 60.
    QImage image(page.width() / 10, page.height() / 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives only in this block, so it has finished with the image before the
        // pixels are read.
        QPainter painter(&image);
        QtCanvas canvas(painter, 60, 60);
        page.replay(canvas, Rect{0, 0, image.width(), image.height()});
    }
    // The centre is at (120, 120); each probe lies 30 dots into a quarter.
    std::string out;
    // The type of the list is deduced from the first entry, so that one has to name std::tuple. A
    // probe is about 42 dots from the centre, inside the radius of 60, and 30 from the axes, so
    // edge pixels do not matter. The quarters are listed counter-clockwise, and the expected
    // strings must follow that order.
    for (auto [name, x, y] : {std::tuple{"UR", 150, 90}, {"UL", 90, 90}, {"LL", 90, 150}, {"LR", 150, 150}})
        if (image.pixelColor(x, y) == QColor(Qt::red)) out += std::string(out.empty() ? "" : " ") + name;
    return out;
}

TEST_F(DrawingTest, PieQuartersFilledWithTheFillColour) {
    struct Case {
        std::string fields;
        std::string quarters;
    };
    // From 25 to 0 the slice passes 50 and 75 and takes three quarters, all but the upper right
    // one.
    const Case cases[] = {
        {"START=0,END=25", "UR"},
        {"START=25,END=0", "UL LL LR"},
        {"START=25,END=75", "UL LL"},
        {"START=0,END=0", "UR UL LL LR"},  // the same radial twice: the whole ellipse
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        run("<BGCOLOR=RED><QPOS A 600 600><QAT 1800 1800><PIE#A," + c.fields + ">");
        EXPECT_EQ(filledQuarters(*pages->pages.at(0)), c.quarters);
    }
}

TEST_F(DrawingTest, FillRectFormsFillWithTheFillColour) {
    struct Case {
        std::string tag;
        Ops shapes;
    };
    const std::string brush = " brush=0/255";
    // The sign after FILLRECT picks the form: none fills, a bar or a plus adds the outline, and a
    // closing bracket rounds the corners. An X draws no shape, yet the tag is still taken, so no
    // text appears and the shape rectangle is set.
    const Case cases[] = {
        {"FILLRECT#A", {"rect 600,600,1800,1800 fill pen=1/0/0" + brush}},
        {"fillrect)#A", {"roundrect 600,600,1800,1800 200x200 pen=1/0/0"}},
        {"FILLRECT|#A", {"rect 600,600,1800,1800 outline fill pen=1/0/0" + brush}},
        {"FILLRECT+#A", {"rect 600,600,1800,1800 outline fill pen=1/0/0" + brush}},
        {"FILLRECTX#A", {}},
        {"FILLRECT#NOPE", {"rect -1,-1,1800,1800 fill pen=1/0/0" + brush}},
        {"ELLIPSE#A", {"ellipse 600,600,1800,1800 pen=1/0/0" + brush}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        probes.clear();
        run("<BGCOLOR=RED><QPOS A 600 600><QAT 1800 1800><" + c.tag + "><Q>");
        EXPECT_EQ(shapes(), c.shapes);
        EXPECT_EQ(pages->textOf(1), "");
        // Each sets the shape rectangle and leaves the brush in the fill colour.
        EXPECT_EQ(interp.pens.shapeRect.right, 1800);
        EXPECT_EQ(interp.pens.shapeRect.bottom, 1800);
    }
}

TEST_F(DrawingTest, ShapesFillOnRecordedPagesWhoseCanvasStartsWithAClearBrush) {
    // The named position A outlives the form feed, while the current point does not and is set
    // again by the second QAT.
    runOnDocument("<BGCOLOR=RED><QPOS A 600 600><QAT 1800 1800><FILLRECT#A>\f<QAT 1800 1800><ELLIPSE#A>",
                  [](TPageDocument& doc) {
                      ASSERT_EQ(doc.GetPageCount(), 2);
                      EXPECT_EQ(shapesOf(operationsOf(doc.GetPage(1)->Picture)),
                                (Ops{"rect 600,600,1800,1800 fill pen=1/0/0 brush=0/255"}));
                      EXPECT_EQ(shapesOf(operationsOf(doc.GetPage(2)->Picture)),
                                (Ops{"ellipse 600,600,1800,1800 pen=1/0/0 brush=0/255"}));
                  });
}

TEST_F(DrawingTest, FillRectWithoutAPositionSpansFromTheFromPoint) {
    run("<BGCOLOR=0,128,255>\n<FROM>\n\nXXXX<FILLRECT>");
    // FROM is one line down at (0, 100); two more lines and four columns end at (240, 300). The
    // colour 0,128,255 becomes 128 * 256 + 255 * 65536 = 16744448.
    EXPECT_EQ(shapes(), (Ops{"rect 0,100,240,300 fill pen=1/0/0 brush=0/16744448"}));
}

TEST_F(DrawingTest, RotateKeepsWholeDegreesAndRefusesAnythingElse) {
    run("<ROTATE=90>");
    EXPECT_EQ(interp.pens.rotateAngle, 90);
    // A value that is no whole number is drawn as text; the run goes on.
    run("<ROTATE=1.5>go on");
    EXPECT_EQ(pages->textOf(1), "<ROTATE=1.5>go on");
    // The 90 of the first run is gone: a run starts at angle 0, and the refused value leaves it
    // there.
    EXPECT_EQ(interp.pens.rotateAngle, 0);
}

}  // namespace
}  // namespace lumeck::testing
