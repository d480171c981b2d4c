// a * b / c with a 64-bit intermediate, rounded the way the Windows MulDiv
// function rounds (halves away from zero). Used wherever stored pages are
// scaled from one resolution to another, so that printing, fonts and
// overlay placement agree on every dot.
#pragma once

#include <cstdint>

namespace lumeck {

// -1 when c is 0 or the result does not fit in 32 bits, as MulDiv does.
constexpr int mulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    if (c < 0) {
        a = -a;
        c = -c;
    }
    const std::int64_t product = std::int64_t(a) * b;
    const std::int64_t half = c / 2;
    const std::int64_t result = product < 0 ? (product - half) / c : (product + half) / c;
    if (result > 2147483647 || result < -2147483647) return -1;
    return int(result);
}

// The em height in dots of a font of `points` points on a device of `dpi`
// dots per inch: MulDiv(points, dpi, 72), also for fractional sizes.
int fontHeightFor(double points, int dpi);

}  // namespace lumeck
