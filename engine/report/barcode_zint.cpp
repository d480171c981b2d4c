// libzint behind a plain interface.
#include "barcode_zint.h"

#include <zint.h>

#include <algorithm>
#include <memory>

namespace lumeck {

// Builds one symbol per call and copies it row by row into plain vectors; the unique_ptr frees it
// on each return. On failure ok stays false and error holds the reason.
ZintSymbol zintEncode(int symbology, std::string_view data, const ZintOptions& options) {
    ZintSymbol out;
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) {
        out.error = "out of memory";
        return out;
    }
    symbol->symbology = symbology;
    symbol->input_mode = DATA_MODE;
    symbol->option_1 = options.option1;
    symbol->option_2 = options.option2;
    symbol->option_3 = options.option3;
    // With a length of 0 libzint would take the data as a null-terminated string, so empty data
    // stops here.
    if (data.empty()) {
        out.error = "No data to encode";
        return out;
    }
    const int result =
        ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()), int(data.size()));
    // Codes below ZINT_ERROR are warnings; the symbol is still used.
    if (result >= ZINT_ERROR) {
        out.error = symbol->errtxt;
        return out;
    }
    // These limits bound the indexes r and c / 8 into encoded_data below.
    const int rows = std::min(symbol->rows, 200), width = std::min(symbol->width, 144 * 8);
    out.ok = rows > 0 && width > 0;
    if (!out.ok) out.error = "Nothing to draw";
    out.width = width;
    out.height = symbol->height;
    for (int r = 0; r < rows; ++r) {
        std::vector<bool> row(static_cast<std::size_t>(width));
        // Lowest bit first: module 10 is bit 2 of byte 1.
        for (int c = 0; c < width; ++c) row[std::size_t(c)] = ((symbol->encoded_data[r][c / 8] >> (c % 8)) & 1);
        out.rows.push_back(std::move(row));
        out.rowHeights.push_back(symbol->row_height[r]);
    }
    out.text = reinterpret_cast<const char*>(symbol->text);
    return out;
}

}  // namespace lumeck
