// The drawing interface every page is drawn through. It is shaped after the
// framework canvas of the original desktop platform: coordinates are device
// dots, the canvas holds a current font, pen and brush, and the shapes follow
// GDI's conventions:
//   - rectangle, fillRect, ellipse, roundRect and pie leave out the right and
//     bottom edge (a 10x10 rectangle at 0,0 covers dots 0..9);
//   - lineTo leaves out the end point;
//   - a pen of width 0 is one dot wide;
//   - text is 8-bit bytes of the font's character set; every glyph is placed
//     at the advance the font-metrics layer gives for that byte, so all
//     canvases (screen, printer, PDF, search marks) agree to the dot.
//
// The device operations a canvas implements are one list,
// LUMECK_CANVAS_OPERATIONS below: the Canvas interface, the page recording
// and its replay (metafile.cpp) and the canvas that draws nothing are made
// from it, so a new operation is one row there, and the compiler then asks
// for its recording, its replay and, when every canvas must draw it, its
// drawing on every canvas.
//
// Concrete canvases: MetafileCanvas (records a page, metafile.h), QtCanvas
// (draws on a QPainter, qt_canvas.h), the PDF page canvas (engine/pdf) and
// NullCanvas (draws nothing, for measuring).
#pragma once

#include "geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QImage;

namespace lumeck {

// Windows character-set identifiers, as fonts carry them.
namespace charset {
constexpr int Ansi = 0;
constexpr int Default = 1;
constexpr int Symbol = 2;
constexpr int ShiftJis = 128;
constexpr int Hangeul = 129;
constexpr int Gb2312 = 134;
constexpr int ChineseBig5 = 136;
constexpr int Oem = 255;
constexpr int Johab = 130;
constexpr int Hebrew = 177;
constexpr int Arabic = 178;
constexpr int Greek = 161;
constexpr int Turkish = 162;
constexpr int Vietnamese = 163;
constexpr int Thai = 222;
constexpr int EastEurope = 238;
constexpr int Russian = 204;
constexpr int Mac = 77;
constexpr int Baltic = 186;
}  // namespace charset

struct Font {
    std::string name = "Courier New";
    // Point size as the report gave it; kept for reading back. What is drawn
    // is `height`.
    double size = 10;
    // Em height in device dots (GDI's negative lfHeight). Whoever sets the
    // font on a canvas computes it from size and the canvas resolution:
    // height = MulDiv(size, dpi, 72).
    int height = 42;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    Color color = clBlack;
    int charset = charset::Default;
    // Angle of the text base line, tenths of a degree counter-clockwise.
    int escapement = 0;
    friend bool operator==(const Font&, const Font&) = default;
};

enum class PenStyle : std::uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Clear, InsideFrame };

struct Pen {
    Color color = clBlack;
    int width = 1;  // dots; 0 is one dot wide
    PenStyle style = PenStyle::Solid;
    friend bool operator==(const Pen&, const Pen&) = default;
};

enum class BrushStyle : std::uint8_t {
    Solid, Clear, Horizontal, Vertical, FDiagonal, BDiagonal, Cross, DiagCross
};

struct Brush {
    Color color = clWhite;
    BrushStyle style = BrushStyle::Solid;
    friend bool operator==(const Brush&, const Brush&) = default;
};

// Where the y of textOut lies: the top of the character cell, or the base line.
enum class TextReference : std::uint8_t { Top, Baseline };

// A picture to draw: an image shared between every page that uses it, with
// an identity so that a PDF writes one object per distinct picture.
struct Picture {
    std::shared_ptr<const QImage> image;
    std::uint64_t id = 0;  // equal ids mean the same picture; 0 = assign on use
    static Picture fromImage(const QImage& img);
};

// A rectangle of the page that means something besides what is drawn
// there: a link, a named destination, a bookmark or a form field. Screen
// and printer canvases ignore annotations; the PDF canvas keeps them with
// its page for the writer, and a recorded page keeps them for the preview's
// sensitive areas.
struct Annotation {
    enum class Kind : std::uint8_t {
        Link,         // target: the address or command the area leads to
        Destination,  // name: a place that links and bookmarks can lead to
        Bookmark,     // title, level, parent and previous: an entry of the outline
        Field,        // name, hint, value, lines, readOnly: a form field
    };
    Kind kind = Kind::Link;
    Rect rect;             // device dots
    std::string name;      // destination, bookmark or field name
    std::string target;    // link: address or command
    std::string title;     // bookmark: the title as written; link: its caption
    std::string parent;    // bookmark: the name of its parent, empty at the top
    std::string previous;  // bookmark: the name of the one before it
    int level = 0;         // bookmark: depth in the outline, 0 at the top
    std::string hint;      // tooltip
    std::string value;     // field: the default value
    int lines = 1;         // field: text lines; above 1 a multi-line field
    bool readOnly = false; // field
    friend bool operator==(const Annotation&, const Annotation&) = default;
};

// The device operations, one row each: X(name, need, (parameters)). A
// canvas implements do<name>(parameters). need is Draw for operations every
// canvas must implement, Skip for those a canvas may leave to the default:
//   FillRects   the default fills each rectangle through doRectangle;
//   Annotation  the default does nothing.
// What each operation means is documented at the public call that makes it
// (text with textOut, Line with lineTo, Rectangle with rectangle and
// fillRect, FillRects with fillRects, and so on). A new operation is a row
// here and its public call; the build then asks for its record in
// metafile.cpp (MetafileCanvas::do<name>, Metafile::Player::play<name>,
// whether it paints) and, for a Draw operation, its drawing on every canvas.
#define LUMECK_CANVAS_OPERATIONS(X)                                                                 \
    X(Text, Draw, (double x, double y, std::string_view bytes, const std::vector<double>& advances)) \
    X(Line, Draw, (Point from, Point to))                                                           \
    X(Rectangle, Draw, (const Rect& r, bool outline, bool fill))                                    \
    X(RoundRect, Draw, (const Rect& r, int ew, int eh))                                             \
    X(Ellipse, Draw, (const Rect& r))                                                               \
    X(Pie, Draw, (const Rect& r, Point start, Point end))                                           \
    X(Polygon, Draw, (const std::vector<Point>& pts, bool closed))                                  \
    X(Picture, Draw, (const Rect& r, const Picture& pic, Color transparent))                        \
    X(IntersectClip, Draw, (const Rect& r))                                                         \
    X(ClearClip, Draw, ())                                                                          \
    X(FillRects, Skip, (const std::vector<Rect>& rects))                                            \
    X(Annotation, Skip, (const Annotation& annotation))

// Flags of drawTextInRect (a subset of DrawText's).
namespace dt {
constexpr unsigned WordBreak = 1;   // wrap at blanks
constexpr unsigned NoPrefix = 2;    // "&" is an ordinary character
constexpr unsigned EditControl = 4; // a partly visible last line is left out
}  // namespace dt

class Canvas {
public:
    virtual ~Canvas();

    // ---- state ----------------------------------------------------------
    const Font& font() const { return font_; }
    const Pen& pen() const { return pen_; }
    const Brush& brush() const { return brush_; }
    TextReference textReference() const { return textRef_; }
    Point penPosition() const { return penPos_; }
    // Counts the calls of setFont: equal serials mean the font is the one
    // seen before (a recording canvas looks it up only when it changed).
    std::uint64_t fontSerial() const { return fontSerial_; }
    void setFont(const Font& f) {
        font_ = f;
        ++fontSerial_;
    }
    void setPen(const Pen& p) { pen_ = p; }
    void setBrush(const Brush& b) { brush_ = b; }
    void setTextReference(TextReference r) { textRef_ = r; }

    // Device resolution of this canvas in dots per inch (horizontal,
    // vertical). Only informative: coordinates are always device dots.
    virtual int dpiX() const = 0;
    virtual int dpiY() const = 0;

    // ---- text -----------------------------------------------------------
    // Draws bytes at (x, y). When the brush is Solid the text cell is filled
    // with the brush colour first (opaque background); a Clear or hatched
    // brush leaves the background as it is, as the framework canvas does
    // (it sets a transparent background mode for every brush but a solid one).
    void textOut(int x, int y, std::string_view bytes);
    // Width and height of the bytes in the current font (advances from the
    // font-metrics layer; height = ascent + descent).
    Size textExtent(std::string_view bytes) const;
    int textWidth(std::string_view bytes) const { return textExtent(bytes).cx; }
    int textHeight(std::string_view bytes) const { return textExtent(bytes).cy; }
    // Draws text into a rectangle with the flags above (left aligned,
    // lines broken at blanks, clipped to the rectangle). Decomposes into
    // textOut calls, so every canvas draws it the same.
    void drawTextInRect(const Rect& r, std::string_view bytes, unsigned flags);

    // ---- lines and shapes ------------------------------------------------
    void moveTo(int x, int y) { penPos_ = {x, y}; }
    void lineTo(int x, int y);
    void rectangle(const Rect& r);            // pen outline, brush fill
    void fillRect(const Rect& r);             // brush only, no outline
    void roundRect(const Rect& r, int ellipseWidth, int ellipseHeight);
    void ellipse(const Rect& r);
    // A pie bounded by the ellipse in r, from the radial through (x3,y3)
    // counter-clockwise to the radial through (x4,y4), as GDI's Pie.
    void pie(const Rect& r, Point start, Point end);
    void polygon(const std::vector<Point>& points);
    void polyline(const std::vector<Point>& points);
    // Many rectangles filled as fillRect fills one (brush only, no outline),
    // handed on as one operation: barcode bars, table grids. Empty
    // rectangles are left out.
    void fillRects(const std::vector<Rect>& rects);
    // A picture stretched into r; transparent != clNone leaves the dots of
    // that colour out.
    void drawPicture(const Rect& r, const Picture& pic, Color transparent = clNone);

    // ---- clipping ----------------------------------------------------------
    // Intersects the clip region with r; clearClip removes all clipping.
    void intersectClip(const Rect& r);
    void clearClip();
    // The clip rectangle set through this canvas (every clip here is an
    // intersection of rectangles), or none.
    const std::optional<Rect>& clipRect() const { return clip_; }

    // ---- annotations ---------------------------------------------------------
    // Marks a rectangle of the page (normalised) as a link, destination,
    // bookmark or form field; draws nothing.
    void annotate(const Annotation& annotation);

protected:
    // Device operations, made from LUMECK_CANVAS_OPERATIONS. The state (font,
    // pen, brush, text reference) is that of the canvas at the time of the
    // call. Advances are the device x distances between the glyph origins,
    // one per byte, as doubles so that a scaled replay keeps the recorded
    // layout. textOut has already filled an opaque text background; doText
    // draws the glyphs only. Shapes are only handed on when they draw
    // something: doRectangle gets outline only for a pen that is not Clear,
    // fill only for a brush that is not Clear, doFillRects only non-empty
    // rectangles and a brush that is not Clear. Rectangles arrive normalised
    // (left <= right, top <= bottom), a picture's may be mirrored.
#define LUMECK_DECLARE_Draw(Name, Params) virtual void do##Name Params = 0;
#define LUMECK_DECLARE_Skip(Name, Params) virtual void do##Name Params;
#define LUMECK_DECLARE(Name, Need, Params) LUMECK_DECLARE_##Need(Name, Params)
    LUMECK_CANVAS_OPERATIONS(LUMECK_DECLARE)
#undef LUMECK_DECLARE
#undef LUMECK_DECLARE_Skip
#undef LUMECK_DECLARE_Draw

    friend class Metafile;  // its player replays records through the do* operations

private:
    Font font_;
    std::uint64_t fontSerial_ = 0;
    Pen pen_;
    Brush brush_;
    TextReference textRef_ = TextReference::Top;
    Point penPos_;
    std::optional<Rect> clip_;
};

// A canvas that draws nothing, at a given resolution: for measuring text,
// and the base of canvases that look at a few operations only.
class NullCanvas : public Canvas {
public:
    explicit NullCanvas(int dpiX = 96, int dpiY = 96) : dpiX_(dpiX), dpiY_(dpiY) {}
    int dpiX() const override { return dpiX_; }
    int dpiY() const override { return dpiY_; }

protected:
    // The operations every canvas must draw do nothing; the others keep
    // their defaults (which come to nothing here).
#define LUMECK_IGNORE_Draw(Name, Params) void do##Name Params override {}
#define LUMECK_IGNORE_Skip(Name, Params)
#define LUMECK_IGNORE(Name, Need, Params) LUMECK_IGNORE_##Need(Name, Params)
    LUMECK_CANVAS_OPERATIONS(LUMECK_IGNORE)
#undef LUMECK_IGNORE
#undef LUMECK_IGNORE_Skip
#undef LUMECK_IGNORE_Draw

private:
    int dpiX_, dpiY_;
};

}  // namespace lumeck
