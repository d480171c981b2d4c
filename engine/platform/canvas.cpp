// The device-independent half of every canvas: text measured with the
// font-metrics layer, DrawText-style text in a rectangle decomposed into
// text runs, and the GDI shape conventions before the device operations.
#include "canvas.h"

#include "font_metrics.h"

#include <QImage>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <cmath>
#include <numbers>

namespace lumeck {

namespace {

// Starts at 1 because id 0 means "not assigned yet"; atomic, so pictures made on several threads
// get different ids.
std::atomic<std::uint64_t> nextPictureId{1};

Rect normalised(const Rect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

Rect intersection(const Rect& a, const Rect& b) {
    Rect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet would give crossed edges: 0..10 and 20..30 give left 20, right
    // 10. Collapsing to the left top corner keeps left <= right and top <= bottom.
    if (r.isEmpty()) r = {r.left, r.top, r.left, r.top};
    return r;
}

// "&x" stands for x (with the underline of a mnemonic, which is not drawn
// here) and "&&" for "&".
std::string withoutPrefixes(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Skips the "&" and copies the next byte whatever it is, so "a&&b" becomes "a&b"; a single
        // "&" at the very end is dropped.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        else if (text[i] == '&') continue;
        out += text[i];
    }
    return out;
}

// Lines of one paragraph broken at blanks to fit maxWidth. A word wider
// than the line stays whole (and is clipped) unless breakWords is set, as
// an edit control breaks it between characters. The blanks at a break are
// swallowed. Widths add up in 64 bits: a long line of a huge font is wider
// than a dot count can hold.
void breakParagraph(std::string_view para, const FontMetrics& fm, int maxWidth, bool breakWords,
                    std::vector<std::string_view>& lines) {
    size_t n = para.size();
    size_t pos = 0;
    // The body runs at least once, so an empty paragraph still yields one empty line and keeps its
    // height.
    do {
        size_t lineStart = pos;
        size_t lastFit = std::string_view::npos;
        long long width = 0;
        size_t i = pos;
        // Takes blanks and the word after them together while they fit. With every advance 10 and
        // maxWidth 50, "ab cd ef" takes "ab" (20) and " cd" (50), but not " ef" (80), so the line
        // is "ab cd".
        while (i < n) {
            size_t j = i;
            long long blanks = 0;
            while (j < n && para[j] == ' ') blanks += fm.advance[' '], ++j;
            size_t k = j;
            long long word = 0;
            while (k < n && para[k] != ' ') word += fm.advance[static_cast<unsigned char>(para[k])], ++k;
            if (k == j) break;  // only trailing blanks are left
            if (width + blanks + word > maxWidth) break;
            width += blanks + word;
            lastFit = k;
            i = k;
        }
        if (lastFit == std::string_view::npos) {
            // The first word does not fit on the line.
            size_t j = lineStart;
            while (j < n && para[j] == ' ') ++j;
            size_t k = j;
            while (k < n && para[k] != ' ') ++k;
            if (k == j) {
                lastFit = n;  // blanks only
            } else if (breakWords) {
                long long w = 0;
                size_t c = lineStart;
                // The first byte is taken even when it is wider than the line; otherwise pos would
                // not advance and the loop would never end.
                while (c < k && (c == lineStart || w + fm.advance[static_cast<unsigned char>(para[c])] <= maxWidth))
                    w += fm.advance[static_cast<unsigned char>(para[c])], ++c;
                lastFit = c;
            } else {
                lastFit = k;
            }
        }
        // The lines are views into the paragraph, so its text must outlive them.
        lines.push_back(para.substr(lineStart, lastFit - lineStart));
        pos = lastFit;
        while (pos < n && para[pos] == ' ') ++pos;
    } while (pos < n);
}

}  // namespace

// Each call gives a new id, even for the same image; to have it count as one picture, copy the
// Picture instead of calling this again.
Picture Picture::fromImage(const QImage& img) {
    Picture p;
    p.image = std::make_shared<const QImage>(img);
    p.id = nextPictureId.fetch_add(1);
    return p;
}

Canvas::~Canvas() = default;

void Canvas::textOut(int x, int y, std::string_view bytes) {
    if (bytes.empty()) return;
    const FontMetrics& fm = fontMetrics(font_, dpiX(), dpiY());
    // One entry per byte, so advances[i] is the distance from glyph i to the next; their sum is
    // the width of the background cell.
    std::vector<double> advances(bytes.size());
    long long width = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        int a = fm.advance[static_cast<unsigned char>(bytes[i])];
        advances[i] = a;
        width += a;
    }
    if (brush_.style == BrushStyle::Solid) {
        // Opaque background: the whole text cell in the brush colour.
        int top = textRef_ == TextReference::Top ? y : saturatedDots((long long)y - fm.ascent);
        Pen savedPen = pen_;
        if (font_.escapement == 0) {
            doRectangle({x, top, saturatedDots(x + width), saturatedDots((long long)top + fm.height)}, false, true);
        } else {
            // The cell turns with the base line around the text origin.
            double a = font_.escapement / 10.0 * std::numbers::pi / 180.0;
            double c = std::cos(a), s = std::sin(a);
            // Turns an offset counter-clockwise around (x, y) with y growing downwards. At
            // escapement 900, c is 0 and s is 1, so (w, 0) lands at (x, y - w) and the text runs
            // upwards.
            auto at = [&](double dx, double dy) {
                return Point{int(std::lround(x + dx * c + dy * s)), int(std::lround(y - dx * s + dy * c))};
            };
            // The cell's top relative to the origin: 0 for TextReference::Top, minus the ascent
            // for the base line.
            double t = top - y, b = t + fm.height;
            // doPolygon has no outline flag and uses the current pen, so a Clear one keeps the
            // cell from getting a border.
            pen_ = {brush_.color, 0, PenStyle::Clear};
            double w = double(width);
            doPolygon({at(0, t), at(w, t), at(w, b), at(0, b)}, true);
        }
        pen_ = savedPen;
    }
    doText(x, y, bytes, advances);
}

// The height is the font's, not that of the bytes, so empty text still has a line height.
Size Canvas::textExtent(std::string_view bytes) const {
    const FontMetrics& fm = fontMetrics(font_, dpiX(), dpiY());
    return {fm.width(bytes), fm.height};
}

void Canvas::drawTextInRect(const Rect& r, std::string_view bytes, unsigned flags) {
    // Held in a local string because the lines collected below are views into it.
    std::string text = (flags & dt::NoPrefix) ? std::string(bytes) : withoutPrefixes(bytes);
    const FontMetrics& fm = fontMetrics(font_, dpiX(), dpiY());
    std::vector<std::string_view> lines;
    std::string_view rest = text;
    while (true) {
        size_t eol = rest.find_first_of("\r\n");
        std::string_view para = rest.substr(0, eol);
        if (flags & dt::WordBreak)
            breakParagraph(para, fm, r.width(), flags & dt::EditControl, lines);
        else
            lines.push_back(para);
        if (eol == std::string_view::npos) break;
        size_t next = eol + 1;
        // "\r\n" counts as one break, while a lone "\r" or "\n" is a break too. Text ending in a
        // break gets a last empty line.
        if (rest[eol] == '\r' && next < rest.size() && rest[next] == '\n') ++next;
        rest = rest.substr(next);
    }

    std::optional<Rect> savedClip = clip_;
    TextReference savedRef = textRef_;
    // y below steps through the tops of the lines, whatever reference the caller had set.
    textRef_ = TextReference::Top;
    intersectClip(r);
    long long y = r.top;
    for (std::string_view line : lines) {
        if (y >= r.bottom) break;
        if ((flags & dt::EditControl) && y + fm.height > r.bottom) break;
        textOut(r.left, int(y), line);
        y += fm.height;
    }
    textRef_ = savedRef;
    // Clips can only be narrowed, so going back to the caller's takes clearing everything and
    // applying the saved rectangle again.
    clearClip();
    if (savedClip) intersectClip(*savedClip);
}

void Canvas::lineTo(int x, int y) {
    Point to{x, y};
    if (pen_.style != PenStyle::Clear) doLine(penPos_, to);
    // The position moves even with a Clear pen, so a following lineTo starts from the right place.
    penPos_ = to;
}

void Canvas::rectangle(const Rect& r) {
    bool outline = pen_.style != PenStyle::Clear;
    bool fill = brush_.style != BrushStyle::Clear;
    if (outline || fill) doRectangle(normalised(r), outline, fill);
}

void Canvas::fillRect(const Rect& r) {
    if (brush_.style != BrushStyle::Clear && !r.isEmpty()) doRectangle(r, false, true);
}

void Canvas::roundRect(const Rect& r, int ellipseWidth, int ellipseHeight) {
    if (pen_.style != PenStyle::Clear || brush_.style != BrushStyle::Clear)
        doRoundRect(normalised(r), std::abs(ellipseWidth), std::abs(ellipseHeight));
}

void Canvas::ellipse(const Rect& r) {
    if (pen_.style != PenStyle::Clear || brush_.style != BrushStyle::Clear) doEllipse(normalised(r));
}

// Only the rectangle is normalised; the two points are handed on as given, since their order
// decides which part is drawn.
void Canvas::pie(const Rect& r, Point start, Point end) {
    if (pen_.style != PenStyle::Clear || brush_.style != BrushStyle::Clear) doPie(normalised(r), start, end);
}

void Canvas::polygon(const std::vector<Point>& points) {
    if (points.size() >= 2 && (pen_.style != PenStyle::Clear || brush_.style != BrushStyle::Clear))
        doPolygon(points, true);
}

void Canvas::polyline(const std::vector<Point>& points) {
    if (points.size() >= 2 && pen_.style != PenStyle::Clear) doPolygon(points, false);
}

void Canvas::fillRects(const std::vector<Rect>& rects) {
    if (brush_.style == BrushStyle::Clear) return;
    // The usual list without empty rectangles is handed on as it is; a filtered copy is made only
    // when something must be left out.
    if (std::none_of(rects.begin(), rects.end(), [](const Rect& r) { return r.isEmpty(); })) {
        if (!rects.empty()) doFillRects(rects);
        return;
    }
    std::vector<Rect> drawn;
    std::copy_if(rects.begin(), rects.end(), std::back_inserter(drawn), [](const Rect& r) { return !r.isEmpty(); });
    if (!drawn.empty()) doFillRects(drawn);
}

// The default for canvases without a bulk operation of their own: one fill per rectangle, with no
// outline.
void Canvas::doFillRects(const std::vector<Rect>& rects) {
    for (const Rect& r : rects) doRectangle(r, false, true);
}

void Canvas::drawPicture(const Rect& r, const Picture& pic, Color transparent) {
    // Tests for equal edges rather than isEmpty(), since a picture with crossed edges is drawn
    // mirrored.
    if (!pic.image || pic.image->isNull() || r.left == r.right || r.top == r.bottom) return;
    if (pic.id != 0) {
        doPicture(r, pic, transparent);
        return;
    }
    // The id goes to a local copy, so the caller's Picture keeps 0 and gets another id at its next
    // drawing.
    Picture identified = pic;
    identified.id = nextPictureId.fetch_add(1);
    doPicture(r, identified, transparent);
}

void Canvas::intersectClip(const Rect& r) {
    Rect n = normalised(r);
    clip_ = clip_ ? intersection(*clip_, n) : n;
    // The device gets only the new rectangle and does its own intersecting; clip_ holds the
    // combined result for clipRect().
    doIntersectClip(n);
}

void Canvas::clearClip() {
    clip_.reset();
    doClearClip();
}

void Canvas::annotate(const Annotation& annotation) {
    // The annotation, with its many strings, is copied only when its rectangle has to be put in
    // order.
    if (annotation.rect == normalised(annotation.rect)) {
        doAnnotation(annotation);
        return;
    }
    Annotation a = annotation;
    a.rect = normalised(a.rect);
    doAnnotation(a);
}

void Canvas::doAnnotation(const Annotation&) {}

}  // namespace lumeck
