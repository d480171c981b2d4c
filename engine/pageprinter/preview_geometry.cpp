/*
 * Converts printer dots, zoom percentages and window sizes into surface pixels, keeping no state
 * between calls. The results chain: the room from fitRoom is what fitZoom takes, the zoom gives a
 * page extent through zoomedExtent, and scrollRange widens that to the range surfaceLayout works
 * with. The frame from pageFrame is then the base of the shadow, content and margin rectangles.
 * Products are taken in long long or double, so that large pages and zooms do not overflow an int.
 */
#include "preview_geometry.h"

#include "util/numbers.h"

#include <algorithm>
#include <cmath>

namespace lumeck {

namespace {

int toExtent(long long v) { return int(std::clamp<long long>(v, 0, MaxSurfaceExtent)); }

}  // namespace

unsigned clampZoom(long long percent) {
    return unsigned(std::clamp<long long>(percent, MinZoomPercent, MaxZoomPercent));
}

int zoomedExtent(int dots, unsigned zoomPercent, double ratio) {
    // Written as a negation so that a NaN ratio is caught as well.
    if (!(ratio > 0)) ratio = 1;
    // 4960 dots at 50 % and 6.25 dots a pixel give 396.8, so 397 pixels.
    const double pixels = double(dots) * double(zoomPercent) / ratio / 100.0;
    return toExtent(roundHalfEven(pixels));
}

unsigned fitZoom(long long room, int dots, double ratio) {
    if (dots <= 0 || !(ratio > 0)) return 100;
    // Cut off rather than rounded, so the page does not outgrow the room: 800 pixels for 4960 dots
    // at 6.25 give 100.8, so 100. The limits are compared as doubles because converting a negative
    // or too large double to unsigned is undefined.
    const double percent = std::trunc(100.0 * double(room) * ratio / double(dots));
    if (percent <= double(MinZoomPercent)) return MinZoomPercent;
    if (percent >= double(MaxZoomPercent)) return MaxZoomPercent;
    return unsigned(percent);
}

long long fitRoom(int client, int scrollBarExtent, unsigned shadowOffset) {
    return (long long)client - scrollBarExtent - (2LL * shadowOffset + 2);
}

bool fitsByWidth(int pageW, int pageH, int clientW, int clientH) {
    // Equal proportions give false, which means fitting the height.
    return (long long)pageW * clientH > (long long)clientW * pageH;
}

int scrollRange(int pageExtent, unsigned shadowOffset) {
    return toExtent((long long)pageExtent + 2LL * shadowOffset + 2);
}

Point viewStart(TZoomLocation location, Size range, Size client) {
    const int centreX = (range.cx - client.cx) / 2;
    const int centreY = (range.cy - client.cy) / 2;
    switch (location) {
    case zlTopLeft: return {0, 0};
    case zlTopCenter: return {centreX, 0};
    case zlCenter: return {centreX, centreY};
    }
    return {0, 0};
}

SurfaceLayout surfaceLayout(Size range, Size room, Size scrollBarExtent) {
    SurfaceLayout out;
    out.horzBar = range.cx > room.cx;
    out.vertBar = range.cy > room.cy;
    // A bar on one axis takes room from the other.
    if (out.horzBar && !out.vertBar) out.vertBar = range.cy > room.cy - scrollBarExtent.cy;
    // At most one of the two cross checks takes effect. With room 100 x 100, bars of 16 and a
    // range of 110 x 90, the horizontal bar shows first, leaving 84 pixels of height; 90 does not
    // fit, so the vertical bar follows and the surface becomes 110 x 90.
    if (out.vertBar && !out.horzBar) out.horzBar = range.cx > room.cx - scrollBarExtent.cx;
    const int clientW = std::max(0, room.cx - (out.vertBar ? scrollBarExtent.cx : 0));
    const int clientH = std::max(0, room.cy - (out.horzBar ? scrollBarExtent.cy : 0));
    out.surface = {std::max(clientW, range.cx), std::max(clientH, range.cy)};
    return out;
}

Rect pageFrame(Size surface, Size page) {
    const int left = (surface.cx - page.cx) / 2;
    const int top = (surface.cy - page.cy) / 2;
    return {left, top, left + page.cx, top + page.cy};
}

// The bands meet without overlapping, the right one taking the corner: a frame of 10, 10, 110, 160
// with offset 4 gives 110, 14, 114, 164 and 14, 160, 110, 164. The min keeps the lower band from
// turning inside out when the shadow is wider than the page.
std::array<Rect, 2> shadowBands(const Rect& frame, unsigned offset) {
    const long long s = offset;
    const int right = saturatedDots(frame.right + s);
    const int bottom = saturatedDots(frame.bottom + s);
    return {Rect{frame.right, saturatedDots(frame.top + s), right, bottom},
            Rect{std::min(saturatedDots(frame.left + s), frame.right), frame.bottom, frame.right, bottom}};
}

Rect pageContent(const Rect& frame, int leftOffset, int topOffset) {
    return {frame.left + leftOffset + 1, frame.top + topOffset + 1, frame.right + 1, frame.bottom + 1};
}

Rect marginLines(const Rect& frame, int left, int top, int right, int bottom) {
    return {frame.left + left, frame.top + top, frame.right - right, frame.bottom - bottom};
}

Color rampColor(Color from, Color to, int c, int n) {
    if (n <= 0) return from;
    // The weights add up to n, so c must stay within 0 to n for a channel to lie between its two
    // ends; from 0 to 255, band 1 of n = 4 is 63.
    auto channel = [&](int a, int b) { return int(((long long)(n - c) * a + (long long)c * b) / n); };
    return rgb(channel(redOf(from), redOf(to)), channel(greenOf(from), greenOf(to)),
               channel(blueOf(from), blueOf(to)));
}

Rect overlayBounds(const Rect& area, unsigned zoomPercent, double screenDpiX, double screenDpiY,
                   AxisPair recordDpi, Point content) {
    const double z = zoomPercent;
    const double recX = recordDpi.h > 0 ? recordDpi.h : screenDpiX;
    const double recY = recordDpi.v > 0 ? recordDpi.v : screenDpiY;
    auto place = [](double v) {
        return int(std::clamp<long long>(roundHalfEven(v), -MaxSurfaceExtent, MaxSurfaceExtent));
    };
    // An area 600 dots from the left, recorded at 600 dpi, lies 48 pixels right of the content on
    // a 96 dpi screen at 50 %. When the minimum moves the left edge, the right edge moves along,
    // because the width is computed separately.
    const int left = std::max(place(z * (screenDpiX * area.left / recX / 100.0) + content.x),
                              content.x + OverlayMinLeft);
    const int top = place(z * (screenDpiY * area.top / recY / 100.0) + content.y);
    const int width = toExtent(roundHalfEven(z * ((double(area.right) - area.left) * screenDpiX / recX / 100.0)));
    const int height = toExtent(roundHalfEven(z * ((double(area.bottom) - area.top) * screenDpiY / recY / 100.0)));
    return {left, top, saturatedDots((long long)left + width), saturatedDots((long long)top + height)};
}

int overlayFontSize(double pointSize, unsigned zoomPercent) {
    const double exact = pointSize * zoomPercent / 100.0;
    // 9 points at 50 % are 4.5 and become 5. The clamp comes before the conversion to int.
    const double rounded = exact < 0 ? std::ceil(exact - 0.5) : std::floor(exact + 0.5);
    return int(std::clamp(rounded, 1.0, 32767.0));
}

bool recordedAcross(AxisPair page, AxisPair printer) {
    // With equal printer resolutions a swap cannot be told from the resolutions alone, so the
    // answer is false.
    return printer.h != printer.v && page.h == printer.v && page.v == printer.h;
}

}  // namespace lumeck
