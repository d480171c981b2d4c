/*
 * Checks how a requested font becomes a table of whole-dot measurements. Each test builds a font
 * with the shared helper, asks fontMetrics for the matching table and compares it with figures
 * worked out from the em size, the resolution or the face's own units. Tables are handed out by
 * reference from a cache, so several tests compare addresses to prove that two requests share one
 * entry. The rest covers name resolution, glyph lookup by character set, fallback for unknown
 * names and the questions a caller asks before synthesising bold or italic.
 */
#include "platform/font_metrics.h"
#include "recording_canvas.h"

#include <gtest/gtest.h>

using namespace lumeck;
using lumeck::test::font;

namespace {
// GDI's MulDiv(size, dpi, 72) for whole point sizes.
int emHeight(int points, int dpi) { return (points * dpi + 36) / 72; }
}  // namespace

TEST(FontMetrics, CourierNew12PointAt600DpiIsSixtyDotsPerCharacter) {
    // (12 * 600 + 36) / 72 is 7236 / 72, which integer division cuts to 100. The expectations
    // below need this em of 100 dots, hence the ASSERT.
    ASSERT_EQ(emHeight(12, 600), 100);
    for (bool bold : {false, true})
        for (bool italic : {false, true}) {
            const FontMetrics& fm = fontMetrics(font("Courier New", 100, bold, italic));
            EXPECT_EQ(fm.familyName, "Liberation Mono");
            for (int b = 0x20; b < 0x100; ++b) {
                // 0x7F is a control code, and some bytes from 0x80 to 0x9F may have no glyph, so
                // neither has to be 60 dots wide. From 0xA0 on, a missing glyph is not excused.
                if (b == 0x7F || (b >= 0x80 && b < 0xA0 && fm.glyph[b] == 0)) continue;
                EXPECT_EQ(fm.advance[b], 60) << "byte " << b << " bold " << bold << " italic " << italic;
            }
            // Twelve characters of 60 dots each.
            EXPECT_EQ(fm.width("Hello, world"), 720);
            EXPECT_TRUE(fm.isFixedPitch);
        }
}

TEST(FontMetrics, OblongDotsMeasureAdvancesInHorizontalDots) {
    // 12 pt on a 600 x 300 dpi printer: the em is 50 vertical dots and a
    // Courier character is still a tenth of an inch, 60 horizontal dots.
    Font f = font("Courier New", emHeight(12, 300));
    // The em is (12 * 300 + 36) / 72 = 50 dots. At equal resolutions 'A' takes 30 dots; doubling
    // the horizontal resolution makes it 60 while the height stays as it was.
    const FontMetrics& oblong = fontMetrics(f, 600, 300);
    EXPECT_EQ(oblong.advance['A'], 60);
    EXPECT_EQ(oblong.height, fontMetrics(f).height);
    // Equal resolutions take the same cache entry as a call without any, whatever their value.
    EXPECT_EQ(&fontMetrics(f, 300, 300), &fontMetrics(f));
    EXPECT_EQ(fontMetrics(f).advance['A'], 30);
}

TEST(FontMetrics, WindowsFamiliesResolveToLiberation) {
    EXPECT_EQ(resolvedFamily("Courier New"), "Liberation Mono");
    EXPECT_EQ(resolvedFamily("courier new"), "Liberation Mono");
    EXPECT_EQ(resolvedFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(resolvedFamily("ARIAL"), "Liberation Sans");
    EXPECT_EQ(resolvedFamily("Times New Roman"), "Liberation Serif");
    EXPECT_EQ(resolvedFamily("Liberation Serif"), "Liberation Serif");
}

TEST(FontMetrics, ProportionalAdvancesAreEmScaledAndRoundedToWholeDots) {
    // Liberation Sans (2048 units per em): A 1366, i 455, space 569, W 1933.
    const FontMetrics& fm = fontMetrics(font("Arial", 100));
    // 1366 * 100 / 2048 = 66.70, rounded to the nearest dot. Rounding happens per character, so a
    // string's width is the sum of rounded advances.
    EXPECT_EQ(fm.advance['A'], 67);  // 66.70
    EXPECT_EQ(fm.advance['i'], 22);  // 22.22
    EXPECT_EQ(fm.advance[' '], 28);  // 27.78
    EXPECT_EQ(fm.advance['W'], 94);  // 94.38
    EXPECT_EQ(fm.width("AiW"), 67 + 22 + 94);
    EXPECT_FALSE(fm.isFixedPitch);
    // Bold has its own widths.
    EXPECT_EQ(fontMetrics(font("Arial", 100, true)).advance['A'], 72);  // 1479 -> 72.22
}

TEST(FontMetrics, CellHeightFollowsWindowsAscentAndDescent) {
    // usWinAscent / usWinDescent scaled: Liberation Mono 1705/615, Sans 1854/434.
    const FontMetrics& mono = fontMetrics(font("Courier New", 100));
    // 1705 * 100 / 2048 = 83.25 and 615 * 100 / 2048 = 30.03 round separately to 83 and 30. The
    // cell height is their sum, and the internal leading is what exceeds the em: 113 - 100 = 13.
    EXPECT_EQ(mono.ascent, 83);
    EXPECT_EQ(mono.descent, 30);
    EXPECT_EQ(mono.height, 113);
    EXPECT_EQ(mono.internalLeading, 13);
    EXPECT_EQ(mono.externalLeading, 0);
    const FontMetrics& sans = fontMetrics(font("Arial", 100));
    // 1854 * 100 / 2048 = 90.53 goes up to 91, and 434 gives 21.19, so 21.
    EXPECT_EQ(sans.ascent, 91);
    EXPECT_EQ(sans.descent, 21);
    EXPECT_EQ(sans.height, 112);
    EXPECT_EQ(sans.externalLeading, 3);
    EXPECT_EQ(sans.averageCharWidth, 58);  // xAvgCharWidth 1187
}

TEST(FontMetrics, WidthsAddUpRunByRun) {
    lumeck::test::RecordingCanvas c;
    for (const char* name : {"Arial", "Times New Roman", "Courier New"})
        for (int height : {17, 42, 100, 233}) {
            c.setFont(font(name, height));
            std::string line = "The quick brown fox, 1.234,56 \xE4\xF6\xFC \x80";
            int sum = 0;
            // The 35 bytes are measured in seven pieces of five. Kerning across a cut, or rounding
            // the total instead of each advance, would make the sum differ from the whole line's
            // width.
            for (size_t i = 0; i < line.size(); i += 5) sum += c.textWidth(std::string_view(line).substr(i, 5));
            EXPECT_EQ(sum, c.textWidth(line)) << name << " " << height;
            EXPECT_EQ(c.textHeight(line), fontMetrics(c.font()).height);
        }
}

TEST(FontMetrics, CacheGivesOneStableTablePerFontSizeAndCharset) {
    // The reference is kept while further sizes and families are looked up, so a table must not
    // move when the cache grows.
    const FontMetrics& a = fontMetrics(font("Arial", 50));
    fontMetrics(font("Arial", 51));
    fontMetrics(font("Courier New", 50));
    EXPECT_EQ(&a, &fontMetrics(font("Arial", 50)));
    EXPECT_EQ(&a, &fontMetrics(font("arial", 50)));
    EXPECT_NE(&a, &fontMetrics(font("Arial", 51)));
    EXPECT_NE(&a, &fontMetrics(font("Arial", 50, false, false, charset::Russian)));
    // Colour, underline and escapement do not change the metrics.
    Font f = font("Arial", 50);
    f.color = rgb(255, 0, 0);
    f.underline = true;
    f.escapement = 900;
    EXPECT_EQ(&a, &fontMetrics(f));
}

TEST(FontMetrics, GlyphsFollowTheCharacterSet) {
    const FontMetrics& west = fontMetrics(font("Arial", 100));
    const FontMetrics& cyr = fontMetrics(font("Arial", 100, false, false, charset::Russian));
    EXPECT_NE(west.glyph['A'], 0u);
    // Both character sets use the same glyph for 'A'; from 0xC0 on a byte depends on the code
    // page.
    EXPECT_EQ(west.glyph['A'], cyr.glyph['A']);
    EXPECT_NE(west.glyph[0xC0], 0u);      // À
    EXPECT_NE(cyr.glyph[0xC0], 0u);       // А (Cyrillic)
    EXPECT_NE(west.glyph[0xC0], cyr.glyph[0xC0]);
    EXPECT_NE(west.glyph[0x80], 0u);      // €
    EXPECT_FALSE(west.file.empty());
    EXPECT_FALSE(west.postScriptName.empty());
}

TEST(FontMetrics, SymbolFontMapsBytesToItsSymbols) {
    const FontMetrics& sym = fontMetrics(font("Symbol", 100, false, false, charset::Symbol));
    EXPECT_NE(sym.glyph['a'], 0u);  // alpha
    EXPECT_GT(sym.advance['a'], 0);
}

TEST(FontMetrics, UnknownFontFallsBackToAnInstalledOne) {
    const FontMetrics& fm = fontMetrics(font("No Such Font Family 1234", 100));
    EXPECT_FALSE(fm.familyName.empty());
    EXPECT_GT(fm.advance['x'], 0);
    // The cell includes leading, so even a substitute face must come out taller than its em of
    // 100.
    EXPECT_GT(fm.height, 100);
    EXPECT_FALSE(fm.file.empty());
}

TEST(FontMetrics, DegenerateHeightsStillMeasure) {
    EXPECT_GE(fontMetrics(font("Arial", 0)).height, 1);
    // The sign of the height is ignored, down to sharing the cache entry.
    EXPECT_EQ(&fontMetrics(font("Arial", -100)), &fontMetrics(font("Arial", 100)));
}

TEST(FontMetrics, InstalledFamiliesAreSortedAndIncludeTheWindowsNames) {
    auto names = installedFontFamilies();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const char* n : {"Arial", "Courier New", "Times New Roman", "Liberation Sans"})
        EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
}

TEST(FontMetrics, StylesTheFaceLacksAreMarkedForSynthesis) {
    Font bold = font("Arial", 100, true, true);
    const FontMetrics& sans = fontMetrics(bold);
    EXPECT_GE(sans.weight, 600);
    EXPECT_TRUE(sans.italicFace);
    // The requested font is passed in because the answer depends on both sides: a style counts as
    // lacking when it is asked for and the face does not have it.
    EXPECT_FALSE(sans.lacksBold(bold));
    EXPECT_FALSE(sans.lacksItalic(bold));
    // The symbol font has a regular face only.
    Font sym = font("Standard Symbols PS", 100, true, true);
    const FontMetrics& fm = fontMetrics(sym);
    EXPECT_EQ(fm.familyName, "Standard Symbols PS");
    EXPECT_TRUE(fm.lacksBold(sym));
    EXPECT_TRUE(fm.lacksItalic(sym));
    // The regular face is not bold, but nobody asked for bold, so nothing is lacking.
    EXPECT_FALSE(fontMetrics(font("Arial", 100)).lacksBold(font("Arial", 100)));
}
