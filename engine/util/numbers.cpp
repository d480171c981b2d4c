/*
 * Reads numbers from text and writes them back with from_chars and to_chars, which ignore the
 * process locale. parseNumber tests the shape of a text before it hands it to parseDouble;
 * isNumber and toFloat first turn commas into points, so "1,234.5" becomes "1.234.5" and fails.
 * normalizeNumber removes what surrounds a number, asks isNumber about the rest and falls back to
 * textFormula. The functions share no state and need no order of calls.
 */
#include "numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace lumeck {

int minOf(int a, int b) { return a < b ? a : b; }
int maxOf(int a, int b) { return a > b ? a : b; }

long long roundHalfEven(double value) {
    if (std::isnan(value)) return 0;
    // Casting a double outside the range of long long is undefined, so such values must leave
    // before the cast at the end.
    constexpr double limit = 9.2e18;  // inside the range of long long
    if (value >= limit) return std::numeric_limits<long long>::max();
    if (value <= -limit) return std::numeric_limits<long long>::min();
    const double down = std::floor(value);
    const double rest = value - down;
    double rounded = down;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(down, 2.0) != 0.0)) rounded = down + 1;
    return static_cast<long long>(rounded);
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The shape of a number: sign, digits with at most one point (at least one
// digit), optional exponent with its own sign and digits.
bool hasNumberShape(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) ++digits;
        else if (s[i] == '.' && !point) point = true;
        else break;
    }
    // Without this test a lone sign or "." would pass.
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        const std::size_t first = i;
        while (i < s.size() && isDigit(s[i])) ++i;
        // An exponent mark needs digits after it: "5e" and "5e+" are refused.
        if (i == first) return false;
    }
    // Anything left over, such as the second point of "1.2.3", makes the whole text fail.
    return i == s.size();
}

std::string commasToPoints(std::string_view text) {
    std::string s(text);
    std::replace(s.begin(), s.end(), ',', '.');
    return s;
}

// Trim as the framework's Trim does: every byte up to the blank.
std::string_view trimControls(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<double> parseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!hasNumberShape(text)) return std::nullopt;
    return parseDouble(text);  // out of range gives no number
}

bool isNumber(std::string_view text) { return text.empty() || parseNumber(commasToPoints(text)).has_value(); }

double toFloat(std::string_view text) {
    if (text.empty()) return 0;
    std::string s = commasToPoints(text);
    // hasNumberShape takes one sign only, so "+-3,5" has to become "-3.5" first.
    if (s.rfind("+-", 0) == 0) s.erase(0, 1);
    return parseNumber(s).value_or(1.0);
}

// With "." as the separator, "$1,234.50-" loses its "$" and comma, the minus moves to the front,
// and "-1234.50" comes back. A text of blanks only gives an empty result.
std::string normalizeNumber(std::string_view text, std::string_view decimalSeparator) {
    std::string s(trimControls(text));
    if (s.size() > 1) {
        const auto first = static_cast<unsigned char>(s.front());
        // Only a sign in front is dropped: "-$5" keeps its "$" and is returned unchanged below.
        if (first == '$' || first == 0x80 || first == 0xA3) s.erase(0, 1);  // dollar, euro, pound
    }
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    const bool onlyNumberCharacters = std::all_of(s.begin(), s.end(), [](char c) {
        return isDigit(c) || c == '+' || c == '-' || c == ',' || c == '.';
    });
    if (!onlyNumberCharacters) return std::string(text);

    // The thousands separator, looked for from the right end.
    char thousands = 0;
    const auto isSeparator = [](char c) { return c == ',' || c == '.'; };
    // With a known decimal separator, the other one is the thousands separator: for "," the text
    // "1.234,5" becomes "1234.5".
    if (!decimalSeparator.empty()) {
        const char decimal = decimalSeparator.front();
        for (auto it = s.rbegin(); it != s.rend(); ++it)
            if (isSeparator(*it) && *it != decimal) {
                thousands = *it;
                break;
            }
    } else {
        // The last separator counts as the decimal one and its left neighbour as the thousands
        // one, even when both are the same character: "1,234,567" loses both commas, while the
        // single comma of "1,234" is read as a decimal point.
        const auto decimal = std::find_if(s.rbegin(), s.rend(), isSeparator);
        if (decimal != s.rend()) {
            const auto next = std::find_if(decimal + 1, s.rend(), isSeparator);
            if (next != s.rend()) thousands = *next;
        }
    }
    if (thousands) s.erase(std::remove(s.begin(), s.end(), thousands), s.end());

    // A number signed at both ends, such as "-12-", turns into "--12" here and ends as a text
    // formula.
    if (s.size() > 1 && (s.back() == '+' || s.back() == '-')) {
        s.insert(s.begin(), s.back());
        s.pop_back();
    }
    if (isNumber(s)) return commasToPoints(s);
    // The formula holds the text as it came in, not the stripped copy.
    return textFormula(text);
}

std::string textFormula(std::string_view text) {
    std::string formula = "=\"";
    for (char c : text) {
        formula += c;
        if (c == '"') formula += '"';
    }
    formula += '"';
    return formula;
}

// from_chars takes a leading "-" but no "+", so the plus is removed here; "+-5" has to be refused
// explicitly, or it would then read as -5.
std::optional<double> parseDouble(std::string_view text) {
    std::string_view body = text;
    if (!body.empty() && body.front() == '+') {
        body.remove_prefix(1);
        if (!body.empty() && body.front() == '-') return std::nullopt;
    }
    std::string_view digits = body;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    // Only decimal notation: no "inf", "nan", no second sign.
    if (digits.empty() || !(digits.front() == '.' || (digits.front() >= '0' && digits.front() <= '9')))
        return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    // from_chars stops at the first character it can't use, so "12abc" is caught only by comparing
    // the end.
    if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
    return value;
}

std::optional<long long> parseInteger(std::string_view text) {
    std::string_view body = text;
    if (!body.empty() && body.front() == '+') {
        body.remove_prefix(1);
        if (!body.empty() && body.front() == '-') return std::nullopt;
    }
    long long value = 0;
    const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), value);
    if (ec != std::errc() || body.empty() || end != body.data() + body.size()) return std::nullopt;
    return value;
}

std::string formatDouble(double value) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The longest value has 20 characters with its sign, so the buffer always suffices and the error
// code needs no test.
std::string formatInteger(long long value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

}  // namespace lumeck
