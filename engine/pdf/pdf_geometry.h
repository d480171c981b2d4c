// Path geometry of the PDF page canvas: affine matrices, elliptic arcs as
// Bezier curves, and the GDI shapes built from them. Coordinates are device
// dots with y pointing down, so "counter-clockwise" is as seen on the page.
#pragma once

#include <string>

namespace lumeck::pdf {

struct PointF {
    double x = 0, y = 0;
};

// A PDF matrix [a b c d e f]: (x, y) -> (a x + c y + e, b x + d y + f).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    PointF map(PointF p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
    // First this, then `then`.
    Matrix operator*(const Matrix& then) const;
};

// Path operators ("x y m", "x y l", "... c") appended to a content string.
void appendMove(std::string& out, PointF p);
void appendLine(std::string& out, PointF p);

// An elliptic arc around centre with radii rx, ry from parametric angle t0
// to t1 (radians; t1 > t0 runs counter-clockwise). The current point must
// be the arc's start; the arc is appended as curves of at most 90 degrees.
void appendArc(std::string& out, PointF centre, double rx, double ry, double t0, double t1);
PointF ellipsePoint(PointF centre, double rx, double ry, double t);

// Closed paths.
void appendEllipse(std::string& out, double left, double top, double right, double bottom);
void appendRoundRect(std::string& out, double left, double top, double right, double bottom,
                     double rx, double ry);
// The GDI pie in the ellipse bounded by (left..right, top..bottom), from the
// radial through `start` counter-clockwise to the radial through `end`
// (equal radials give the whole ellipse). Radials start at the centre.
void appendPie(std::string& out, double left, double top, double right, double bottom,
               PointF start, PointF end);

}  // namespace lumeck::pdf
