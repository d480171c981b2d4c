// The arithmetic of the preview: page extents, fitting zooms, scroll ranges
// and view positions, the surface, the frame and its parts, the ramp.
#include "pageprinter/preview_geometry.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace lumeck {
namespace {

TEST(PreviewGeometry, ZoomStaysInItsRange) {
    EXPECT_EQ(clampZoom(-5), MinZoomPercent);
    EXPECT_EQ(clampZoom(0), MinZoomPercent);
    EXPECT_EQ(clampZoom(100), 100u);
    EXPECT_EQ(clampZoom(1000000000000LL), MaxZoomPercent);
}

TEST(PreviewGeometry, ZoomedExtentRoundsHalvesToEvenAndStaysInRange) {
    struct Case {
        int dots;
        unsigned zoom;
        double ratio;
        int expected;
    } cases[] = {
        {4960, 100, 6.25, 794},  // 600 dpi on a 96 dpi screen: 793.6
        {4961, 50, 6.25, 397},   // 396.88
        {5, 50, 1, 2},           // 2.5
        {7, 50, 1, 4},           // 3.5
        {4961, 100, 0, 4961},    // no ratio: 1
        {4961, 100, -2, 4961},
        {4961, 100, std::nan(""), 4961},
        {4961, 0, 6.25, 0},
        {-40, 100, 1, 0},
        {INT_MAX, MaxZoomPercent, 1, MaxSurfaceExtent},
        {INT_MAX, UINT_MAX, 1e-300, MaxSurfaceExtent},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zoomedExtent(c.dots, c.zoom, c.ratio), c.expected) << c.dots << " " << c.zoom << " " << c.ratio;
}

TEST(PreviewGeometry, FittingZoomTruncatesAndNeverLeavesItsRange) {
    struct Case {
        long long room;
        int dots;
        double ratio;
        unsigned expected;
    } cases[] = {
        {782, 4961, 6.25, 98},  // 98.52
        {397, 794, 1, 50},      // exact
        {0, 4961, 6.25, MinZoomPercent},
        {-18, 4961, 6.25, MinZoomPercent},  // a window smaller than the allowance
        {LLONG_MIN / 4, 4961, 6.25, MinZoomPercent},
        {1000000000, 4961, 6.25, MaxZoomPercent},
        {782, 0, 6.25, 100},   // no page to fit
        {782, -5, 6.25, 100},
        {782, 4961, 0, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitZoom(c.room, c.dots, c.ratio), c.expected) << c.room << " " << c.dots << " " << c.ratio;
}

TEST(PreviewGeometry, FitRoomTakesScrollBarAndShadowOffTheClient) {
    EXPECT_EQ(fitRoom(800, 16, 5), 800 - 16 - 12);
    EXPECT_EQ(fitRoom(800, 16, 0), 782);
    EXPECT_EQ(fitRoom(0, 16, 0), -18);
    // A huge shadow makes the room negative, not a large positive number.
    EXPECT_LT(fitRoom(10, 16, UINT_MAX), 0);
}

TEST(PreviewGeometry, FitByWidthWhenThePageIsWiderInProportion) {
    struct Case {
        int pageW, pageH, clientW, clientH;
        bool byWidth;
    } cases[] = {
        {200, 100, 300, 300, true},
        {100, 200, 300, 300, false},
        {100, 100, 300, 300, false},  // equal proportions: the height
        {100, 100, 0, 0, false},      // no window
        {100, 100, 100, 0, false},    // no height: any width is wider
        {100, 100, 0, 100, true},     // no width
        {0, 0, 300, 300, false},      // no page
        {100, 0, 300, 300, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitsByWidth(c.pageW, c.pageH, c.clientW, c.clientH), c.byWidth)
            << c.pageW << "x" << c.pageH << " in " << c.clientW << "x" << c.clientH;
}

TEST(PreviewGeometry, ScrollRangeIsThePageWithShadowAndFrame) {
    EXPECT_EQ(scrollRange(794, 0), 796);
    EXPECT_EQ(scrollRange(794, 5), 806);
    EXPECT_EQ(scrollRange(0, 0), 2);
    EXPECT_EQ(scrollRange(MaxSurfaceExtent, UINT_MAX), MaxSurfaceExtent);
}

TEST(PreviewGeometry, ViewStartsAtTheZoomLocation) {
    struct Case {
        TZoomLocation location;
        Size range, client;
        Point expected;
    } cases[] = {
        {zlTopLeft, {800, 1000}, {300, 200}, {0, 0}},
        {zlTopCenter, {800, 1000}, {300, 200}, {250, 0}},
        {zlCenter, {800, 1000}, {300, 200}, {250, 400}},
        {zlCenter, {801, 1001}, {300, 200}, {250, 400}},  // div truncates
        // A page smaller than the window: negative, for the bar to clamp.
        {zlCenter, {200, 100}, {300, 200}, {-50, -50}},
        {zlTopCenter, {200, 100}, {301, 200}, {-50, 0}},  // toward zero
    };
    for (const Case& c : cases) {
        const Point p = viewStart(c.location, c.range, c.client);
        EXPECT_EQ(p, c.expected) << int(c.location) << " " << c.range.cx << "x" << c.range.cy;
    }
}

TEST(PreviewGeometry, SurfaceFillsTheClientAndABarShowsOnlyWhereTheRangeDoesNotFit) {
    const Size bars{16, 16};
    struct Case {
        Size range, room;
        Size surface;
        bool horz, vert;
    } cases[] = {
        {{300, 200}, {400, 300}, {400, 300}, false, false},
        {{300, 500}, {400, 300}, {384, 500}, false, true},
        {{500, 200}, {400, 300}, {500, 284}, true, false},
        // The vertical bar takes the room the width needed.
        {{390, 500}, {400, 300}, {390, 500}, true, true},
        {{500, 290}, {400, 300}, {500, 290}, true, true},
        {{400, 300}, {400, 300}, {400, 300}, false, false},  // exactly fits
        {{100, 100}, {0, 0}, {100, 100}, true, true},
        {{2, 2}, {0, 0}, {2, 2}, true, true},
    };
    for (const Case& c : cases) {
        const SurfaceLayout layout = surfaceLayout(c.range, c.room, bars);
        EXPECT_EQ(layout.surface, c.surface) << c.range.cx << "x" << c.range.cy << " in " << c.room.cx << "x" << c.room.cy;
        EXPECT_EQ(layout.horzBar, c.horz) << c.range.cx << "x" << c.range.cy;
        EXPECT_EQ(layout.vertBar, c.vert) << c.range.cx << "x" << c.range.cy;
    }
}

TEST(PreviewGeometry, FrameShadowContentAndMargins) {
    EXPECT_EQ(pageFrame({400, 300}, {200, 100}), (Rect{100, 100, 300, 200}));
    EXPECT_EQ(pageFrame({101, 100}, {100, 100}), (Rect{0, 0, 100, 100}));

    const Rect frame{10, 20, 110, 220};
    const auto bands = shadowBands(frame, 5);
    EXPECT_EQ(bands[0], (Rect{110, 25, 115, 225}));  // right of the frame
    EXPECT_EQ(bands[1], (Rect{15, 220, 110, 225}));  // below it
    for (const Rect& band : shadowBands(frame, 0)) EXPECT_TRUE(band.isEmpty());
    for (const Rect& band : shadowBands({0, 0, 100, 100}, UINT_MAX)) EXPECT_GE(band.right, band.left);

    EXPECT_EQ(pageContent(frame, 3, 4), (Rect{14, 25, 111, 221}));
    EXPECT_EQ(marginLines(frame, 5, 6, 7, 8), (Rect{15, 26, 103, 212}));
}

TEST(PreviewGeometry, RampRunsFromTheFirstColourToTheLast) {
    const Color to = rgb(48, 43, 74);
    EXPECT_EQ(rampColor(clBlack, to, 0, 100), clBlack);
    EXPECT_EQ(rampColor(clBlack, to, 100, 100), to);
    EXPECT_EQ(rampColor(clBlack, to, 50, 100), rgb(24, 21, 37));  // div truncates
    EXPECT_EQ(rampColor(clWhite, clBlack, 1, 3), rgb(170, 170, 170));
    EXPECT_EQ(rampColor(clWhite, clBlack, 0, 0), clWhite);  // no ramp
    EXPECT_EQ(rampColor(clWhite, clBlack, 0, -1), clWhite);
}

TEST(PreviewGeometry, APageRecordedAcrossThePrinterHasItsResolutionsSwapped) {
    EXPECT_TRUE(recordedAcross({300, 600}, {600, 300}));
    EXPECT_FALSE(recordedAcross({600, 300}, {600, 300}));
    EXPECT_FALSE(recordedAcross({600, 600}, {600, 600}));
    EXPECT_FALSE(recordedAcross({300, 600}, {0, 0}));
}


TEST(PreviewGeometry, OverlaysFollowTheZoomAndKeepTenPixelsFromTheContentsLeftEdge) {
    struct Case {
        Rect area;
        unsigned zoom;
        AxisPair record;
        Rect expected;  // from a content rectangle at (40, 30)
    } cases[] = {
        // 300 dots at 300 dpi at 200 % on a 96 dpi screen: 192 pixels in.
        {{300, 600, 900, 750}, 200, {300, 300}, {232, 414, 616, 510}},
        // At the content's left edge the control is pushed 10 pixels in.
        {{0, 0, 300, 150}, 200, {300, 300}, {50, 30, 242, 126}},
        {{10, 0, 40, 30}, 100, {300, 300}, {50, 30, 60, 40}},
        // 1200 dots at 600 dpi are 192 pixels, as 300 at 300 dpi.
        {{1200, 25, 1275, 100}, 100, {600, 600}, {232, 34, 244, 46}},
        // Halves go to the even neighbour: 12.5 to 12, 2.5 to 2, 3.5 to 4.
        {{25, 5, 50, 10}, 50, {96, 96}, {52, 32, 64, 34}},
        {{25, 7, 50, 12}, 50, {96, 96}, {52, 34, 64, 36}},
        // A resolution of 0 counts as the screen's.
        {{100, 100, 200, 200}, 100, {0, 0}, {140, 130, 240, 230}},
        // A rectangle turned inside out has no size.
        {{900, 900, 300, 300}, 100, {300, 300}, {328, 318, 328, 318}},
        {{0, 0, INT_MAX, INT_MAX}, MaxZoomPercent, {1, 1}, {50, 30, 50 + MaxSurfaceExtent, 30 + MaxSurfaceExtent}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(overlayBounds(c.area, c.zoom, 96, 96, c.record, {40, 30}), c.expected)
            << c.area.left << "," << c.area.top << " at " << c.zoom;
}

TEST(PreviewGeometry, OverlayFontsScaleAsMulDivRounds) {
    EXPECT_EQ(overlayFontSize(10, 200), 20);
    EXPECT_EQ(overlayFontSize(10, 125), 13);  // 12.5 away from zero
    EXPECT_EQ(overlayFontSize(9, 50), 5);     // 4.5
    EXPECT_EQ(overlayFontSize(12, 1), 1);     // never below a point
    EXPECT_EQ(overlayFontSize(0, 100), 1);
}

}  // namespace
}  // namespace lumeck
