/*
 * Draws through QtCanvas onto small in-memory images and checks which dots take ink. A test hands
 * its drawing calls to render, which sets up image, painter and canvas and returns the finished
 * image. The helpers row, column and inkBox then turn dots into strings or a rectangle that can be
 * compared exactly. Where no exact pattern can be named, as for glyphs or a replayed page, two
 * renderings are compared with each other. The tests share no state, and ink means any dot that is
 * not pure white, so white drawing goes unseen.
 */
#include "platform/font_metrics.h"
#include "platform/metafile.h"
#include "platform/qt_canvas.h"
#include "recording_canvas.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

using namespace lumeck;
using lumeck::test::font;

namespace {

// Draws on a white image at scale 1 without antialiasing.
QImage render(int w, int h, const std::function<void(QtCanvas&)>& draw) {
    QImage img(w, h, QImage::Format_RGB32);
    // A new QImage holds uninitialised memory, so the fill must come before any drawing or inked
    // would report random dots.
    img.fill(Qt::white);
    QPainter p(&img);
    {
        // The inner block destroys the canvas while the painter it was built on still exists, and
        // before the image is returned.
        QtCanvas c(p, 600, 600);
        // With a clear brush, a shape whose test sets no brush leaves its inside white. The
        // rectangle test relies on this for its "#........#" row.
        c.setBrush({clWhite, BrushStyle::Clear});
        draw(c);
    }
    return img;
}

// Both sides carry a full alpha byte, pixel because the image is RGB32 and qRgb by definition, so
// whole values can be compared. A nearly white dot counts as ink too.
bool inked(const QImage& img, int x, int y) { return img.pixel(x, y) != qRgb(255, 255, 255); }

// Dots along a row or column that are not white, as a string of '#' and '.'.
std::string row(const QImage& img, int y, int x0, int x1) {
    // The end is exclusive: row(img, 0, 0, 12) reads dots 0 to 11 and gives 12 characters.
    std::string s;
    for (int x = x0; x < x1; ++x) s += inked(img, x, y) ? '#' : '.';
    return s;
}
std::string column(const QImage& img, int x, int y0, int y1) {
    std::string s;
    for (int y = y0; y < y1; ++y) s += inked(img, x, y) ? '#' : '.';
    return s;
}

// The bounding box of all ink.
Rect inkBox(const QImage& img) {
    // The box starts inside out, so the first inked dot sets all four sides. An image without ink
    // returns this start value, with right and bottom at -1.
    Rect b{img.width(), img.height(), -1, -1};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (inked(img, x, y)) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                // The right and bottom sides lie one past the last dot, as in the rectangles
                // passed to the canvas. A single dot at (3, 4) gives {3, 4, 4, 5}.
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b;
}

}  // namespace

TEST(QtCanvas, RectangleLeavesOutTheRightAndBottomEdge) {
    // The box {0, 0, 10, 10} inks rows and columns 0 to 9. Row 10 has to stay blank, and row 5
    // shows that only the outline is drawn.
    QImage img = render(14, 14, [](QtCanvas& c) { c.rectangle({0, 0, 10, 10}); });
    EXPECT_EQ(row(img, 0, 0, 12), "##########..");
    EXPECT_EQ(row(img, 9, 0, 12), "##########..");
    EXPECT_EQ(row(img, 5, 0, 12), "#........#..");
    EXPECT_EQ(row(img, 10, 0, 12), "............");
    EXPECT_EQ(inkBox(img), (Rect{0, 0, 10, 10}));
}

TEST(QtCanvas, FilledShapesCoverLeftToRightMinusOne) {
    QImage img = render(14, 14, [](QtCanvas& c) {
        c.setBrush({rgb(255, 0, 0), BrushStyle::Solid});
        c.fillRect({2, 2, 12, 12});
    });
    EXPECT_EQ(inkBox(img), (Rect{2, 2, 12, 12}));
    EXPECT_EQ(img.pixel(2, 2), qRgb(255, 0, 0));
    // An ellipse with a pen fits the same box.
    QImage e = render(14, 14, [](QtCanvas& c) {
        c.setBrush({clBlack, BrushStyle::Solid});
        c.ellipse({2, 2, 12, 12});
    });
    EXPECT_EQ(inkBox(e), (Rect{2, 2, 12, 12}));
    // Row 7 crosses the ellipse near its middle, where it reaches the full width of the box, dots
    // 2 to 11.
    EXPECT_EQ(row(e, 7, 0, 14), "..##########..");
    // Without a pen too.
    QImage n = render(14, 14, [](QtCanvas& c) {
        c.setPen({clBlack, 1, PenStyle::Clear});
        c.setBrush({clBlack, BrushStyle::Solid});
        c.ellipse({2, 2, 12, 12});
        // Even a box of one dot drawn without a pen must leave ink. It alone puts the left and top
        // of the expected ink box at 0, while the ellipse supplies the 12 on the other sides.
        c.rectangle({0, 0, 1, 1});
    });
    EXPECT_EQ(inkBox(n), (Rect{0, 0, 12, 12}));
}

TEST(QtCanvas, FilledRectanglesCoverWhatEachFillRectCovers) {
    // The second and third bar touch at x = 5 and the last two overlap, so gaps or doubled edges
    // where bars meet would show. In row 5 they cover dots 1 to 2, 4 to 7 and 9 to 12.
    const std::vector<Rect> bars = {{1, 1, 3, 12}, {4, 1, 5, 12}, {5, 1, 8, 12}, {9, 3, 13, 6}, {10, 4, 11, 13}};
    QImage one = render(14, 14, [&](QtCanvas& c) {
        c.setBrush({rgb(0, 0, 255), BrushStyle::Solid});
        c.fillRects(bars);
        Annotation link;  // draws nothing
        link.rect = {0, 0, 14, 14};
        c.annotate(link);
    });
    QImage each = render(14, 14, [&](QtCanvas& c) {
        c.setBrush({rgb(0, 0, 255), BrushStyle::Solid});
        for (const Rect& r : bars) c.fillRect(r);
    });
    // The link covers the whole image in one rendering only, so the images could not be equal if
    // it left ink.
    EXPECT_EQ(one, each);
    EXPECT_EQ(row(one, 5, 0, 14), ".##.####.####.");
    EXPECT_EQ(column(one, 10, 0, 14), "...##########.");
}

// Direction matters because the end point is the one left out. From 1 to 11 the dots 1 to 10 are
// inked, but from 11 to 1 it is 11 down to 2, so the rows of the two lines are shifted by one dot.
TEST(QtCanvas, LineToLeavesOutTheEndPointInEveryDirection) {
    QImage img = render(14, 14, [](QtCanvas& c) {
        c.moveTo(1, 1);
        c.lineTo(11, 1);  // right
        c.moveTo(11, 3);
        c.lineTo(1, 3);  // left
        c.moveTo(1, 5);
        c.lineTo(1, 13);  // down
        c.moveTo(3, 13);
        c.lineTo(3, 5);  // up
        c.setPen({clBlack, 0, PenStyle::Solid});  // width 0 is one dot too
        c.moveTo(5, 5);
        c.lineTo(12, 5);
    });
    EXPECT_EQ(row(img, 1, 0, 13), ".##########..");
    EXPECT_EQ(row(img, 3, 0, 13), "..##########.");
    EXPECT_EQ(column(img, 1, 4, 14), ".########.");
    EXPECT_EQ(column(img, 3, 4, 14), "..########");
    EXPECT_EQ(row(img, 5, 4, 13), ".#######.");
    // The row below the line is blank, which proves that width 0 did not give a thicker line.
    EXPECT_EQ(row(img, 6, 4, 13), ".........");
}

TEST(QtCanvas, WidePensAreCentredOnTheLine) {
    QImage img = render(40, 20, [](QtCanvas& c) {
        c.setPen({clBlack, 3, PenStyle::Solid});
        c.moveTo(10, 10);
        c.lineTo(30, 10);
    });
    // A pen of width 3 on y = 10 inks rows 9, 10 and 11. The column is read from 7, hence two
    // blanks before the ink.
    EXPECT_EQ(column(img, 20, 7, 14), "..###..");
}

TEST(QtCanvas, PenStylesUseGdiDashPatterns) {
    // Each pattern ends with the first dash or dot of its repetition, so the length of the last
    // gap is checked as well. For Dash that is 18 on, 6 off and 18 on, 42 dots of a line that is
    // 90 long.
    struct Case {
        PenStyle style;
        std::string pattern;
    } cases[] = {
        {PenStyle::Dash, std::string(18, '#') + std::string(6, '.') + std::string(18, '#')},
        {PenStyle::Dot, "###...###...###"},
        {PenStyle::DashDot, "#########......###......#########"},
        {PenStyle::DashDotDot, "#########...###...###...#########"},
    };
    for (const Case& tc : cases) {
        QImage img = render(100, 4, [&](QtCanvas& c) {
            c.setPen({clBlack, 1, tc.style});
            c.moveTo(0, 1);
            c.lineTo(90, 1);
        });
        EXPECT_EQ(row(img, 1, 0, int(tc.pattern.size())), tc.pattern) << int(tc.style);
    }
}

TEST(QtCanvas, HatchedBrushesLeaveTheBackgroundThrough) {
    QImage img = render(32, 32, [](QtCanvas& c) {
        c.setBrush({clBlack, BrushStyle::Horizontal});
        c.fillRect({0, 0, 32, 32});
    });
    int inkedRows = 0;
    // The comparison adds 1 for each row inked from end to end. The limits ask for some such rows
    // but fewer than half of the 32, without fixing the spacing of the hatch.
    for (int y = 0; y < 32; ++y) inkedRows += row(img, y, 0, 32) == std::string(32, '#');
    EXPECT_GT(inkedRows, 0);
    EXPECT_LT(inkedRows, 16);
    // A horizontal hatch has no broken rows, so row 0 is either all ink or all blank.
    EXPECT_EQ(row(img, 0, 0, 32) == std::string(32, '#') || row(img, 0, 0, 32) == std::string(32, '.'), true);
}

TEST(QtCanvas, PieRunsCounterClockwiseFromStartToEnd) {
    // The pie's box is centred on (50, 50), and each dot tested lies in the middle of one quarter,
    // well away from the outline. As y grows downwards, (75, 25) is the upper right. Swapping
    // start and end must give exactly the other quarters.
    auto pie = [](Point start, Point end) {
        return render(100, 100, [&](QtCanvas& c) {
            c.setBrush({clBlack, BrushStyle::Solid});
            c.pie({0, 0, 100, 100}, start, end);
        });
    };
    QImage q1 = pie({100, 50}, {50, 0});  // 3 o'clock to 12 o'clock: upper right
    EXPECT_TRUE(inked(q1, 75, 25));
    EXPECT_FALSE(inked(q1, 25, 25));
    EXPECT_FALSE(inked(q1, 25, 75));
    EXPECT_FALSE(inked(q1, 75, 75));
    QImage q3 = pie({50, 0}, {100, 50});  // the other three quarters
    EXPECT_FALSE(inked(q3, 75, 25));
    EXPECT_TRUE(inked(q3, 25, 25));
    EXPECT_TRUE(inked(q3, 25, 75));
    EXPECT_TRUE(inked(q3, 75, 75));
}

TEST(QtCanvas, GlyphsSitAtTheirAdvances) {
    // "ab" as one run draws exactly what "a" and "b" drawn 60 dots apart do.
    auto text = [](std::function<void(QtCanvas&)> f) {
        return render(300, 150, [&](QtCanvas& c) {
            Font fnt = font("Courier New", 100);
            fnt.color = rgb(200, 0, 0);
            c.setFont(fnt);
            f(c);
        });
    };
    // The run starts at 20 and a cell is 60 dots wide at this height, so "b" must begin at 80,
    // where the second rendering puts it.
    QImage run = text([](QtCanvas& c) { c.textOut(20, 10, "ab"); });
    QImage apart = text([](QtCanvas& c) {
        c.textOut(20, 10, "a");
        c.textOut(80, 10, "b");
    });
    EXPECT_EQ(run, apart);
    Rect box = inkBox(run);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_GT(box.width(), 60);  // ink in both cells
    // Counting dots of exactly the font's colour shows that the colour reaches the glyphs. The
    // comparison of the two images would also hold if both were black.
    int fontColoured = 0;
    for (int y = 0; y < run.height(); ++y)
        for (int x = 0; x < run.width(); ++x) fontColoured += run.pixel(x, y) == qRgb(200, 0, 0);
    EXPECT_GT(fontColoured, 100);
    EXPECT_GE(box.left, 20);
    // Two cells of 60 dots starting at 20 end at 140.
    EXPECT_LE(box.right, 140);
    EXPECT_GE(box.top, 10);
    EXPECT_LE(box.bottom, 10 + fontMetrics(font("Courier New", 100)).height);
    // The base line reference puts the same ink one ascent higher.
    QImage base = text([](QtCanvas& c) {
        c.setTextReference(TextReference::Baseline);
        // Here y names the base line. Adding the ascent to 10 puts the top of the text back at 10,
        // where the other rendering has it.
        c.textOut(20, 10 + fontMetrics(c.font()).ascent, "ab");
    });
    EXPECT_EQ(base, run);
}

TEST(QtCanvas, UnderlineStrikeOutAndEscapement) {
    const FontMetrics& fm = fontMetrics(font("Courier New", 100));
    QImage img = render(300, 200, [](QtCanvas& c) {
        Font f = font("Courier New", 100);
        f.underline = true;
        f.strikeOut = true;
        c.setFont(f);
        // Two blanks advance 120 dots from x = 10, so both lines have to cover dots 10 to 129.
        c.textOut(10, 10, "  ");  // blanks: only the decoration lines
    });
    // The underline's position is counted down from the base line and the strike-out's up from it,
    // hence the different signs.
    int under = 10 + fm.ascent + fm.underlinePosition;
    int strike = 10 + fm.ascent - fm.strikeOutPosition;
    EXPECT_EQ(row(img, under, 0, 140), std::string(10, '.') + std::string(120, '#') + std::string(10, '.'));
    EXPECT_EQ(row(img, strike, 10, 130), std::string(120, '#'));
    EXPECT_EQ(inkBox(img).top, strike);

    QImage up = render(300, 300, [](QtCanvas& c) {
        Font f = font("Courier New", 100);
        // The escapement is in tenths of a degree counter-clockwise, so 900 makes the text run
        // straight up from its start.
        f.escapement = 900;
        c.setFont(f);
        c.setTextReference(TextReference::Baseline);
        c.textOut(150, 250, "HHH");
    });
    Rect box = inkBox(up);
    EXPECT_LT(box.left, 150);  // glyphs stand to the left of the rising base line
    EXPECT_LE(box.right, 152);
    EXPECT_LE(box.bottom, 251);
    // Three cells of 60 dots rise about 180 above y = 250, so the ink must pass y = 100.
    EXPECT_LT(box.top, 250 - 150);
}

TEST(QtCanvas, PicturesStretchAndLeaveTheTransparentColourOut) {
    QImage src(2, 1, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(255, 0, 0));
    src.setPixel(1, 0, qRgb(0, 0, 255));
    Picture pic = Picture::fromImage(src);
    QImage img = render(30, 20, [&](QtCanvas& c) {
        // On a green ground a left-out dot shows green, which tells it apart from one painted
        // white.
        c.setBrush({rgb(0, 255, 0), BrushStyle::Solid});
        c.fillRect({0, 0, 30, 20});
        // The two source dots are stretched to 10 by 10 each: red covers x 5 to 14 and blue 15 to
        // 24. Dots just past the right and bottom edge must keep the ground's colour.
        c.drawPicture({5, 5, 25, 15}, pic, rgb(255, 0, 0));
    });
    EXPECT_EQ(img.pixel(10, 10), qRgb(0, 255, 0));  // red left out
    EXPECT_EQ(img.pixel(20, 10), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(24, 14), qRgb(0, 0, 255));
    EXPECT_EQ(img.pixel(25, 14), qRgb(0, 255, 0));
    EXPECT_EQ(img.pixel(24, 15), qRgb(0, 255, 0));
    QImage opaque = render(30, 20, [&](QtCanvas& c) { c.drawPicture({5, 5, 25, 15}, pic); });
    EXPECT_EQ(opaque.pixel(10, 10), qRgb(255, 0, 0));
    // Left and right are swapped here, which mirrors the picture and puts blue where red was.
    QImage mirrored = render(30, 20, [&](QtCanvas& c) { c.drawPicture({25, 5, 5, 15}, pic); });
    EXPECT_EQ(mirrored.pixel(10, 10), qRgb(0, 0, 255));
}

TEST(QtCanvas, ClippingIntersectsAndClears) {
    QImage img = render(20, 20, [](QtCanvas& c) {
        c.setBrush({clBlack, BrushStyle::Solid});
        // The two clips leave only {5, 5, 10, 10}, so the first fill inks a 5 by 5 box. The second
        // fill lies outside it and shows only because the clip was cleared before.
        c.intersectClip({0, 0, 10, 10});
        c.intersectClip({5, 5, 20, 20});
        c.fillRect({0, 0, 20, 20});
        c.clearClip();
        c.fillRect({15, 15, 20, 20});
    });
    EXPECT_EQ(row(img, 7, 0, 20), ".....#####..........");
    EXPECT_EQ(row(img, 17, 0, 20), "...............#####");
}

TEST(QtCanvas, TransformScalesAndShiftsOntoThePainter) {
    QImage img = render(40, 40, [](QtCanvas& c) {
        // Coordinates are scaled first and then shifted: 20 becomes 20 x 0.5 + 10 = 20. Were the
        // shift scaled too, the box would begin at 5.
        c.setTransform(0.5, 0.5, 10, 10);
        c.setBrush({clBlack, BrushStyle::Solid});
        c.fillRect({0, 0, 20, 20});
    });
    EXPECT_EQ(inkBox(img), (Rect{10, 10, 20, 20}));
}

TEST(QtCanvas, ReplayedPageLooksLikeTheDirectDrawing) {
    // The page takes the base class, so the very same calls can drive the screen canvas and the
    // recorder.
    auto page = [](Canvas& c) {
        c.setFont(font("Arial", 40, true));
        c.setBrush({rgb(255, 255, 0), BrushStyle::Solid});
        c.textOut(10, 10, "Total 1.234,56");
        c.setPen({rgb(0, 0, 255), 2, PenStyle::Solid});
        c.moveTo(5, 80);
        c.lineTo(300, 80);
        c.setBrush({rgb(0, 128, 0), BrushStyle::DiagCross});
        c.roundRect({20, 100, 200, 180}, 30, 30);
        c.setBrush({clWhite, BrushStyle::Clear});
        c.setPen({clBlack, 0, PenStyle::Dot});
        c.polygon({{220, 100}, {300, 180}, {220, 180}});
        c.drawTextInRect({10, 190, 200, 300}, "wrapped text in a box", dt::WordBreak | dt::NoPrefix);
    };
    QImage direct = render(320, 320, [&](QtCanvas& c) { page(c); });
    // Size and resolution match those render uses; otherwise the replay could be scaled and the
    // images would differ.
    Metafile mf(320, 320, 600, 600);
    {
        // The recorder is destroyed at the end of this block, before the metafile is replayed.
        MetafileCanvas rec(mf);
        page(rec);
    }
    QImage replayed = render(320, 320, [&](QtCanvas& c) { mf.replay(c); });
    EXPECT_EQ(direct, replayed);
}

TEST(QtCanvas, MissingBoldAndItalicAreSynthesized) {
    auto draw = [](bool bold, bool italic) {
        return render(400, 150, [&](QtCanvas& c) {
            c.setFont(font("Standard Symbols PS", 100, bold, italic));
            c.textOut(20, 10, "abc");
        });
    };
    // Only dots darker than mid-gray count, so the sum measures the weight of the strokes.
    auto ink = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 128;
        return n;
    };
    QImage regular = draw(false, false), bold = draw(true, false), italic = draw(false, true);
    EXPECT_GT(ink(regular), 500);
    // Bold needs over a tenth more ink. The product is formed before the division, so 500 gives
    // 550; 11 / 10 on its own would be 1 in whole numbers.
    EXPECT_GT(ink(bold), ink(regular) * 11 / 10);
    EXPECT_NE(italic, regular);
    EXPECT_GT(inkBox(italic).right, inkBox(regular).right);  // the tops lean right
}
