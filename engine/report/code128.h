// Code 128 with a chosen start set (A, B or C), and EAN-128 (the same with
// FNC1 after the start character). The code stays in its start set for as
// long as the data lets it and changes set only for a character the set
// cannot hold (set C: an odd digit or a non-digit), so no character is
// lost; bytes above 127 are written with FNC4.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumeck {

enum class Code128Set { A, B, C };

// The symbol values: start, data (with set changes), check, stop (106).
// ean128 writes FNC1 after the start and writes every GS (code 29) of the
// data as FNC1, the separator of EAN-128 fields.
std::vector<int> code128Values(std::string_view data, Code128Set start, bool ean128);

// The widths of the bars and spaces of the values, in modules, starting
// with a bar (the stop character ends with a bar of two modules).
std::vector<int> code128Widths(const std::vector<int>& values);

}  // namespace lumeck
