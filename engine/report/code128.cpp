// The Code 128 encoder.
#include "code128.h"

namespace lumeck {

namespace {

// The bar and space widths of the 107 symbols (values 0 to 105, then the
// stop), each as six digits from the first bar on.
constexpr const char* patterns[107] = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312",  "132212", "221213", "221312",
    "231212", "112232", "122132", "122231", "113222", "123122", "123221", "223211",  "221132", "221231", "213212",
    "223112", "312131", "311222", "321122", "321221", "312212", "322112", "322211",  "212123", "212321", "232121",
    "111323", "131123", "131321", "112313", "132113", "132311", "211313", "231113",  "231311", "112133", "112331",
    "132131", "113123", "113321", "133121", "313121", "211331", "231131", "213113",  "213311", "213131", "311123",
    "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",  "111224", "111422", "121124",
    "121421", "141122", "141221", "112214", "112412", "122114", "122411", "142112",  "142211", "241211", "221114",
    "413111", "241112", "134111", "111242", "121142", "121241", "114212", "124112",  "124211", "411212", "421112",
    "421211", "212141", "214121", "412121", "111143", "111341", "131141", "114113",  "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112",
};

// StartA is followed by the start values of sets B and C, 104 and 105.
constexpr int CodeC = 99, CodeB = 100, CodeA = 101, Fnc1 = 102, StartA = 103, Stop = 106;
// FNC4 shares its values with the set changes: 101 is FNC4 within set A but a change to A from the
// others, and 100 likewise for B.
constexpr int Fnc4A = 101, Fnc4B = 100;

// The high bit is masked off because FNC4 carries it: byte 200 is tested as 72.
bool inA(unsigned char c) { return (c & 0x7F) < 96; }
bool inB(unsigned char c) { return (c & 0x7F) >= 32; }
// Set A puts the control characters after the others: "A" (65) gives 33, TAB (9) gives 73.
int valueA(unsigned char c) {
    const int low = c & 0x7F;
    return low < 32 ? low + 64 : low - 32;
}
// Needs a character that passes inB; a lower one would give a negative value.
int valueB(unsigned char c) { return (c & 0x7F) - 32; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<int> code128Values(std::string_view data, Code128Set start, bool ean128) {
    // Relies on the enum order A, B, C: set C gives 105.
    std::vector<int> values{StartA + int(start)};
    if (ean128) values.push_back(Fnc1);
    Code128Set set = start;
    const std::size_t n = data.size();
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(data[k]); };
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = at(i);
        if (ean128 && c == 29) {
            values.push_back(Fnc1);
            ++i;
            continue;
        }
        if (set == Code128Set::C) {
            if (i + 1 < n && isDigit(c) && isDigit(at(i + 1))) {
                // A pair of digits is one value: "42" becomes 42.
                values.push_back((c - '0') * 10 + (at(i + 1) - '0'));
                i += 2;
                continue;
            }
            // B is preferred, and A is taken for control characters. The new set already holds c,
            // so the tests below add no second change. Nothing leads back to set C.
            set = inB(c) ? Code128Set::B : Code128Set::A;
            values.push_back(set == Code128Set::B ? CodeB : CodeA);
        }
        if (set == Code128Set::A && !inA(c)) {
            set = Code128Set::B;
            values.push_back(CodeB);
        } else if (set == Code128Set::B && !inB(c)) {
            set = Code128Set::A;
            values.push_back(CodeA);
        }
        // Written before each high byte, as a single FNC4 affects just the next character.
        if (c >= 128) values.push_back(set == Code128Set::A ? Fnc4A : Fnc4B);
        values.push_back(set == Code128Set::A ? valueA(c) : valueB(c));
        ++i;
    }
    // The start value and the one after it both have weight 1. For "A" in set B: 104 + 1 * 33 =
    // 137, and 137 % 103 = 34, giving 104, 33, 34, 106.
    long sum = values[0];
    for (std::size_t k = 1; k < values.size(); ++k) sum += long(k) * values[k];
    values.push_back(int(sum % 103));
    values.push_back(Stop);
    return values;
}

std::vector<int> code128Widths(const std::vector<int>& values) {
    std::vector<int> widths;
    // Six widths per value and one more for the stop, which has seven.
    widths.reserve(values.size() * 6 + 1);
    for (int v : values) {
        // Keeps the index within patterns; other values add no widths.
        if (v < 0 || v > Stop) continue;
        for (const char* p = patterns[v]; *p; ++p) widths.push_back(*p - '0');
    }
    return widths;
}

}  // namespace lumeck
