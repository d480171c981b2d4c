/*
 * Builds PDF path text for ellipses, pies and rounded rectangles by appending operators to the
 * caller's string; painting the path is left to the caller. The shapes reduce to moves, lines and
 * Bézier arcs, with y growing downward and angles running counter-clockwise as seen. The PDF
 * current point links the pieces: an arc writes no start point, so a move or line must have
 * reached it first.
 */
#include "pdf_geometry.h"

#include "pdf_output.h"

#include <cmath>
#include <numbers>

namespace lumeck::pdf {

// Row-vector order: the product applies this matrix first and then m, so swapping the operands
// changes the result.
Matrix Matrix::operator*(const Matrix& m) const {
    return {a * m.a + b * m.c,       a * m.b + b * m.d,       c * m.a + d * m.c,
            c * m.b + d * m.d,       e * m.a + f * m.c + m.e, e * m.b + f * m.d + m.f};
}

namespace {

void appendPoint(std::string& out, PointF p) {
    appendNumber(out, p.x);
    out += ' ';
    appendNumber(out, p.y);
    out += ' ';
}

}  // namespace

void appendMove(std::string& out, PointF p) {
    appendPoint(out, p);
    out += "m\n";
}

void appendLine(std::string& out, PointF p) {
    appendPoint(out, p);
    out += "l\n";
}

PointF ellipsePoint(PointF c, double rx, double ry, double t) {
    return {c.x + rx * std::cos(t), c.y - ry * std::sin(t)};
}

void appendArc(std::string& out, PointF c, double rx, double ry, double t0, double t1) {
    double span = t1 - t0;
    if (span <= 0) return;
    // The small tolerance keeps a quarter turn that rounds slightly high in one piece; a full turn
    // gives four.
    int pieces = static_cast<int>(std::ceil(span / (std::numbers::pi / 2) - 1e-9));
    if (pieces < 1) pieces = 1;
    double step = span / pieces;
    // Control distance along the tangent, about 0.5523 for a quarter turn. With radius 100 about
    // the origin, the arc from 0 to pi/2 gets controls (100, -55.2) and (55.2, -100).
    double k = 4.0 / 3.0 * std::tan(step / 4);
    for (int i = 0; i < pieces; ++i) {
        double a = t0 + i * step, b = a + step;
        PointF p0 = ellipsePoint(c, rx, ry, a), p3 = ellipsePoint(c, rx, ry, b);
        // Derivative of (rx cos t, -ry sin t).
        PointF d0{-rx * std::sin(a), -ry * std::cos(a)}, d3{-rx * std::sin(b), -ry * std::cos(b)};
        appendPoint(out, {p0.x + k * d0.x, p0.y + k * d0.y});
        appendPoint(out, {p3.x - k * d3.x, p3.y - k * d3.y});
        appendPoint(out, p3);
        out += "c\n";
    }
}

void appendEllipse(std::string& out, double left, double top, double right, double bottom) {
    PointF c{(left + right) / 2, (top + bottom) / 2};
    double rx = (right - left) / 2, ry = (bottom - top) / 2;
    appendMove(out, ellipsePoint(c, rx, ry, 0));
    appendArc(out, c, rx, ry, 0, 2 * std::numbers::pi);
    out += "h\n";
}

void appendRoundRect(std::string& out, double left, double top, double right, double bottom,
                     double rx, double ry) {
    // Radii are capped at half the sides so opposite corners can't overlap; an empty or reversed
    // box ends up with plain corners.
    rx = std::fmin(rx, (right - left) / 2);
    ry = std::fmin(ry, (bottom - top) / 2);
    if (rx <= 0 || ry <= 0) {
        appendMove(out, {left, top});
        appendLine(out, {right, top});
        appendLine(out, {right, bottom});
        appendLine(out, {left, bottom});
        out += "h\n";
        return;
    }
    const double pi = std::numbers::pi;
    // Counter-clockwise as seen on the page: top edge right to left first.
    appendMove(out, {right - rx, top});
    appendLine(out, {left + rx, top});
    appendArc(out, {left + rx, top + ry}, rx, ry, pi / 2, pi);
    appendLine(out, {left, bottom - ry});
    appendArc(out, {left + rx, bottom - ry}, rx, ry, pi, 1.5 * pi);
    appendLine(out, {right - rx, bottom});
    appendArc(out, {right - rx, bottom - ry}, rx, ry, 1.5 * pi, 2 * pi);
    appendLine(out, {right, top + ry});
    appendArc(out, {right - rx, top + ry}, rx, ry, 0, pi / 2);
    out += "h\n";
}

void appendPie(std::string& out, double left, double top, double right, double bottom,
               PointF start, PointF end) {
    PointF c{(left + right) / 2, (top + bottom) / 2};
    double rx = (right - left) / 2, ry = (bottom - top) / 2;
    // The parametric angle of the ellipse point on the radial through p.
    auto angleOf = [&](PointF p) {
        // Scaling corrects for unequal radii: with rx = 2 and ry = 1, a 45 degree radial gives t
        // of about 63.4 degrees, whose point (0.894, 0.894) lies on that radial.
        double phi = std::atan2(-(p.y - c.y), p.x - c.x);
        return std::atan2(rx * std::sin(phi), ry * std::cos(phi));
    };
    // An end angle below the start gains a turn to keep the sweep counter-clockwise: 90 to 0
    // degrees becomes 90 to 360.
    double t0 = angleOf(start), t1 = angleOf(end);
    const double turn = 2 * std::numbers::pi;
    while (t1 <= t0 + 1e-12) t1 += turn;
    if (t1 - t0 > turn) t1 -= turn;
    appendMove(out, c);
    appendLine(out, ellipsePoint(c, rx, ry, t0));
    appendArc(out, c, rx, ry, t0, t1);
    out += "h\n";
}

}  // namespace lumeck::pdf
