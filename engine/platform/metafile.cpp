// Page recording and replay. The page is a byte stream of records. Each
// record is a kind byte (the kind in the low five bits, flags of the kind in
// the top three) followed by its operands: whole numbers as variable-length
// integers (seven bits a byte; signed ones zigzag-coded), doubles as their
// eight bytes. The kinds are the canvas operations of
// LUMECK_CANVAS_OPERATIONS, in the order of that list, and four changes of
// state (pen, brush, font, text reference), which are recorded only when the
// state of the next operation differs from what the stream holds so far.
//
// Operands by kind:
//   Text           origin as whole dots from where the last text is taken
//                  to end (textEnd below), or as two doubles (flag
//                  ExactPosition); the byte count; the bytes; the advances
//                  as doubles only when they are not the font's own (flag
//                  StoredAdvances): the font's are looked up again from the
//                  font metrics when the page is replayed.
//   Line           from, to - from
//   Rectangle      rectangle (flags Outline, Fill)
//   RoundRect      rectangle, ellipse width and height
//   Ellipse        rectangle
//   Pie            rectangle, start, end
//   Polygon        count, first point, the others each from the one before
//                  (flag Closed)
//   Picture        index into the page's pictures, rectangle, the
//                  transparent colour (flag Transparent)
//   IntersectClip  rectangle
//   ClearClip      -
//   FillRects      count, rectangles, each one's corner from the corner of
//                  the one before
//   Annotation     index into the page's annotations
//   Pen            (style in the flags) colour, width
//   Brush          (style in the flags) colour
//   Font           index into the page's interned fonts
//   TextReference  (reference in the flags)
// A rectangle is left, top, width, height.
#include "metafile.h"

#include "font_metrics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace lumeck {

namespace {

enum class Kind : std::uint8_t {
#define LUMECK_KIND(Name, Need, Params) Name,
    LUMECK_CANVAS_OPERATIONS(LUMECK_KIND)
#undef LUMECK_KIND
    Pen,
    Brush,
    Font,
    TextReference,
    Count
};

constexpr unsigned kKindBits = 5;
constexpr std::uint8_t kKindMask = (1u << kKindBits) - 1;
static_assert(unsigned(Kind::Count) <= kKindMask + 1u, "the kinds fit the low bits of a kind byte");
static_assert(unsigned(PenStyle::InsideFrame) < 8 && unsigned(BrushStyle::DiagCross) < 8,
              "styles fit the flag bits of a kind byte");

// Flags of the kind byte.
constexpr std::uint8_t kExactPosition = 0x20, kStoredAdvances = 0x40;  // Text
constexpr std::uint8_t kOutline = 0x20, kFill = 0x40;                  // Rectangle
constexpr std::uint8_t kClosed = 0x20;                                 // Polygon
constexpr std::uint8_t kTransparent = 0x20;                            // Picture

constexpr std::uint8_t kindByte(Kind kind, unsigned flags = 0) { return std::uint8_t(unsigned(kind) | flags); }
constexpr std::uint8_t styleFlags(unsigned style) { return std::uint8_t(style << kKindBits); }

// Operations that put dots on the page.
constexpr bool paints(Kind kind) {
    switch (kind) {
    case Kind::Text:
    case Kind::Line:
    case Kind::Rectangle:
    case Kind::RoundRect:
    case Kind::Ellipse:
    case Kind::Pie:
    case Kind::Polygon:
    case Kind::Picture:
    case Kind::FillRects:
        return true;
    case Kind::IntersectClip:
    case Kind::ClearClip:
    case Kind::Annotation:
    case Kind::Pen:
    case Kind::Brush:
    case Kind::Font:
    case Kind::TextReference:
    case Kind::Count:
        return false;
    }
    return false;
}

// The most bytes a value takes in the stream.
constexpr std::size_t kNumber = 10, kPoint = 2 * kNumber, kRect = 4 * kNumber, kDouble = sizeof(double);
// The most bytes of the changes of state before an operation.
constexpr std::size_t kState = (1 + 2 * kNumber) + (1 + kNumber) + (1 + kNumber) + 1;

// Fonts compared with the fields that usually differ first.
bool sameFont(const Font& a, const Font& b) {
    return a.height == b.height && a.bold == b.bold && a.italic == b.italic && a.color == b.color &&
           a.underline == b.underline && a.strikeOut == b.strikeOut && a.charset == b.charset &&
           a.escapement == b.escapement && a.size == b.size && a.name == b.name;
}

// Where a text of n bytes in the font is taken to end, as the next text's
// position is stored from there: its x plus n times the font's average
// advance (exact for fixed-pitch fonts, near for the others). The same
// expression on recording and replay gives the same bits.
double textEnd(double x, std::size_t n, const FontMetrics& fm) { return x + double(n) * fm.averageCharWidth; }

// d as a whole number of dots when it is one (and not too large to be
// one exactly).
bool isWhole(double d) { return std::fabs(d) < 1e15 && d == std::trunc(d); }

}  // namespace

// Appends one record: room for its largest form is made first, so that
// the values go in without a check each; what is left over goes again when
// the writer is done.
class MetafileCanvas::Writer {
public:
    // Starts the record of an operation of the canvas with the given kind
    // byte and at most operandBytes of operands.
    Writer(MetafileCanvas& canvas, std::uint8_t kind, std::size_t operandBytes)
        : out_(canvas.mf_.stream_), p_(out_.room(kState + 1 + operandBytes)) {
        canvas.start(*this, kind);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    ~Writer() { out_.setEnd(p_); }

    void byte(std::uint8_t b) { *p_++ = b; }
    void unsignedValue(std::uint64_t v) {
        while (v >= 0x80) {
            *p_++ = std::uint8_t(v | 0x80);
            v >>= 7;
        }
        *p_++ = std::uint8_t(v);
    }
    void signedValue(std::int64_t v) { unsignedValue((std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63)); }
    void real(double d) {
        std::memcpy(p_, &d, sizeof d);
        p_ += sizeof d;
    }
    void bytes(std::string_view b) {
        if (b.empty()) return;
        std::memcpy(p_, b.data(), b.size());
        p_ += b.size();
    }
    void point(Point p) {
        signedValue(p.x);
        signedValue(p.y);
    }
    // A point as its distance from `from`.
    void offset(Point p, Point from) {
        signedValue(std::int64_t(p.x) - from.x);
        signedValue(std::int64_t(p.y) - from.y);
    }
    void rect(const Rect& r) {
        point({r.left, r.top});
        offset({r.right, r.bottom}, {r.left, r.top});
    }

private:
    Metafile::Bytes& out_;
    std::uint8_t* p_;
};

namespace {

// ---- reading ------------------------------------------------------------------

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
    bool atEnd() const { return p_ == end_; }
    std::uint8_t byte() { return *p_++; }
    std::uint64_t unsignedValue() {
        std::uint64_t v = 0;
        unsigned shift = 0;
        std::uint8_t b;
        do {
            b = *p_++;
            v |= std::uint64_t(b & 0x7F) << shift;
            shift += 7;
        } while (b & 0x80);
        return v;
    }
    std::int64_t signedValue() {
        std::uint64_t u = unsignedValue();
        return std::int64_t(u >> 1) ^ -std::int64_t(u & 1);
    }
    int integer() { return int(signedValue()); }
    double real() {
        double d;
        std::memcpy(&d, p_, sizeof d);
        p_ += sizeof d;
        return d;
    }
    std::string_view bytes(std::size_t n) {
        std::string_view s(reinterpret_cast<const char*>(p_), n);
        p_ += n;
        return s;
    }
    Point point() { return Point{integer(), integer()}; }  // braced: read left to right
    // A point stored as its distance from p.
    Point offset(Point p) {
        std::int64_t dx = signedValue();
        std::int64_t dy = signedValue();
        return {int(p.x + dx), int(p.y + dy)};
    }
    // A rectangle stored as its width and height from the corner.
    Rect rectAt(Point corner) {
        Point far = offset(corner);
        return {corner.x, corner.y, far.x, far.y};
    }
    Rect rect() { return rectAt(point()); }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
};

// Collects the text a replay draws.
class TextCollector final : public NullCanvas {
public:
    explicit TextCollector(std::vector<Metafile::TextItem>& items) : items_(items) {}

protected:
    void doText(double x, double y, std::string_view bytes, const std::vector<double>& advances) override {
        items_.push_back({x, y, std::string(bytes), font(), textReference(), advances});
    }

private:
    std::vector<Metafile::TextItem>& items_;
};

std::size_t heapOf(const std::string& s) {
    return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0;
}

}  // namespace

Metafile::Metafile(int width, int height, int dpiX, int dpiY)
    : width_(width), height_(height), dpiX_(dpiX), dpiY_(dpiY) {}
Metafile::Metafile(const Metafile&) = default;
Metafile& Metafile::operator=(const Metafile&) = default;
Metafile::Metafile(Metafile&&) noexcept = default;
Metafile& Metafile::operator=(Metafile&&) noexcept = default;
Metafile::Metafile() = default;
Metafile::~Metafile() = default;

bool Metafile::isEmpty() const { return operations_ == 0; }
std::size_t Metafile::recordCount() const { return operations_; }

std::size_t Metafile::byteSize() const {
    std::size_t n = sizeof(*this) + stream_.capacity() + fonts_.capacity() * sizeof(Font) +
                    metrics_.capacity() * sizeof(const FontMetrics*) +
                    pictures_.capacity() * sizeof(Picture) + annotations_.capacity() * sizeof(Annotation);
    for (const Font& f : fonts_) n += heapOf(f.name);
    for (const Annotation& a : annotations_)
        n += heapOf(a.name) + heapOf(a.target) + heapOf(a.title) + heapOf(a.parent) + heapOf(a.previous) +
             heapOf(a.hint) + heapOf(a.value);
    return n;
}

void Metafile::setResolution(int dpiX, int dpiY) {
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    std::fill(metrics_.begin(), metrics_.end(), nullptr);
}

void Metafile::clear() {
    ++generation_;
    stream_.clear();
    operations_ = drawings_ = 0;
    fonts_.clear();
    metrics_.clear();
    pictures_.clear();
    annotations_.clear();
    tail_ = {};
}

// ---- the stream's bytes ---------------------------------------------------------

Metafile::Bytes::Bytes(const Bytes& other) { *this = other; }

Metafile::Bytes& Metafile::Bytes::operator=(const Bytes& other) {
    // A copy holds the bytes without spare room.
    if (this == &other) return *this;
    std::unique_ptr<std::uint8_t[]> copy(other.size_ ? new std::uint8_t[other.size_] : nullptr);
    if (other.size_) std::memcpy(copy.get(), other.data_.get(), other.size_);
    data_ = std::move(copy);
    size_ = capacity_ = other.size_;
    return *this;
}

Metafile::Bytes::Bytes(Bytes&& other) noexcept
    : data_(std::move(other.data_)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

Metafile::Bytes& Metafile::Bytes::operator=(Bytes&& other) noexcept {
    data_ = std::move(other.data_);
    size_ = std::exchange(other.size_, 0);
    capacity_ = std::exchange(other.capacity_, 0);
    return *this;
}

std::uint8_t* Metafile::Bytes::room(std::size_t n) {
    if (capacity_ - size_ < n) reallocate(std::max(size_ + n, 2 * capacity_));
    return data_.get() + size_;
}

void Metafile::Bytes::shrinkToFit() {
    if (capacity_ > size_) reallocate(size_);
}

void Metafile::Bytes::reallocate(std::size_t capacity) {
    std::unique_ptr<std::uint8_t[]> grown(capacity ? new std::uint8_t[capacity] : nullptr);
    if (size_) std::memcpy(grown.get(), data_.get(), std::min(size_, capacity));
    data_ = std::move(grown);
    capacity_ = capacity;
    size_ = std::min(size_, capacity);
}

// ---- replay ------------------------------------------------------------------

class Metafile::Player {
public:
    Player(const Metafile& mf, Canvas& target, const Rect* dst)
        : mf_(mf), target_(target), in_(mf.stream_.data(), mf.stream_.size()) {
        if (dst) {
            ox_ = dst->left;
            oy_ = dst->top;
            if (mf.width_ > 0) sx_ = double(dst->width()) / mf.width_;
            if (mf.height_ > 0) sy_ = double(dst->height()) / mf.height_;
        }
        scaled_ = sx_ != 1 || sy_ != 1;
        moved_ = scaled_ || ox_ != 0 || oy_ != 0;
        metrics_.resize(mf.fonts_.size());
    }

    void run() {
        const Font savedFont = target_.font();
        const Pen savedPen = target_.pen();
        const Brush savedBrush = target_.brush();
        const TextReference savedRef = target_.textReference();
        const Point savedPos = target_.penPosition();
        savedClip_ = target_.clipRect();
        while (!in_.atEnd()) {
            const std::uint8_t b = in_.byte();
            const std::uint8_t flags = b & ~kKindMask;
            switch (Kind(b & kKindMask)) {
#define LUMECK_PLAY(Name, Need, Params) \
    case Kind::Name:                    \
        play##Name(flags);              \
        break;
                LUMECK_CANVAS_OPERATIONS(LUMECK_PLAY)
#undef LUMECK_PLAY
            case Kind::Pen:
                playPen(flags);
                break;
            case Kind::Brush:
                playBrush(flags);
                break;
            case Kind::Font:
                playFont();
                break;
            case Kind::TextReference:
                target_.setTextReference(TextReference(flags >> kKindBits));
                break;
            case Kind::Count:
                break;
            }
        }
        if (pageClip_) restoreClip();
        target_.setFont(savedFont);
        target_.setPen(savedPen);
        target_.setBrush(savedBrush);
        target_.setTextReference(savedRef);
        target_.moveTo(savedPos.x, savedPos.y);
    }

private:
    int X(int x) const { return int(std::lround(ox_ + x * sx_)); }
    int Y(int y) const { return int(std::lround(oy_ + y * sy_)); }
    Point P(Point p) const { return {X(p.x), Y(p.y)}; }
    Rect R(const Rect& r) const { return {X(r.left), Y(r.top), X(r.right), Y(r.bottom)}; }

    void restoreClip() {
        target_.clearClip();
        if (savedClip_) target_.intersectClip(*savedClip_);
    }

    void playPen(std::uint8_t flags) {
        Pen p;
        p.style = PenStyle(flags >> kKindBits);
        p.color = Color(in_.unsignedValue());
        p.width = in_.integer();
        if (scaled_ && p.width > 0) p.width = std::max(1, int(std::lround(p.width * sx_)));
        target_.setPen(p);
    }

    void playBrush(std::uint8_t flags) {
        Brush b;
        b.style = BrushStyle(flags >> kKindBits);
        b.color = Color(in_.unsignedValue());
        target_.setBrush(b);
    }

    void playFont() {
        font_ = std::uint32_t(in_.unsignedValue());
        const Font& f = mf_.fonts_[font_];
        if (!scaled_) {
            target_.setFont(f);
            return;
        }
        Font g = f;
        g.height = std::max(1, int(std::lround(f.height * sy_)));
        target_.setFont(g);
    }

    void playText(std::uint8_t flags) {
        double x, y;
        if (flags & kExactPosition) {
            x = in_.real();
            y = in_.real();
        } else {
            x = textX_ + double(in_.signedValue());
            y = textY_ + double(in_.signedValue());
        }
        const std::size_t n = std::size_t(in_.unsignedValue());
        const std::string_view bytes = in_.bytes(n);
        const FontMetrics*& fm = metrics_[font_];
        if (!fm) fm = &fontMetrics(mf_.fonts_[font_], mf_.dpiX_, mf_.dpiY_);
        advances_.resize(n);
        if (flags & kStoredAdvances) {
            for (std::size_t i = 0; i < n; ++i) advances_[i] = in_.real() * sx_;
        } else {
            const auto& advance = fm->advance;
            for (std::size_t i = 0; i < n; ++i) advances_[i] = advance[static_cast<unsigned char>(bytes[i])] * sx_;
        }
        textX_ = textEnd(x, n, *fm);
        textY_ = y;
        target_.doText(ox_ + x * sx_, oy_ + y * sy_, bytes, advances_);
    }

    void playLine(std::uint8_t) {
        Point from = in_.point();
        Point to = in_.offset(from);
        target_.doLine(P(from), P(to));
    }

    void playRectangle(std::uint8_t flags) { target_.doRectangle(R(in_.rect()), flags & kOutline, flags & kFill); }

    void playRoundRect(std::uint8_t) {
        Rect r = in_.rect();
        int ew = in_.integer();
        int eh = in_.integer();
        target_.doRoundRect(R(r), int(std::lround(ew * sx_)), int(std::lround(eh * sy_)));
    }

    void playEllipse(std::uint8_t) { target_.doEllipse(R(in_.rect())); }

    void playPie(std::uint8_t) {
        Rect r = in_.rect();
        Point start = in_.point();
        Point end = in_.point();
        target_.doPie(R(r), P(start), P(end));
    }

    void playPolygon(std::uint8_t flags) {
        points_.resize(std::size_t(in_.unsignedValue()));
        Point p;
        for (std::size_t i = 0; i < points_.size(); ++i) {
            p = i == 0 ? in_.point() : in_.offset(p);
            points_[i] = P(p);
        }
        target_.doPolygon(points_, flags & kClosed);
    }

    void playPicture(std::uint8_t flags) {
        const Picture& pic = mf_.pictures_[std::size_t(in_.unsignedValue())];
        Rect r = in_.rect();
        Color transparent = (flags & kTransparent) ? Color(in_.unsignedValue()) : clNone;
        target_.doPicture(R(r), pic, transparent);
    }

    void playIntersectClip(std::uint8_t) {
        pageClip_ = true;
        target_.intersectClip(R(in_.rect()));
    }

    void playClearClip(std::uint8_t) {
        // The page's own clipping ends; the caller's stays.
        pageClip_ = false;
        restoreClip();
    }

    void playFillRects(std::uint8_t) {
        rects_.resize(std::size_t(in_.unsignedValue()));
        Point corner;
        for (Rect& out : rects_) {
            corner = in_.offset(corner);
            out = R(in_.rectAt(corner));
        }
        target_.doFillRects(rects_);
    }

    void playAnnotation(std::uint8_t) {
        const Annotation& a = mf_.annotations_[std::size_t(in_.unsignedValue())];
        if (!moved_) {
            target_.doAnnotation(a);
            return;
        }
        Annotation placed = a;
        placed.rect = R(a.rect);
        target_.doAnnotation(placed);
    }

    const Metafile& mf_;
    Canvas& target_;
    Reader in_;
    double sx_ = 1, sy_ = 1, ox_ = 0, oy_ = 0;
    bool scaled_ = false, moved_ = false;
    std::optional<Rect> savedClip_;
    bool pageClip_ = false;  // the page has clipping of its own in force
    std::uint32_t font_ = 0;
    std::vector<const FontMetrics*> metrics_;  // of each font, once text needs them
    double textX_ = 0, textY_ = 0;
    std::vector<double> advances_;
    std::vector<Point> points_;
    std::vector<Rect> rects_;
};

void Metafile::replay(Canvas& target) const { play(target, nullptr); }
void Metafile::replay(Canvas& target, const Rect& dst) const { play(target, &dst); }

void Metafile::play(Canvas& target, const Rect* dst) const { Player(*this, target, dst).run(); }

std::vector<Metafile::TextItem> Metafile::textItems() const {
    std::vector<TextItem> items;
    TextCollector collector(items);
    replay(collector);
    return items;
}

// ---- recording -------------------------------------------------------------

MetafileCanvas::MetafileCanvas(Metafile& target) : mf_(target) {}

MetafileCanvas::~MetafileCanvas() { finish(); }

int MetafileCanvas::dpiX() const { return mf_.dpiX(); }
int MetafileCanvas::dpiY() const { return mf_.dpiY(); }

void MetafileCanvas::finish() {
    mf_.stream_.shrinkToFit();
    mf_.fonts_.shrink_to_fit();
    mf_.metrics_.shrink_to_fit();
    mf_.pictures_.shrink_to_fit();
    mf_.annotations_.shrink_to_fit();
}

std::uint32_t MetafileCanvas::fontIndex() {
    auto& fonts = mf_.fonts_;
    if (lastFontKnown_ && lastFontSerial_ == fontSerial() && lastGeneration_ == mf_.generation_ &&
        lastFont_ < fonts.size())
        return lastFont_;
    if (!(lastFont_ < fonts.size() && lastGeneration_ == mf_.generation_ && sameFont(fonts[lastFont_], font()))) {
        auto it = std::find_if(fonts.begin(), fonts.end(), [&](const Font& f) { return sameFont(f, font()); });
        lastFont_ = std::uint32_t(it - fonts.begin());
        if (it == fonts.end()) {
            fonts.push_back(font());
            mf_.metrics_.push_back(nullptr);
        }
    }
    lastFontKnown_ = true;
    lastFontSerial_ = fontSerial();
    lastGeneration_ = mf_.generation_;
    return lastFont_;
}

MetafileCanvas::Writer MetafileCanvas::begin(std::uint8_t kind, std::size_t operandBytes) {
    return Writer(*this, kind, operandBytes);
}

void MetafileCanvas::start(Writer& out, std::uint8_t kind) {
    Metafile::Tail& tail = mf_.tail_;
    if (tail.pen != pen()) {
        out.byte(kindByte(Kind::Pen, styleFlags(unsigned(pen().style))));
        out.unsignedValue(pen().color);
        out.signedValue(pen().width);
        tail.pen = pen();
    }
    if (tail.brush != brush()) {
        out.byte(kindByte(Kind::Brush, styleFlags(unsigned(brush().style))));
        out.unsignedValue(brush().color);
        tail.brush = brush();
    }
    const std::uint32_t f = fontIndex();
    if (tail.font != f) {
        out.byte(kindByte(Kind::Font));
        out.unsignedValue(f);
        tail.font = f;
    }
    if (tail.reference != textReference()) {
        out.byte(kindByte(Kind::TextReference, styleFlags(unsigned(textReference()))));
        tail.reference = textReference();
    }
    out.byte(kind);
    ++mf_.operations_;
    if (paints(Kind(kind & kKindMask))) ++mf_.drawings_;
}

void MetafileCanvas::doText(double x, double y, std::string_view bytes, const std::vector<double>& advances) {
    // The font's advances, unless these differ from them.
    const FontMetrics*& metrics = mf_.metrics_[fontIndex()];
    if (!metrics) metrics = &fontMetrics(font(), mf_.dpiX(), mf_.dpiY());
    const FontMetrics& fm = *metrics;
    bool own = advances.size() == bytes.size();
    for (size_t i = 0; own && i < bytes.size(); ++i)
        own = advances[i] == fm.advance[static_cast<unsigned char>(bytes[i])];
    Metafile::Tail& tail = mf_.tail_;
    const double dx = x - tail.textX, dy = y - tail.textY;
    const bool inDots = isWhole(dx) && isWhole(dy) && tail.textX + dx == x && tail.textY + dy == y;
    Writer out = begin(kindByte(Kind::Text, (inDots ? 0 : kExactPosition) | (own ? 0 : kStoredAdvances)),
                       2 * kDouble + kNumber + bytes.size() * (own ? 1 : 1 + kDouble));
    if (inDots) {
        out.signedValue(std::int64_t(dx));
        out.signedValue(std::int64_t(dy));
    } else {
        out.real(x);
        out.real(y);
    }
    out.unsignedValue(bytes.size());
    out.bytes(bytes);
    if (!own)
        for (size_t i = 0; i < bytes.size(); ++i)
            out.real(i < advances.size() ? advances[i] : fm.advance[static_cast<unsigned char>(bytes[i])]);
    tail.textX = textEnd(x, bytes.size(), fm);
    tail.textY = y;
}

void MetafileCanvas::doLine(Point from, Point to) {
    Writer out = begin(kindByte(Kind::Line), 2 * kPoint);
    out.point(from);
    out.offset(to, from);
}

void MetafileCanvas::doRectangle(const Rect& r, bool outline, bool fill) {
    begin(kindByte(Kind::Rectangle, (outline ? kOutline : 0) | (fill ? kFill : 0)), kRect).rect(r);
}

void MetafileCanvas::doRoundRect(const Rect& r, int ew, int eh) {
    Writer out = begin(kindByte(Kind::RoundRect), kRect + 2 * kNumber);
    out.rect(r);
    out.signedValue(ew);
    out.signedValue(eh);
}

void MetafileCanvas::doEllipse(const Rect& r) { begin(kindByte(Kind::Ellipse), kRect).rect(r); }

void MetafileCanvas::doPie(const Rect& r, Point start, Point end) {
    Writer out = begin(kindByte(Kind::Pie), kRect + 2 * kPoint);
    out.rect(r);
    out.point(start);
    out.point(end);
}

void MetafileCanvas::doPolygon(const std::vector<Point>& pts, bool closed) {
    Writer out = begin(kindByte(Kind::Polygon, closed ? kClosed : 0), kNumber + pts.size() * kPoint);
    out.unsignedValue(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) {
        if (i == 0)
            out.point(pts[i]);
        else
            out.offset(pts[i], pts[i - 1]);
    }
}

void MetafileCanvas::doPicture(const Rect& r, const Picture& pic, Color transparent) {
    auto& pictures = mf_.pictures_;
    auto it = std::find_if(pictures.begin(), pictures.end(), [&](const Picture& p) { return p.id == pic.id; });
    const std::size_t index = std::size_t(it - pictures.begin());
    if (it == pictures.end()) pictures.push_back(pic);
    Writer out = begin(kindByte(Kind::Picture, transparent != clNone ? kTransparent : 0), 2 * kNumber + kRect);
    out.unsignedValue(index);
    out.rect(r);
    if (transparent != clNone) out.unsignedValue(transparent);
}

void MetafileCanvas::doIntersectClip(const Rect& r) { begin(kindByte(Kind::IntersectClip), kRect).rect(r); }

void MetafileCanvas::doClearClip() { begin(kindByte(Kind::ClearClip), 0); }

void MetafileCanvas::doFillRects(const std::vector<Rect>& rects) {
    Writer out = begin(kindByte(Kind::FillRects), kNumber + rects.size() * kRect);
    out.unsignedValue(rects.size());
    Point corner;
    for (const Rect& r : rects) {
        out.offset({r.left, r.top}, corner);
        out.offset({r.right, r.bottom}, {r.left, r.top});
        corner = {r.left, r.top};
    }
}

void MetafileCanvas::doAnnotation(const Annotation& annotation) {
    begin(kindByte(Kind::Annotation), kNumber).unsignedValue(mf_.annotations_.size());
    mf_.annotations_.push_back(annotation);
}

}  // namespace lumeck
