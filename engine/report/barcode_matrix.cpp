// DataMatrix, QR Code and PDF417 through libzint.
#include "barcode_matrix.h"

#include "barcode_zint.h"

#include <zint.h>

#include <algorithm>

namespace lumeck {

// The order is part of the meaning: an entry's position plus 1 is libzint's number for that size.
// "10x10" is 1, "144x144" is 24, and the rectangular sizes run from 25 to 30.
const char* const dataMatrixSizes[30] = {
    "10x10",   "12x12",   "14x14",   "16x16",   "18x18", "20x20", "22x22", "24x24", "26x26", "32x32",
    "36x36",   "40x40",   "44x44",   "48x48",   "52x52", "64x64", "72x72", "80x80", "88x88", "96x96",
    "104x104", "120x120", "132x132", "144x144", "8x18",  "8x32",  "12x26", "12x36", "16x36", "16x48",
};

// The match is exact, so the name must be in lower case. An unknown name gives 0, with which
// libzint picks the size itself.
int dataMatrixSizeNumber(std::string_view lowerSize) {
    for (int i = 0; i < 30; ++i)
        if (lowerSize == dataMatrixSizes[i]) return i + 1;
    return 0;
}

namespace {

// The caption font of the 2D component: Arial, 13 pixels of the form.
constexpr const char* captionFontName = "Arial";
constexpr int captionFontPixels = 13;

// The three option values mean something different for each symbology, so they cannot be shared
// between the cases.
ZintSymbol encode(const MatrixBarcodeSettings& s, std::string_view text) {
    switch (s.symbology) {
        case MatrixSymbology::QrCode:
            return zintEncode(BARCODE_QRCODE, text, {2, 0, 0});  // level M, automatic version
        case MatrixSymbology::Pdf417:
            // libzint chooses the compaction of each stretch of the text itself.
            return zintEncode(BARCODE_PDF417, text, {s.pdfErrorLevel, s.pdfColumns, s.pdfRows});
        case MatrixSymbology::DataMatrix:
        // A value outside the enum is encoded as DataMatrix, and title names it the same way.
        default:
            return zintEncode(BARCODE_DATAMATRIX, text, {-1, s.dataMatrixSize, 0});
    }
}

const char* title(MatrixSymbology s) {
    return s == MatrixSymbology::QrCode ? "QR Code" : s == MatrixSymbology::Pdf417 ? "PDF417" : "DataMatrix";
}

}  // namespace

BarcodeLayout matrixLayout(const MatrixBarcodeSettings& settings, std::string_view text, int width, int height,
                           const Canvas& canvas) {
    BarcodeLayout layout;
    layout.width = width;
    layout.height = height;
    layout.font = formFont(captionFontName, captionFontPixels, canvas.dpiY());

    const ZintSymbol symbol = encode(settings, text);
    if (!symbol.ok) {
        layout.texts.push_back({0, 0, std::string(title(settings.symbology)) + ": " + symbol.error});
        return layout;
    }
    int captionHeight = 0;
    // The caption's line is taken off the height left for the modules; without a caption they may
    // use all of it.
    if (settings.caption) {
        NullCanvas measure(canvas.dpiX(), canvas.dpiY());
        measure.setFont(layout.font);
        captionHeight = measure.textHeight("0");
    }
    // Row heights in modules: libzint leaves them 0 where the rows share
    // the symbol's height (PDF417 rows are three modules high).
    const std::size_t rows = symbol.rows.size();
    double fixed = 0;
    int open = 0;
    for (double h : symbol.rowHeights) {
        if (h > 0)
            fixed += h;
        else
            ++open;
    }
    // Rows without a height share what the fixed ones leave: a symbol 30 modules high with 10 open
    // rows gives 3 each. The minimum of 1 keeps a row from vanishing.
    const double openHeight = open > 0 ? std::max(1.0, (symbol.height - fixed) / open) : 0;
    std::vector<double> rowModules;
    double totalModules = 0;
    for (double h : symbol.rowHeights) {
        rowModules.push_back(h > 0 ? h : openHeight);
        totalModules += rowModules.back();
    }
    const int available = std::max(1, height - captionHeight);
    // One module size serves both directions, so the tighter one decides. For 21 by 21 modules in
    // 200 by 150 dots that is min(9, 7) = 7. The minimum of 1 lets the symbol outgrow a box that
    // is too small.
    const int module =
        std::max(1, std::min(width / std::max(1, symbol.width), int(available / std::max(1.0, totalModules))));
    // One entry more than there are columns, for the right edge of the last one.
    std::vector<int> x(std::size_t(symbol.width) + 1);
    for (std::size_t c = 0; c < x.size(); ++c) x[c] = int(c) * module;
    double y = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        // This is the expression that gave the row above its bottom, so rows meet without a gap
        // and addModuleRuns can join equal runs. Rows of 2.5 modules at 3 dots span 0 to 8, then 8
        // to 15.
        const int top = int(y * module + 0.5);
        y += rowModules[r];
        addModuleRuns(layout.bars, symbol.rows[r], x, top, int(y * module + 0.5));
    }
    return layout;
}

}  // namespace lumeck
