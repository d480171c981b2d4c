/*
 * Decides which pages a page list names by testing its intervals one at a time, without storing
 * them. Both queries walk the list through forEachItem, which cuts it at the commas, has parseItem
 * turn each piece into an interval by way of readWholeNumber, and stops as soon as the callback
 * returns true. Pieces that do not parse are skipped, while an empty list admits every page.
 * Nothing is kept between calls, so each query parses the list again.
 */
#include "output_pages.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>

namespace lumeck {

namespace {

struct PageInterval {
    long long first = 0;
    long long last = 0;  // inclusive; last < first lists nothing
};

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

std::optional<long long> readWholeNumber(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars runs past all the digits even when the value overflows, so
    // "99999999999999999999x" is refused here, before the clamp below could accept it.
    if (end != text.data() + text.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) return text.front() == '-' ? LLONG_MIN : LLONG_MAX;
    if (ec != std::errc()) return std::nullopt;
    return value;
}

namespace {

std::optional<PageInterval> parseItem(std::string_view item) {
    item = trimmed(item);
    if (auto single = readWholeNumber(item)) return PageInterval{*single, *single};
    // A range: the "-" that joins the two numbers is the first one after
    // the first character (which may be a sign).
    auto dash = item.find('-', 1);
    if (dash == std::string_view::npos) return std::nullopt;
    // "-5--2" splits at index 2 into -5 and -2; "5-" leaves an empty second half and is refused.
    auto a = readWholeNumber(item.substr(0, dash));
    auto b = readWholeNumber(item.substr(dash + 1));
    if (!a || !b) return std::nullopt;
    return PageInterval{*a, *b};
}

template <typename F>
void forEachItem(std::string_view list, F&& f) {
    std::size_t start = 0;
    while (true) {
        auto comma = list.find(',', start);
        auto item = list.substr(start, comma == std::string_view::npos ? list.npos : comma - start);
        if (auto interval = parseItem(item)) {
            if (f(*interval)) return;
        }
        if (comma == std::string_view::npos) return;
        start = comma + 1;
    }
}

}  // namespace

bool pageListed(std::string_view list, long long page) {
    if (list.empty()) return true;
    bool listed = false;
    forEachItem(list, [&](const PageInterval& i) {
        listed = i.first <= page && page <= i.last;
        return listed;
    });
    return listed;
}

bool morePagesListed(std::string_view list, long long page, long long totalPages) {
    if (list.empty()) return true;
    // Past this check page is below totalPages, so page + 1 cannot overflow.
    if (page >= totalPages) return false;
    bool more = false;
    // Some q of an interval with page < q <= totalPages.
    const long long low = page + 1;
    forEachItem(list, [&](const PageInterval& i) {
        // For "3-7" after page 5 of 6, max(3, 6) <= min(7, 6) holds: page 6 is still to come.
        more = std::max(i.first, low) <= std::min(i.last, totalPages);
        return more;
    });
    return more;
}

}  // namespace lumeck
