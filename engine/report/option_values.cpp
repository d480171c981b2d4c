/*
 * Parses option text without keeping any state. A length becomes a dot count, while a page list is
 * only checked for form, not expanded. Bad input gives 0 or false, so callers cannot tell a
 * malformed length from a zero one.
 */
#include "option_values.h"

#include "util/numbers.h"
#include "util/strings.h"

#include <algorithm>
#include <climits>

namespace lumeck {

std::string trimBlanks(std::string_view text) {
    // The unsigned casts keep bytes above 127 from comparing as negative and being trimmed as
    // blanks.
    std::size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
    return std::string(text.substr(b, e - b));
}

int unitsToDots(std::string_view value, int dpi) {
    const std::string upper = asciiUpper(value);
    double dots = 0;
    if (upper.size() >= 2 && upper.compare(upper.size() - 2, 2, "MM") == 0) {
        std::string_view number = value.substr(0, value.size() - 2);
        if (!isNumber(number)) return 0;
        dots = toFloat(number) * dpi / 25.4;
    } else if (!upper.empty() && upper.back() == 'I') {
        std::string_view number = value.substr(0, value.size() - 1);
        if (!isNumber(number)) return 0;
        dots = toFloat(number) * dpi;
    } else {
        return 0;
    }
    // At 201 dpi "0.5I" is 100.5 dots and gives 100; at 203 dpi it is 101.5 and gives 102.
    long long rounded = roundHalfEven(dots);
    // Half the int range lets a caller add two results without overflow.
    return int(std::clamp<long long>(rounded, INT_MIN / 2, INT_MAX / 2));
}

namespace {
bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

bool isPageList(std::string_view list) {
    std::size_t start = 0;
    for (;;) {
        std::size_t comma = list.find(',', start);
        std::string item = trimBlanks(list.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                        : comma - start));
        std::size_t dash = item.find('-');
        // Splitting at the first dash makes "1-2-3" fail, as "2-3" is not all digits; "3-" fails
        // on its empty right side.
        bool ok = dash == std::string::npos
                      ? allDigits(item)
                      : allDigits(trimBlanks(std::string_view(item).substr(0, dash))) &&
                            allDigits(trimBlanks(std::string_view(item).substr(dash + 1)));
        if (!ok) return false;
        if (comma == std::string_view::npos) return true;
        // After a trailing comma, start equals the list's size, so the next item is empty and the
        // list is rejected.
        start = comma + 1;
    }
}

}  // namespace lumeck
