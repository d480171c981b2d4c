// Fixed columns for the spreadsheet export: a report line that places its
// text with column tags becomes a line of exactly 500 characters.
#pragma once

#include <string>
#include <string_view>

namespace lumeck {

// Width of a laid-out line; columns are numbered 1 to layoutWidth.
constexpr int layoutWidth = 500;

// Lays the line out by its column tags: <C n> sets the column, <C+n> and
// <C-n> move it, <DECIMAL=Cn> aligns the next number's last non-digit (its
// decimal point) on column n. Other tags are dropped, "\<" stays a "<".
// Characters that would fall outside the 500 columns are dropped.
std::string layoutColumns(std::string_view line);

// The column letter of n: the character of code n + 64, upper-cased
// ('A' for 1 to 'Z' for 26).
char columnLetter(int n);

}  // namespace lumeck
