// Font metrics: finds the font file for a name and style (fontconfig) and
// gives each byte's advance at a device size (FreeType, unhinted, rounded to
// whole dots). Results are cached per font, style, height and character set,
// so a width costs one table lookup per character and is the same on every
// machine. Courier New, Arial and Times New Roman resolve to the metric
// compatible Liberation Mono, Sans and Serif.
#pragma once

#include "canvas.h"

#include <array>
#include <limits>
#include <string>
#include <string_view>

namespace lumeck {

struct FontMetrics {
    std::array<int, 256> advance{};  // dots, per byte of the font's character set
    std::array<unsigned, 256> glyph{};  // glyph index of the font file, per byte (0 = none)
    int ascent = 0;          // dots above the base line
    int descent = 0;         // dots below it
    int height = 0;          // ascent + descent (the cell height)
    int internalLeading = 0; // height - em height
    int externalLeading = 0;
    int averageCharWidth = 0;
    int maxCharWidth = 0;
    int unitsPerEm = 2048;
    std::string file;        // path of the font file used
    int faceIndex = 0;       // face inside the file
    std::string familyName;  // the family found
    std::string postScriptName;
    bool isFixedPitch = false;
    bool isTrueType = true;
    // Decoration lines, in dots: the top of the underline below the base
    // line, the top of the strike-out line above it, and their thickness.
    int underlinePosition = 0;
    int underlineThickness = 1;
    int strikeOutPosition = 0;
    int strikeOutThickness = 1;
    // The face found: its weight (100..900, 400 regular, 700 bold) and
    // whether it is italic. A bold or italic font whose face is not gets a
    // synthesized style when drawn (emboldened outlines, a slant of 12 degrees).
    int weight = 400;
    bool italicFace = false;
    bool lacksBold(const Font& f) const { return f.bold && weight < 600 && !file.empty(); }
    bool lacksItalic(const Font& f) const { return f.italic && !italicFace && !file.empty(); }

    int widest = 0;          // the largest advance (0: not known)

    // The sum of the advances, saturated to the range of a dot count: in
    // 32 bits where no sum of that many advances can leave the range (the
    // common case, and the faster loop), else in 64.
    int width(std::string_view bytes) const {
        if (widest > 0 && bytes.size() <= std::size_t(std::numeric_limits<int>::max() / widest)) {
            int w = 0;
            for (unsigned char c : bytes) w += advance[c];
            return w;
        }
        long long w = 0;
        for (unsigned char c : bytes) w += advance[c];
        return saturatedDots(w);
    }
};

// Metrics of a font at its `height` (dots); never fails: a font that is not
// installed falls back to fontconfig's best match.
const FontMetrics& fontMetrics(const Font& font);
// Metrics on a device with the given resolution: where its dots are not
// square, advances and widths are in horizontal dots (the em height stays
// in vertical dots), as a printer of 600 x 300 dpi draws them.
const FontMetrics& fontMetrics(const Font& font, int dpiX, int dpiY);

// The family name that a report's font name resolves to (for example
// "Courier New" -> "Liberation Mono").
std::string resolvedFamily(const std::string& name);

// Installed font families, sorted, for font lists.
std::vector<std::string> installedFontFamilies();

}  // namespace lumeck
