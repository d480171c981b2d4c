// The BARCODE tag in whole runs, on recorded pages: its rectangle, its
// fields, the settings that last from tag to tag, colours, and what bad
// values do (a message, and the run goes on).
#include "report/core_run_fixture.h"

#include "platform/messages.h"

#include <algorithm>

namespace lumeck::testing {
namespace {

// What a recorded page draws, replayed.
class DrawLog : public NullCanvas {
public:
    DrawLog() : NullCanvas(600, 600) {}
    struct Fill {
        std::vector<Rect> rects;
        Color color;
    };
    std::vector<Fill> fills;
    std::vector<std::string> texts;
    std::vector<Font> textFonts;
    int polygons = 0;
    int ellipses = 0;

    // Every filled rectangle of one colour, in drawing order.
    std::vector<Rect> rectsOf(Color c) const {
        std::vector<Rect> out;
        for (const Fill& f : fills)
            if (f.color == c) out.insert(out.end(), f.rects.begin(), f.rects.end());
        return out;
    }

protected:
    void doFillRects(const std::vector<Rect>& rects) override { fills.push_back({rects, brush().color}); }
    // Texts other than the blanks of the report lines.
    void doText(double, double, std::string_view bytes, const std::vector<double>&) override {
        if (bytes.find_first_not_of(' ') == std::string_view::npos) return;
        texts.emplace_back(bytes);
        textFonts.push_back(font());
    }
    void doPolygon(const std::vector<Point>&, bool) override { ++polygons; }
    void doEllipse(const Rect&) override { ++ellipses; }
};

Rect bounds(const std::vector<Rect>& rects) {
    Rect b{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const Rect& r : rects)
        b = {std::min(b.left, r.left), std::min(b.top, r.top), std::max(b.right, r.right),
             std::max(b.bottom, r.bottom)};
    return b;
}

// The rectangles moved so that their bounds start at (0, 0).
std::vector<Rect> shape(std::vector<Rect> rects) {
    const Rect b = bounds(rects);
    for (Rect& r : rects) r = {r.left - b.left, r.top - b.top, r.right - b.left, r.bottom - b.top};
    return rects;
}

class BarcodeTag : public RunTest {
protected:
    DrawLog page(int n = 1) {
        DrawLog log;
        pages->pages.at(std::size_t(n - 1))->replay(log);
        return log;
    }
    // Named positions as the "#" tag leaves them, set at the probe <Q>.
    void positionsAtProbe(std::vector<std::pair<std::string, std::string>> entries) {
        onProbe = [entries](Interpreter& i, const std::string&) {
            for (const auto& [name, value] : entries) i.namedPositions.set(name, value);
        };
    }
};

TEST_F(BarcodeTag, Ean13FillsTheRectangleBetweenANamedPositionAndTheCurrentPoint) {
    positionsAtProbe({{"#LABEL", "300,600"}});
    run("<Q>\n\n\n\n\n\n\n\n" + std::string(40, ' ') + "<Q><BARCODE#label,TYPE=EAN13,VALUE=590123412345>after");
    ASSERT_EQ(probes.size(), 2u);
    const int right = probes[1].x, bottom = probes[1].y;
    const DrawLog log = page();
    // The background is the box of the component: one dot wider and higher
    // than the rectangle's corners apart.
    const std::vector<Rect> background = log.rectsOf(clWhite);
    ASSERT_EQ(background.size(), 1u);
    EXPECT_EQ(background[0], (Rect{300, 600, right + 1, bottom + 1}));
    const Rect bars = bounds(log.rectsOf(clBlack));
    EXPECT_EQ(bars.left, 300);
    EXPECT_EQ(bars.top, 600);
    EXPECT_EQ(bars.bottom, bottom + 1);
    // 95 modules of the widest whole module that fits.
    const int module = (right + 1 - 300) / 95;
    EXPECT_EQ(bars.right - bars.left, 95 * module);
    EXPECT_NE(std::find(log.texts.begin(), log.texts.end(), "after"), log.texts.end());
}

TEST_F(BarcodeTag, ALinearTagWithoutTypeKeepsTheSettingsOfTheOneBefore) {
    ctx.process.fromPoint = {0, 0};
    // The probe stands for FROM: the start point := the current point.
    onProbe = [](Interpreter& i, const std::string&) {
        i.ctx.process.fromPoint = {i.position.currentX, i.position.currentY};
    };
    run("\n\n\n" + std::string(30, ' ') +
        "<BARCODE,TYPE=39,RATIO=3,ANGLE=90,SHOW=CODE,VALUE=AB12>\n"
        "<Q>\n\n\n" +
        std::string(30, ' ') + "<BARCODE,VALUE=AB12>");
    const DrawLog log = page();
    ASSERT_EQ(log.texts.size(), 2u);
    EXPECT_EQ(log.texts[0], log.texts[1]);
    EXPECT_EQ(log.textFonts[1].escapement, 900);
    // Both are the same Code 39 turned upright: bars wider than high.
    std::vector<Rect> first, second;
    for (const auto& f : log.fills)
        if (f.color == clBlack) (first.empty() ? first : second) = f.rects;
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(shape(first), shape(second));
    EXPECT_GT(first[0].width(), first[0].height());
}

TEST_F(BarcodeTag, TheFormsSettingsLastBeyondTheRunOnlyWhereTheFormOutlivesIt) {
    ctx.process.fromPoint = {0, 0};
    const std::string report = "\n\n\n" + std::string(30, ' ') + "<BARCODE,TYPE=128B,VALUE=12>";
    run(report);
    run("\n\n\n" + std::string(30, ' ') + "<BARCODE,VALUE=12>");
    EXPECT_EQ(interp.barcodes.linear.symbology, LinearSymbology::Ean13);
    ctx.host.formOutlivesRuns = true;
    run(report);
    run("\n\n\n" + std::string(30, ' ') + "<BARCODE,VALUE=12>");
    EXPECT_EQ(interp.barcodes.linear.symbology, LinearSymbology::Code128B);
}

TEST_F(BarcodeTag, BarsInTheFontColourOnTheFillColourOrTransparent) {
    ctx.process.fromPoint = {0, 0};
    onProbe = [](Interpreter& i, const std::string& tag) {
        i.pens.fillColor = rgb(255, 255, 0);
        i.pens.transparent = tag == "QT";
    };
    const std::string tag = std::string(30, ' ') + "<BARCODE,TYPE=QRCODE,VALUE=colours>";
    run("<FGCOLOR=BLUE><Q>\n\n\n" + tag);
    DrawLog log = page();
    EXPECT_EQ(log.rectsOf(rgb(255, 255, 0)).size(), 1u);
    EXPECT_FALSE(log.rectsOf(rgb(0, 0, 255)).empty());
    run("<FGCOLOR=BLUE><QT>\n\n\n" + tag);
    log = page();
    EXPECT_TRUE(log.rectsOf(rgb(255, 255, 0)).empty());
    EXPECT_FALSE(log.rectsOf(rgb(0, 0, 255)).empty());
}

TEST_F(BarcodeTag, AnAngleOffTheQuarterTurnsDrawsPolygons) {
    ctx.process.fromPoint = {0, 0};
    run("\n\n\n" + std::string(30, ' ') + "<BARCODE,TYPE=128C,A=30,VALUE=1234>");
    const DrawLog log = page();
    EXPECT_TRUE(log.fills.empty());
    EXPECT_GT(log.polygons, 10);
}

TEST_F(BarcodeTag, DataMatrixSizes) {
    ctx.process.fromPoint = {0, 0};
    const std::string far = "\n\n\n\n\n\n\n\n" + std::string(40, ' ');
    run(far + "<BARCODE,TYPE=DATAMATRIX,G=16X48,VALUE=A>");
    const Rect r = bounds(page().rectsOf(clBlack));
    EXPECT_EQ(r.width(), 3 * r.height());
    EXPECT_TRUE(messages.messages().empty());

    run(far + "<BARCODE,TYPE=DATAMATRIX,G=15X15,VALUE=A>");
    ASSERT_EQ(messages.messages().size(), 1u);
    EXPECT_EQ(messages.messages()[0].text,
              "Incorrect geometry value \"15x15\" in DataMatrix barcode:\n   BARCODE,TYPE=DATAMATRIX,G=15X15,VALUE=A");
    // The automatic size: the smallest square, 10 x 10.
    const Rect automatic = bounds(page().rectsOf(clBlack));
    EXPECT_EQ(automatic.width(), automatic.height());
}

TEST_F(BarcodeTag, MaxiCodeModesOutsideTwoToSixLeaveModeTwo) {
    ctx.process.fromPoint = {0, 0};
    auto modules = [&](const std::string& mode) {
        run("\n\n" + std::string(20, ' ') + "<BARCODE,TYPE=MAXICODE," + mode + "ZIP=12345,VALUE=parcel>");
        return page().rectsOf(clBlack);
    };
    const std::vector<Rect> mode2 = modules("MODE=2,");
    EXPECT_EQ(modules("MODE=7,"), mode2);
    EXPECT_EQ(modules(""), mode2);
    // A number beginning with 2 but beyond the modes would not fit the
    // six-bit mode codeword.
    EXPECT_EQ(modules("MODE=200,"), mode2);
    EXPECT_NE(modules("MODE=4,"), mode2);
}

// Bad values give a notice or an error text in the symbol's place, and
// the run goes on with the rest of the report.
TEST_F(BarcodeTag, BadValuesAreToldAndTheRunGoesOn) {
    ctx.process.fromPoint = {0, 0};
    const std::string far = "\n\n\n" + std::string(40, ' ');
    run(far + "<BARCODE,TYPE=PDF417,COL=abc,ROW=4.5,VALUE=x>next\f" + far +
        "<BARCODE,TYPE=MAXICODE,MODE=2X,VALUE=x>next\f" + far + "<BARCODE,TYPE=EAN13,VALUE=12AB>next\f" + far +
        "<BARCODE,TYPE=QRCODE,VALUE=>next\f" + far + "<BARCODE,TYPE=128B,M=0,VALUE=module>next");
    ASSERT_EQ(pageCount(), 5);
    EXPECT_TRUE(messages.sawNotice("COL=abc is not a whole number"));
    EXPECT_TRUE(messages.sawNotice("ROW=4.5 is not a whole number"));
    EXPECT_TRUE(messages.sawNotice("MODE=2X is not a whole number"));
    EXPECT_TRUE(messages.sawNotice("EAN-13: digits only"));
    for (int p = 1; p <= 5; ++p) {
        const DrawLog log = page(p);
        EXPECT_EQ(log.texts.back(), "next") << p;
    }
    // PDF417 and MaxiCode are drawn without the bad fields.
    EXPECT_FALSE(page(1).rectsOf(clBlack).empty());
    EXPECT_FALSE(page(2).rectsOf(clBlack).empty());
    // The symbol's place tells why it is missing.
    EXPECT_EQ(page(3).texts.front(), "EAN-13: digits only");
    EXPECT_TRUE(page(3).rectsOf(clBlack).empty());
    EXPECT_TRUE(page(4).rectsOf(clBlack).empty());
    // A module of 0 dots still gives a code that fits its width.
    EXPECT_FALSE(page(5).rectsOf(clBlack).empty());
    EXPECT_GE(interp.barcodes.linear.module, 2);
}

}  // namespace
}  // namespace lumeck::testing
