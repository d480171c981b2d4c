// DataMatrix (ECC 200), QR Code and PDF417 symbols: encoded by libzint,
// scaled to whole dots per module to fit the tag's rectangle, with an
// optional caption line below the symbol.
#pragma once

#include "barcode_drawing.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lumeck {

enum class MatrixSymbology : std::uint8_t { DataMatrix, QrCode, Pdf417 };
enum class Pdf417Compaction : std::uint8_t { Text, Byte, Numeric };

// The settings of the 2D barcode component; they last from tag to tag
// (each tag resets the caption, the angle and the DataMatrix size).
struct MatrixBarcodeSettings {
    MatrixSymbology symbology = MatrixSymbology::DataMatrix;
    int angle = 0;           // degrees, counter-clockwise
    int dataMatrixSize = 0;  // 0 automatic, else 1 to 30 in the order of dataMatrixSizes
    bool caption = false;    // the bottom caption line (its text stays empty)
    int pdfColumns = 0;      // 0 automatic
    int pdfRows = 0;
    Pdf417Compaction pdfCompaction = Pdf417Compaction::Text;
    int pdfErrorLevel = -1;  // -1 automatic, else 0 to 8
};

// The 30 DataMatrix sizes, rows x columns in lower case: the square ones,
// then the rectangles.
extern const char* const dataMatrixSizes[30];
// The size number (1 to 30) of a lower-case size, 0 for none.
int dataMatrixSizeNumber(std::string_view lowerSize);

// The layout of the symbol in a box of width by height dots, or the
// reason why the text cannot be encoded, written in the symbol's place.
BarcodeLayout matrixLayout(const MatrixBarcodeSettings& settings, std::string_view text, int width, int height,
                           const Canvas& canvas);

}  // namespace lumeck
