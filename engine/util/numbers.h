// Number tests and parsing that take "," as well as "." for the decimal
// point, and the cell value of the spreadsheet export. Numbers never depend
// on the process locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumeck {

// Locale-independent number text: "." as the decimal point always.
std::optional<double> parseDouble(std::string_view text);  // whole text must parse
std::optional<long long> parseInteger(std::string_view text);
std::string formatDouble(double value);  // shortest round-trip form
std::string formatInteger(long long value);

int minOf(int a, int b);
int maxOf(int a, int b);

// Rounds to the nearest integer, halves to even; values beyond the range of
// long long are clamped to it.
long long roundHalfEven(double value);

// Parses a number written with "." as the decimal point: blanks before and
// after, an optional sign, digits with at most one ".", an optional
// exponent; no thousands separators. std::nullopt when it does not parse.
std::optional<double> parseNumber(std::string_view text);

// True for an empty text; otherwise true when the text with every ","
// turned into "." parses as a number.
bool isNumber(std::string_view text);

// 0 for an empty text; otherwise the text with "," turned into "." and a
// leading "+-" reduced to "-", parsed; 1 when it does not parse.
double toFloat(std::string_view text);

// A spreadsheet cell value: currency sign, blanks and thousands separator
// dropped, a trailing sign moved to the front, "." as the decimal point.
// Text that holds other characters comes back unchanged; a number that
// still does not parse becomes the text formula ="..." (quotes doubled).
// decimalSeparator is one character, or empty to guess it from the text.
std::string normalizeNumber(std::string_view text, std::string_view decimalSeparator);

// A spreadsheet formula whose value is the text: ="text", with every double
// quote of the text doubled so that it cannot end the formula's string.
std::string textFormula(std::string_view text);

}  // namespace lumeck
