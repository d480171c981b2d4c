// The symbologies no decoder here reads (MSI, POSTNET, 2 of 5 industrial
// and matrix) measured on the printed page against libzint's own bar
// pattern: every bar and space in its place, narrow elements one module
// wide and wide ones the module times the ratio.
#include "barcodes/barcode_fixture.h"
#include "barcodes/zint_pattern.h"

#include "util/numbers.h"

#include <zint.h>

#include <cmath>
#include <cstring>

namespace lumeck::testing {
namespace {

// Runs of equal pixels along a line: (dark, length).
std::vector<std::pair<bool, int>> runsAlong(const GrayImage& page, int y, int from, int to) {
    std::vector<std::pair<bool, int>> runs;
    for (int x = from; x < to; ++x) {
        const bool d = page.dark(x, y);
        if (runs.empty() || runs.back().first != d)
            runs.push_back({d, 1});
        else
            ++runs.back().second;
    }
    // Only what lies between the first and the last bar.
    while (!runs.empty() && !runs.front().first) runs.erase(runs.begin());
    while (!runs.empty() && !runs.back().first) runs.pop_back();
    return runs;
}

struct PatternCase {
    const char* name;
    std::string fields;
    int symbology;
    std::string data;
    int check;
    int wideUnits;
    double ratio;
};

const PatternCase patternCases[] = {
    {"Msi", "TYPE=MSI,CHECK=NONE,VALUE=80523", BARCODE_MSI_PLESSEY, "80523", 0, 2, 2.0},
    {"MsiCheckDigitRatio3", "TYPE=MSI,CHECK=MOD10,RATIO=3,VALUE=80523", BARCODE_MSI_PLESSEY, "80523", 1, 2, 3.0},
    {"Industrial2of5", "TYPE=2_5_INDUSTRIAL,VALUE=1234567", BARCODE_C25IND, "1234567", 0, 3, 2.0},
    {"Industrial2of5Ratio2_5Check", "TYPE=2_5_INDUSTRIAL,R=2.5,C=TRUE,VALUE=1234567", BARCODE_C25IND, "1234567", 1, 3,
     2.5},
    {"Matrix2of5", "TYPE=2_5_MATRIX,VALUE=8765432", BARCODE_C25STANDARD, "8765432", 0, 3, 2.0},
    {"Matrix2of5Ratio3", "TYPE=2_5_MATRIX,RATIO=3,VALUE=8765432", BARCODE_C25STANDARD, "8765432", 0, 3, 3.0},
};

void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class BarPattern : public PrintedReportTest, public ::testing::WithParamInterface<std::tuple<PatternCase, int>> {};

// The tag's rectangle: the FROM point half an inch from the corner, its
// far corner 15 lines down and 40 characters in (Courier, 10 cpi, 6 lpi).
std::string tagReport(const std::string& tag) { return std::string(15, '\n') + std::string(40, ' ') + "<" + tag + ">"; }

TEST_P(BarPattern, MatchesLibzintsElementsAtTheModuleAndRatio) {
    const auto& [c, dpi] = GetParam();
    ctx.process.fromPoint = {dpi / 2, dpi / 2};
    const GrayImage page = printedPage(tagReport("BARCODE," + c.fields), dpi);
    ASSERT_GT(page.width, 0);
    const auto runs = runsAlong(page, dpi * 3 / 2, 0, 5 * dpi);
    const std::vector<int> expected = zintElements(c.symbology, c.data, c.check);
    ASSERT_EQ(runs.size(), expected.size());
    // The narrowest element is the module the code was fitted to.
    int module = runs.front().second;
    for (const auto& r : runs) module = std::min(module, r.second);
    EXPECT_GE(module, 2);
    const int wide = int(roundHalfEven(c.ratio * module));
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const int units = expected[i];
        // A longer element (the start and stop bars of matrix 2 of 5) is
        // as many steps beyond narrow as its units are.
        const double dots = module + double(units - 1) * (wide - module) / (c.wideUnits - 1);
        EXPECT_NEAR(runs[i].second, dots, 0.51) << "element " << i << " of " << units << " units";
        EXPECT_EQ(runs[i].first, i % 2 == 0);
    }
    // The code fills the rectangle's width as far as whole modules allow.
    int codeWidth = 0;
    for (const auto& r : runs) codeWidth += r.second;
    EXPECT_LE(codeWidth, 1200 * dpi / 300 - dpi / 2 + 1);
}

INSTANTIATE_TEST_SUITE_P(Linear, BarPattern,
                         ::testing::Combine(::testing::ValuesIn(patternCases), ::testing::Values(300, 600)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param));
                         });

class PostnetPattern : public PrintedReportTest, public ::testing::WithParamInterface<int> {};

// POSTNET tells its digits by tall and short bars: the tall ones reach the
// top of the rectangle, every bar its bottom.
TEST_P(PostnetPattern, TallAndShortBarsAsLibzintHasThem) {
    const int dpi = GetParam();
    ctx.process.fromPoint = {dpi / 2, dpi / 2};
    const GrayImage page = printedPage(tagReport("BARCODE,TYPE=POSTNET,VALUE=55431"), dpi);
    ASSERT_GT(page.width, 0);
    // The code's extent on the page.
    int top = page.height, bottom = 0;
    for (int y = 0; y < page.height; ++y)
        for (int x = 0; x < page.width; ++x)
            if (page.dark(x, y)) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_LT(top, bottom);
    const int shortRow = bottom - 2, tallRow = top + 2;
    const auto all = runsAlong(page, shortRow, 0, page.width);
    const auto tall = runsAlong(page, tallRow, 0, page.width);
    const std::vector<int> everyBar = zintElements(BARCODE_POSTNET, "55431", 0, 1);
    ASSERT_EQ(all.size(), everyBar.size());
    // Read the tall row at the places of the bars.
    zint_symbol* s = ZBarcode_Create();
    s->symbology = BARCODE_POSTNET;
    ASSERT_LT(ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>("55431"), 5), ZINT_ERROR);
    std::vector<bool> expectedTall, printedTall;
    int x = 0;
    while (x < page.width && !page.dark(x, shortRow)) ++x;
    const int left = x;
    int module = all.front().second;
    for (int c = 0; c < s->width; c += 2) {
        expectedTall.push_back((s->encoded_data[0][c / 8] >> (c % 8)) & 1);
        printedTall.push_back(page.dark(left + c * module + module / 2, tallRow));
    }
    ZBarcode_Delete(s);
    EXPECT_EQ(printedTall, expectedTall);
    EXPECT_FALSE(tall.empty());
}

INSTANTIATE_TEST_SUITE_P(Resolutions, PostnetPattern, ::testing::Values(300, 600));

}  // namespace
}  // namespace lumeck::testing
