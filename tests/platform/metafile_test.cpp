/*
 * Proves that a page recorded through MetafileCanvas and replayed gives the same operations as
 * drawing it directly. The usual pattern draws one function twice, into a RecordingCanvas and into
 * a Metafile, replays the latter into a second RecordingCanvas and compares the two lists of
 * operation strings. Setting a font, pen or brush adds no entry of its own; its effect shows in
 * the drawing operations that follow. Other tests stretch the replay, append with a second canvas,
 * clear in mid-recording, or bound the memory a page may take.
 */
#include "platform/font_metrics.h"
#include "platform/metafile.h"
#include "recording_canvas.h"

#include <QImage>
#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace lumeck;
using lumeck::test::font;
using lumeck::test::RecordingCanvas;

namespace {

// The picture is made once and returned by copy. Operation strings contain the picture's id, so
// direct and replayed drawings must use the same one to compare equal.
Picture testPicture() {
    static Picture pic = [] {
        QImage img(2, 2, QImage::Format_RGB32);
        img.fill(Qt::blue);
        return Picture::fromImage(img);
    }();
    return pic;
}

// One page using every operation and several fonts.
void drawPage(Canvas& c) {
    c.setFont(font("Courier New", 100));
    c.setBrush({clWhite, BrushStyle::Clear});
    c.textOut(100, 100, "Hello");
    // Fonts, brushes and the text reference change between texts and partly change back, so a
    // record that misses a change of state shows up as a wrong operation. The baseline reference
    // stays set for the rest of the page.
    c.setFont(font("Arial", 50, true));
    c.setTextReference(TextReference::Baseline);
    c.textOut(100, 300, "World");
    c.setFont(font("Courier New", 100));
    c.setBrush({rgb(200, 200, 0), BrushStyle::Solid});
    c.textOut(100, 500, "again");
    c.setPen({rgb(255, 0, 0), 3, PenStyle::Dash});
    c.moveTo(0, 0);
    c.lineTo(200, 100);
    c.rectangle({10, 20, 30, 40});
    c.fillRect({1, 2, 3, 4});
    // A pen of width 0 is a case of its own: scaling leaves it at 0.
    c.setPen({clBlack, 0, PenStyle::Solid});
    c.roundRect({0, 0, 100, 50}, 10, 20);
    c.ellipse({0, 0, 80, 40});
    c.pie({0, 0, 100, 100}, {100, 50}, {50, 0});
    c.polygon({{0, 0}, {10, 0}, {5, 8}});
    c.polyline({{0, 0}, {10, 10}, {20, 0}});
    c.drawPicture({50, 50, 150, 100}, testPicture(), rgb(0, 0, 255));
    c.intersectClip({0, 0, 500, 500});
    c.textOut(10, 10, "clipped");
    c.clearClip();
    c.setBrush({rgb(0, 0, 0), BrushStyle::Solid});
    c.fillRects({{10, 10, 12, 50}, {14, 10, 17, 50}, {20, 10, 21, 50}});
    Annotation link;
    link.target = "https://example.com/";
    link.rect = {100, 100, 300, 150};
    c.annotate(link);
}

}  // namespace

TEST(Metafile, ReplayAtOwnSizeMatchesDirectDrawing) {
    RecordingCanvas direct;
    drawPage(direct);

    Metafile mf(1000, 2000, 600, 600);
    {
        MetafileCanvas rec(mf);
        // The canvas takes its resolution from the page it records into.
        EXPECT_EQ(rec.dpiX(), 600);
        drawPage(rec);
    }
    EXPECT_FALSE(mf.isEmpty());
    // One record per drawing operation: state changes are not counted, and a moveTo with its
    // lineTo counts as one.
    EXPECT_EQ(mf.recordCount(), direct.ops.size());
    RecordingCanvas replayed;
    mf.replay(replayed);
    EXPECT_EQ(replayed.ops, direct.ops);
    // A second replay gives the same again.
    RecordingCanvas again;
    // A target rectangle of the page's own size at the origin means a scale of 1 and no offset,
    // the same as giving none.
    mf.replay(again, {0, 0, 1000, 2000});
    EXPECT_EQ(again.ops, direct.ops);
}

TEST(Metafile, StretchedReplayScalesCoordinatesFontsPensAndAdvances) {
    Metafile mf(1000, 1000, 600, 600);
    {
        MetafileCanvas rec(mf);
        rec.setFont(font("Courier New", 100));
        rec.setBrush({clWhite, BrushStyle::Clear});
        rec.textOut(100, 200, "ab");
        rec.setPen({clBlack, 3, PenStyle::Solid});
        rec.moveTo(10, 20);
        rec.lineTo(30, 40);
        rec.setPen({clBlack, 0, PenStyle::Solid});
        rec.roundRect({0, 0, 100, 50}, 10, 20);
        rec.pie({0, 0, 100, 100}, {100, 50}, {50, 0});
        rec.polygon({{0, 0}, {10, 0}, {5, 8}});
        rec.intersectClip({0, 0, 500, 500});
    }
    RecordingCanvas out;
    out.setFont(font("Arial", 7));
    // The horizontal factor is 500 / 1000 = 0.5 and the vertical one 1000 / 1000 = 1. The text at
    // (100, 200) lands at 1000 + 50 and 2000 + 200. Its advances halve from 60 to 30 while the
    // font height, which follows the vertical factor, stays 100. The polygon's x of 5 gives 2.5
    // and goes up to 1003.
    mf.replay(out, {1000, 2000, 1500, 3000});  // half across, same down
    std::vector<std::string> expected = {
        "text 1050,2200 'ab' font=Courier New/100 top adv=30;30;",
        "line 1005,2020-1015,2040 pen=2/0/0",  // 3 * 0.5 = 1.5, halves up
        "roundrect 1000,2000,1050,2050 5x20 pen=0/0/0",
        "pie 1000,2000,1050,2100 1050,2050 1025,2000",
        "polygon 1000,2000 1005,2000 1003,2008 pen=0/0/0 brush=1/16777215",
        "clip 1000,2000,1250,2500",
        "clearclip",  // the page's clip ends with the replay
    };
    EXPECT_EQ(out.ops, expected);
    // The target's own state is back.
    EXPECT_EQ(out.font().name, "Arial");
    // The page set a clip and never cleared it; the replay must not leave it on the target.
    EXPECT_FALSE(out.clipRect());

    RecordingCanvas big;
    mf.replay(big, {0, 0, 2000, 3000});
    // Here the factors are 2 across and 3 down: the font height becomes 300, the advances 120, and
    // the pen of 3 dots becomes 6.
    EXPECT_EQ(big.ops[0], "text 200,600 'ab' font=Courier New/300 top adv=120;120;");
    // The pen width follows the factor of 2, not 3.
    EXPECT_EQ(big.ops[1], "line 20,60-60,120 pen=6/0/0");
}

TEST(Metafile, ReplayKeepsTheCallersClip) {
    Metafile mf(100, 100, 600, 600);
    {
        MetafileCanvas rec(mf);
        rec.intersectClip({10, 10, 50, 50});
        rec.clearClip();
        rec.intersectClip({20, 20, 30, 30});
    }
    RecordingCanvas out;
    out.intersectClip({0, 0, 40, 40});
    // Drops the entry for the caller's own clip, so that the list holds what the replay does and
    // nothing else.
    out.ops.clear();
    mf.replay(out);
    // A canvas can clear its clip but not step back to an earlier one. So each clearing is
    // followed by setting the caller's clip again, both in mid-page and at the end.
    std::vector<std::string> expected = {
        "clip 10,10,50,50",   "clearclip", "clip 0,0,40,40",  // the page's clear keeps the caller's clip
        "clip 20,20,30,30",   "clearclip", "clip 0,0,40,40",  // restored at the end
    };
    EXPECT_EQ(out.ops, expected);
    EXPECT_EQ(out.clipRect(), (Rect{0, 0, 40, 40}));
}

namespace {
// A page of text in Arial 100 at 600 dpi, replayed stretched to three
// tenths into a metafile of its own.
Metafile arialThumbnail(const std::function<void(Canvas&)>& text) {
    // The resolution shrinks with the size, 600 to 180 as 1000 to 300, so the thumbnail stands for
    // the same physical area.
    Metafile page(1000, 1000, 600, 600), thumb(300, 300, 180, 180);
    {
        MetafileCanvas rec(page);
        rec.setFont(font("Arial", 100));
        rec.setBrush({clWhite, BrushStyle::Clear});
        text(rec);
    }
    {
        MetafileCanvas rec(thumb);
        // The replay draws into another recorder, so scaled positions and advances are stored
        // rather than drawn. The font height of 100 becomes 30.
        page.replay(rec, {0, 0, 300, 300});
    }
    return thumb;
}
}  // namespace

TEST(Metafile, ScaledRecordingKeepsItsOwnAdvances) {
    // A page replayed scaled into another metafile records advances that are
    // not the font's own; they survive a further replay.
    Metafile thumb = arialThumbnail([](Canvas& c) { c.textOut(0, 0, "AiW"); });
    auto items = thumb.textItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].font.height, 30);
    // Arial at 30 dots has an 'A' of 1366 * 30 / 2048 = 20.01, so 20 dots by itself. The recorded
    // advance has to be 67 * 0.3 = 20.1, or the thumbnail's text would drift from the page it was
    // made of.
    std::vector<double> expected = {67 * 0.3, 22 * 0.3, 94 * 0.3};
    ASSERT_EQ(items[0].advances.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(items[0].advances[i], expected[i]);
    RecordingCanvas out;
    thumb.replay(out);
    EXPECT_EQ(out.ops[0], "text 0,0 'AiW' font=Arial/30 top adv=20.1;6.6;28.2;");
}

TEST(Metafile, TextItemsListEveryTextInDrawingOrder) {
    Metafile mf(1000, 2000, 600, 600);
    {
        MetafileCanvas rec(mf);
        drawPage(rec);
    }
    auto items = mf.textItems();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].bytes, "Hello");
    EXPECT_EQ(items[0].x, 100);
    EXPECT_EQ(items[0].font.name, "Courier New");
    EXPECT_EQ(items[0].reference, TextReference::Top);
    // Five letters of Courier New at 100, each 60 dots.
    EXPECT_EQ(items[0].advances, std::vector<double>(5, 60));
    EXPECT_EQ(items[1].bytes, "World");
    EXPECT_TRUE(items[1].font.bold);
    EXPECT_EQ(items[1].reference, TextReference::Baseline);
    // The item carries its full font, bold included, so looking up the metrics from it must give
    // the advances that were recorded.
    const FontMetrics& fm = fontMetrics(items[1].font);
    EXPECT_EQ(items[1].advances[0], fm.advance['W']);
    EXPECT_EQ(items[3].bytes, "clipped");
}

TEST(Metafile, CopiesAreIndependentAndClearEmpties) {
    Metafile mf(1000, 2000, 600, 600);
    {
        MetafileCanvas rec(mf);
        drawPage(rec);
    }
    // The copy is taken before the clear and must keep its records, so the two cannot share a
    // stream that clear empties.
    Metafile copy = mf;
    mf.clear();
    EXPECT_TRUE(mf.isEmpty());
    EXPECT_EQ(mf.recordCount(), 0u);
    EXPECT_TRUE(mf.textItems().empty());
    EXPECT_EQ(copy.textItems().size(), 4u);
    Metafile moved = std::move(copy);
    // A move carries the page size and resolution along with the records.
    EXPECT_EQ(moved.width(), 1000);
    EXPECT_EQ(moved.dpiY(), 600);
    RecordingCanvas direct, replayed;
    drawPage(direct);
    moved.replay(replayed);
    EXPECT_EQ(replayed.ops, direct.ops);
}

TEST(Metafile, RecordingAppendsToWhatThePageHolds) {
    Metafile mf(100, 100, 600, 600);
    {
        MetafileCanvas rec(mf);
        rec.fillRect({0, 0, 10, 10});
    }
    {
        MetafileCanvas rec(mf);
        rec.fillRect({10, 10, 20, 20});
        rec.finish();
        // Drawing after finish still reaches the page: finish completes what is pending but does
        // not close the canvas. With the rectangle of the first canvas that makes three records.
        rec.fillRect({20, 20, 30, 30});
    }
    EXPECT_EQ(mf.recordCount(), 3u);
}

TEST(Metafile, StretchedReplayScalesFilledRectanglesAndAnnotationsLikeSingleRectangles) {
    Metafile mf(1000, 1000, 600, 600);
    Annotation field;
    field.kind = Annotation::Kind::Field;
    // Left and right, and top and bottom, are swapped on recording: {300, 400, 100, 200} is kept
    // as {100, 200, 300, 400}.
    field.rect = {300, 400, 100, 200};  // normalised when recorded
    field.name = "CUSTOMER";
    field.hint = "Who pays";
    field.value = "nobody";
    field.readOnly = true;
    {
        MetafileCanvas rec(mf);
        rec.setBrush({rgb(1, 2, 3), BrushStyle::Solid});
        // The middle rectangle runs from 15 to 15 and has no width. Stretched edges are rounded
        // one by one: 10 to 13 becomes 5 to 6.5, so 1005 to 1007, and 17 to 21 becomes 8.5 to
        // 10.5, so 1009 to 1011.
        rec.fillRects({{10, 20, 13, 40}, {15, 20, 15, 40}, {17, 20, 21, 40}});  // the empty one is left out
        // The same rectangle drawn singly must land on the same edges as its twin in the list.
        rec.fillRect({10, 20, 13, 40});
        rec.annotate(field);
    }
    ASSERT_EQ(mf.annotations().size(), 1u);
    EXPECT_EQ(mf.annotations()[0].rect, (Rect{100, 200, 300, 400}));
    RecordingCanvas out;
    mf.replay(out, {1000, 2000, 1500, 3000});  // half across, same down
    std::vector<std::string> expected = {
        "fillrects 1005,2020,1007,2040 1009,2020,1011,2040 brush=0/" + std::to_string(rgb(1, 2, 3)),
        "rect 1005,2020,1007,2040 fill pen=1/0/0 brush=0/" + std::to_string(rgb(1, 2, 3)),
        "annotation field 1050,2200,1150,2400 name=CUSTOMER target= title= parent= level=0 hint=Who pays "
        "value=nobody readonly",
    };
    EXPECT_EQ(out.ops, expected);
}

TEST(Metafile, ExtremeGeometryReplaysAsDrawn) {
    // Coordinates at both ends of the range, and widths beyond it, are kept
    // exactly.
    const int lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // A width of hi - lo is 4294967295 and does not fit an int, nor does the step from one point
    // to the next. Whatever form the records take, differences between coordinates need a wider
    // type.
    auto page = [&](Canvas& c) {
        c.setPen({rgb(9, 8, 7), 7, PenStyle::DashDot});
        c.setBrush({clNone, BrushStyle::DiagCross});
        c.moveTo(lo, hi);
        c.lineTo(hi, lo);
        c.rectangle({lo, lo, hi, hi});
        c.roundRect({-5, -5, hi, 7}, hi, lo + 1);
        c.pie({lo, 0, 0, hi}, {lo, hi}, {hi, lo});
        c.polygon({{hi, hi}, {lo, lo}, {0, 0}, {lo, hi}});
        c.fillRects({{lo, lo, hi, hi}, {0, 0, 1, 1}, {hi - 1, hi - 1, hi, hi}});
        c.intersectClip({lo, lo, hi, hi});
        // The corners are given in reverse, and the operation must come back in that order: unlike
        // an annotation's rectangle, this one is not normalised.
        c.drawPicture({hi, hi, lo, lo}, testPicture(), clNone);
        c.setFont(font("Courier New", 100));
        c.textOut(lo, hi, "x");
        c.textOut(hi, lo, "y");
        c.clearClip();
    };
    RecordingCanvas direct;
    page(direct);
    Metafile mf(1000, 1000, 600, 600);
    {
        MetafileCanvas rec(mf);
        page(rec);
    }
    RecordingCanvas replayed;
    // At own size the coordinates have to come through unrounded and unclamped, or the ends of the
    // range would shift.
    mf.replay(replayed);
    EXPECT_EQ(replayed.ops, direct.ops);
    auto items = mf.textItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].x, lo);
    EXPECT_EQ(items[1].x, hi);
    EXPECT_EQ(items[1].y, lo);
}

TEST(Metafile, PositionsAndAdvancesThatAreNoWholeDotsAreKept) {
    // A page replayed scaled into another metafile has text at fractions of
    // a dot, with advances that are not the font's own.
    Metafile thumb = arialThumbnail([](Canvas& c) {
        c.textOut(101, 203, "Ab");
        c.textOut(0, 0, "c");
    });
    auto items = thumb.textItems();
    ASSERT_EQ(items.size(), 2u);
    // The x is near 30.3 and the y near 60.9. The comparison is exact, so the stored number must
    // be the very double that the multiplication gives, without rounding to a coarser fraction.
    EXPECT_EQ(items[0].x, 101 * 0.3);
    EXPECT_EQ(items[0].y, 203 * 0.3);
    // 'A' is 67 and 'b' 56 dots wide at 100.
    EXPECT_EQ(items[0].advances, (std::vector<double>{67 * 0.3, 56 * 0.3}));
    EXPECT_EQ(items[1].x, 0);
    EXPECT_EQ(items[1].y, 0);
}

TEST(Metafile, ASecondCanvasGoesOnWhereThePageEnds) {
    Metafile mf(1000, 1000, 600, 600);
    auto first = [](Canvas& c) {
        c.setFont(font("Courier New", 100, true));
        c.setPen({rgb(1, 0, 0), 3, PenStyle::Dot});
        c.textOut(100, 100, "ab");
        c.moveTo(0, 0);
        c.lineTo(5, 5);
    };
    auto second = [](Canvas& c) {
        c.setBrush({clWhite, BrushStyle::Clear});
        // "ab" starts at 100 and takes 2 * 60 dots, so this text begins exactly where it ended.
        // The continued position must not carry over the first canvas's font, since the second one
        // starts with its own defaults.
        c.textOut(220, 100, "cd");  // where the first text ended
        c.textOut(0, 300, "ef");
        c.moveTo(0, 0);
        c.lineTo(5, 5);
    };
    {
        MetafileCanvas rec(mf);
        first(rec);
    }
    {
        MetafileCanvas rec(mf);
        second(rec);
    }
    RecordingCanvas direct, replayed;
    first(direct);
    // A fresh canvas stands for the second recorder's default state. Continuing on the first one
    // would keep its font and pen and give other operations.
    RecordingCanvas fresh;
    second(fresh);
    direct.ops.insert(direct.ops.end(), fresh.ops.begin(), fresh.ops.end());
    mf.replay(replayed);
    EXPECT_EQ(replayed.ops, direct.ops);
}

TEST(Metafile, RecordingGoesOnAfterClear) {
    // The canvas's font, pen and text position are recorded again for what
    // the page holds after it was emptied.
    auto after = [](Canvas& c) {
        c.textOut(300, 100, "kept");
        c.setFont(font("Courier New", 50));
        c.textOut(300, 200, "too");
    };
    Metafile mf(1000, 1000, 600, 600);
    // The recorder stays open across the clear and during the replay, so the page has to be
    // complete without waiting for its destructor.
    MetafileCanvas rec(mf);
    rec.setFont(font("Arial", 100, true));
    rec.setBrush({clWhite, BrushStyle::Clear});
    rec.textOut(100, 100, "gone");
    // Clearing empties the page but not the canvas's state. The next text still uses bold Arial,
    // which the page no longer knows, so the recorder has to write the font once more.
    mf.clear();
    after(rec);
    RecordingCanvas direct, replayed;
    // The direct drawing has the same state but never sees the text that was cleared, which must
    // leave no trace in the replay.
    direct.setFont(font("Arial", 100, true));
    direct.setBrush({clWhite, BrushStyle::Clear});
    after(direct);
    mf.replay(replayed);
    EXPECT_EQ(replayed.ops, direct.ops);
}

TEST(Metafile, HasDrawingOnlyWithDots) {
    Metafile mf(100, 100, 600, 600);
    {
        MetafileCanvas rec(mf);
        rec.intersectClip({0, 0, 10, 10});
        rec.clearClip();
        // Clips and annotations are records, so the page is not empty, yet they put no dots on the
        // paper.
        rec.annotate(Annotation{});
    }
    EXPECT_FALSE(mf.isEmpty());
    EXPECT_FALSE(mf.hasDrawing());
    {
        MetafileCanvas rec(mf);
        // A single dot is enough to count as drawing.
        rec.fillRects({{0, 0, 1, 1}});
    }
    EXPECT_TRUE(mf.hasDrawing());
    mf.clear();
    EXPECT_FALSE(mf.hasDrawing());
    EXPECT_TRUE(mf.annotations().empty());
}

namespace {

// A page of 60 lines, drawn as the interpreter draws a report's text runs
// in Courier New 10 at 600 dpi: a run at a time, the pen moving on by the
// run's width.
void drawReportPage(Canvas& c, bool styleEveryWord) {
    static const char* words[] = {"alpha", "bravo", "charlie", "delta", "echo", "fox", "golf", "hotel", "india"};
    // (10 * 600 + 36) / 72 is 83. A character is then 50 dots wide, so a line of 80 runs from 300
    // to 4300, and the last line is at 300 + 59 * 100 = 6200.
    Font regular = font("Courier New", 83);
    c.setBrush({clWhite, BrushStyle::Clear});
    // Runs on from line to line, so the lines differ. With words taken by 9 and styles by 4, a
    // word comes in the same style again after 36 words.
    int k = 0;
    for (int line = 0; line < 60; ++line) {
        const int y = 300 + line * 100;
        c.setTextReference(TextReference::Top);
        if (!styleEveryWord) {
            std::string text;
            while (text.size() < 80) text += words[(k++) % 9] + std::string(" ");
            c.setFont(regular);
            // The text is filled to at least 80 characters and then cut, so the last word may be
            // incomplete.
            c.textOut(300, y, std::string_view(text).substr(0, 80));
            continue;
        }
        // Bold, italic, underlined or coloured by turns, each word a style
        // of its own and the blank after it the regular one.
        int x = 300, length = 0;
        while (true) {
            std::string word = words[k % 9];
            // A word must fit together with its blank. On leaving the loop k is not advanced, so
            // the word opens the next line.
            if (length + int(word.size()) + 1 > 80) break;
            Font styled = regular;
            switch (k % 4) {
            case 0: styled.bold = true; break;
            case 1: styled.italic = true; break;
            case 2: styled.color = rgb(0, 0, 128); break;
            case 3: styled.underline = true; break;
            }
            c.setFont(styled);
            c.textOut(x, y, word);
            // The width is that of the current font, so it has to be taken before the regular one
            // is set again.
            x += c.textWidth(word);
            c.setFont(regular);
            c.textOut(x, y, " ");
            x += c.textWidth(" ");
            length += int(word.size()) + 1;
            ++k;
        }
    }
}

}  // namespace

TEST(Metafile, RecordedTextPagesStaySmall) {
    // A plain page of 60 lines of 80 characters holds about its text; a
    // style on every word costs a few bytes a run. The whole page counts:
    // the metafile, its stream and its pools at their capacity.
    struct Case {
        const char* name;
        bool styleEveryWord;
        std::size_t runs, maxBytes;
    };
    // Plain lines are one run each. The styled page has 810 words, each followed by a blank as a
    // run of its own, which makes 1620. The plain text alone is 60 * 80 = 4800 bytes, leaving 1200
    // for everything else; the styled limit allows about 12 bytes a run, text included.
    for (const Case& tc : {Case{"plain text", false, 60, 6000}, Case{"a style on every word", true, 1620, 20000}}) {
        Metafile mf(4760, 6816, 600, 600);
        {
            MetafileCanvas rec(mf);
            drawReportPage(rec, tc.styleEveryWord);
        }
        EXPECT_EQ(mf.recordCount(), tc.runs) << tc.name;
        EXPECT_LE(mf.byteSize(), tc.maxBytes) << tc.name;
        RecordingCanvas direct, replayed;
        drawReportPage(direct, tc.styleEveryWord);
        // The page must be small without losing anything, so the replay is compared as well.
        mf.replay(replayed);
        EXPECT_EQ(replayed.ops, direct.ops) << tc.name;
    }
}

TEST(Metafile, APictureDrawnOftenIsKeptOnce) {
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    // Same size and format as the shared test picture but other content, so the two must be kept
    // apart.
    Picture other = Picture::fromImage(img);
    auto draw = [&](int times) {
        Metafile mf(1000, 1000, 600, 600);
        {
            MetafileCanvas rec(mf);
            for (int i = 0; i < times; ++i) {
                // The two pictures alternate, so remembering just the last one used would store
                // both again on each round.
                rec.drawPicture({i, 0, i + 10, 10}, testPicture());
                rec.drawPicture({i, 20, i + 10, 30}, other);
            }
        }
        return mf;
    };
    Metafile few = draw(1), many = draw(200);
    // Each further drawing is a record of a few bytes, not another picture.
    EXPECT_LT(many.byteSize() - few.byteSize(), 199 * 2 * 8u);
    RecordingCanvas out;
    many.replay(out);
    ASSERT_EQ(out.ops.size(), 400u);
    // Round 199 gives operations 398 and 399. Leaving out the transparent colour means clNone.
    EXPECT_EQ(out.ops[398], "picture 199,0,209,10 id=" + std::to_string(testPicture().id) + " transparent=" +
                                std::to_string(clNone));
    // Searching backwards from position 0 tests for a prefix, so the rest of the line does not
    // matter.
    EXPECT_EQ(out.ops[399].rfind("picture 199,20,209,30 id=" + std::to_string(other.id) + " ", 0), 0u);
}
