// The MaxiCode encoder and painter: code sets, the primary and secondary
// messages, error correction, the module map and the hexagons.
#include "maxicode.h"

#include "maxicode_reed_solomon.h"
#include "util/numbers.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lumeck {

namespace {

// The values are the first index of codewordOf. Characters outside A and B are looked for in C, D
// and E in this order.
enum CodeSet { SetA, SetB, SetC, SetD, SetE };

// codewordOf[set][character]: the codeword of the character in the set,
// -1 when the set does not hold it. Where a set holds a character twice,
// the lower codeword is the one written.
struct CodeSets {
    std::array<std::array<int, 256>, 5> codewordOf{};
    CodeSets() {
        // Empty slots need -1 because 0 is a real codeword, that of character 13 in set A.
        for (auto& set : codewordOf) set.fill(-1);
        // (set, first codeword, last codeword, character of the first)
        struct Range {
            int set, first, last, character;
        };
        static constexpr Range ranges[] = {
            {SetA, 0, 0, 13},    {SetA, 1, 26, 65},   {SetA, 28, 30, 28},  {SetA, 32, 32, 32},  {SetA, 34, 58, 34},
            {SetB, 0, 26, 96},   {SetB, 28, 30, 28},  {SetB, 32, 32, 123}, {SetB, 34, 36, 125}, {SetB, 37, 41, 59},
            {SetB, 42, 46, 91},  {SetB, 47, 47, 32},  {SetB, 48, 48, 44},  {SetB, 49, 50, 46},  {SetB, 51, 51, 58},
            {SetB, 52, 52, 64},  {SetB, 53, 53, 33},  {SetB, 54, 54, 124}, {SetC, 0, 26, 192},  {SetC, 28, 30, 28},
            {SetC, 32, 33, 219}, {SetC, 33, 33, 252}, {SetC, 34, 36, 221}, {SetC, 37, 37, 170}, {SetC, 38, 38, 172},
            {SetC, 39, 41, 177}, {SetC, 42, 42, 181}, {SetC, 43, 44, 185}, {SetC, 45, 47, 188}, {SetC, 48, 57, 128},
            {SetC, 59, 59, 32},  {SetD, 0, 26, 224},  {SetD, 28, 30, 28},  {SetD, 32, 32, 251}, {SetD, 33, 33, 29},
            {SetD, 34, 36, 253}, {SetD, 37, 37, 161}, {SetD, 38, 38, 168}, {SetD, 39, 39, 171}, {SetD, 40, 41, 175},
            {SetD, 42, 42, 166}, {SetD, 42, 42, 180}, {SetD, 43, 44, 183}, {SetD, 45, 45, 187}, {SetD, 46, 46, 191},
            {SetD, 47, 57, 138}, {SetD, 59, 59, 32},  {SetE, 0, 26, 0},    {SetE, 30, 30, 27},  {SetE, 32, 32, 28},
            {SetE, 34, 35, 30},  {SetE, 36, 37, 159}, {SetE, 38, 41, 162}, {SetE, 43, 43, 167}, {SetE, 44, 44, 169},
            {SetE, 45, 46, 173}, {SetE, 47, 47, 182}, {SetE, 48, 57, 149}, {SetE, 59, 59, 32},
        };
        for (const Range& r : ranges)
            for (int cw = r.first; cw <= r.last; ++cw) {
                // The characters of a range rise along with its codewords: {SetB, 0, 26, 96} puts
                // codeword 1 at character 97, "a".
                int& slot = codewordOf[std::size_t(r.set)][std::size_t(r.character + cw - r.first)];
                if (slot < 0 || cw < slot) slot = cw;
            }
    }
};

const CodeSets& codeSets() {
    // Built once, at the first use, and only read afterwards.
    static const CodeSets sets;
    return sets;
}

// The character is unsigned so that bytes above 127 index the upper half of the table rather than
// a negative place.
int codewordIn(int set, unsigned char c) { return codeSets().codewordOf[std::size_t(set)][c]; }
bool inSet(int set, unsigned char c) { return codewordIn(set, c) >= 0; }

// Special codewords.
constexpr int NumericShift = 31;
// Also the codeword that opens the two-codeword lead of a symbol that is one of several; see
// symbolCodewords.
constexpr int Pad = 33;
// From A this leads to B, from B to A and from C, D or E to B. The padding after it is therefore
// read in a set whose table has no character at 33.
constexpr int LatchFromAB = 63;  // A: latch B; B: latch A; after the message
constexpr int ShiftAB = 59;      // A: shift B; B: shift A
// Used in set B for the next two characters, after which B goes on without a latch back. In set A
// the same number is the digit "8", so encodeText has to track the current set exactly.
constexpr int TwoShiftA = 56;
constexpr int ThreeShiftA = 57;
// Valid only in C, D and E; in set A, 58 is the colon.
constexpr int LatchAFromCDE = 58;
constexpr int LatchBFromCDE = 63;
// Shift to set C, D or E; twice is a latch.
constexpr int shiftTo(int set) { return set == SetC ? 60 : set == SetD ? 61 : 62; }

// Odd rows are shifted by half a module and use only 29 of the 30 columns; their last entry in the
// map stays 0.
constexpr int Rows = 33;
constexpr int Columns = 30;

// The modules of rows 9 to 23, columns 0 to 27: the module sequence of
// the published standard around the bull's-eye (0: no bit).
// clang-format off
constexpr int middleRows[15][28] = {
    {410, 409, 404, 403, 398, 397, 392, 391,  80,  79,   0,   0,  14,  13,  38,  37,   3,   0,  45,  44, 110, 109, 386, 385, 380, 379, 374, 373},  // row 9
    {412, 411, 406, 405, 400, 399, 394, 393,  82,  81,  41,   0,  16,  15,  40,  39,   4,   0,   0,  46, 112, 111, 388, 387, 382, 381, 376, 375},  // row 10
    {414, 413, 408, 407, 402, 401, 396, 395,  84,  83,  42,   0,   0,   0,   0,   0,   6,   5,  48,  47, 114, 113, 390, 389, 384, 383, 378, 377},  // row 11
    {416, 415, 422, 421, 428, 427, 104, 103,  56,  55,  17,   0,   0,   0,   0,   0,   0,   0,  21,  20,  86,  85, 434, 433, 440, 439, 446, 445},  // row 12
    {418, 417, 424, 423, 430, 429, 106, 105,  58,  57,   0,   0,   0,   0,   0,   0,   0,   0,  23,  22,  88,  87, 436, 435, 442, 441, 448, 447},  // row 13
    {420, 419, 426, 425, 432, 431, 108, 107,  60,  59,   0,   0,   0,   0,   0,   0,   0,   0,   0,  24,  90,  89, 438, 437, 444, 443, 450, 449},  // row 14
    {482, 481, 476, 475, 470, 469,  49,   0,  31,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   1,  54,  53, 464, 463, 458, 457, 452, 451},  // row 15
    {484, 483, 478, 477, 472, 471,  50,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0, 466, 465, 460, 459, 454, 453},  // row 16
    {486, 485, 480, 479, 474, 473,  52,  51,  32,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   2,   0,  43, 468, 467, 462, 461, 456, 455},  // row 17
    {488, 487, 494, 493, 500, 499,  98,  97,  62,  61,   0,   0,   0,   0,   0,   0,   0,   0,   0,  27,  92,  91, 506, 505, 512, 511, 518, 517},  // row 18
    {490, 489, 496, 495, 502, 501, 100,  99,  64,  63,   0,   0,   0,   0,   0,   0,   0,   0,  29,  28,  94,  93, 508, 507, 514, 513, 520, 519},  // row 19
    {492, 491, 498, 497, 504, 503, 102, 101,  66,  65,  18,   0,   0,   0,   0,   0,   0,   0,  19,  30,  96,  95, 510, 509, 516, 515, 522, 521},  // row 20
    {560, 559, 554, 553, 548, 547, 542, 541,  74,  73,  33,   0,   0,   0,   0,   0,   0,  11,  68,  67, 116, 115, 536, 535, 530, 529, 524, 523},  // row 21
    {562, 561, 556, 555, 550, 549, 544, 543,  76,  75,   0,   0,   8,   7,  36,  35,  12,   0,  70,  69, 118, 117, 538, 537, 532, 531, 526, 525},  // row 22
    {564, 563, 558, 557, 552, 551, 546, 545,  78,  77,   0,  34,  10,   9,  26,  25,   0,   0,  72,  71, 120, 119, 540, 539, 534, 533, 528, 527},  // row 23
};
// clang-format on

// The orientation modules and the top-right pair, always dark.
constexpr Point alwaysDark[] = {{28, 0},  {29, 0},  {10, 9},  {11, 9},  {11, 10}, {7, 15}, {8, 16},
                                {20, 16}, {20, 17}, {10, 22}, {10, 23}, {17, 22}, {17, 23}};

// Gives each module the number of the bit it shows. Bits count from 1, so codeword k owns 6k - 5
// (most significant) to 6k, which leaves 0 free for "no bit" and -1 for "always dark". moduleDark
// undoes this numbering.
TMatrix buildModuleMap() {
    TMatrix map(Rows, TVector(Columns, 0));
    // Codeword k in a block two modules wide and three rows high.
    auto block = [&](int row, int column, int k) {
        // Each pair of bits runs from right to left. Codeword 21 at row 0, column 0 puts bit 121
        // in column 1 and bit 122 in column 0, then 123 and 124 below them, and 125 and 126 in the
        // third row.
        map[std::size_t(row)][std::size_t(column)] = 6 * k - 4;
        map[std::size_t(row)][std::size_t(column + 1)] = 6 * k - 5;
        map[std::size_t(row + 1)][std::size_t(column)] = 6 * k - 2;
        map[std::size_t(row + 1)][std::size_t(column + 1)] = 6 * k - 3;
        map[std::size_t(row + 2)][std::size_t(column)] = 6 * k;
        map[std::size_t(row + 2)][std::size_t(column + 1)] = 6 * k - 1;
    };
    // Fourteen blocks fill columns 0 to 27. The bands at rows 3 and 27 count down, so the
    // codewords run back and forth: 21 to 34 rightwards, 35 to 48 leftwards. Rows 9 to 23 are left
    // to middleRows, which holds the primary message.
    for (int b = 0; b < 14; ++b) {
        const int column = 2 * b;
        block(0, column, 21 + b);
        block(3, column, 48 - b);
        block(6, column, 49 + b);
        block(24, column, 95 + b);
        block(27, column, 122 - b);
        block(30, column, 123 + b);
    }
    for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 28; ++c) map[std::size_t(9 + r)][std::size_t(c)] = middleRows[r][c];
    // Columns 28 and 29: codewords 137 to 144 in blocks of four rows.
    for (int b = 0; b < 8; ++b) {
        // The last block starts at row 29 and ends at row 32, the bottom row. Column 29 is written
        // only at row + 1 and row + 3, which are even, because the shifted odd rows have no module
        // there.
        const int k = 137 + b, row = 1 + 4 * b;
        map[std::size_t(row)][28] = 6 * k - 5;
        map[std::size_t(row + 1)][28] = 6 * k - 3;
        map[std::size_t(row + 2)][28] = 6 * k - 2;
        map[std::size_t(row + 3)][28] = 6 * k;
        map[std::size_t(row + 1)][29] = 6 * k - 4;
        map[std::size_t(row + 3)][29] = 6 * k - 1;
    }
    // This has to come last: middleRows has 0 at the orientation modules, and copying it
    // afterwards would wipe out the -1.
    for (const Point& p : alwaysDark) map[std::size_t(p.y)][std::size_t(p.x)] = -1;
    return map;
}

// The built-in hexagons of the usual resolutions: (first, last) painted
// column of each row, (-1, -1) for an empty row.
struct BuiltInMask {
    // Width and height are the key that hexagonMask compares with the computed module size. The
    // mask itself is as large as columns and rows say.
    int width, height, columns;
    std::vector<std::pair<int, int>> rows;
};

// Expands repeated rows: {{1, 6}, 3} becomes three rows painted from column 1 to column 6.
std::vector<std::pair<int, int>> maskRows(std::initializer_list<std::pair<std::pair<int, int>, int>> runs) {
    std::vector<std::pair<int, int>> rows;
    for (const auto& [span, count] : runs)
        for (int i = 0; i < count; ++i) rows.push_back(span);
    return rows;
}

const std::vector<BuiltInMask>& builtInMasks() {
    constexpr std::pair<int, int> none{-1, -1};
    // clang-format off
    static const std::vector<BuiltInMask> masks = {
        {7, 8, 7, maskRows({{none, 1}, {{3, 4}, 1}, {{2, 5}, 1}, {{1, 6}, 3}, {{2, 5}, 1}, {{3, 4}, 1}})},
        {10, 12, 10, maskRows({{none, 1}, {{4, 6}, 1}, {{3, 7}, 1}, {{2, 8}, 1}, {{1, 9}, 4}, {{2, 8}, 1},
                               {{3, 7}, 1}, {{4, 6}, 1}, {none, 1}})},
        {14, 16, 14, maskRows({{none, 2}, {{7, 8}, 1}, {{5, 10}, 1}, {{3, 12}, 1}, {{2, 13}, 8}, {{3, 12}, 1},
                               {{5, 10}, 1}, {{7, 8}, 1}})},
        {18, 21, 17, maskRows({{none, 3}, {{9, 10}, 1}, {{7, 12}, 1}, {{6, 13}, 1}, {{4, 15}, 1}, {{3, 16}, 9},
                               {{4, 15}, 1}, {{6, 13}, 1}, {{7, 12}, 1}, {{9, 10}, 1}})},
        {21, 24, 20, maskRows({{none, 3}, {{10, 12}, 1}, {{9, 13}, 1}, {{7, 15}, 1}, {{5, 17}, 1}, {{3, 19}, 13},
                               {{5, 17}, 1}, {{7, 15}, 1}, {{9, 13}, 1}, {{10, 12}, 1}})},
    };
    // clang-format on
    return masks;
}

int roundDots(double v) { return int(roundHalfEven(v)); }

}  // namespace

TMaxicode::TMaxicode() { computeGeometry(); }

void TMaxicode::setResolution(int dotsPerInch) {
    resolution_ = dotsPerInch;
    computeGeometry();
}

void TMaxicode::setL(double millimetres) {
    L_ = millimetres;
    computeGeometry();
}

// Measures 29 module widths and 32 row steps, converted back from whole dots to millimetres.
// Rounding to dots can push a symbol out of these limits even when L_ itself lies within them.
bool TMaxicode::geometryAccepted() const {
    const double width = 29.0 * pitch_ / dotsPerMm_, height = 32.0 * rowPitch_ / dotsPerMm_;
    return width >= 24.0 && width <= 27.0 && height >= 22.9 && height <= 25.8;
}

void TMaxicode::computeGeometry() {
    // A resolution below one dot per millimetre draws nothing sensible;
    // it is taken as one so that no size comes out zero or negative.
    dotsPerMm_ = std::max(1.0, resolution_ / 25.0);
    static constexpr double ringMm[6] = {0.51, 1.18, 1.86, 2.53, 3.20, 3.87};
    // Radii from the innermost circle outwards; paintBarcode relies on that order.
    for (int i = 0; i < 6; ++i) radii_[i] = roundDots(dotsPerMm_ * ringMm[i]);
    // With L_ 25.5 and resolution 600 there are 24 dots per millimetre, so width is 612 and the
    // pitch round(21.1) = 21. The module is then 24 dots high and the rows are 18 apart, which is
    // accepted.
    const double width = double(roundDots(L_ * dotsPerMm_));
    pitch_ = roundDots(width / 29.0);
    auto moduleSizes = [&] {
        // For a hexagon with upright sides, the height from point to point is 2 / sqrt(3) of the
        // width, and interlocking rows lie three quarters of that height apart. All three sizes
        // follow from the pitch and must be renewed with it.
        WHexagon = pitch_;
        HHexagon = roundDots(2.0 / std::sqrt(3.0) * pitch_);
        rowPitch_ = roundDots(1.5 / std::sqrt(3.0) * pitch_);
    };
    moduleSizes();
    if (!geometryAccepted()) {
        // One step towards the side rounding left is tried. With L_ 25.5 and resolution 300 the
        // pitch 10.55 rounds to 11, whose 32 row steps of 10 dots are too tall at 26.7 mm; 10.55
        // is below 11, so 10 is tried and accepted.
        pitch_ += width / 29.0 >= pitch_ ? 1 : -1;
        moduleSizes();
        if (!geometryAccepted()) return;
    }
    // The middle of the module in column 14 of row 16, the centre of 29 columns and 33 rows. Row
    // 16 is even, so no half-module shift comes in. Both values are set only for an accepted
    // geometry.
    centreX_ = LeftMargin + offsetX + pitch_ / 2 + 14 * pitch_;
    centreY_ = TopMargin + offsetY + HHexagon / 2 + 16 * rowPitch_;
    gap_ = roundDots(0.12 * dotsPerMm_);
}

TMatrix TMaxicode::hexagonMask() const {
    // A mask made for exactly this size is preferred; other sizes are worked out below.
    for (const BuiltInMask& m : builtInMasks()) {
        if (m.width != WHexagon || m.height != HHexagon) continue;
        TMatrix mask(m.rows.size(), TVector(std::size_t(m.columns), 0));
        for (std::size_t r = 0; r < m.rows.size(); ++r)
            if (m.rows[r].first >= 0)
                for (int c = m.rows[r].first; c <= m.rows[r].second; ++c) mask[r][std::size_t(c)] = 1;
        return mask;
    }
    const int rows = std::max(0, HHexagon), columns = std::max(0, pitch_);
    TMatrix mask(std::size_t(rows), TVector(std::size_t(columns), 0));
    const int innerRows = rows - gap_, innerColumns = columns - gap_;
    // With no room left inside the gap, the mask stays empty and no hexagon is painted.
    if (innerRows <= 0 || innerColumns <= 0 || gap_ < 0) return mask;
    TMatrix inner(std::size_t(innerRows), TVector(std::size_t(innerColumns), 1));
    // Pointed top and bottom, upright sides.
    const int w = innerColumns, c = (w - w / 3) / 2;
    for (int i = 0; i < c; ++i)
        for (int r = 0; r < c - i && r < innerRows; ++r)
            for (int column : {i, w - 1 - i}) {
                if (column < 0 || column >= w) continue;
                // The same cut is mirrored to the bottom, while the column list mirrors it to the
                // right.
                inner[std::size_t(r)][std::size_t(column)] = 0;
                inner[std::size_t(innerRows - 1 - r)][std::size_t(column)] = 0;
            }
    // The hexagon is moved right and down by the gap, so the light strip lies at the left and top
    // of each module and separates it from its neighbours.
    for (int r = 0; r < innerRows; ++r)
        for (int col = 0; col < innerColumns; ++col)
            mask[std::size_t(gap_ + r)][std::size_t(gap_ + col)] = inner[std::size_t(r)][std::size_t(col)];
    return mask;
}

// With processTilde set, "~065" becomes "A", "~~" becomes "~", and "~12x" stays as written. The
// text ends at a "~" that is too close to its end: "AB~12" gives "AB".
std::string TMaxicode::messageText() const {
    if (!processTilde) return data;
    std::string text;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] != '~') {
            text += data[i];
            continue;
        }
        if (i + 1 < data.size() && data[i + 1] == '~') {
            text += '~';
            ++i;
            continue;
        }
        if (i + 3 >= data.size()) break;  // a "~" with fewer than three characters after it is dropped
        const std::string_view digits = std::string_view(data).substr(i + 1, 3);
        if (!std::all_of(digits.begin(), digits.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
            // Not a character code: the "~" stays an ordinary character.
            text += '~';
            continue;
        }
        // Three digits can reach 999 but a character only 255, so "~300" also gives character 255.
        const int code = std::min(255, (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0'));
        text += char(code);
        // Skips the digits; the loop's own step takes care of the "~".
        i += 3;
    }
    return text;
}

// Walks through the text once, starting in set A, and picks for each position a plain codeword, a
// shift for the next characters or a latch that changes the current set. The result has exactly
// 144 codewords: longer output is cut, shorter output is padded.
TVectorBytes TMaxicode::encodeText(std::string_view text) {
    std::vector<int> out;
    int set = SetA;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    // The next count characters from i are all in the set.
    auto nextIn = [&](int s, std::size_t count) {
        // i is below n whenever this is called, so the subtraction cannot wrap around.
        if (n - i < count) return false;
        for (std::size_t k = 0; k < count; ++k)
            if (!inSet(s, at(i + k))) return false;
        return true;
    };
    // One round may write several codewords and pass 144; the resize at the end removes the
    // surplus.
    while (i < n && out.size() < 144) {
        const unsigned char c = at(i);
        // Tested before the sets because the numeric shift works in all of them and leaves the
        // current one unchanged. Nine digits then take six codewords instead of nine.
        if (n - i >= 9 && std::all_of(text.begin() + std::ptrdiff_t(i), text.begin() + std::ptrdiff_t(i + 9),
                                      [](char ch) { return ch >= '0' && ch <= '9'; })) {
            long value = 0;
            for (std::size_t k = 0; k < 9; ++k) value = value * 10 + (at(i + k) - '0');
            out.push_back(NumericShift);
            // 999999999 is below 2^30, so five groups of six bits hold the value. "123456789" is
            // written as 31, 7, 22, 60, 52, 21.
            for (int shift = 24; shift >= 0; shift -= 6) out.push_back(int((value >> shift) & 63));
            i += 9;
            continue;
        }
        std::size_t consumed = 0;
        if (set == SetB) {
            if (inSet(SetB, c)) {
                out.push_back(codewordIn(SetB, c));
                consumed = 1;
            } else if (nextIn(SetA, 4)) {
                // Four characters of set A in a row are worth a change of set. For three or two, a
                // single shift codeword covers them all and set B resumes by itself.
                out.insert(out.end(), {LatchFromAB, codewordIn(SetA, c)});
                set = SetA;
                consumed = 1;
            } else if (nextIn(SetA, 3)) {
                out.push_back(ThreeShiftA);
                for (std::size_t k = 0; k < 3; ++k) out.push_back(codewordIn(SetA, at(i + k)));
                consumed = 3;
            } else if (nextIn(SetA, 2)) {
                out.push_back(TwoShiftA);
                for (std::size_t k = 0; k < 2; ++k) out.push_back(codewordIn(SetA, at(i + k)));
                consumed = 2;
            } else if (inSet(SetA, c)) {
                out.insert(out.end(), {ShiftAB, codewordIn(SetA, c)});
                consumed = 1;
            }
        } else if (set == SetA) {
            if (inSet(SetA, c)) {
                out.push_back(codewordIn(SetA, c));
                consumed = 1;
            } else if (n - i >= 2 && inSet(SetB, c) && inSet(SetB, at(i + 1)) && !inSet(SetA, at(i + 1))) {
                // Latches only if the next character needs set B as well. "Abc" becomes 1, 63, 2,
                // 3, whereas "Ab" ends with the shift 59 and 2.
                out.insert(out.end(), {LatchFromAB, codewordIn(SetB, c)});
                set = SetB;
                consumed = 1;
            } else if (inSet(SetB, c)) {
                out.insert(out.end(), {ShiftAB, codewordIn(SetB, c)});
                consumed = 1;
            }
        }
        // Latches to C, D or E (the first of them that holds the next count
        // characters and is not the current set), or shifts into the first
        // that holds this character (no shift into the current set).
        auto latchUpper = [&](std::size_t count) {
            for (int s : {SetC, SetD, SetE})
                if (s != set && nextIn(s, count)) {
                    // The doubled shift codeword makes the latch. That costs two codewords, so
                    // from A or B it is taken only for four characters in a row.
                    out.insert(out.end(), {shiftTo(s), shiftTo(s), codewordIn(s, c)});
                    set = s;
                    return true;
                }
            return false;
        };
        auto shiftUpper = [&] {
            for (int s : {SetC, SetD, SetE})
                if (inSet(s, c)) {
                    // A character of the current set is written bare; from any other set it needs
                    // its own shift codeword.
                    if (s != set) out.push_back(shiftTo(s));
                    out.push_back(codewordIn(s, c));
                    return true;
                }
            return false;
        };
        if (consumed == 0 && (set == SetA || set == SetB)) {
            if (latchUpper(4) || shiftUpper()) consumed = 1;
        } else if (consumed == 0) {
            // Current set C, D or E.
            if (inSet(SetA, c)) {
                // Set A, then set B, is tried before the current set, so a blank, which C, D and E
                // hold too, also leads back to set A.
                out.insert(out.end(), {LatchAFromCDE, codewordIn(SetA, c)});
                set = SetA;
                consumed = 1;
            } else if (inSet(SetB, c)) {
                out.insert(out.end(), {LatchBFromCDE, codewordIn(SetB, c)});
                set = SetB;
                consumed = 1;
            } else if (latchUpper(2) || shiftUpper()) {
                consumed = 1;
            }
        }
        // Every character is in some set, so something was written; the
        // guard keeps the loop finite all the same.
        i += consumed == 0 ? 1 : consumed;
    }
    // Output that already fills all 144 places gets neither the closing latch nor any padding.
    if (out.size() < 144) out.push_back(LatchFromAB);
    out.resize(144, Pad);
    return TVectorBytes(out.begin(), out.end());
}

// Packs service class, country, postcode and mode into 60 bits and cuts them into ten codewords.
// It reads the members, so symbolCodewords must have taken them from the text first.
TVectorBytes TMaxicode::carrierPrimary() {
    // Mode 2 has room only for a number, so one character that is no digit switches to mode 3. The
    // member itself changes.
    if (std::any_of(zipCode.begin(), zipCode.end(), [](char ch) { return ch < '0' || ch > '9'; })) mode = 3;
    auto number = [](const std::string& text) -> std::uint64_t {
        const auto v = parseInteger(text);
        // Cut to the ten bits each field has; text that cannot be read as an integer counts as 0.
        return v ? std::uint64_t(*v) & 1023 : 0;
    };
    std::uint64_t bits = (number(serviceClass) << 50) | (number(country) << 40);
    if (mode == 3) {
        std::string postcode = zipCode;
        // Mode 3 has six places: a shorter postcode is filled with blanks and a longer one gives
        // only its first six characters.
        if (postcode.size() < 6) postcode.append(6 - postcode.size(), ' ');
        for (int k = 0; k < 6; ++k) {
            const int cw = codewordIn(SetA, static_cast<unsigned char>(postcode[std::size_t(k)]));
            // The first character lies at bits 34 to 39 and the sixth at bits 4 to 9, just above
            // the four mode bits. A character that set A lacks is written as 63.
            bits |= std::uint64_t(cw < 0 ? 63 : cw) << (34 - 6 * k);
        }
        bits |= 3;
    } else {
        std::string postcode = zipCode.substr(0, 9);
        std::uint64_t value = 0;
        for (char ch : postcode) value = value * 10 + std::uint64_t(ch - '0');
        // The digit count goes above the 30-bit value, so that leading zeros are not lost: "01234"
        // and "1234" share a value but differ in length.
        bits |= (std::uint64_t(postcode.size()) << 34) | ((value & 0x3FFFFFFF) << 4) | 2;
    }
    TVectorBytes primary(10);
    // The lowest six bits come first. Postcode "123456789" in mode 2 has 01 as its lowest two
    // bits, so the first codeword is 1 * 16 + 2 = 18.
    for (int j = 0; j < 10; ++j) primary[std::size_t(j)] = std::uint8_t((bits >> (6 * j)) & 63);
    return primary;
}

// Builds the whole symbol: codewords 0 to 9 are the primary message, 10 to 19 its check codewords,
// and 20 to 143 the secondary message with its own. The text is expanded first, then the carrier
// fields are taken out of it, and only what remains is encoded.
TVectorBytes TMaxicode::symbolCodewords() {
    std::string text = messageText();
    TVectorBytes primary(10, 0);
    if (mode == 2 || mode == 3) {
        if (zipCode.empty()) {
            // The carrier message: postcode, country and class come from
            // the text, after the header "[)>" RS "01" GS and two more.
            static const std::string header = std::string("[)>") + char(30) + "01" + char(29);
            std::string kept;
            std::size_t pos = 0;
            if (text.compare(0, header.size(), header) == 0) {
                // The seven header characters and the two after them stay in the message; only the
                // three fields behind them are taken out.
                kept = text.substr(0, 9);
                pos = kept.size();
            }
            bool third = false;
            std::string* fields[] = {&zipCode, &country, &serviceClass};
            for (int f = 0; f < 3; ++f) {
                // Each field ends at a GS. In header "96" "123456789" GS "840" GS "001" GS "TEXT"
                // the fields are postcode, country and class, and the header, "96" and "TEXT"
                // remain as the message.
                const std::size_t gs = text.find(char(29), pos);
                *fields[f] += text.substr(pos, gs == std::string::npos ? std::string::npos : gs - pos);
                if (gs == std::string::npos) {
                    pos = text.size();
                    break;
                }
                pos = gs + 1;
                // True only if the class, too, was closed by a GS. Otherwise nothing follows the
                // fields and the message is just the kept header.
                third = f == 2;
            }
            text = kept + (third ? text.substr(pos) : std::string());
        }
        primary = carrierPrimary();
    }
    TVectorBytes message = encodeText(text);
    if (numberOfCodes > 1) {
        // The lead tells the symbol's place and the number of symbols, each less one and in three
        // bits: the second of three gives 1 * 8 + 2 = 10.
        message.insert(message.begin(),
                       {Pad, std::uint8_t((((positionOfCode - 1) & 7) << 3) | ((numberOfCodes - 1) & 7))});
        // The lead made it 146 codewords, so the last two are dropped.
        message.resize(144);
    }
    if (mode > 3) {
        // Without carrier data, the primary message holds the mode and the first nine message
        // codewords. Those are removed from the message, which is then padded back to 144.
        primary[0] = std::uint8_t(mode & 0xFF);
        std::copy(message.begin(), message.begin() + 9, primary.begin() + 1);
        message.erase(message.begin(), message.begin() + 9);
        message.resize(144, Pad);
    }
    TVectorBytes symbol(144, 0);
    std::copy(primary.begin(), primary.end(), symbol.begin());
    // Places 10 to 19 stay 0 until the check codewords of the primary message are known.
    std::copy(message.begin(), message.begin() + 124, symbol.begin() + 20);

    // Error correction: the primary message, then the two interleaved
    // blocks of the secondary message.
    TVectorBytes block(symbol.begin(), symbol.begin() + 10);
    // The block goes in with ten codewords and must come back with twenty, since the copy below
    // reads that many.
    reed6::rsEncode(block, 10, 10);
    std::copy(block.begin(), block.begin() + 20, symbol.begin());
    // Both cases add up to the 62 codewords of one half: 42 + 20, or 34 + 28 in mode 5. The
    // secondary message thus has room for 84 data codewords, or 68 in mode 5.
    const int dataCount = mode == 5 ? 34 : 42, checkCount = mode == 5 ? 28 : 20;
    for (int parity = 0; parity < 2; ++parity) {
        TVectorBytes half(62);
        // One half takes places 20, 22, 24 and so on, the other 21, 23, 25, so damage to
        // neighbouring codewords is shared between two blocks.
        for (int j = 0; j < 62; ++j) half[std::size_t(j)] = symbol[std::size_t(20 + 2 * j + parity)];
        reed6::rsEncode(half, dataCount, checkCount);
        for (int j = 0; j < 62; ++j) symbol[std::size_t(20 + 2 * j + parity)] = half[std::size_t(j)];
    }
    return symbol;
}

const TMatrix& TMaxicode::moduleMap() {
    // The map is the same for all symbols, so it is built once and shared.
    static const TMatrix map = buildModuleMap();
    return map;
}

bool TMaxicode::moduleDark(const TVectorBytes& codewords, int row, int column) {
    // Row and column must lie within the 33 by 30 map; they are not checked here.
    const int bit = moduleMap()[std::size_t(row)][std::size_t(column)];
    if (bit < 0) return true;
    if (bit == 0) return false;
    // Bit 122 gives k = 20 and position 1, so the codeword at index 20 is shifted right by 4.
    const int k = (bit - 1) / 6, position = (bit - 1) % 6;  // position 0: most significant
    return k < int(codewords.size()) && ((codewords[std::size_t(k)] >> (5 - position)) & 1) != 0;
}

void TMaxicode::paintBarcode(Canvas& canvas) {
    // Sets the same value again only to recompute the geometry, so that the centre follows the
    // present margins and offsets.
    setL(L_);
    const Pen keptPen = canvas.pen();
    const Brush keptBrush = canvas.brush();
    const TMatrix mask = hexagonMask();

    // The bull's-eye: six filled circles, outline and fill in one colour.
    for (int ring = 5; ring >= 0; --ring) {
        const Color color = ring % 2 == 1 ? BarColor : BackColor;
        const int r = radii_[ring];
        canvas.setPen({color, 1, PenStyle::Solid});
        canvas.setBrush({color, BrushStyle::Solid});
        canvas.ellipse({centreX_ - r, centreY_ - r, centreX_ + r, centreY_ + r});
    }

    // The runs of one hexagon relative to its corner: rows of equal runs
    // one below the other make one rectangle.
    std::vector<Rect> hexagon;
    for (std::size_t r = 0; r < mask.size(); ++r) {
        const TVector& row = mask[r];
        for (std::size_t c = 0; c < row.size();) {
            if (!row[c]) {
                ++c;
                continue;
            }
            std::size_t end = c;
            while (end < row.size() && row[end]) ++end;
            const Rect run{int(c), int(r), int(end), int(r) + 1};
            // A run joins a rectangle only if it has the same columns and starts right where that
            // one ends. In the 21 by 24 mask the thirteen rows from column 3 to 19 become one
            // rectangle, and the whole hexagon takes nine.
            auto above = std::find_if(hexagon.begin(), hexagon.end(), [&](const Rect& h) {
                return h.left == run.left && h.right == run.right && h.bottom == run.top;
            });
            if (above != hexagon.end())
                above->bottom = run.bottom;
            else
                hexagon.push_back(run);
            c = end;
        }
    }

    // This call may fill in the postcode fields and change the mode, which is why painting is not
    // const.
    const TVectorBytes codewords = symbolCodewords();
    std::vector<Rect> dark;
    for (int i = 0; i < Rows; ++i) {
        const int y = TopMargin + offsetY + i * rowPitch_;
        // Odd rows move right by half a pitch so that the hexagons interlock.
        int x = LeftMargin + offsetX + (i % 2 == 1 ? pitch_ / 2 : 0);
        for (int j = 0; j < Columns; ++j, x += WHexagon) {
            if (!moduleDark(codewords, i, j)) continue;
            // The rectangles of all dark modules are collected first and go to the canvas in one
            // call.
            for (const Rect& h : hexagon) dark.push_back({x + h.left, y + h.top, x + h.right, y + h.bottom});
        }
    }
    canvas.setBrush({BarColor, BrushStyle::Solid});
    canvas.fillRects(dark);
    // The caller gets its own pen and brush back.
    canvas.setPen(keptPen);
    canvas.setBrush(keptBrush);
}

}  // namespace lumeck
