/*
 * Compares, splits, cuts and replaces text byte by byte, so folding case never changes a text's
 * length. Positions and field numbers start at 1 for the caller and become zero-based offsets
 * inside, which leaves 0 free to mean "not found" in posOf and fieldIndex. startsText and
 * fieldIndex compare through sameText, while replaceAll searches copies folded by ansiUpper.
 * Nothing is kept between calls.
 */
#include "strings.h"

#include <algorithm>

namespace lumeck {

std::string asciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = asciiUpper(c);
    return out;
}

char ansiUpper(char c) {
    // char may be signed, and then bytes from 0x80 up would be negative and miss the ranges below.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') return static_cast<char>(b - 0x20);
    // Latin-1 letters a-grave to thorn, less the division sign.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) return static_cast<char>(b - 0x20);
    // These letters don't lie 0x20 above their capitals, so they are mapped one by one.
    switch (b) {
    case 0x9A: return static_cast<char>(0x8A);  // s caron
    case 0x9C: return static_cast<char>(0x8C);  // oe
    case 0x9E: return static_cast<char>(0x8E);  // z caron
    case 0xFF: return static_cast<char>(0x9F);  // y diaeresis
    default: return c;
    }
}

std::string ansiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = ansiUpper(c);
    return out;
}

// The sizes must be compared first, because std::equal reads as many bytes of b as a has.
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiUpper(x) == asciiUpper(y); });
}

bool startsText(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && sameText(text.substr(0, prefix.size()), prefix);
}

bool startsStr(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Skips n - 1 separators. In "a;;b" field 3 is "b" and field 2 is empty, which looks the same as a
// missing field.
std::string getField(int n, std::string_view text, char separator) {
    if (n < 1 || text.empty()) return {};
    std::size_t begin = 0;
    for (int i = 1; i < n; ++i) {
        const std::size_t sep = text.find(separator, begin);
        if (sep == std::string_view::npos) return {};
        begin = sep + 1;
    }
    const std::size_t end = text.find(separator, begin);
    return std::string(text.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin));
}

int fieldCount(std::string_view text, char separator) {
    return static_cast<int>(std::count(text.begin(), text.end(), separator)) + 1;
}

// An empty value matches the first empty field: 2 in "a;;b", and 1 in an empty list.
int fieldIndex(std::string_view value, std::string_view list, char separator) {
    std::size_t begin = 0;
    for (int n = 1;; ++n) {
        const std::size_t end = list.find(separator, begin);
        const std::string_view field =
            list.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
        if (sameText(field, value)) return n;
        if (end == std::string_view::npos) return 0;
        begin = end + 1;
    }
}

std::string safeCopy(std::string_view text, int start, int count) {
    if (count <= 0) return {};
    // A start below 1 does not shorten the count: start -2 with count 3 gives the first three
    // characters.
    const std::size_t from = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    if (from >= text.size()) return {};
    return std::string(text.substr(from, static_cast<std::size_t>(count)));
}

int posOf(std::string_view text, std::string_view part) {
    if (part.empty()) return 0;
    const std::size_t at = text.find(part);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string replaceAll(std::string_view text, std::string_view oldPart, std::string_view newPart) {
    if (oldPart.empty()) return std::string(text);
    // Folding keeps every byte in its place, so positions found in the
    // folded text are positions in the original.
    const std::string foldedText = ansiUpper(text);
    const std::string foldedOld = ansiUpper(oldPart);
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    // The search goes on behind the match and never looks at inserted text, so replacing "aa" by
    // "b" in "aaa" gives "ba", and a newPart that contains oldPart cannot loop.
    for (std::size_t at; (at = foldedText.find(foldedOld, from)) != std::string::npos; from = at + oldPart.size()) {
        // Copied from the original, so the text between matches keeps its case.
        out.append(text.substr(from, at - from));
        out.append(newPart);
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace lumeck
