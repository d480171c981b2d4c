// MaxiCode symbols (ISO/IEC 16023), encoded by our own code: the message
// becomes 144 six-bit codewords (primary message, code sets A to E,
// numeric shifts, structured append), Reed-Solomon check codewords are
// added over GF(64) (maxicode_reed_solomon.h), and the codeword bits are
// placed in the 33 x 30 module map and painted as hexagons around the
// bull's-eye on any canvas. The barcode tag makes one TMaxicode per
// symbol, sets its properties and calls paintBarcode on the page canvas.
#pragma once

#include "platform/canvas.h"
#include "platform/geometry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumeck {

using TVector = std::vector<int>;
using TVectorBytes = std::vector<std::uint8_t>;
using TMatrix = std::vector<TVector>;

class TMaxicode {
public:
    TMaxicode();

    // ---- properties (the defaults of a new symbol) -------------------------
    std::string data;
    // 2 and 3 structured carrier message (numeric or alphanumeric postcode),
    // 4 standard, 5 full error correction, 6 reader programming.
    int mode = 4;
    std::string zipCode;       // postcode of modes 2 and 3
    std::string country;       // country code (a number) of modes 2 and 3
    std::string serviceClass;  // service class (a number) of modes 2 and 3
    int numberOfCodes = 1;     // structured append: symbols in the set (up to 8)
    int positionOfCode = 1;    // structured append: this symbol's place (up to 8)
    bool processTilde = true;  // "~" escapes in data
    int offsetX = 0;           // symbol origin on the canvas, dots
    int offsetY = 0;
    int LeftMargin = 0;  // added to the origin
    int TopMargin = 0;
    Color BarColor = clBlack;   // dark modules and dark rings
    Color BackColor = clWhite;  // light rings
    int WHexagon = 0;           // one module, dots (computed)
    int HHexagon = 0;

    // Dots per inch of the target canvas; nominal symbol width in
    // millimetres. Setting either recomputes the geometry.
    int resolution() const { return resolution_; }
    void setResolution(int dotsPerInch);
    double L() const { return L_; }
    void setL(double millimetres);

    // Draws the whole symbol on the canvas: the bull's-eye as six filled
    // circles, the dark modules as one set of filled rectangles (a row of
    // dots of each hexagon). Light modules are not painted. The canvas's
    // pen and brush are as they were afterwards.
    void paintBarcode(Canvas& canvas);

    // ---- the steps of paintBarcode, for reading them one by one ------------
    // The text after the "~" escapes (when processTilde).
    std::string messageText() const;
    // The 144 codewords of a text, the current code set A at the start.
    static TVectorBytes encodeText(std::string_view text);
    // The 144 symbol codewords with their error correction: the primary
    // message, its check codewords, the secondary message and its check
    // codewords. Modes 2 and 3 may change mode, zipCode, country and
    // serviceClass as the carrier message is split.
    TVectorBytes symbolCodewords();
    // The module map: 33 rows of 30 columns, each a bit number 1-864, 0
    // (always light) or -1 (always dark).
    static const TMatrix& moduleMap();
    // Whether the module at (row, column) is dark for the codewords.
    static bool moduleDark(const TVectorBytes& codewords, int row, int column);

    // ---- the computed geometry -----------------------------------------------
    double dotsPerMm() const { return dotsPerMm_; }
    int pitch() const { return pitch_; }
    int rowPitch() const { return rowPitch_; }
    // Ring radii r1 (innermost) to r6, dots.
    const int* radii() const { return radii_; }
    Point centre() const { return {centreX_, centreY_}; }
    int gap() const { return gap_; }
    // The hexagon of one module: HHexagon rows of its columns, 1 = painted.
    TMatrix hexagonMask() const;

private:
    void computeGeometry();
    bool geometryAccepted() const;
    // The ten primary codewords of modes 2 and 3 (may switch to mode 3).
    TVectorBytes carrierPrimary();

    int resolution_ = 200;
    double L_ = 25.5;
    double dotsPerMm_ = 8;
    int pitch_ = 0;
    int rowPitch_ = 0;
    int radii_[6] = {0, 0, 0, 0, 0, 0};
    int centreX_ = 0;
    int centreY_ = 0;
    int gap_ = 0;
};

}  // namespace lumeck
