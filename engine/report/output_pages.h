// The page list of PAGES= (comma-separated page numbers and ranges such as
// 3-7) as intervals: which pages direct printing sends. The list is never
// expanded into pages, so a range of two billion pages costs nothing.
#pragma once

#include <optional>
#include <string_view>

namespace lumeck {

// A whole number with an optional sign and outer blanks; a number beyond
// 64 bits is taken as the largest (or smallest) value. std::nullopt for any
// other text.
std::optional<long long> readWholeNumber(std::string_view text);

// True when the list is empty or one of its items lists the page. An item
// that reads neither as a whole number nor as two whole numbers joined by
// "-" lists no page; numbers too large for 64 bits are taken as the
// largest value.
bool pageListed(std::string_view list, long long page);

// True when the list is empty or it lists some page q with
// page < q <= totalPages.
bool morePagesListed(std::string_view list, long long page, long long totalPages);

}  // namespace lumeck
