/*
 * Turns the text of printer tags into paper positions, bin numbers, raw bytes and printer indexes.
 * The paper list is built once, on first use, and both the comma-separated text and the position
 * lookup come from it, so they agree. A failed lookup is 0 for a paper and -1 for a printer, while
 * a bin number out of range gives nullopt.
 */
#include "printer_settings_tables.h"

#include "output_pages.h"

#include "printers/papers.h"
#include "platform/text_codec.h"

#include <QString>

#include <algorithm>

namespace lumeck {

const std::array<std::string_view, paperNameCount>& paperNames() {
    // The device-mode papers of the printer system, in code order, then CUSTOM.
    static const std::array<std::string_view, paperNameCount> names = [] {
        std::array<std::string_view, paperNameCount> list{};
        const auto papers = standardPapers();
        // The loop stops before the last entry, which is kept for CUSTOM; if the system has fewer
        // papers, the entries between stay empty.
        for (std::size_t i = 0; i + 1 < list.size() && i < papers.size(); ++i) list[i] = papers[i].name;
        list.back() = kCustomPaperName;
        return list;
    }();
    return names;
}

const std::string& paperNameList() {
    static const std::string list = [] {
        std::string s;
        for (auto name : paperNames()) {
            if (!s.empty()) s += ',';
            s += name;
        }
        return s;
    }();
    return list;
}

int paperPosition(std::string_view name) {
    const auto& names = paperNames();
    auto it = std::find(names.begin(), names.end(), name);
    // Positions start at 1, which leaves 0 free for "not found".
    return it == names.end() ? 0 : int(it - names.begin()) + 1;
}

namespace {

struct BinName {
    std::string_view name;
    int number;
};

constexpr BinName binTable[] = {
    {"AUTO", 7},   {"CASSETTE", 14}, {"ENVELOPE", 5}, {"ENVMANUAL", 6}, {"LARGECAPACITY", 11},
    {"LARGEFMT", 10}, {"LOWER", 2},  {"MANUAL", 4},   {"MIDDLE", 3},    {"ONLYONE", 1},
    {"SMALLFMT", 9}, {"TRACTOR", 8}, {"UPPER", 1},
};

}  // namespace

// Names are tried before numbers: "LOWER" gives 2, "12" gives 12, "40000" is refused and an
// unknown word gives 7.
std::optional<int> getBinNumber(std::string_view name) {
    for (const auto& bin : binTable)
        if (bin.name == name) return bin.number;
    if (name.empty()) return 0;
    if (auto n = readWholeNumber(name)) {
        if (*n < 0 || *n > deviceModeFieldMax) return std::nullopt;
        return int(*n);
    }
    return 7;
}

std::string parseEscape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    std::size_t i = 0;
    while (i < value.size()) {
        char c = value[i];
        // The test asks for three characters after the sign, so "#27" at the end of the value is
        // copied as text.
        if ((c == '#' || c == '\\') && i + 3 < value.size()) {
            std::string_view code = value.substr(i + 1, 3);
            if (auto n = readWholeNumber(code)) {
                // The second modulo brings negative numbers into 0 to 255: 300 gives 44 and -1
                // gives 255.
                out += char(static_cast<unsigned char>(((*n % 256) + 256) % 256));
            } else {
                // Either sign comes out as a backslash here: "#abc" becomes "\abc".
                out += '\\';
                out += code;
            }
            i += 4;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

int matchPrinter(const std::vector<std::string>& names, std::string_view value) {
    if (value.empty()) return -1;
    const QString wanted = toQString(value);
    int candidate = -1;
    for (int i = 0; i < int(names.size()); ++i) {
        const QString name = QString::fromStdString(names[i]);
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) return i;
        // A later beginning replaces any earlier candidate, while a containing name counts only
        // when there is none. For "lab", the names "Old Lab", "Lab A", "Lab B" make the candidate
        // 0, 1, then 2.
        if (name.startsWith(wanted, Qt::CaseInsensitive)) {
            candidate = i;
        } else if (candidate < 0 && name.contains(wanted, Qt::CaseInsensitive)) {
            candidate = i;
        }
    }
    return candidate;
}

}  // namespace lumeck
