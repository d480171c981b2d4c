#include "platform/font_metrics.h"
#include "platform/metafile.h"
#include "recording_canvas.h"

#include <QImage>
#include <gtest/gtest.h>

using namespace lumeck;
using lumeck::test::font;
using lumeck::test::RecordingCanvas;

namespace {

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
}

}  // namespace

TEST(Metafile, ReplayAtOwnSizeMatchesDirectDrawing) {
    RecordingCanvas direct;
    drawPage(direct);

    Metafile mf(1000, 2000, 600, 600);
    {
        MetafileCanvas rec(mf);
        EXPECT_EQ(rec.dpiX(), 600);
        drawPage(rec);
    }
    EXPECT_FALSE(mf.isEmpty());
    EXPECT_EQ(mf.recordCount(), direct.ops.size());
    RecordingCanvas replayed;
    mf.replay(replayed);
    EXPECT_EQ(replayed.ops, direct.ops);
    // A second replay gives the same again.
    RecordingCanvas again;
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
    EXPECT_FALSE(out.clipRect());

    RecordingCanvas big;
    mf.replay(big, {0, 0, 2000, 3000});
    EXPECT_EQ(big.ops[0], "text 200,600 'ab' font=Courier New/300 top adv=120;120;");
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
    out.ops.clear();
    mf.replay(out);
    std::vector<std::string> expected = {
        "clip 10,10,50,50",   "clearclip", "clip 0,0,40,40",  // the page's clear keeps the caller's clip
        "clip 20,20,30,30",   "clearclip", "clip 0,0,40,40",  // restored at the end
    };
    EXPECT_EQ(out.ops, expected);
    EXPECT_EQ(out.clipRect(), (Rect{0, 0, 40, 40}));
}

TEST(Metafile, ScaledRecordingKeepsItsOwnAdvances) {
    // A page replayed scaled into another metafile records advances that are
    // not the font's own; they survive a further replay.
    Metafile page(1000, 1000, 600, 600), thumb(300, 300, 180, 180);
    {
        MetafileCanvas rec(page);
        rec.setFont(font("Arial", 100));
        rec.setBrush({clWhite, BrushStyle::Clear});
        rec.textOut(0, 0, "AiW");
    }
    {
        MetafileCanvas rec(thumb);
        page.replay(rec, {0, 0, 300, 300});
    }
    auto items = thumb.textItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].font.height, 30);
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
    EXPECT_EQ(items[0].advances, std::vector<double>(5, 60));
    EXPECT_EQ(items[1].bytes, "World");
    EXPECT_TRUE(items[1].font.bold);
    EXPECT_EQ(items[1].reference, TextReference::Baseline);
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
    Metafile copy = mf;
    mf.clear();
    EXPECT_TRUE(mf.isEmpty());
    EXPECT_EQ(mf.recordCount(), 0u);
    EXPECT_TRUE(mf.textItems().empty());
    EXPECT_EQ(copy.textItems().size(), 4u);
    Metafile moved = std::move(copy);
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
        rec.fillRect({20, 20, 30, 30});
    }
    EXPECT_EQ(mf.recordCount(), 3u);
}
