// Drawing laid-out barcodes: background, bars, text, rotation.
#include "barcode_drawing.h"

#include "util/numbers.h"

#include <algorithm>
#include <cmath>

namespace lumeck {

namespace {

// Dots of a coordinate that a rotation produced, kept in the range of a
// dot count.
int toDots(double v) { return saturatedDots(roundHalfEven(v)); }

// A turn of the frame: quarter turns map rectangles onto rectangles.
struct Turn {
    double degrees = 0;
    int quarter = -1;  // 0 to 3 for a multiple of 90 degrees, -1 otherwise
    double c = 1, s = 0;
    double dx = 0, dy = 0;  // moves the rotated box's corner to the origin

    Turn(double angle, int width, int height) {
        // An angle that is not a finite number draws unrotated. fmod keeps the sign, so a negative
        // angle is lifted by one turn: -90 becomes 270, which is quarter 3.
        degrees = std::isfinite(angle) ? std::fmod(angle, 360.0) : 0.0;
        if (degrees < 0) degrees += 360.0;
        const double q = degrees / 90.0;
        // The tolerance absorbs rounding noise in the angle. An angle a hair under 360 rounds to
        // 4, and the modulo brings it back to quarter 0.
        if (std::fabs(q - std::round(q)) < 1e-9) quarter = int(std::round(q)) % 4;
        const double rad = degrees * M_PI / 180.0;
        // Quarter turns take exact factors, since std::cos of 90 degrees in radians is not quite 0
        // and the error could tip a coordinate to the next dot.
        c = quarter == 0 ? 1 : quarter == 1 ? 0 : quarter == 2 ? -1 : quarter == 3 ? 0 : std::cos(rad);
        s = quarter == 0 ? 0 : quarter == 1 ? 1 : quarter == 2 ? 0 : quarter == 3 ? -1 : std::sin(rad);
        // Starting at 0 is enough, because the corner at (0, 0) stays where it is under rotation.
        // A box of 100 by 40 at 90 degrees has corners from (0, -100) to (40, 0), so dx is 0 and
        // dy is 100.
        double minX = 0, minY = 0;
        for (auto [x, y] : {std::pair<double, double>{0, 0},
                            {double(width), 0},
                            {0, double(height)},
                            {double(width), double(height)}}) {
            const auto [rx, ry] = rotate(x, y);
            minX = std::min(minX, rx);
            minY = std::min(minY, ry);
        }
        dx = -minX;
        dy = -minY;
    }
    // Counter-clockwise on the page (y grows downwards).
    std::pair<double, double> rotate(double x, double y) const { return {x * c + y * s, -x * s + y * c}; }
    // Origin and offset are added before the rounding, so a corner shared by two bars lands on the
    // same dot for both.
    Point map(double x, double y, Point origin) const {
        const auto [rx, ry] = rotate(x, y);
        return {toDots(origin.x + rx + dx), toDots(origin.y + ry + dy)};
    }
    // Only right for quarter turns, where two opposite corners still span the rectangle. A turn
    // can swap them, hence the min and max: in a 100 by 40 box at 90 degrees, {0, 0, 10, 40}
    // becomes {0, 90, 40, 100}.
    Rect mapRect(const Rect& r, Point origin) const {
        const Point a = map(r.left, r.top, origin), b = map(r.right, r.bottom, origin);
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    }
    // The corners go round the rectangle in order, so that the polygon does not cross itself.
    std::vector<Point> mapPolygon(const Rect& r, Point origin) const {
        return {map(r.left, r.top, origin), map(r.right, r.top, origin), map(r.right, r.bottom, origin),
                map(r.left, r.bottom, origin)};
    }
};

}  // namespace

// The product is formed in long long and the division drops the fraction: 11 pixels at 600 dpi
// give 6600 / 96 = 68 dots. The result is at least 1, also for a dpi of 0 or less.
int formPixelsToDots(int pixels, int dpi) { return std::max(1, int((long long)pixels * std::max(dpi, 1) / 96)); }

Font formFont(const char* name, int pixels, int dpi) {
    Font font;
    font.name = name;
    font.height = formPixelsToDots(pixels, dpi);
    // The size in points comes from the rounded height, so that both describe the same font.
    font.size = font.height * 72.0 / std::max(1, dpi);
    return font;
}

void addModuleRuns(std::vector<Rect>& bars, const std::vector<bool>& dark, const std::vector<int>& x, int top,
                   int bottom) {
    // Column c needs the edges x[c] and x[c + 1], so dark units without edges are left out. The
    // test for an empty x keeps the unsigned subtraction from wrapping.
    const std::size_t columns = std::min(dark.size(), x.empty() ? 0 : x.size() - 1);
    for (std::size_t c = 0; c < columns;) {
        if (!dark[c]) {
            ++c;
            continue;
        }
        std::size_t end = c;
        while (end < columns && dark[end]) ++end;
        const Rect run{x[c], top, x[end], bottom};
        // Rectangles of the row above end at this row's top; only those of
        // the last rows can.
        bool merged = false;
        // The walk starts at the newest rectangle and stops at the first one ending above this
        // row, so merging needs the rows added from the top down.
        for (auto it = bars.rbegin(); it != bars.rend() && it->bottom >= top; ++it)
            if (it->bottom == top && it->left == run.left && it->right == run.right) {
                it->bottom = bottom;
                merged = true;
                break;
            }
        if (!merged) bars.push_back(run);
        c = end;
    }
}

void drawBarcodeLayout(Canvas& canvas, const BarcodeLayout& layout, Point origin, double angle,
                       const BarcodeColors& colors) {
    // The canvas belongs to the caller: what is changed below is kept here and put back at the
    // end.
    const Font keptFont = canvas.font();
    const Pen keptPen = canvas.pen();
    const Brush keptBrush = canvas.brush();
    const TextReference keptReference = canvas.textReference();
    const Turn turn(angle, layout.width, layout.height);
    const Rect box{0, 0, layout.width, layout.height};

    auto fill = [&](const std::vector<Rect>& rects, Color color) {
        if (rects.empty()) return;
        canvas.setBrush({color, BrushStyle::Solid});
        if (turn.quarter >= 0) {
            std::vector<Rect> mapped;
            mapped.reserve(rects.size());
            for (const Rect& r : rects) mapped.push_back(turn.mapRect(r, origin));
            canvas.fillRects(mapped);
        } else {
            // Without the Clear pen each polygon would also get an outline, which makes bars wider
            // than laid out.
            canvas.setPen({color, 1, PenStyle::Clear});
            for (const Rect& r : rects) canvas.polygon(turn.mapPolygon(r, origin));
        }
    };
    // The background comes first, as it would cover the bars otherwise.
    if (!colors.transparent) fill({box}, colors.background);
    fill(layout.bars, colors.bars);

    if (!layout.texts.empty()) {
        Font font = layout.font;
        font.color = colors.bars;
        // The escapement counts tenths of a degree, so 22.5 degrees become 225.
        font.escapement = int(roundHalfEven(turn.degrees * 10));
        canvas.setFont(font);
        canvas.setBrush({colors.background, BrushStyle::Clear});
        canvas.setTextReference(TextReference::Top);
        for (const BarcodeText& t : layout.texts) {
            // The text's top-left corner takes the same turn as the bars, and the escapement then
            // slopes the line from that point.
            const Point p = turn.map(t.x, t.y, origin);
            canvas.textOut(p.x, p.y, t.text);
        }
    }
    canvas.setFont(keptFont);
    canvas.setPen(keptPen);
    canvas.setBrush(keptBrush);
    canvas.setTextReference(keptReference);
}

}  // namespace lumeck
