// The arithmetic of the page preview, as pure functions: the page's size in
// surface pixels at a zoom, the zoom that fits a page into a window, the
// scroll ranges and where the view starts, the size of the drawing surface,
// the page frame with its shadow, content and margin rectangles, and the
// colours of the background ramp. The widget (page_printer.h) feeds them
// the printer's, the screen's and the window's numbers.
//
// Every division is guarded (a window, resolution or page of size 0 gives
// a defined answer) and every result stays in range: zooms between
// MinZoomPercent and MaxZoomPercent, pixel counts between 0 and
// MaxSurfaceExtent.
#pragma once

#include "page_printer_state.h"
#include "platform/geometry.h"

#include <array>
#include <cstdint>

namespace lumeck {

enum TZoom : std::uint8_t { zZoomToFit, zZoomToHeight, zZoomToWidth, zZoomValue };
enum TZoomLocation : std::uint8_t { zlTopLeft, zlTopCenter, zlCenter };

// The zoom range. Below 1 % a page has no size (and fitting it would
// divide by 0); above 6400 % a single glyph of body text is hundreds of
// pixels high and a page tens of thousands of pixels wide.
inline constexpr unsigned MinZoomPercent = 1;
inline constexpr unsigned MaxZoomPercent = 6400;
// The largest size a widget can take on an axis.
inline constexpr int MaxSurfaceExtent = 16777215;

// percent within MinZoomPercent..MaxZoomPercent (a negative value, as a
// window too small to fit anything gives, is the smallest zoom).
unsigned clampZoom(long long percent);

// A length of `dots` printer dots in surface pixels: dots x zoom / ratio /
// 100, to the nearest whole number (halves to even); ratio is printer dots
// per surface pixel, and a ratio that is not above 0 counts as 1. At most
// MaxSurfaceExtent, at least 0.
int zoomedExtent(int dots, unsigned zoomPercent, double ratio);

// The zoom at which `dots` (at `ratio` dots a pixel) take `room` pixels:
// the integer part of 100 x room x ratio / dots, clamped (clampZoom).
// Without a page to fit (dots or ratio not above 0) the page is shown at
// its size: 100.
unsigned fitZoom(long long room, int dots, double ratio);

// The pixels a page may take on an axis of a window: the client extent,
// less the extent of the scroll bar across it and the shadow's and frame's
// allowance (2 x shadow + 2). May be 0 or negative.
long long fitRoom(int client, int scrollBarExtent, unsigned shadowOffset);

// Whether fitting the whole page is fitting its width: the page is wider
// in proportion than the window (pageW / pageH > clientW / clientH, taken
// as exact products so that no size of 0 divides). Otherwise its height.
bool fitsByWidth(int pageW, int pageH, int clientW, int clientH);

// The scroll range of an axis: the page, its shadow on both sides and a
// pixel of frame on each (pageExtent + 2 x shadow + 2), at most
// MaxSurfaceExtent.
int scrollRange(int pageExtent, unsigned shadowOffset);

// Where the view starts once the scroll ranges are set, before the scroll
// bars clamp it: the start of an axis, or its centre ((range - client) div
// 2, negative when the page is smaller than the window).
Point viewStart(TZoomLocation location, Size range, Size client);

// The drawing surface in a window whose client area is `room` without
// scroll bars: each scroll bar shows when the range does not fit beside the
// other one, and the surface is the larger of the visible client area and
// the range on each axis (so that no scroll bar shows only because the
// other took its room).
struct SurfaceLayout {
    Size surface;
    bool horzBar = false;
    bool vertBar = false;
};
SurfaceLayout surfaceLayout(Size range, Size room, Size scrollBarExtent);

// The page frame of `page` pixels centred on the surface: its origin is
// ((surface - page) div 2) on each axis.
Rect pageFrame(Size surface, Size page);

// The two bands of the drop shadow, right and below the frame, `offset`
// pixels wide; empty rectangles for an offset of 0.
std::array<Rect, 2> shadowBands(const Rect& frame, unsigned offset);

// The rectangle the page's recording is stretched into: the frame with its
// left and top edges moved in by the unprintable offsets (in pixels) and a
// pixel of frame, its right and bottom edges moved out by a pixel.
Rect pageContent(const Rect& frame, int leftOffset, int topOffset);

// The margin lines: the frame moved in by each margin (in pixels).
Rect marginLines(const Rect& frame, int left, int top, int right, int bottom);

// The colour of band c of a ramp of n + 1 bands from `from` (band 0) to `to`
// (band n): each channel ((n - c) x from + c x to) div n. For n <= 0 (a ramp
// too short to have two ends), `from`.
Color rampColor(Color from, Color to, int c, int n);

// Where a control laid over an area of the shown page lies on the drawing
// surface: the area (recording dots at `recordDpi`) at the zoom on a screen
// of `screenDpi` pixels per inch, from the content rectangle's top-left
// corner `content`; each value to the nearest whole number (halves to
// even), the left edge at least OverlayMinLeft pixels right of the
// content's. The controls lie on the surface, which scrolls with them, so
// no scroll position enters. A recording resolution that is not above 0
// counts as the screen's. Sizes stay between 0 and MaxSurfaceExtent.
inline constexpr int OverlayMinLeft = 10;
Rect overlayBounds(const Rect& area, unsigned zoomPercent, double screenDpiX, double screenDpiY,
                   AxisPair recordDpi, Point content);

// The point size of an overlay control's font at the zoom: size x zoom /
// 100, rounded as MulDiv rounds (halves away from zero); at least 1.
int overlayFontSize(double pointSize, unsigned zoomPercent);

// A page recorded across the printer: the printer's two resolutions
// differ and the page's are the printer's swapped.
bool recordedAcross(AxisPair page, AxisPair printer);

}  // namespace lumeck
