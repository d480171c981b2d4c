// How a barcode reaches the canvas: its bars (or modules) and its lines of
// human-readable text are laid out first in the barcode's own frame, in
// device dots from its top-left corner, then drawn in one go: the
// background box in the fill colour (unless transparent), every bar as one
// set of filled rectangles in the bar colour, and the text through the
// canvas. A rotated barcode is turned counter-clockwise about its corner
// and placed with the corner of its bounding box where the unrotated one
// would be; quarter turns stay rectangles, other angles become polygons.
#pragma once

#include "platform/canvas.h"

#include <string>
#include <vector>

namespace lumeck {

struct BarcodeText {
    int x = 0;  // top-left of the text cell in the barcode's frame
    int y = 0;
    std::string text;
};

struct BarcodeLayout {
    int width = 0;  // the box the barcode stands in (its background)
    int height = 0;
    std::vector<Rect> bars;
    std::vector<BarcodeText> texts;
    Font font;  // of the texts; its colour is the bar colour
};

struct BarcodeColors {
    Color bars = clBlack;
    Color background = clWhite;
    bool transparent = false;  // no background box
};

// Draws the layout with its frame's corner at origin, turned by angle
// degrees. The canvas's font, pen and brush are as they were afterwards.
void drawBarcodeLayout(Canvas& canvas, const BarcodeLayout& layout, Point origin, double angle,
                       const BarcodeColors& colors);

// The modules of one row given as runs of dark columns, added to bars as
// rectangles: column c spans x[c] .. x[c + 1], the row spans top .. bottom.
// A rectangle of the row above with the same columns that ends at top is
// made taller instead of adding one below it.
void addModuleRuns(std::vector<Rect>& bars, const std::vector<bool>& dark, const std::vector<int>& x, int top,
                   int bottom);

// A font height in dots of the canvas for a size the form gives in pixels
// of a 96-dot-per-inch screen.
int formPixelsToDots(int pixels, int dpi);
// The form's font of that name and size in pixels, on a canvas of dpi
// dots per inch.
Font formFont(const char* name, int pixels, int dpi);

}  // namespace lumeck
