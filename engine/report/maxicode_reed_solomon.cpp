// GF(64) arithmetic and the Reed-Solomon encoder of MaxiCode symbols.
#include "maxicode_reed_solomon.h"

#include <array>

namespace lumeck::reed6 {

namespace {

struct Field {
    std::array<int, 64> antilog{};  // alpha^0 .. alpha^62; entry 63 holds 0
    std::array<int, 64> log{};      // its entry for 0 means nothing
    Field() {
        int value = 1;
        for (int i = 0; i < 63; ++i) {
            antilog[std::size_t(i)] = value;
            log[std::size_t(value)] = i;
            value <<= 1;
            if (value & 64) value ^= 0x43;  // x^6 = x + 1
        }
        antilog[63] = 0;
    }
};

const Field& field() {
    static const Field f;
    return f;
}

// The generator polynomial of n check codewords, highest coefficient
// first, the leading 1 left out.
std::vector<int> generator(int n) {
    // poly[k] is the coefficient of x^k; the product starts as 1.
    std::vector<int> poly(static_cast<std::size_t>(n) + 1, 0);
    poly[0] = 1;
    for (int j = 1; j <= n; ++j) {
        const int root = field().antilog[std::size_t(j % 63)];
        // Multiply by (x + root): minus is plus in GF(2^6).
        for (int k = j; k >= 1; --k)
            poly[std::size_t(k)] = poly[std::size_t(k - 1)] ^ gfMultiply(poly[std::size_t(k)], root);
        poly[0] = gfMultiply(poly[0], root);
    }
    std::vector<int> coefficients(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) coefficients[std::size_t(i)] = poly[std::size_t(n - 1 - i)];
    return coefficients;
}

const std::vector<int>& generatorFor(int n) {
    static const std::vector<int> g10 = generator(10), g20 = generator(20), g28 = generator(28);
    return n == 20 ? g20 : n == 28 ? g28 : g10;
}

}  // namespace

int gfMultiply(int a, int b) {
    a &= 63;
    b &= 63;
    if (a == 0 || b == 0) return 0;
    const Field& f = field();
    return f.antilog[std::size_t((f.log[std::size_t(a)] + f.log[std::size_t(b)]) % 63)];
}

int rsGenerator(int n, int i) {
    const std::vector<int>& g = generatorFor(n);
    return i >= 0 && i < int(g.size()) ? g[std::size_t(i)] : 0;
}

void rsEncode(std::vector<std::uint8_t>& block, int dataCount, int checkCount) {
    const std::vector<int>& g = generatorFor(checkCount);
    const int n = int(g.size());
    if (int(block.size()) < dataCount + n) block.resize(std::size_t(dataCount + n));
    std::vector<int> check(std::size_t(n), 0);
    for (int d = 0; d < dataCount; ++d) {
        const int feedback = (block[std::size_t(d)] ^ check[0]) & 63;
        for (int i = 0; i + 1 < n; ++i)
            check[std::size_t(i)] = gfMultiply(feedback, g[std::size_t(i)]) ^ check[std::size_t(i + 1)];
        check[std::size_t(n - 1)] = gfMultiply(feedback, g[std::size_t(n - 1)]);
    }
    for (int i = 0; i < n; ++i) block[std::size_t(dataCount + i)] = std::uint8_t(check[std::size_t(i)]);
}

}  // namespace lumeck::reed6
