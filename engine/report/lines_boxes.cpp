// Lines, boxes, ellipses, pie slices and pens: the drawing primitives and
// the tags that draw with them.
#include "lines_boxes.h"

#include "frames.h"

#include "colors.h"
#include "drawing_hooks.h"
#include "interpreter.h"
#include "output.h"
#include "text.h"
#include "util/numbers.h"
#include "util/strings.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace lumeck {

namespace {

// The widest pen a tag may ask for, in dots (more than a metre at 600 dots
// per inch): a wider pen is refused rather than handed to the canvases.
constexpr long long maxPenWidth = 32767;

// The longest position name that counts.

bool mirrorsHtml(const Interpreter& interp) {
    // The host must write HTML and the interpreter's own page must be on and not stopped. Callers
    // test this apart from the canvas call, so a stopped page changes nothing on the canvas.
    return interp.ctx.host.writesHtml && interp.html.on && !interp.html.stopped;
}

// A number of dots rounded to the nearest, halves to even, kept within the
// range of a dot count.
int roundDots(double v) { return saturatedDots(roundHalfEven(v)); }

// The comma-separated fields of a text.
std::vector<std::string_view> commaFields(std::string_view text) {
    // The result holds one field more than the text has commas: "a,,b" gives "a", "" and "b", and
    // an empty text gives one empty field. The fields are views into the caller's text, which must
    // outlive them.
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t comma = text.find(',');
        fields.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos) return fields;
        text.remove_prefix(comma + 1);
    }
}

}  // namespace

// ---- primitives ------------------------------------------------------------------

void lineTo(Interpreter& interp, int x, int y) {
    Canvas* canvas = interp.canvas;
    if (!canvas) return;
    // Only the brush style is switched around the line, so the colour set by setBrushColor
    // survives it.
    const Color brushColor = canvas->brush().color;
    canvas->setBrush({brushColor, BrushStyle::Clear});
    canvas->lineTo(x, y);
    canvas->setBrush({brushColor, BrushStyle::Solid});
    // The canvas goes on from its own pen position, the HTML line from lastPoint. Two calls
    // without a moveTo between them would join up on the canvas but share one start in the HTML.
    if (mirrorsHtml(interp)) htmlLine(interp, interp.position.lastPoint, {x, y});
}

// Each edge begins with its own moveTo because lineTo leaves lastPoint alone and the HTML line is
// measured from it. The setters touch only colour and width, so the canvas pen keeps its style.
void drawFrameLines(Interpreter& interp, const Rect& r) {
    setPenColor(interp, interp.pens.lineColor);
    setPenWidth(interp, interp.pens.penWidth);
    moveTo(interp, r.left, r.top);
    lineTo(interp, r.right, r.top);
    moveTo(interp, r.left, r.top);
    lineTo(interp, r.left, r.bottom);
    moveTo(interp, r.left, r.bottom);
    lineTo(interp, r.right, r.bottom);
    moveTo(interp, r.right, r.top);
    lineTo(interp, r.right, r.bottom);
    moveTo(interp, r.right, r.top);
}

void fillRect(Interpreter& interp, const Rect& r) {
    if (!interp.canvas) return;
    interp.canvas->fillRect(r);
    // The corners go on as given, unlike in rectangle; the FILLRECT tag passes a rectangle that
    // getTagRect has already put in order.
    if (mirrorsHtml(interp)) htmlBox(interp, r, false);
}

void roundRect(Interpreter& interp, int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight) {
    if (!interp.canvas) return;
    const Size corner = interp.geometry.cornerSize;
    interp.canvas->roundRect({x1, y1, x2, y2}, corner.cx, corner.cy);
    if (mirrorsHtml(interp)) htmlRoundRect(interp, {x1, y1, x2, y2}, cornerWidth, cornerHeight);
}

void rectangle(Interpreter& interp, int x1, int y1, int x2, int y2) {
    if (!interp.canvas) return;
    interp.canvas->rectangle({x1, y1, x2, y2});
    // x1 may lie right of x2, or y1 below y2, so the HTML box gets ordered corners while the
    // canvas gets them as given.
    if (mirrorsHtml(interp)) htmlBox(interp, normalizeRect({x1, y1, x2, y2}), true);
}

// A rectangle spanned leftwards and upwards has its corners swapped: (50, 80, 10, 20) becomes (10,
// 20, 50, 80).
Rect normalizeRect(const Rect& r) {
    return {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
}

// Left and top stay as FROM or getTagRect left them. doTagLine later takes this corner as the end
// point of its line.
void recordTagRectCorner(Interpreter& interp) {
    interp.pens.tagRect.right = interp.position.currentX;
    interp.pens.tagRect.bottom = interp.position.currentY;
}

Rect getTagRect(Interpreter& interp, std::string_view tagText) {
    const DrawPosition& pos = interp.position;
    if (const std::size_t hash = tagText.find('#'); hash != std::string_view::npos) {
        // The name runs to the end of the text, so a caller with further fields after it must cut
        // them off first, as doTagPie does.
        const Point start = getPosition(interp, tagText.substr(hash + 1));
        return normalizeRect({start.x, start.y, pos.currentX, pos.currentY});
    }
    recordTagRectCorner(interp);
    // A reference, so the shared rectangle is filled in as it stands, without ordering. Only the
    // returned copy is normalised, and right and bottom go on naming the current point for
    // doTagLine.
    Rect& pending = interp.pens.tagRect;
    pending.left = interp.ctx.process.fromPoint.x;
    pending.top = interp.ctx.process.fromPoint.y;
    return normalizeRect(pending);
}

namespace {

// Changes the pen of the current canvas.
template <typename Change>
void changePen(Interpreter& interp, Change change) {
    // The pen is read, changed and written back whole, so that setting one property keeps the
    // other two.
    if (!interp.canvas) return;
    Pen pen = interp.canvas->pen();
    change(pen);
    interp.canvas->setPen(pen);
}

}  // namespace

// Reaches the current canvas only. A colour that is to last beyond it must also go into
// pens.lineColor, as doTagLineColor does.
void setPenColor(Interpreter& interp, Color color) {
    changePen(interp, [color](Pen& pen) { pen.color = color; });
}

void setBrushColor(Interpreter& interp, Color color) {
    if (!interp.canvas) return;
    Brush brush = interp.canvas->brush();
    brush.color = color;
    // A brush given a colour fills: a page canvas starts with a clear brush,
    // which the framework's brush turns solid when its colour is set.
    if (brush.style == BrushStyle::Clear) brush.style = BrushStyle::Solid;
    interp.canvas->setBrush(brush);
}

void setPenWidth(Interpreter& interp, int dots) {
    changePen(interp, [dots](Pen& pen) { pen.width = dots; });
}

void setPenStyle(Interpreter& interp, PenStyle style) {
    changePen(interp, [style](Pen& pen) { pen.style = style; });
    // Stored even when there is no canvas, so that applyRunPen finds the style later.
    interp.pens.penStyle = style;
}

void applyRunPen(Interpreter& interp) {
    if (interp.canvas) interp.canvas->setPen(Pen{interp.pens.lineColor, interp.pens.penWidth, interp.pens.penStyle});
}

// 25 gives a quarter turn, pi / 2. Values below 0 or above 100 are not cut, since sine and cosine
// repeat after a full turn.
double percentToRadians(double percent) { return percent * 360 / 100 * std::numbers::pi / 180; }

// ---- tag handlers ----------------------------------------------------------------

TagResult doTagLineColor(Interpreter& interp, const std::string&) {
    if (!startsStr(interp.tagName(), "LINECOLOR=")) return TagResult::NotMine;
    startOutput(interp);
    const Color color = parseColor(interp.tagValue());
    setPenColor(interp, color);
    // drawFrameLines and applyRunPen take the colour from here; without this they would bring the
    // former one back.
    interp.pens.lineColor = color;
    return TagResult::Accepted;
}

TagResult doTagLine(Interpreter& interp, const std::string& tagText) {
    // "LINECOLOR=" begins with "LINE" too, so that tag has to be offered to doTagLineColor before
    // it gets here.
    if (!startsStr(interp.tagName(), "LINE")) return TagResult::NotMine;
    startOutput(interp);
    // The "#" counts only directly after "LINE"; with anything else there, the line starts at the
    // FROM point.
    const Point start = tagText.size() > 4 && tagText[4] == '#' ? getPosition(interp, std::string_view(tagText).substr(5))
                                                                 : interp.ctx.process.fromPoint;
    moveTo(interp, start.x, start.y);
    // The end is the corner last stored by recordTagRectCorner, not the current point read afresh.
    lineTo(interp, interp.pens.tagRect.right, interp.pens.tagRect.bottom);
    return TagResult::Accepted;
}

TagResult doTagEllipse(Interpreter& interp, const std::string& tagText) {
    if (!startsStr(interp.tagName(), "ELLIPSE")) return TagResult::NotMine;
    const Rect r = getTagRect(interp, tagText);
    interp.pens.shapeRect = r;
    // BGCOLOR= merely stores its colour, so each filled shape puts it on the brush itself.
    setBrushColor(interp, interp.pens.fillColor);
    if (interp.canvas) interp.canvas->ellipse(r);
    if (mirrorsHtml(interp)) htmlEllipse(interp, r);
    return TagResult::Accepted;
}

TagResult doTagPenWidth(Interpreter& interp, const std::string& tagText) {
    // "||n": n in 1/300 inch, whole, at least one dot; "|n": n dots. A text
    // that is no number, a negative width or a width beyond any page is
    // refused and changes nothing.
    const bool inches300 = tagText.size() > 1 && tagText[1] == '|';
    // The text must hold at least its leading "|", since substr throws when it starts past the
    // end.
    const std::string_view number = std::string_view(tagText).substr(inches300 ? 2 : 1);
    if (!isNumber(number)) return TagResult::Refused;
    const double n = std::trunc(toFloat(number));
    if (!std::isfinite(n)) return TagResult::Refused;
    // "||10" at 600 dots per inch gives 10 * 600 / 300 = 20 dots. "||1" at 200 gives 0.67, cut to
    // 0 and raised to 1.
    double dots = inches300 ? std::max(1.0, std::trunc(n * interp.geometry.dpiX / 300.0)) : n;
    // The limit is tested while the width is still a double, because converting a value outside
    // the range of int is undefined.
    if (dots < 0 || dots > double(maxPenWidth)) return TagResult::Refused;
    startOutput(interp);
    interp.pens.penWidth = int(dots);
    setPenWidth(interp, interp.pens.penWidth);
    return TagResult::Accepted;
}

TagResult doTagFrom(Interpreter& interp, const std::string&) {
    if (!startsStr(interp.tagName(), "FROM")) return TagResult::NotMine;
    const Point here{interp.position.currentX, interp.position.currentY};
    // doTagLine and getTagRect start from fromPoint; the left and top of tagRect are set along
    // with it so that both name the same start.
    interp.ctx.process.fromPoint = here;
    interp.pens.tagRect.left = here.x;
    interp.pens.tagRect.top = here.y;
    return TagResult::Accepted;
}

TagResult doTagFillRect(Interpreter& interp, const std::string& tagText) {
    const std::string& name = interp.tagName();
    if (!startsStr(name, "FILLRECT")) return TagResult::NotMine;
    if (!interp.partLines.empty()) printJLines(interp);
    const Rect r = getTagRect(interp, tagText);
    interp.pens.shapeRect = r;
    setBrushColor(interp, interp.pens.fillColor);
    // The form ends at the "#", so "FILLRECT)#A" is compared as "FILLRECT)". An unknown form draws
    // nothing, but it has already set shapeRect and the brush and is still accepted.
    const std::string_view form = std::string_view(name).substr(0, name.find('#'));
    if (form == "FILLRECT")
        fillRect(interp, r);
    else if (form == "FILLRECT)")
        roundRect(interp, r.left, r.top, r.right, r.bottom, 100, 100);
    else if (form == "FILLRECT|" || form == "FILLRECT+")
        rectangle(interp, r.left, r.top, r.right, r.bottom);
    return TagResult::Accepted;
}

TagResult doTagBgColor(Interpreter& interp, const std::string&) {
    if (!startsStr(interp.tagName(), "BGCOLOR=")) return TagResult::NotMine;
    interp.pens.fillColor = parseColor(interp.tagValue());
    return TagResult::Accepted;
}

TagResult doTagPen(Interpreter& interp, const std::string&) {
    const std::string& name = interp.tagName();
    if (!startsStr(name, "PEN") || name.find('=') == std::string::npos) return TagResult::NotMine;
    // ".-" and "-." name the same style.
    static constexpr struct {
        const char* word;
        PenStyle style;
    } styles[] = {{"-", PenStyle::Solid},       {"..", PenStyle::Dot},         {"--", PenStyle::Dash},
                  {".-", PenStyle::DashDot},    {"-.", PenStyle::DashDot},     {"-..", PenStyle::DashDotDot},
                  {"INSIDE", PenStyle::InsideFrame}};
    // The word must match exactly. An unknown one leaves the style as it was, and the tag is
    // accepted all the same.
    for (const auto& s : styles)
        if (interp.tagValue() == s.word) setPenStyle(interp, s.style);
    return TagResult::Accepted;
}

TagResult doTagPie(Interpreter& interp, const std::string& tagText) {
    const std::string& name = interp.tagName();
    if (!startsStr(name, "PIE") || name.find('=') == std::string::npos) return TagResult::NotMine;
    startOutput(interp);
    // Only the part before the first comma goes to getTagRect: "PIE#A,START=0" hands over "#A".
    // Otherwise the position name would be taken as "A,START=0".
    const std::string_view afterPie = std::string_view(tagText).substr(3);
    const Rect r = getTagRect(interp, afterPie.substr(0, afterPie.find(',')));
    const double w = double(r.right) - r.left, h = double(r.bottom) - r.top;
    // The longer side sets the radius. A rectangle (100, 100, 300, 200) gives radius 100 around
    // (200, 150), and START=25 then gives the point (200, 50).
    const double radius = double(roundHalfEven(std::max(w, h) / 2));
    const int cx = roundDots(r.left + w / 2), cy = roundDots(r.top + h / 2);
    // START= and END= (any other name) as points on the circle around the
    // centre; a point no field gives is the page's origin. Every field must
    // give a number, or nothing is drawn.
    Point start, end;
    const std::vector<std::string_view> fields = commaFields(name);
    // Field 0 is the tag word with its position name, so the angles begin at field 1.
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const std::string_view field = fields[i];
        const std::size_t eq = field.find('=');
        if (eq == std::string_view::npos || !isNumber(field.substr(eq + 1))) return TagResult::Refused;
        const double a = percentToRadians(toFloat(field.substr(eq + 1)));
        if (!std::isfinite(a)) return TagResult::Refused;
        // Dots count downwards, so the sine is subtracted and growing percentages run
        // counter-clockwise from the right. The sum is formed in long long so that it cannot
        // overflow before it is limited.
        const Point p{saturatedDots((long long)cx + roundDots(radius * std::cos(a))),
                      saturatedDots((long long)cy - roundDots(radius * std::sin(a)))};
        (startsStr(field, "START=") ? start : end) = p;
    }
    setBrushColor(interp, interp.pens.fillColor);
    if (interp.canvas) interp.canvas->pie(r, start, end);
    return TagResult::Accepted;
}

}  // namespace lumeck
