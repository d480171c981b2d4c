/*
 * Lays a tagged line out as plain text of fixed width. layoutColumns first hides escaped "<"
 * characters, then walks the line: closed tags go to applyTag, which moves the column or sets a
 * decimal position, and other text is placed by ordinary or alignNumber. The Layout object carries
 * the column and the pending decimal position from one step to the next.
 */
#include "columns.h"

#include "numbers.h"
#include "strings.h"

#include <algorithm>
#include <optional>

namespace lumeck {

namespace {

constexpr char placeholder = 7;  // stands for an escaped "<" during the walk

// Far enough outside the line for any column arithmetic to stay harmless.
constexpr long long columnLimit = 1'000'000;

std::optional<long long> columnNumber(std::string_view text) {
    const std::optional<double> value = parseNumber(text);
    if (!value) return std::nullopt;
    // Rounding is half to even, so 2.5 gives column 2 and 3.5 gives column 4.
    return std::clamp(roundHalfEven(*value), -columnLimit, columnLimit);
}

class Layout {
public:
    Layout() : out_(layoutWidth, ' ') {}

    void put(long long column, char c) {
        // Columns count from 1. Characters outside the line are dropped, yet callers still advance
        // the column past them.
        if (column >= 1 && column <= layoutWidth) out_[static_cast<std::size_t>(column - 1)] = c;
    }

    // Expects the tag in upper case and without its angle brackets. Tags it does not know have no
    // effect and do not appear in the output.
    void applyTag(const std::string& tag) {
        if (startsStr(tag, "DECIMAL=")) {
            const std::string_view afterEquals = std::string_view(tag).substr(8);
            const std::string_view value = afterEquals.substr(0, afterEquals.find('='));
            // The value ends at a second "=", so DECIMAL=C20=X sets 20. A value that is no number
            // gives 0, which turns alignment off.
            if (!value.empty() && value.front() == 'C') decimal_ = columnNumber(value.substr(1)).value_or(0);
        } else if (!tag.empty() && tag.front() == 'C') {
            const std::string_view rest = std::string_view(tag).substr(1);
            if (const std::optional<long long> n = columnNumber(rest)) {
                // A sign makes the move relative: from column 10, C+5 goes to 15 and C-3 to 7,
                // while C5 goes to 5.
                const bool relative = !rest.empty() && (rest.front() == '+' || rest.front() == '-');
                column_ = std::clamp(relative ? column_ + *n : *n, -columnLimit, columnLimit);
            }
        }
    }

    // A decimal-aligned number starting at from; returns where the walk
    // goes on.
    std::size_t alignNumber(std::string_view s, std::size_t from) {
        // Searching from the next character makes end greater than from, so the walk advances even
        // when the text starts with an unclosed "<".
        std::size_t end = s.find('<', from + 1);
        if (end == std::string_view::npos) end = s.size();
        std::string_view number = s.substr(from, end - from);
        while (!number.empty() && static_cast<unsigned char>(number.front()) <= ' ') number.remove_prefix(1);
        while (!number.empty() && static_cast<unsigned char>(number.back()) <= ' ') number.remove_suffix(1);
        const std::size_t lastNonDigit = number.find_last_not_of("0123456789");
        const auto length = static_cast<long long>(number.size());
        // With decimal_ 20, "12.50" starts at 18 and has its point on 20; "125" has no such
        // character, starts at 17 and ends on 19, just before the point's column.
        const long long start = lastNonDigit == std::string_view::npos
                                    ? decimal_ - length
                                    : decimal_ - static_cast<long long>(lastNonDigit);  // that character on d
        for (long long k = 0; k < length; ++k) put(start + k, number[static_cast<std::size_t>(k)]);
        column_ = start + length;
        // The position serves one number; text after it is placed normally until another DECIMAL
        // tag.
        decimal_ = 0;
        return end;
    }

    void ordinary(char c) {
        // A blank moves on without erasing, so text placed earlier shows through: "abc<C1> x"
        // gives "axc".
        if (c != ' ') put(column_, c);
        ++column_;
    }

    bool aligning() const { return decimal_ != 0; }

    std::string finish() {
        // The "<" is restored only after the walk, when it can no longer be taken for the start of
        // a tag.
        std::replace(out_.begin(), out_.end(), placeholder, '<');
        return out_;
    }

private:
    std::string out_;
    long long column_ = 1;
    long long decimal_ = 0;
};

}  // namespace

std::string layoutColumns(std::string_view line) {
    std::string s;
    s.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '<') {
            s += placeholder;
            ++i;
        } else {
            s += line[i];
        }
    }

    Layout layout;
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            const std::size_t close = s.find('>', i + 1);
            if (close != std::string::npos) {
                layout.applyTag(asciiUpper(std::string_view(s).substr(i + 1, close - i - 1)));
                i = close + 1;
                continue;
            }
        }
        // Also reached for a "<" without a closing ">", which is kept as text.
        if (layout.aligning()) {
            i = layout.alignNumber(s, i);
        } else {
            layout.ordinary(s[i]);
            ++i;
        }
    }
    return layout.finish();
}

// Expects 1 to 26, giving A to Z; 27 would give "[".
char columnLetter(int n) { return asciiUpper(static_cast<char>(n + 64)); }

}  // namespace lumeck
