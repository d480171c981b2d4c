// Linear barcodes: the symbologies of the barcode tag, their bar patterns
// (libzint's, or our Code 128), the wide-to-narrow ratio of the codes with
// two bar widths, the module fitted to a width, and the layout with the
// human-readable text.
#pragma once

#include "barcode_drawing.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeck {

enum class LinearSymbology : std::uint8_t {
    Interleaved2of5,
    Industrial2of5,
    Matrix2of5,
    Code39,
    Code39Extended,
    Code128A,
    Code128B,
    Code128C,
    Code93,
    Code93Extended,
    Msi,
    Postnet,
    Codabar,
    Ean8,
    Ean13,
    Ean128A,
    Ean128B,
    Ean128C,
    UpcA,
    UpcE0,
    UpcE1,
    UpcSupp2,
    UpcSupp5,
};

enum class HumanReadable : std::uint8_t { None, Code, Type, Both };

// The settings of the linear barcode component; they last from tag to tag.
struct LinearBarcodeSettings {
    int module = 1;      // narrow bar, dots
    double ratio = 2.0;  // wide to narrow
    LinearSymbology symbology = LinearSymbology::Ean13;
    bool checkDigit = false;  // the optional modulo-10 check digit
    double angle = 0;         // degrees, counter-clockwise
    HumanReadable text = HumanReadable::None;
};

// The symbology of a TYPE= name ("EAN13", "128B", "2_5_INTERLEAVED", ...);
// none for another name.
std::optional<LinearSymbology> linearSymbologyNamed(std::string_view upperName);
// The name the human-readable text shows for TYPE.
const char* linearSymbologyTitle(LinearSymbology symbology);

// A linear code as elements: alternating bars and spaces from the first bar,
// each a width in units of the pattern, on one or more rows (POSTNET has a
// row of the tall bars' tops above the row of every bar).
struct LinearPattern {
    bool ok = false;
    std::string error;                    // why the data cannot be encoded
    std::vector<std::vector<bool>> rows;  // dark units of each row
    std::vector<double> rowShares;        // each row's share of the bar height
    int wideUnits = 0;                    // units of a wide element; 0: the code has no ratio
    std::string text;                     // the encoded text as shown under the code
};

// The bar pattern of the data in the settings' symbology.
LinearPattern linearPattern(const LinearBarcodeSettings& settings, std::string_view data);

// Where each unit of the pattern starts, in dots from the code's left
// edge, at a module and ratio; one more entry for the right edge.
std::vector<int> linearUnitEdges(const LinearPattern& pattern, int module, double ratio);

// The module that makes the code as wide as it can be within width (at
// least 1), computed from the present module as the component does.
int fittedModule(const LinearPattern& pattern, int module, double ratio, int width);

// The layout in a box of width by height dots: the bars at the settings'
// module from the left edge, the human-readable text under them (and the
// symbology's name above them for BOTH) in the text font of the form, or
// the reason for an error in the box.
BarcodeLayout linearLayout(const LinearBarcodeSettings& settings, const LinearPattern& pattern, int width, int height,
                           const Canvas& canvas);

}  // namespace lumeck
