#include "printer_settings_tables.h"

#include "platform/text_codec.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <climits>

namespace lumeck {

const std::array<std::string_view, paperNameCount>& paperNames() {
    static const std::array<std::string_view, paperNameCount> names = {
        "LETTER", "LETTERSMALL", "TABLOID", "LEDGER", "LEGAL", "STATEMENT", "EXECUTIVE",
        "A3", "A4", "A4SMALL", "A5", "B4", "B5", "FOLIO", "QUARTO", "10X14", "11X17", "NOTE",
        "ENV_9", "ENV_10", "ENV_11", "ENV_12", "ENV_14", "CSHEET", "DSHEET", "ESHEET",
        "ENV_DL", "ENV_C5", "ENV_C3", "ENV_C4", "ENV_C6", "ENV_C65", "ENV_B4", "ENV_B5",
        "ENV_B6", "ENV_ITALY", "ENV_MONARCH", "ENV_PERSONAL", "FANFOLD_US",
        "FANFOLD_STD_GERMAN", "FANFOLD_LGL_GERMAN", "ISO_B4", "JAPANESE_POSTCARD", "9X11",
        "10X11", "15X11", "ENV_INVITE", "RESERVED_48", "RESERVED_49", "LETTER_EXTRA",
        "LEGAL_EXTRA", "TABLOID_EXTRA", "A4_EXTRA", "LETTER_TRANSVERSE", "A4_TRANSVERSE",
        "LETTER_EXTRA_TRANSVERSE", "A_PLUS", "B_PLUS", "LETTER_PLUS", "A4_PLUS",
        "A5_TRANSVERSE", "B5_TRANSVERSE", "A3_EXTRA", "A5_EXTRA", "B5_EXTRA", "A2",
        "A3_TRANSVERSE", "A3_EXTRA_TRANSVERSE", "CUSTOM"};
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
    return it == names.end() ? 0 : int(it - names.begin()) + 1;
}

namespace {

// A whole number, optionally signed, and nothing else.
std::optional<long long> wholeNumber(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) return text.front() == '-' ? LLONG_MIN : LLONG_MAX;
    if (ec != std::errc()) return std::nullopt;
    return value;
}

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

std::optional<int> getBinNumber(std::string_view name) {
    for (const auto& bin : binTable)
        if (bin.name == name) return bin.number;
    if (name.empty()) return 0;
    if (auto n = wholeNumber(name)) {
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
        if ((c == '#' || c == '\\') && i + 3 < value.size()) {
            std::string_view code = value.substr(i + 1, 3);
            if (auto n = wholeNumber(code)) {
                out += char(static_cast<unsigned char>(((*n % 256) + 256) % 256));
            } else {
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
        if (name.startsWith(wanted, Qt::CaseInsensitive)) {
            candidate = i;
        } else if (candidate < 0 && name.contains(wanted, Qt::CaseInsensitive)) {
            candidate = i;
        }
    }
    return candidate;
}

}  // namespace lumeck
