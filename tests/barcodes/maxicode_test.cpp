// The MaxiCode encoder step by step: geometry, hexagons, code sets, the
// primary message, structured append, error correction and the module map.
#include "report/maxicode.h"
#include "report/maxicode_reed_solomon.h"

#include <gtest/gtest.h>

#include <set>

namespace lumeck {
namespace {

TMaxicode at(int dpi) {
    TMaxicode m;
    m.setResolution(dpi);
    return m;
}

TEST(MaxiCodeGeometry, At300DpiThePitchIsCorrectedOnceToFitTheHeight) {
    const TMaxicode m = at(300);
    EXPECT_DOUBLE_EQ(m.dotsPerMm(), 12);
    EXPECT_EQ(m.pitch(), 10);  // 11 would make the symbol 26.67 mm high
    EXPECT_EQ(m.HHexagon, 12);
    EXPECT_EQ(m.rowPitch(), 9);
    EXPECT_EQ(std::vector<int>(m.radii(), m.radii() + 6), (std::vector<int>{6, 14, 22, 30, 38, 46}));
}

TEST(MaxiCodeGeometry, UsualResolutionsUseTheBuiltInHexagons) {
    struct Case {
        int dpi, w, h;
        std::size_t rows, columns;
        int firstRow;  // first painted row
    };
    for (const Case& c : {Case{200, 7, 8, 8, 7, 1}, Case{300, 10, 12, 12, 10, 1}, Case{400, 14, 16, 16, 14, 2},
                          Case{500, 18, 21, 20, 17, 3}, Case{600, 21, 24, 24, 20, 3}}) {
        const TMaxicode m = at(c.dpi);
        EXPECT_EQ(m.WHexagon, c.w) << c.dpi;
        EXPECT_EQ(m.HHexagon, c.h) << c.dpi;
        const TMatrix mask = m.hexagonMask();
        ASSERT_EQ(mask.size(), c.rows) << c.dpi;
        EXPECT_EQ(mask[0].size(), c.columns) << c.dpi;
        for (int r = 0; r < c.firstRow; ++r)
            EXPECT_EQ(std::count(mask[std::size_t(r)].begin(), mask[std::size_t(r)].end(), 1), 0) << c.dpi;
        EXPECT_GT(std::count(mask[std::size_t(c.firstRow)].begin(), mask[std::size_t(c.firstRow)].end(), 1), 0);
    }
}

TEST(MaxiCodeGeometry, OtherResolutionsComputeAPointedHexagonInsideTheGap) {
    const TMaxicode m = at(1200);
    const TMatrix mask = m.hexagonMask();
    ASSERT_EQ(int(mask.size()), m.HHexagon);
    ASSERT_EQ(int(mask[0].size()), m.pitch());
    // The gap is free; the middle row is the widest; rows are one run.
    for (int g = 0; g < m.gap(); ++g) {
        EXPECT_EQ(std::count(mask[std::size_t(g)].begin(), mask[std::size_t(g)].end(), 1), 0);
        for (const TVector& row : mask) EXPECT_EQ(row[std::size_t(g)], 0);
    }
    const auto width = [&](std::size_t r) { return std::count(mask[r].begin(), mask[r].end(), 1); };
    const std::size_t middle = mask.size() / 2;
    EXPECT_EQ(width(middle), m.pitch() - m.gap());
    EXPECT_LT(width(std::size_t(m.gap())), width(middle));
}

TEST(MaxiCodeEncoding, CodeSetsCoverEveryCharacter) {
    for (int c = 0; c < 256; ++c) {
        const std::string one(1, char(c));
        const TVectorBytes cw = TMaxicode::encodeText(one);
        // The character, then 63 and pads: never nothing but the end.
        EXPECT_NE(cw[0], 63) << c;
        EXPECT_EQ(cw.back(), 33) << c;
        for (std::uint8_t v : cw) EXPECT_LT(v, 64);
    }
}

TEST(MaxiCodeEncoding, MessagesOfTheEdgeCases) {
    auto head = [](const TVectorBytes& cw, std::size_t n) {
        return TVectorBytes(cw.begin(), cw.begin() + std::ptrdiff_t(n));
    };
    // Nine digits: a numeric shift and 123456789 in 30 bits.
    EXPECT_EQ(head(TMaxicode::encodeText("123456789"), 7), (TVectorBytes{31, 7, 22, 60, 52, 21, 63}));
    // Eight digits: their set-A codewords.
    EXPECT_EQ(head(TMaxicode::encodeText("12345678"), 9), (TVectorBytes{49, 50, 51, 52, 53, 54, 55, 56, 63}));
    // abc: latch B, the three letters, the end and pads.
    EXPECT_EQ(head(TMaxicode::encodeText("abc"), 6), (TVectorBytes{63, 1, 2, 3, 63, 33}));
    // One character: its codeword, 63, then 33 to the end.
    const TVectorBytes one = TMaxicode::encodeText("A");
    EXPECT_EQ(head(one, 2), (TVectorBytes{1, 63}));
    EXPECT_TRUE(std::all_of(one.begin() + 2, one.end(), [](std::uint8_t v) { return v == 33; }));
    // A long text is cut at 144 codewords.
    EXPECT_EQ(TMaxicode::encodeText(std::string(500, 'A')).size(), 144u);
}

TEST(MaxiCodeEncoding, TildeEscapes) {
    TMaxicode m;
    for (const auto& [data, text] : std::vector<std::pair<std::string, std::string>>{
             {"~065~~", "A~"}, {"~999x", std::string(1, char(255)) + "x"}, {"ab~1", "ab"}, {"~x12z", "~x12z"}}) {
        m.data = data;
        EXPECT_EQ(m.messageText(), text) << data;
    }
    m.processTilde = false;
    m.data = "~065";
    EXPECT_EQ(m.messageText(), "~065");
}

TEST(MaxiCodeEncoding, ModeTwoWithALetterInThePostcodeSwitchesToModeThree) {
    TMaxicode m;
    m.mode = 2;
    m.zipCode = "A1B2";
    m.country = "276";
    m.serviceClass = "1";
    const TVectorBytes cw = m.symbolCodewords();
    EXPECT_EQ(m.mode, 3);
    EXPECT_EQ(cw[0] & 15, 3);
    // The six postcode characters (set A, padded with blanks), 6 bits each,
    // sit in bits 5 to 40 of the 60-bit string.
    std::uint64_t bits = 0;
    for (int j = 9; j >= 0; --j) bits = (bits << 6) | cw[std::size_t(j)];
    std::string postcode;
    for (int k = 0; k < 6; ++k) {
        const int v = int((bits >> (34 - 6 * k)) & 63);
        postcode += v == 32 ? ' ' : v >= 48 ? char(v) : char('A' + v - 1);
    }
    EXPECT_EQ(postcode, "A1B2  ");
    EXPECT_EQ(int((bits >> 40) & 1023), 276);
}

TEST(MaxiCodeEncoding, StructuredAppendStartsTheSecondaryMessage) {
    TMaxicode m;
    m.mode = 2;
    m.zipCode = "12345";
    m.numberOfCodes = 3;
    m.positionOfCode = 2;
    m.data = "X";
    const TVectorBytes cw = m.symbolCodewords();
    // The secondary data are interleaved: 20, 21, 22 ...
    EXPECT_EQ(cw[20], 33);
    EXPECT_EQ(cw[21], 10);
    EXPECT_EQ(cw[22], 24);  // X
}

TEST(MaxiCodeErrorCorrection, GeneratorsAndChecks) {
    const std::vector<int> g10{31, 28, 39, 42, 57, 2, 3, 49, 44, 46};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(reed6::rsGenerator(10, i), g10[std::size_t(i)]);
    EXPECT_EQ(reed6::gfMultiply(0, 17), 0);
    EXPECT_EQ(reed6::gfMultiply(32, 2), 3);  // x^5 * x = x^6 = x + 1
    // A codeword that is no six-bit value cannot reach outside the tables.
    EXPECT_EQ(reed6::gfMultiply(200, 1), 200 & 63);
    // A block and its checks form a codeword of the code: the checks of
    // the checked block come out zero.
    for (int n : {10, 20, 28}) {
        std::vector<std::uint8_t> block{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        const int data = int(block.size());
        reed6::rsEncode(block, data, n);
        ASSERT_EQ(int(block.size()), data + n);
        std::vector<std::uint8_t> again = block;
        reed6::rsEncode(again, data + n, n);
        for (int i = 0; i < n; ++i) EXPECT_EQ(again[std::size_t(data + n + i)], 0) << n;
    }
}

TEST(MaxiCodeModuleMap, HoldsEveryBitOnceAndTheFixedModules) {
    const TMatrix& map = TMaxicode::moduleMap();
    ASSERT_EQ(map.size(), 33u);
    std::multiset<int> bits;
    int dark = 0, light = 0;
    for (const TVector& row : map) {
        ASSERT_EQ(row.size(), 30u);
        for (int v : row) {
            if (v > 0) bits.insert(v);
            dark += v < 0;
            light += v == 0;
        }
    }
    EXPECT_EQ(bits.size(), 864u);
    EXPECT_EQ(std::set<int>(bits.begin(), bits.end()).size(), 864u);
    EXPECT_EQ(*bits.begin(), 1);
    EXPECT_EQ(*bits.rbegin(), 864);
    EXPECT_EQ(dark, 13);
    EXPECT_EQ(light, 33 * 30 - 864 - 13);
    // Codeword 21 opens the top row; column 28 holds codeword 137 from row 1.
    EXPECT_EQ(map[0][0], 122);
    EXPECT_EQ(map[0][1], 121);
    EXPECT_EQ(map[1][28], 817);
    EXPECT_EQ(map[2][29], 818);
}

}  // namespace
}  // namespace lumeck
