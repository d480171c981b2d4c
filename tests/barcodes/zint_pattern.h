// libzint's own bar pattern of a linear code, to compare ours with.
#pragma once

#include <gtest/gtest.h>

#include <zint.h>

#include <string>
#include <vector>

namespace lumeck::testing {

// The widths of the bars and spaces of one row, in modules, from the
// first bar on.
inline std::vector<int> zintElements(int symbology, const std::string& data, int option2 = 0, int row = 0) {
    zint_symbol* s = ZBarcode_Create();
    s->symbology = symbology;
    s->option_2 = option2;
    EXPECT_LT(ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(data.data()), int(data.size())), ZINT_ERROR)
        << s->errtxt;
    std::vector<int> elements;
    bool last = false;
    for (int c = 0; c < s->width; ++c) {
        const bool dark = (s->encoded_data[row][c / 8] >> (c % 8)) & 1;
        if (elements.empty() || dark != last)
            elements.push_back(1);
        else
            ++elements.back();
        last = dark;
    }
    ZBarcode_Delete(s);
    return elements;
}

}  // namespace lumeck::testing
