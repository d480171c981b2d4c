/*
 * Drawing calls in device dots become PDF operators, gathered in one content stream per page. The
 * constructor opens the stream with q and the base matrix, and finishContent closes it and moves
 * the text out, so it comes last. A shape first sets its state through applyBrush and applyPen,
 * then appends a path, then ends it with paintPath. The setters remember what they last wrote and
 * skip repeats, so whatever restores an older state with Q and goes on drawing must call
 * forgetState. Fonts, pictures and hatches come from stores shared by the document, and the page
 * notes their names for its resource dictionary.
 */
#include "pdf_canvas.h"

#include "pdf_fonts.h"
#include "pdf_output.h"
#include "pdf_resources.h"

#include "platform/font_metrics.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumeck::pdf {

namespace {

// Writes three components from 0 to 1 with no blank after the last, so callers add " rg", " RG" or
// a pattern name themselves. A channel of 128 gives 128 / 255 = 0.502.
void appendColor(std::string& out, Color c) {
    appendNumber(out, redOf(c) / 255.0, 3);
    out += ' ';
    appendNumber(out, greenOf(c) / 255.0, 3);
    out += ' ';
    appendNumber(out, blueOf(c) / 255.0, 3);
}

// Five decimals, because the factors multiply large dot positions: an error of 0.000005 over 5000
// dots is still just 0.025 points. The blank after each number lets the operator follow directly.
void appendMatrix(std::string& out, const Matrix& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.e, m.f}) {
        appendNumber(out, v, 5);
        out += ' ';
    }
}

// Appends a closed rectangle to the current path and paints nothing. The caller must follow with a
// painting operator or a clip.
void appendRect(std::string& out, double x, double y, double w, double h) {
    for (double v : {x, y, w, h}) {
        appendNumber(out, v);
        out += ' ';
    }
    out += "re\n";
}

// The references use generation 0. The map keeps the names sorted, so equal contents give equal
// text.
std::string dictOf(const std::map<std::string, int>& refs) {
    std::string s = "<<";
    for (const auto& [name, obj] : refs) {
        s += '/' + name + ' ';
        appendInteger(s, obj);
        s += " 0 R ";
    }
    s += ">>";
    return s;
}

// GDI's dash patterns of styled pens, in pattern units.
const std::vector<int>& dashPattern(PenStyle style) {
    // Lengths alternate between drawn and skipped. An empty list means an unbroken line, which is
    // also the answer for InsideFrame and Clear pens.
    static const std::vector<int> none, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
        dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case PenStyle::Dash: return dash;
    case PenStyle::Dot: return dot;
    case PenStyle::DashDot: return dashDot;
    case PenStyle::DashDotDot: return dashDotDot;
    default: return none;
    }
}

}  // namespace

PageCanvas::PageCanvas(DocumentResources& doc, const PageSetup& setup) : doc_(doc), setup_(setup) {
    // Resolutions and sizes are made positive first, since the matrix, aspect_ and mediaBox all
    // divide by the resolution and a page needs some area.
    setup_.dpiX = setup_.dpiX > 0 ? setup_.dpiX : 72;
    setup_.dpiY = setup_.dpiY > 0 ? setup_.dpiY : 72;
    setup_.widthDots = std::max(1, setup_.widthDots);
    setup_.heightDots = std::max(1, setup_.heightDots);
    aspect_ = double(setup_.dpiX) / setup_.dpiY;
    // Dots to points, y down, origin at the printable corner.
    Matrix base{72.0 / setup_.dpiX, 0, 0, -72.0 / setup_.dpiY, setup_.originX * 72.0 / setup_.dpiX,
                (setup_.heightDots - setup_.originY) * 72.0 / setup_.dpiY};
    // A PDF page starts in text render mode 0, so this one value is known. The other remembered
    // values start as unknown and are written at first use.
    render_ = 0;
    content_ = "q\n";
    // At 600 dpi with heightDots 6600 and no origin offset, dot (600, 600) lands at x = 600 * 0.12
    // = 72 and y = 792 - 72 = 720.
    appendMatrix(content_, base);
    content_ += "cm\n";
}

// Each open clip owes one Q, and the last Q answers the q of the constructor. The remembered state
// is left as it is, because nothing may be drawn after this.
std::string PageCanvas::finishContent() {
    for (; clipDepth_ > 0; --clipDepth_) content_ += "Q\n";
    content_ += "Q\n";
    return std::move(content_);
}

std::string PageCanvas::resources() const {
    std::string s = "<<";
    if (!fonts_.empty()) s += "/Font " + dictOf(fonts_) + ' ';
    if (!xobjects_.empty()) s += "/XObject " + dictOf(xobjects_) + ' ';
    // The hatch operator of applyBrush selects /CsP, so the colour space must be present whenever
    // a pattern is. Its DeviceRGB base lets one pattern take the brush colour as operands.
    if (!patterns_.empty()) s += "/Pattern " + dictOf(patterns_) + " /ColorSpace <</CsP [/Pattern /DeviceRGB]>> ";
    s += "/ProcSet [/PDF /Text /ImageB /ImageC]>>";
    return s;
}

std::string PageCanvas::mediaBox() const {
    return "[0 0 " + number(setup_.widthDots * 72.0 / setup_.dpiX) + ' ' +
           number(setup_.heightDots * 72.0 / setup_.dpiY) + ']';
}

// ---- graphics state --------------------------------------------------------

void PageCanvas::setFillColor(Color c) {
    if (fillIsColor_ && c == fillColor_) return;  // already set: nothing to write
    std::string op;
    appendColor(op, c);
    op += " rg\n";
    if (op != fill_) content_ += fill_ = op;
    fillIsColor_ = true;
    fillColor_ = c;
}

void PageCanvas::setStrokeColor(Color c) {
    std::string op;
    appendColor(op, c);
    op += " RG\n";
    if (op != stroke_) content_ += stroke_ = op;
}

void PageCanvas::setLineWidth(double w) {
    if (w == lineWidth_) return;
    lineWidth_ = w;
    appendNumber(content_, w);
    content_ += " w\n";
}

// Dash, cap and join are compared one by one, so a change of one does not rewrite the others. The
// empty dash_ of an unknown state cannot match, as even a solid line asks for "[] 0 d".
void PageCanvas::setLineStyle(const std::string& dash, int cap, int join) {
    if (dash != dash_) content_ += dash_ = dash;
    if (cap != cap_) {
        cap_ = cap;
        appendInteger(content_, cap);
        content_ += " J\n";
    }
    if (join != join_) {
        join_ = join;
        appendInteger(content_, join);
        content_ += " j\n";
    }
}

// The render mode outlives a text object, so text after an imitated bold has to switch back to 0
// explicitly.
void PageCanvas::setTextRender(int mode) {
    if (mode == render_) return;
    render_ = mode;
    appendInteger(content_, mode);
    content_ += " Tr\n";
}

// Each value set here is one that no setter is called with, so the next use writes its operator.
// State remembered in a new member must be reset here too.
void PageCanvas::forgetState() {
    fill_.clear();
    fillIsColor_ = false;
    stroke_.clear();
    dash_.clear();
    lineWidth_ = -1;
    cap_ = join_ = render_ = -1;
    text_.forget();
}

double PageCanvas::penWidth() const { return pen().width <= 0 ? 1.0 : double(pen().width); }

// Wide solid pens have round ends and joins, as GDI's geometric pens.
bool PageCanvas::roundPen() const { return penWidth() > 1 && dashPattern(pen().style).empty(); }

// A Clear pen returns before anything is written. Callers use the result to decide whether the
// path is stroked.
bool PageCanvas::applyPen() {
    const Pen& p = pen();
    if (p.style == PenStyle::Clear) return false;
    double w = penWidth();
    setStrokeColor(p.color);
    setLineWidth(w);
    const auto& pattern = dashPattern(p.style);
    std::string dash = "[] 0 d\n";
    if (!pattern.empty()) {
        // A wide pen's dashes are measured in pen widths; a thin pen's keep
        // their screen look (pixels at 96 dpi) at any resolution.
        double unit = w > 1 ? w : std::max(1.0, std::round(setup_.dpiX / 96.0));
        // A dashed pen 3 dots wide gives [54 18]. A pen of one dot at 600 dpi uses round(600 / 96)
        // = 6 as unit and gives [108 36].
        dash = "[";
        for (size_t i = 0; i < pattern.size(); ++i) {
            if (i) dash += ' ';
            appendNumber(dash, pattern[i] * unit);
        }
        dash += "] 0 d\n";
    }
    bool round = roundPen();
    setLineStyle(dash, round ? 1 : 0, round ? 1 : 0);
    return true;
}

bool PageCanvas::applyBrush() {
    const Brush& b = brush();
    if (b.style == BrushStyle::Clear) return false;
    if (b.style == BrushStyle::Solid) {
        setFillColor(b.color);
        return true;
    }
    const ResourceRef& ref = doc_.hatches.use(b.style, setup_.dpiX, setup_.dpiY);
    // Noted on each use, so that resources() can resolve the name written in the operator below.
    patterns_[ref.name] = ref.object;
    std::string op = "/CsP cs ";
    appendColor(op, b.color);
    op += " /" + ref.name + " scn\n";
    if (op != fill_) content_ += fill_ = op;
    fillIsColor_ = false;
    return true;
}

// For a rectangle from 10 to 20, a one-dot pen follows 10.5 to 19.5 and inks 10 to 20. An
// InsideFrame pen of 4 follows 12 to 18 and also stays within 10 to 20, while other wide pens
// spill outside. Limiting the inset to half the size keeps a narrow box from turning inside out.
PageCanvas::Box PageCanvas::shapeBox(const Rect& r, bool stroked) const {
    Box b{double(r.left), double(r.top), double(r.right), double(r.bottom)};
    if (!stroked) return b;
    double inset = pen().style == PenStyle::InsideFrame ? penWidth() / 2 : 0.5;
    double ix = std::min(inset, (b.right - b.left) / 2), iy = std::min(inset, (b.bottom - b.top) / 2);
    return {b.left + ix, b.top + iy, b.right - ix, b.bottom - iy};
}

// Without fill or stroke the path still needs n to end it, or it would run into the next one. The
// even-odd rule matters for filling alone.
void PageCanvas::paintPath(bool fill, bool stroke, bool evenOdd) {
    if (fill && stroke) content_ += evenOdd ? "B*\n" : "B\n";
    else if (fill) content_ += evenOdd ? "f*\n" : "f\n";
    else if (stroke) content_ += "S\n";
    else content_ += "n\n";
}

// ---- text ---------------------------------------------------------------------

void PageCanvas::doText(double x, double y, std::string_view bytes, const std::vector<double>& advances) {
    // Leaves before the font lookup, so empty text adds no font to the page.
    if (bytes.empty()) return;
    const Font& f = font();
    const FontMetrics& fm = fontMetrics(f, dpiX(), dpiY());
    FontResource& res = doc_.fonts.resourceFor(f, fm, aspect_);
    if (&res != lastFont_) {
        fonts_[res.name] = res.object;
        lastFont_ = &res;
    }
    // This is the em height in vertical dots. Without a requested height it is the cell height
    // less the internal leading, at least 1. FontRegistry::lookupResource uses the same rule for
    // its widths, and the two must agree.
    const double h = f.height > 0 ? f.height : std::max(1, fm.height - fm.internalLeading);
    const double k = aspect_;
    // Escapement is in tenths of a degree, so 900 is 90 degrees. The negated sines and cosines
    // below make that text run up the page.
    const double angle = f.escapement / 10.0 * std::numbers::pi / 180.0;
    const double cs = std::cos(angle), sn = std::sin(angle);

    // Text space (y up, one unit = one vertical dot) to page dots (y down).
    Matrix m{k * cs, -sn, -k * sn, -cs, x, y};
    // Moves the origin from the top of the cell down to the baseline along the text's own
    // vertical. Unrotated text at y = 100 with an ascent of 40 gets its baseline at 140.
    if (textReference() == TextReference::Top) {
        m.e += fm.ascent * k * sn;
        m.f += fm.ascent * cs;
    }
    Matrix tm = m;
    // A face without italics is slanted by 12 degrees, which moves a point 100 units up about 21
    // units right. The slant goes into tm alone, as the underline and strike-out bars below still
    // need the upright m.
    if (res.lacksItalic(f)) tm = Matrix{1, 0, std::tan(12.0 * std::numbers::pi / 180.0), 1, 0, 0} * m;

    text_.begin(content_);
    setFillColor(f.color);
    // Imitates bold by outlining the filled glyphs with a line of h / 30. The stroke colour has to
    // be the text colour, or the last pen's colour would edge the letters.
    if (res.lacksBold(f)) {
        setStrokeColor(f.color);
        setLineWidth(h / 30.0);
        setTextRender(2);
    } else if (render_ != 0) {
        setTextRender(0);
    }
    const double total = text_.show(content_, res, h, tm, bytes, advances, fm.advance, k);
    text_.end(content_);

    if (f.underline || f.strikeOut) {
        const LineMetrics& lm = res.lines();
        // The total is in horizontal dots, and m scales by k again, so k is divided out first.
        double length = total / k;
        // Fills a bar with the text colour still set from above. With h = 100, a top of -0.1 and a
        // size of 0.05 give a bar from -10 to -15. Rounding keeps bars on whole units and at least
        // one thick. It runs after text_.end, because path operators do not belong inside a text
        // object.
        auto bar = [&](double top, double size) {
            double thick = std::max(1.0, std::round(size * h));
            double y0 = std::round(top * h);
            appendMove(content_, m.map({0, y0}));
            appendLine(content_, m.map({length, y0}));
            appendLine(content_, m.map({length, y0 - thick}));
            appendLine(content_, m.map({0, y0 - thick}));
            content_ += "h f\n";
        };
        if (f.underline) bar(lm.underlineTop, lm.underlineSize);
        if (f.strikeOut) bar(lm.strikeTop, lm.strikeSize);
    }
}

// ---- lines and shapes ----------------------------------------------------------

void PageCanvas::strokeOpenPath(std::vector<PointF> pts) {
    // Through the dot centres; a thin or styled pen leaves out the last dot
    // (and starts at the first dot's edge), as GDI's lines do.
    for (auto& p : pts) p.x += 0.5, p.y += 0.5;
    // Needs at least two points, which doLine and doPolygon ensure.
    if (!roundPen()) {
        auto pull = [](PointF& p, PointF towards, double by) {
            double dx = towards.x - p.x, dy = towards.y - p.y, len = std::hypot(dx, dy);
            if (len > 0) p.x += dx / len * by, p.y += dy / len * by;
        };
        // Copied before either end moves, since in a two-point path each end is the other's
        // neighbour.
        PointF firstNext = pts[1], lastPrev = pts[pts.size() - 2];
        // A line from (10, 5) to (20, 5) first becomes 10.5 to 20.5. The negative pull moves the
        // start back to 10 and the next one moves the end to 20, so dots 10 to 19 are inked.
        // Coinciding points have no direction and stay put.
        pull(pts.front(), firstNext, -0.5);
        pull(pts.back(), lastPrev, 0.5);
    }
    appendMove(content_, pts[0]);
    for (size_t i = 1; i < pts.size(); ++i) appendLine(content_, pts[i]);
    content_ += "S\n";
}

void PageCanvas::doLine(Point from, Point to) {
    if (from == to || !applyPen()) return;
    strokeOpenPath({{double(from.x), double(from.y)}, {double(to.x), double(to.y)}});
}

template <class Path>
void PageCanvas::paintShape(const Rect& r, bool fill, bool outline, Path path) {
    if (r.isEmpty()) return;
    // State comes before the path because PDF allows no colour or line operators between building
    // a path and painting it.
    bool f = fill && applyBrush();
    bool s = outline && applyPen();
    if (!f && !s) return;
    // The box depends on whether the pen really draws: with a Clear pen the fill covers the whole
    // rectangle.
    path(shapeBox(r, s));
    paintPath(f, s);
}

void PageCanvas::doRectangle(const Rect& r, bool outline, bool fill) {
    paintShape(r, fill, outline, [&](const Box& b) {
        appendRect(content_, b.left, b.top, b.right - b.left, b.bottom - b.top);
    });
}

void PageCanvas::doFillRects(const std::vector<Rect>& rects) {
    // One path of every rectangle, filled once.
    bool any = false;
    for (const Rect& r : rects) {
        if (r.isEmpty()) continue;
        // The brush is set at the first rectangle that has an area, so a list of empty ones writes
        // nothing. A Clear brush leaves before any path is begun.
        if (!any && !applyBrush()) return;
        any = true;
        appendRect(content_, r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    if (any) paintPath(true, false);
}

void PageCanvas::doRoundRect(const Rect& r, int ew, int eh) {
    paintShape(r, true, true, [&](const Box& b) {
        // The corner sizes are full ellipse axes, and halving them gives the radii: ew = 20 means
        // 10.
        appendRoundRect(content_, b.left, b.top, b.right, b.bottom, ew / 2.0, eh / 2.0);
    });
}

void PageCanvas::doEllipse(const Rect& r) {
    paintShape(r, true, true, [&](const Box& b) { appendEllipse(content_, b.left, b.top, b.right, b.bottom); });
}

void PageCanvas::doPie(const Rect& r, Point start, Point end) {
    paintShape(r, true, true, [&](const Box& b) {
        appendPie(content_, b.left, b.top, b.right, b.bottom, {double(start.x), double(start.y)},
                  {double(end.x), double(end.y)});
    });
}

void PageCanvas::doPolygon(const std::vector<Point>& pts, bool closed) {
    if (pts.size() < 2) return;
    // An open polygon is a line through its points, and the brush plays no part.
    if (!closed) {
        if (!applyPen()) return;
        std::vector<PointF> path;
        for (const Point& p : pts) path.push_back({double(p.x), double(p.y)});
        strokeOpenPath(std::move(path));
        return;
    }
    bool f = applyBrush();
    bool s = applyPen();
    if (!f && !s) return;
    // An outlined polygon runs through the dot centres.
    double shift = s ? 0.5 : 0;
    appendMove(content_, {pts[0].x + shift, pts[0].y + shift});
    for (size_t i = 1; i < pts.size(); ++i) appendLine(content_, {pts[i].x + shift, pts[i].y + shift});
    content_ += "h\n";
    paintPath(f, s, true);  // GDI's default polygon fill mode is alternate
}

void PageCanvas::doPicture(const Rect& r, const Picture& pic, Color transparent) {
    if (!pic.image || pic.image->isNull()) return;
    const ResourceRef& ref = doc_.images.use(pic, transparent);
    xobjects_[ref.name] = ref.object;
    double w = r.right - r.left, h = r.bottom - r.top;
    content_ += "q\n";
    // A PDF image fills the unit square with its top edge at y = 1. For a rectangle from (100,
    // 200) to (300, 260), the point (0, 1) maps to (100, 260 - 60) = (100, 200), so the picture
    // stands upright. Between q and Q just the matrix changes, hence no forgetState.
    appendMatrix(content_, Matrix{w, 0, 0, -h, double(r.left), double(r.top) + h});
    content_ += "cm\n/" + ref.name + " Do\nQ\n";
}

void PageCanvas::doAnnotation(const Annotation& annotation) { annotations_.push_back(annotation); }

// ---- clipping ----------------------------------------------------------------

void PageCanvas::doIntersectClip(const Rect& r) {
    // PDF can shrink a clip but widen it just by restoring an older state, so each clip opens its
    // own level. The remembered state still holds, because q copies the current one.
    content_ += "q\n";
    ++clipDepth_;
    appendRect(content_, r.left, r.top, std::max(0, r.right - r.left), std::max(0, r.bottom - r.top));
    content_ += "W n\n";
}

// Drops every nested clip at once. The level opened by the constructor is not counted in
// clipDepth_, so the base matrix survives.
void PageCanvas::doClearClip() {
    if (clipDepth_ == 0) return;
    for (; clipDepth_ > 0; --clipDepth_) content_ += "Q\n";
    forgetState();
}

}  // namespace lumeck::pdf
