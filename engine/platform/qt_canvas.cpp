// The QPainter canvas. Geometry is laid on dot centres (a dot i spans
// [i, i+1) and its centre is i + 0.5), which gives GDI's coverage both with
// and without antialiasing: filled areas cover [left, right), outlines run
// through the centres of the first and last dot, and a thin line stops half
// a dot before its end point, so that the end dot is left out.
#include "qt_canvas.h"

#include "font_metrics.h"
#include "text_codec.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <list>
#include <map>
#include <numbers>
#include <tuple>

namespace lumeck {

namespace {

QColor toQColor(Color c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }

// Raw fonts by file and pixel size; loading a font file is the expensive
// part, so each file is read once and resized from there.
QRawFont rawFont(const std::string& file, int pixelSize) {
    static std::map<std::string, QRawFont> files;
    static std::map<std::pair<std::string, int>, QRawFont> sized;
    auto key = std::make_pair(file, pixelSize);
    auto it = sized.find(key);
    if (it != sized.end()) return it->second;
    auto fit = files.find(file);
    if (fit == files.end())
        fit = files.emplace(file, QRawFont(QString::fromStdString(file), 12, QFont::PreferNoHinting)).first;
    QRawFont raw = fit->second;
    if (raw.isValid()) raw.setPixelSize(pixelSize);
    if (sized.size() > 256) sized.clear();
    sized.emplace(key, raw);
    return raw;
}

// A picture with the dots of one colour made transparent; the last few
// are kept, since a picture is usually drawn on page after page.
QImage maskedImage(const Picture& pic, Color transparent) {
    static std::list<std::tuple<std::uint64_t, Color, QImage>> cache;
    for (auto it = cache.begin(); it != cache.end(); ++it)
        if (std::get<0>(*it) == pic.id && std::get<1>(*it) == transparent) {
            cache.splice(cache.begin(), cache, it);
            return std::get<2>(cache.front());
        }
    QImage img = pic.image->convertToFormat(QImage::Format_ARGB32);
    QRgb key = qRgb(redOf(transparent), greenOf(transparent), blueOf(transparent)) & 0xFFFFFF;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key) line[x] = 0;
    }
    cache.emplace_front(pic.id, transparent, img);
    if (cache.size() > 4) cache.pop_back();
    return img;
}

// GDI's dash patterns, in pen widths (dots for a thin pen).
QList<qreal> dashPattern(PenStyle style) {
    switch (style) {
    case PenStyle::Dash: return {18, 6};
    case PenStyle::Dot: return {3, 3};
    case PenStyle::DashDot: return {9, 6, 3, 6};
    case PenStyle::DashDotDot: return {9, 3, 3, 3, 3, 3};
    default: return {};
    }
}

Qt::BrushStyle qtBrushStyle(BrushStyle style) {
    switch (style) {
    case BrushStyle::Solid: return Qt::SolidPattern;
    case BrushStyle::Clear: return Qt::NoBrush;
    case BrushStyle::Horizontal: return Qt::HorPattern;
    case BrushStyle::Vertical: return Qt::VerPattern;
    case BrushStyle::FDiagonal: return Qt::FDiagPattern;
    case BrushStyle::BDiagonal: return Qt::BDiagPattern;
    case BrushStyle::Cross: return Qt::CrossPattern;
    case BrushStyle::DiagCross: return Qt::DiagCrossPattern;
    }
    return Qt::NoBrush;
}

QPointF centre(Point p) { return {p.x + 0.5, p.y + 0.5}; }
QRectF area(const Rect& r) { return QRectF(r.left, r.top, r.width(), r.height()); }

// The parametric angle (degrees, counter-clockwise) at which the radial
// through p meets the ellipse in r; QPainterPath's arcs take these.
double radialAngle(const QRectF& r, Point p) {
    double a = r.width() / 2, b = r.height() / 2;
    double dx = p.x + 0.5 - r.center().x(), dy = p.y + 0.5 - r.center().y();
    if (a <= 0 || b <= 0 || (dx == 0 && dy == 0)) return 0;
    return std::atan2(-dy / b, dx / a) * 180 / std::numbers::pi;
}

}  // namespace

struct QtCanvas::Stroke {
    bool none = true;      // no outline at all
    bool thin = true;      // one device pixel, cosmetic
    double width = 1;      // in dots
    bool insideFrame = false;
};

QtCanvas::QtCanvas(QPainter& painter, int dpiX, int dpiY) : painter_(painter), dpiX_(dpiX), dpiY_(dpiY) {
    painter_.save();
    base_ = painter_.worldTransform();
}

QtCanvas::~QtCanvas() { painter_.restore(); }

void QtCanvas::setTransform(double scaleX, double scaleY, double offsetX, double offsetY) {
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    offsetX_ = offsetX;
    offsetY_ = offsetY;
    applyTransform();
}

void QtCanvas::applyTransform() {
    painter_.setWorldTransform(QTransform(scaleX_, 0, 0, scaleY_, offsetX_, offsetY_) * base_);
}

QtCanvas::Stroke QtCanvas::applyPen() {
    const Pen& p = pen();
    Stroke s;
    if (p.style == PenStyle::Clear) {
        painter_.setPen(Qt::NoPen);
        return s;
    }
    s.none = false;
    double devScale = std::sqrt(std::abs(painter_.combinedTransform().determinant()));
    QPen qp(toQColor(p.color));
    if (p.width <= 0 || p.width * devScale <= 1.0) {
        qp.setWidthF(1.0);
        qp.setCosmetic(true);
        qp.setCapStyle(Qt::FlatCap);
        qp.setJoinStyle(Qt::MiterJoin);
        s.width = devScale > 0 ? 1.0 / devScale : 1.0;
    } else {
        s.thin = false;
        s.width = p.width;
        qp.setWidthF(p.width);
        qp.setJoinStyle(Qt::RoundJoin);
        qp.setCapStyle(Qt::RoundCap);
    }
    QList<qreal> dashes = dashPattern(p.style);
    if (!dashes.isEmpty()) {
        qp.setDashPattern(dashes);
        qp.setCapStyle(Qt::FlatCap);
    }
    s.insideFrame = p.style == PenStyle::InsideFrame && !s.thin;
    painter_.setPen(qp);
    return s;
}

void QtCanvas::applyBrush() {
    const Brush& b = brush();
    if (b.style == BrushStyle::Clear)
        painter_.setBrush(Qt::NoBrush);
    else
        painter_.setBrush(QBrush(toQColor(b.color), qtBrushStyle(b.style)));
}

namespace {

// The path of an outline through the centres of the border dots; an
// inside-frame pen lies wholly within the rectangle.
QRectF outlineRect(const Rect& r, bool insideFrame, double width) {
    if (insideFrame) {
        double h = width / 2;
        return QRectF(r.left + h, r.top + h, std::max(0.0, r.width() - width), std::max(0.0, r.height() - width));
    }
    return QRectF(r.left + 0.5, r.top + 0.5, std::max(0, r.width() - 1), std::max(0, r.height() - 1));
}

// A thin line from a to b without its end dot: both ends move back half a
// dot along the line, so the line covers [a, b) dot by dot.
void thinLine(QPainter& painter, Point a, Point b) {
    QPointF p = centre(a), q = centre(b);
    double dx = q.x() - p.x(), dy = q.y() - p.y();
    double len = std::hypot(dx, dy);
    if (len == 0) return;  // GDI draws nothing for a line to its own start
    QPointF back(0.5 * dx / len, 0.5 * dy / len);
    painter.drawLine(p - back, q - back);
}

}  // namespace

void QtCanvas::doText(double x, double y, std::string_view bytes, const std::vector<double>& advances) {
    const Font& f = font();
    const FontMetrics& fm = fontMetrics(f);
    QColor color = toQColor(f.color);
    double base = textReference() == TextReference::Top ? fm.ascent : 0;
    double total = 0;
    for (size_t i = 0; i < bytes.size() && i < advances.size(); ++i) total += advances[i];

    painter_.save();
    painter_.translate(x, y);
    if (f.escapement != 0) painter_.rotate(-f.escapement / 10.0);
    painter_.setPen(color);
    int pixelSize = std::max(1, std::abs(f.height));
    QRawFont raw = fm.file.empty() ? QRawFont() : rawFont(fm.file, pixelSize);
    if (raw.isValid()) {
        QList<quint32> glyphs;
        QList<QPointF> positions;
        glyphs.reserve(qsizetype(bytes.size()));
        positions.reserve(qsizetype(bytes.size()));
        double pos = 0;
        for (size_t i = 0; i < bytes.size(); ++i) {
            unsigned g = fm.glyph[static_cast<unsigned char>(bytes[i])];
            if (g) {
                glyphs.append(g);
                positions.append(QPointF(pos, 0));
            }
            pos += i < advances.size() ? advances[i] : 0;
        }
        if (!glyphs.isEmpty()) {
            painter_.save();
            painter_.translate(0, base);
            if (fm.lacksItalic(f))
                painter_.setTransform(QTransform(1, 0, -std::tan(12.0 * std::numbers::pi / 180.0), 1, 0, 0), true);
            if (fm.lacksBold(f)) {
                // Emboldened: the outlines filled and stroked a thirtieth of
                // the em wide, as the PDF writer does it.
                QPainterPath outlines;
                for (qsizetype i = 0; i < glyphs.size(); ++i)
                    outlines.addPath(raw.pathForGlyph(glyphs[i]).translated(positions[i]));
                QPen stroke(color, pixelSize / 30.0);
                stroke.setJoinStyle(Qt::RoundJoin);
                painter_.setRenderHint(QPainter::Antialiasing, painter_.testRenderHint(QPainter::TextAntialiasing));
                painter_.fillPath(outlines, color);
                painter_.strokePath(outlines, stroke);
            } else {
                QGlyphRun run;
                run.setRawFont(raw);
                run.setGlyphIndexes(glyphs);
                run.setPositions(positions);
                painter_.drawGlyphRun(QPointF(0, 0), run);
            }
            painter_.restore();
        }
    } else {
        // No font file: let Qt pick a font, still one character per advance.
        QFont qf(QString::fromStdString(f.name));
        qf.setPixelSize(pixelSize);
        qf.setBold(f.bold);
        qf.setItalic(f.italic);
        painter_.setFont(qf);
        double pos = 0;
        for (size_t i = 0; i < bytes.size(); ++i) {
            painter_.drawText(QPointF(pos, base), toQString(bytes.substr(i, 1), f.charset));
            pos += i < advances.size() ? advances[i] : 0;
        }
    }
    if (f.underline) painter_.fillRect(QRectF(0, base + fm.underlinePosition, total, fm.underlineThickness), color);
    if (f.strikeOut)
        painter_.fillRect(QRectF(0, base - fm.strikeOutPosition, total, fm.strikeOutThickness), color);
    painter_.restore();
}

void QtCanvas::doLine(Point from, Point to) {
    Stroke s = applyPen();
    if (s.none) return;
    if (s.thin)
        thinLine(painter_, from, to);
    else
        painter_.drawLine(centre(from), centre(to));
}

void QtCanvas::doRectangle(const Rect& r, bool outline, bool fill) {
    if (fill) {
        applyBrush();
        painter_.setPen(Qt::NoPen);
        painter_.drawRect(area(r));
    }
    if (outline) {
        Stroke s = applyPen();
        if (s.none) return;
        painter_.setBrush(Qt::NoBrush);
        painter_.drawRect(outlineRect(r, s.insideFrame, s.width));
    }
}

void QtCanvas::doFillRects(const std::vector<Rect>& rects) {
    QList<QRectF> areas;
    areas.reserve(qsizetype(rects.size()));
    for (const Rect& r : rects) areas.append(area(r));
    applyBrush();
    painter_.setPen(Qt::NoPen);
    painter_.drawRects(areas.constData(), int(areas.size()));
}

void QtCanvas::doRoundRect(const Rect& r, int ew, int eh) {
    Stroke s = applyPen();
    applyBrush();
    QRectF box = s.none ? area(r) : outlineRect(r, s.insideFrame, s.width);
    double rx = std::min(ew / 2.0, box.width() / 2), ry = std::min(eh / 2.0, box.height() / 2);
    painter_.drawRoundedRect(box, rx, ry, Qt::AbsoluteSize);
}

void QtCanvas::doEllipse(const Rect& r) {
    Stroke s = applyPen();
    applyBrush();
    painter_.drawEllipse(s.none ? area(r) : outlineRect(r, s.insideFrame, s.width));
}

void QtCanvas::doPie(const Rect& r, Point start, Point end) {
    Stroke s = applyPen();
    applyBrush();
    QRectF box = s.none ? area(r) : outlineRect(r, s.insideFrame, s.width);
    double a0 = radialAngle(box, start), a1 = radialAngle(box, end);
    double span = a1 - a0;
    if (span <= 0) span += 360;  // counter-clockwise; the same radial twice is the whole ellipse
    QPainterPath path;
    path.moveTo(box.center());
    path.arcTo(box, a0, span);
    path.closeSubpath();
    painter_.drawPath(path);
}

void QtCanvas::doPolygon(const std::vector<Point>& pts, bool closed) {
    if (pts.empty()) return;
    if (closed && brush().style != BrushStyle::Clear) {
        // The interior as GDI fills it: dots whose centres lie inside.
        QPolygonF fillArea;
        for (Point p : pts) fillArea << QPointF(p.x, p.y);
        applyBrush();
        painter_.setPen(Qt::NoPen);
        painter_.drawPolygon(fillArea, Qt::OddEvenFill);
    }
    Stroke s = applyPen();
    if (s.none) return;
    painter_.setBrush(Qt::NoBrush);
    if (s.thin) {
        // Segment by segment, each without its end dot; the closing segment
        // ends on the first dot, which the first segment drew.
        for (size_t i = 1; i < pts.size(); ++i) thinLine(painter_, pts[i - 1], pts[i]);
        if (closed && pts.size() > 2) thinLine(painter_, pts.back(), pts.front());
        return;
    }
    QPolygonF line;
    for (Point p : pts) line << centre(p);
    if (closed)
        painter_.drawPolygon(line);
    else
        painter_.drawPolyline(line);
}

void QtCanvas::doPicture(const Rect& r, const Picture& pic, Color transparent) {
    if (!pic.image || pic.image->isNull()) return;
    QImage img = transparent == clNone ? *pic.image : maskedImage(pic, transparent);
    bool flipX = r.right < r.left, flipY = r.bottom < r.top;
    if (flipX || flipY) img = img.mirrored(flipX, flipY);
    QRectF target(std::min(r.left, r.right), std::min(r.top, r.bottom), std::abs(r.width()), std::abs(r.height()));
    painter_.drawImage(target, img);
}

void QtCanvas::doIntersectClip(const Rect& r) { painter_.setClipRect(area(r), Qt::IntersectClip); }

void QtCanvas::doClearClip() {
    // Back to the painter's own clip as the canvas found it.
    painter_.restore();
    painter_.save();
    applyTransform();
}

}  // namespace lumeck
