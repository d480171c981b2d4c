// Pure tables and text rules behind the printer tags: the paper name list,
// the paper bin names, the raw-data escapes of ESCAPE= and the matching of
// a PRINTER= value against the installed printers. Nothing here touches the
// printer object, so all of it can be tested as tables.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeck {

// The paper names in device-mode paper order: position n (1..68) is the
// device-mode paper size n, position 69 is CUSTOM.
constexpr int paperNameCount = 69;
constexpr int customPaperPosition = 69;
const std::array<std::string_view, paperNameCount>& paperNames();

// The names as one comma-separated text (read by the library's printer
// description).
const std::string& paperNameList();

// 1-based position of an upper-case name in the list (exact comparison);
// 0 when it is not there.
int paperPosition(std::string_view name);

// The largest value a 16-bit device-mode field holds.
constexpr long long deviceModeFieldMax = 32767;

// The bin number of an upper-case bin name (UPPER, LOWER, ...) or of a
// whole number; anything else is 7 (AUTO). An empty name counts as 0 (no
// bin). std::nullopt for a number a 16-bit device-mode field cannot hold
// (negative or above 32767), which the caller refuses.
std::optional<int> getBinNumber(std::string_view name);

// The raw printer data of an ESCAPE= value: "#" or "\" followed by three
// characters that read as a whole number give the byte of that number
// modulo 256; followed by three other characters they give "\" and those
// three. Every other byte is copied, NUL included. A sign with fewer than
// three characters after it is copied as it stands.
std::string parseEscape(std::string_view value);

// The printer a PRINTER= value selects among the names in the system's
// order, compared ignoring case: an equal name at once; else the last name
// that begins with the value; else the first name that contains it. The
// value is report text (Windows-1252 bytes), the names UTF-8. -1 when no
// name matches (an empty value matches none).
int matchPrinter(const std::vector<std::string>& names, std::string_view value);

}  // namespace lumeck
