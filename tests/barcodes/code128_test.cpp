// Our Code 128: the start set the tag asks for, set changes only where the
// data needs them, FNC1 for EAN-128, and the symbol patterns against
// libzint's Code 128 of set B.
#include "report/code128.h"

#include "barcodes/zint_pattern.h"

#include <gtest/gtest.h>

namespace lumeck {
namespace {

TEST(Code128, StartSetIsKeptWhileTheDataAllowsIt) {
    struct Case {
        const char* data;
        Code128Set start;
        bool ean;
        std::vector<int> values;  // without check and stop
    };
    const Case cases[] = {
        {"AB1", Code128Set::A, false, {103, 33, 34, 17}},
        {"AB1", Code128Set::B, false, {104, 33, 34, 17}},
        {"a\t", Code128Set::A, false, {103, 100, 65, 101, 73}},  // Code B for "a", Code A for the TAB
        {"123456", Code128Set::C, false, {105, 12, 34, 56}},
        {"12345", Code128Set::C, false, {105, 12, 34, 100, 21}},  // the odd digit in set B
        {"12a", Code128Set::C, false, {105, 12, 100, 65}},
        {"\xe9", Code128Set::B, false, {104, 100, 73}},  // FNC4 and the low seven bits
        {"0112\x1d"
         "10A",
         Code128Set::C,
         true,
         {105, 102, 1, 12, 102, 10, 100, 33}},
    };
    for (const Case& c : cases) {
        std::vector<int> v = code128Values(c.data, c.start, c.ean);
        ASSERT_GE(v.size(), 3u);
        EXPECT_EQ(v.back(), 106) << c.data;
        long sum = v[0];
        for (std::size_t k = 1; k + 2 < v.size(); ++k) sum += long(k) * v[k];
        EXPECT_EQ(v[v.size() - 2], sum % 103) << c.data;
        v.resize(v.size() - 2);
        EXPECT_EQ(v, c.values) << c.data;
    }
}

TEST(Code128, SetBPatternsAreLibzintsCode128B) {
    // Every character of set B, in two symbols (libzint takes 60 at most).
    for (int from : {32, 80}) {
        std::string data;
        for (int c = from; c < std::min(127, from + 48); ++c) data += char(c);
        EXPECT_EQ(code128Widths(code128Values(data, Code128Set::B, false)), testing::zintElements(BARCODE_CODE128B, data));
    }
}

}  // namespace
}  // namespace lumeck
