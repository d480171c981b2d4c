// The symbols that libzint encodes, as plain data: the dark modules of each
// row and the rows' heights, or the reason it could not encode the data.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumeck {

struct ZintOptions {
    int option1 = -1;
    int option2 = 0;
    int option3 = 0;
};

struct ZintSymbol {
    bool ok = false;
    std::string error;                    // libzint's message when not ok
    std::vector<std::vector<bool>> rows;  // dark modules, each row `width` long
    std::vector<double> rowHeights;       // in modules; 0 where libzint left it to us
    double height = 0;                    // libzint's symbol height, in modules
    int width = 0;
    std::string text;  // libzint's human-readable text (ASCII for ours)
};

// Encodes data (8-bit bytes, taken as they are) with a libzint symbology
// (BARCODE_...).
ZintSymbol zintEncode(int symbology, std::string_view data, const ZintOptions& options = {});

}  // namespace lumeck
