// Reed-Solomon error correction of MaxiCode symbols over GF(64), the field
// of the primitive polynomial x^6 + x + 1. Codewords are six-bit values.
#pragma once

#include <cstdint>
#include <vector>

namespace lumeck::reed6 {

// a × b in GF(64): 0 when a or b is 0. Only the low six bits of each
// factor count, so no value can reach outside the tables.
int gfMultiply(int a, int b);

// Coefficient i of the generator polynomial for n = 20 or 28 check
// codewords, and of the 10-codeword generator for any other n: the product
// of (x - alpha^j) for j = 1 to n, without its leading 1, from the
// x^(n-1) coefficient down to the constant. An i outside 0 .. n-1 gives 0.
int rsGenerator(int n, int i);

// Appends the check codewords of block[0 .. dataCount) after them:
// block[dataCount .. dataCount + checkCount). checkCount is 10, 20 or 28;
// the block is made long enough.
void rsEncode(std::vector<std::uint8_t>& block, int dataCount, int checkCount);

}  // namespace lumeck::reed6
