// The vector drawing layer: lines, boxes, rounded boxes, ellipses and pie
// slices on the current canvas, the rectangles the line and shape tags span
// between a named position (or the FROM point) and the current point, and
// the pen and brush setters; and the tags that draw with them: LINECOLOR=,
// LINE, RECT, ELLIPSE, FILLRECT, FROM, BGCOLOR=, the pen widths ("|n",
// "||n"), PEN= and PIE.
//
// Coordinates are dots of the current printer from the printable area's
// top-left corner. The canvas draws every shape with GDI's edge rules: a
// line leaves out its end dot, filled shapes leave out their right and
// bottom edges. Each primitive also mirrors what it draws into the HTML page
// while HTML pages are written (drawing_hooks.h).
#pragma once

#include "dispatcher.h"
#include "platform/canvas.h"

#include <string>
#include <string_view>

namespace lumeck {

class Interpreter;

// ---- primitives (on the current canvas; nothing without one) ----------------

// A line with the canvas pen from the canvas's pen position to (x, y). The
// brush is clear while the line is drawn and solid afterwards. The last move
// point stays as it is: callers move to the start point first.
void lineTo(Interpreter& interp, int x, int y);
// The four edges of r, each moved to and drawn as a line, in the run's line
// colour and pen width (which the canvas pen keeps): top, left, bottom,
// right; then a move to the top-right corner.
void drawFrameLines(Interpreter& interp, const Rect& r);
// r filled with the canvas brush, without outline.
void fillRect(Interpreter& interp, const Rect& r);
// A rounded rectangle with pen and brush. The page's corner is the
// geometry's cornerSize (a third of an inch); the given corner size is the
// HTML image's.
void roundRect(Interpreter& interp, int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight);
// A rectangle outlined with the canvas pen and filled with its brush.
void rectangle(Interpreter& interp, int x1, int y1, int x2, int y2);

// r with left <= right and top <= bottom.
Rect normalizeRect(const Rect& r);
// The normalised rectangle between a start point and the current point.
// With a "#" in the tag text the start point is the named position whose
// name follows the first "#" ((-1, -1) when there is none), and the pending
// rectangle (tagRect) is left alone; otherwise the current point becomes
// the far corner of tagRect, whose start is the FROM point.
Rect getTagRect(Interpreter& interp, std::string_view tagText);
// The current point becomes the far corner of tagRect (before every piece
// of a line, after text and refused tags, at every R tag).
void recordTagRectCorner(Interpreter& interp);

// The pen and brush of the current canvas. A clear brush given a colour
// becomes solid.
void setPenColor(Interpreter& interp, Color color);
void setBrushColor(Interpreter& interp, Color color);
void setPenWidth(Interpreter& interp, int dots);
// Also kept as the style every following page starts with.
void setPenStyle(Interpreter& interp, PenStyle style);
// The run's pen (line colour, pen width and style) on the current canvas:
// every new page starts with it.
void applyRunPen(Interpreter& interp);

// A percentage of a full turn as an angle in radians.
double percentToRadians(double percent);

// ---- tag handlers (rows of handler_table.cpp) --------------------------------
TagResult doTagLineColor(Interpreter& interp, const std::string& tagText);  // LINECOLOR=colour
TagResult doTagLine(Interpreter& interp, const std::string& tagText);       // LINE, LINE#NAME
TagResult doTagEllipse(Interpreter& interp, const std::string& tagText);    // ELLIPSE[#NAME]
TagResult doTagPenWidth(Interpreter& interp, const std::string& tagText);   // |n, ||n (1/300 in)
TagResult doTagFrom(Interpreter& interp, const std::string& tagText);       // FROM
TagResult doTagFillRect(Interpreter& interp, const std::string& tagText);   // FILLRECT and its forms
TagResult doTagBgColor(Interpreter& interp, const std::string& tagText);    // BGCOLOR=colour
TagResult doTagPen(Interpreter& interp, const std::string& tagText);        // PEN=style
TagResult doTagPie(Interpreter& interp, const std::string& tagText);        // PIE#NAME,START=p,END=p

}  // namespace lumeck
