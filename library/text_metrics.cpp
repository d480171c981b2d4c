/*
 * Parses a comma-separated font description, turns it into a font scaled to a canvas, counts the
 * lines a text takes at a given width, and writes numbers with fixed decimals. An absent size
 * stays empty in the FontSpec until fontOf fills it from the canvas. Line counting works on
 * metrics the caller supplies, adding up one advance per byte. No state is kept between calls.
 */
#include "text_metrics.h"

#include "pageprinter/mul_div.h"
#include "report/option_values.h"
#include "util/numbers.h"
#include "util/strings.h"

#include <charconv>
#include <climits>
#include <stdexcept>

namespace lumeck::library {

namespace {

// A blank or a control character: what a wrapped line drops after a piece.
bool isBlankOrControl(unsigned char c) { return c <= ' '; }

int wholeSize(const std::string& field) {
    const auto size = parseInteger(trimBlanks(field));
    if (!size || *size < INT_MIN || *size > INT_MAX)
        throw std::invalid_argument("the font size " + field + " is no whole number");
    return int(*size);
}

// The longest prefix of text no wider than width, at least one character:
// fitPrinterText.
std::size_t fittingLength(const FontMetrics& fm, std::string_view text, long long width) {
    // The sum is 64 bits wide, so long texts do not overflow it. Returning at least 1 keeps the
    // caller's loop moving when even one character is too wide.
    long long sum = 0;
    std::size_t n = 0;
    while (n < text.size()) {
        // The cast keeps bytes above 127 from becoming negative indexes.
        sum += fm.advance[static_cast<unsigned char>(text[n])];
        if (sum > width) break;
        ++n;
    }
    return n == 0 ? 1 : n;
}

}  // namespace

FontSpec readFontSpec(std::string_view text, bool sizeRequired) {
    FontSpec spec;
    const int fields = fieldCount(text, ',');
    spec.name = getField(1, text, ',');
    const std::string size = getField(2, text, ',');
    if (sizeRequired)
        spec.size = wholeSize(size);
    else if (fields >= 2 && isNumber(size))
        spec.size = wholeSize(size);
    for (int n = 3; n <= fields; ++n) {
        const std::string style = getField(n, text, ',');
        // An empty field, as in "X,10,,B", has no first letter to look at.
        if (style.empty()) continue;
        switch (asciiUpper(style[0])) {
            case 'B': spec.bold = true; break;
            case 'I': spec.italic = true; break;
            case 'U': spec.underline = true; break;
            case 'K': spec.strikeOut = true; break;
            default: break;
        }
    }
    return spec;
}

Font fontOf(const FontSpec& spec, const Canvas& canvas) {
    Font font = canvas.font();
    font.name = spec.name;
    if (spec.size) font.size = *spec.size;
    // The height depends on the size, so it is worked out after the size is settled.
    font.height = fontHeightFor(font.size, canvas.dpiY());
    font.bold = spec.bold;
    font.italic = spec.italic;
    font.underline = spec.underline;
    font.strikeOut = spec.strikeOut;
    font.escapement = 0;
    return font;
}

long long wrappedLineCount(const FontMetrics& fm, std::string_view text, int width) {
    long long lines = 0;
    std::size_t start = 0;
    while (true) {
        // Without a further line feed, find gives npos, which min turns into the end of the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (fm.width(line) <= width) {
            ++lines;
        } else {
            long long pieces = 0;
            std::size_t pos = 0;
            while (pos < line.size()) {
                const std::string_view rest = line.substr(pos);
                std::size_t n = fittingLength(fm, rest, width);
                // With 10 dots a character and width 50, "ab cdefg" first fits 5, inside a word;
                // the cut moves back to 3, giving "ab " and "cdefg", 2 pieces.
                if (n < rest.size() && !isBlankOrControl(static_cast<unsigned char>(rest[n]))) {
                    // The cut falls inside a word: back to its last break.
                    std::size_t cut = n;
                    auto breaksAfter = [&](std::size_t i) {
                        return isBlankOrControl(static_cast<unsigned char>(rest[i])) || rest[i] == '-';
                    };
                    while (cut > 0 && !breaksAfter(cut - 1)) --cut;
                    if (cut > 0) n = cut;
                }
                ++pieces;
                pos += n;
                while (pos < line.size() && isBlankOrControl(static_cast<unsigned char>(line[pos]))) ++pos;
            }
            lines += pieces > 0 ? pieces : 1;
        }
        // A text ending in a line feed gets one more pass, so "a\n" counts 2.
        if (end >= text.size()) break;
        start = end + 1;
    }
    return lines;
}

std::string fixedPoint(double value, int decimals) {
    // The largest double has 309 digits before the point; with sign and point that leaves room for
    // 89 decimals. A longer result sets ec and throws.
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (ec != std::errc()) throw std::invalid_argument("no number to write");
    return std::string(buffer, end);
}

}  // namespace lumeck::library
