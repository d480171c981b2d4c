// Page recording and replay. A record is a fixed-size value: the drawing
// state it needs (pen, brush, an index into the metafile's interned fonts)
// and its geometry; variable data (text bytes, polygon points, advances that
// are not the font's own) goes into pools shared by the whole page. Text
// drawn with the font's own advances, the common case, stores none: they are
// looked up again from the font metrics when the page is replayed.
#include "metafile.h"

#include "font_metrics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumeck {

namespace {
constexpr std::uint32_t kFontAdvances = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint8_t kOutline = 1, kFill = 2, kClosed = 4;
}  // namespace

struct Metafile::Record {
    enum class Kind : std::uint8_t { Text, Line, Rectangle, RoundRect, Ellipse, Pie, Polygon, Picture, Clip, ClearClip };
    Kind kind = Kind::Line;
    std::uint8_t flags = 0;
    TextReference reference = TextReference::Top;
    std::uint32_t font = 0;
    Pen pen;
    Brush brush;
    Color transparent = clNone;
    int v[8] = {};  // rectangle, then the extra points or sizes of the kind
    double x = 0, y = 0;
    std::uint32_t offset = 0, count = 0;     // into bytes_, points_ or pictures_
    std::uint32_t advances = kFontAdvances;  // into advances_, or the font's own

    Rect rect() const { return {v[0], v[1], v[2], v[3]}; }
    void setRect(const Rect& r) {
        v[0] = r.left;
        v[1] = r.top;
        v[2] = r.right;
        v[3] = r.bottom;
    }
};

Metafile::Metafile(int width, int height, int dpiX, int dpiY)
    : width_(width), height_(height), dpiX_(dpiX), dpiY_(dpiY) {}
Metafile::Metafile(const Metafile&) = default;
Metafile& Metafile::operator=(const Metafile&) = default;
Metafile::Metafile(Metafile&&) noexcept = default;
Metafile& Metafile::operator=(Metafile&&) noexcept = default;
Metafile::Metafile() = default;
Metafile::~Metafile() = default;

bool Metafile::isEmpty() const { return records_.empty(); }
std::size_t Metafile::recordCount() const { return records_.size(); }

void Metafile::clear() {
    records_.clear();
    fonts_.clear();
    bytes_.clear();
    advances_.clear();
    points_.clear();
    pictures_.clear();
}

void Metafile::replay(Canvas& target) const { play(target, nullptr); }
void Metafile::replay(Canvas& target, const Rect& dst) const { play(target, &dst); }

void Metafile::play(Canvas& target, const Rect* dst) const {
    double sx = 1, sy = 1, ox = 0, oy = 0;
    if (dst) {
        ox = dst->left;
        oy = dst->top;
        if (width_ > 0) sx = double(dst->width()) / width_;
        if (height_ > 0) sy = double(dst->height()) / height_;
    }
    bool scaled = sx != 1 || sy != 1;
    auto X = [&](int x) { return int(std::lround(ox + x * sx)); };
    auto Y = [&](int y) { return int(std::lround(oy + y * sy)); };
    auto P = [&](Point p) { return Point{X(p.x), Y(p.y)}; };
    auto R = [&](const Rect& r) { return Rect{X(r.left), Y(r.top), X(r.right), Y(r.bottom)}; };
    auto penOf = [&](Pen p) {
        if (scaled && p.width > 0) p.width = std::max(1, int(std::lround(p.width * sx)));
        return p;
    };

    const Font savedFont = target.font();
    const Pen savedPen = target.pen();
    const Brush savedBrush = target.brush();
    const TextReference savedRef = target.textReference();
    const Point savedPos = target.penPosition();
    const std::optional<Rect> savedClip = target.clipRect();
    bool pageClip = false;  // the page has clipping of its own in force
    auto restoreClip = [&] {
        target.clearClip();
        if (savedClip) target.intersectClip(*savedClip);
    };

    std::uint32_t currentFont = kFontAdvances;
    const FontMetrics* fm = nullptr;
    std::vector<double> advances;
    std::vector<Point> points;
    for (const Record& rec : records_) {
        target.setPen(penOf(rec.pen));
        target.setBrush(rec.brush);
        switch (rec.kind) {
        case Record::Kind::Text: {
            const Font& f = fonts_[rec.font];
            if (rec.font != currentFont) {
                currentFont = rec.font;
                fm = &fontMetrics(f, dpiX_, dpiY_);
                if (scaled) {
                    Font g = f;
                    g.height = std::max(1, int(std::lround(f.height * sy)));
                    target.setFont(g);
                } else {
                    target.setFont(f);
                }
            }
            target.setTextReference(rec.reference);
            std::string_view bytes(bytes_.data() + rec.offset, rec.count);
            advances.resize(rec.count);
            for (std::uint32_t i = 0; i < rec.count; ++i) {
                double a = rec.advances == kFontAdvances ? fm->advance[static_cast<unsigned char>(bytes[i])]
                                                         : advances_[rec.advances + i];
                advances[i] = a * sx;
            }
            target.doText(ox + rec.x * sx, oy + rec.y * sy, bytes, advances);
            break;
        }
        case Record::Kind::Line:
            target.doLine({X(rec.v[0]), Y(rec.v[1])}, {X(rec.v[2]), Y(rec.v[3])});
            break;
        case Record::Kind::Rectangle:
            target.doRectangle(R(rec.rect()), rec.flags & kOutline, rec.flags & kFill);
            break;
        case Record::Kind::RoundRect:
            target.doRoundRect(R(rec.rect()), int(std::lround(rec.v[4] * sx)), int(std::lround(rec.v[5] * sy)));
            break;
        case Record::Kind::Ellipse:
            target.doEllipse(R(rec.rect()));
            break;
        case Record::Kind::Pie:
            target.doPie(R(rec.rect()), P({rec.v[4], rec.v[5]}), P({rec.v[6], rec.v[7]}));
            break;
        case Record::Kind::Polygon:
            points.resize(rec.count);
            for (std::uint32_t i = 0; i < rec.count; ++i) points[i] = P(points_[rec.offset + i]);
            target.doPolygon(points, rec.flags & kClosed);
            break;
        case Record::Kind::Picture:
            target.doPicture(R(rec.rect()), pictures_[rec.offset], rec.transparent);
            break;
        case Record::Kind::Clip:
            pageClip = true;
            target.intersectClip(R(rec.rect()));
            break;
        case Record::Kind::ClearClip:
            // The page's own clipping ends; the caller's stays.
            pageClip = false;
            restoreClip();
            break;
        }
    }
    if (pageClip) restoreClip();
    target.setFont(savedFont);
    target.setPen(savedPen);
    target.setBrush(savedBrush);
    target.setTextReference(savedRef);
    target.moveTo(savedPos.x, savedPos.y);
}

std::vector<Metafile::TextItem> Metafile::textItems() const {
    std::vector<TextItem> items;
    for (const Record& rec : records_) {
        if (rec.kind != Record::Kind::Text) continue;
        TextItem item{rec.x, rec.y, bytes_.substr(rec.offset, rec.count), fonts_[rec.font], rec.reference, {}};
        item.advances.resize(rec.count);
        const FontMetrics* fm = rec.advances == kFontAdvances ? &fontMetrics(item.font, dpiX_, dpiY_) : nullptr;
        for (std::uint32_t i = 0; i < rec.count; ++i)
            item.advances[i] = fm ? fm->advance[static_cast<unsigned char>(item.bytes[i])] : advances_[rec.advances + i];
        items.push_back(std::move(item));
    }
    return items;
}

// ---- recording -------------------------------------------------------------

MetafileCanvas::MetafileCanvas(Metafile& target) : mf_(target) {}

MetafileCanvas::~MetafileCanvas() { finish(); }

int MetafileCanvas::dpiX() const { return mf_.dpiX(); }
int MetafileCanvas::dpiY() const { return mf_.dpiY(); }

void MetafileCanvas::finish() {
    mf_.records_.shrink_to_fit();
    mf_.fonts_.shrink_to_fit();
    mf_.bytes_.shrink_to_fit();
    mf_.advances_.shrink_to_fit();
    mf_.points_.shrink_to_fit();
    mf_.pictures_.shrink_to_fit();
}

namespace {
Metafile::Record& append(std::vector<Metafile::Record>& records, Metafile::Record::Kind kind, const Canvas& c) {
    Metafile::Record& rec = records.emplace_back();
    rec.kind = kind;
    rec.pen = c.pen();
    rec.brush = c.brush();
    return rec;
}
}  // namespace

void MetafileCanvas::doText(double x, double y, std::string_view bytes, const std::vector<double>& advances) {
    const Font& f = font();
    auto& fonts = mf_.fonts_;
    if (lastFont_ >= fonts.size() || !(fonts[lastFont_] == f)) {
        auto it = std::find(fonts.begin(), fonts.end(), f);
        lastFont_ = std::uint32_t(it - fonts.begin());
        if (it == fonts.end()) fonts.push_back(f);
    }
    Metafile::Record& rec = append(mf_.records_, Metafile::Record::Kind::Text, *this);
    rec.font = lastFont_;
    rec.reference = textReference();
    rec.x = x;
    rec.y = y;
    rec.offset = std::uint32_t(mf_.bytes_.size());
    rec.count = std::uint32_t(bytes.size());
    mf_.bytes_.append(bytes);
    const FontMetrics& fm = fontMetrics(f, mf_.dpiX(), mf_.dpiY());
    bool own = advances.size() == bytes.size();
    for (size_t i = 0; own && i < bytes.size(); ++i)
        own = advances[i] == fm.advance[static_cast<unsigned char>(bytes[i])];
    if (!own) {
        rec.advances = std::uint32_t(mf_.advances_.size());
        for (size_t i = 0; i < bytes.size(); ++i)
            mf_.advances_.push_back(i < advances.size() ? advances[i] : fm.advance[static_cast<unsigned char>(bytes[i])]);
    }
}

void MetafileCanvas::doLine(Point from, Point to) {
    Metafile::Record& rec = append(mf_.records_, Metafile::Record::Kind::Line, *this);
    rec.setRect({from.x, from.y, to.x, to.y});
}

void MetafileCanvas::doRectangle(const Rect& r, bool outline, bool fill) {
    Metafile::Record& rec = append(mf_.records_, Metafile::Record::Kind::Rectangle, *this);
    rec.setRect(r);
    rec.flags = std::uint8_t((outline ? kOutline : 0) | (fill ? kFill : 0));
}

void MetafileCanvas::doRoundRect(const Rect& r, int ew, int eh) {
    Metafile::Record& rec = append(mf_.records_, Metafile::Record::Kind::RoundRect, *this);
    rec.setRect(r);
    rec.v[4] = ew;
    rec.v[5] = eh;
}

void MetafileCanvas::doEllipse(const Rect& r) {
    append(mf_.records_, Metafile::Record::Kind::Ellipse, *this).setRect(r);
}

void MetafileCanvas::doPie(const Rect& r, Point start, Point end) {
    Metafile::Record& rec = append(mf_.records_, Metafile::Record::Kind::Pie, *this);
    rec.setRect(r);
    rec.v[4] = start.x;
    rec.v[5] = start.y;
    rec.v[6] = end.x;
    rec.v[7] = end.y;
}

void MetafileCanvas::doPolygon(const std::vector<Point>& pts, bool closed) {
    Metafile::Record& rec = append(mf_.records_, Metafile::Record::Kind::Polygon, *this);
    rec.flags = closed ? kClosed : 0;
    rec.offset = std::uint32_t(mf_.points_.size());
    rec.count = std::uint32_t(pts.size());
    mf_.points_.insert(mf_.points_.end(), pts.begin(), pts.end());
}

void MetafileCanvas::doPicture(const Rect& r, const Picture& pic, Color transparent) {
    Metafile::Record& rec = append(mf_.records_, Metafile::Record::Kind::Picture, *this);
    rec.setRect(r);
    rec.transparent = transparent;
    auto& pictures = mf_.pictures_;
    if (pictures.empty() || pictures.back().id != pic.id) pictures.push_back(pic);
    rec.offset = std::uint32_t(pictures.size() - 1);
}

void MetafileCanvas::doIntersectClip(const Rect& r) {
    append(mf_.records_, Metafile::Record::Kind::Clip, *this).setRect(r);
}

void MetafileCanvas::doClearClip() { append(mf_.records_, Metafile::Record::Kind::ClearClip, *this); }

}  // namespace lumeck
