// The BARCODE tag: a barcode drawn into the rectangle between a named
// position (or the FROM point) and the current point. Linear symbologies
// and DataMatrix, QR Code and PDF417 are encoded by libzint (Code 128 and
// EAN-128 with a chosen start set by our own encoder) and drawn as filled
// rectangles at device dots: bars in the current font's colour on the fill
// colour of BGCOLOR= (none with TRANSPARENT=TRUE). MaxiCode symbols come
// from our own encoder (maxicode.h). The settings of the linear and the 2D
// component last from tag to tag, as the components on the run's form
// keep them (Interpreter::barcodes).
#pragma once

#include "dispatcher.h"

#include <string>

namespace lumeck {

class Interpreter;

// Draws the barcode of a tag text that begins with "BARCODE" (any case),
// case as written.
void drawBarcode(Interpreter& interp, const std::string& tagText);

// The B handler's row for tags beginning with BARCODE.
TagResult doTagBarcode(Interpreter& interp, const std::string& tagText);

}  // namespace lumeck
