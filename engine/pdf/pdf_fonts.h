// Fonts of a PDF document. Every (font file, em height, aspect, character
// set) that the pages draw with becomes one font resource whose widths are
// the font-metrics layer's advances, so the PDF places each glyph where the
// other canvases do. By font mode a resource is
//   - composite: Type0 / CIDFontType2 (or CIDFontType0 for CFF outlines)
//     whose codes are the report's bytes, one a glyph: an embedded one-byte
//     CMap takes each byte to its glyph id (CID = glyph id), the font file
//     is embedded as a subset of the glyphs used (HarfBuzz, glyph ids kept)
//     and a ToUnicode map gives each byte the character of its character
//     set (so the same glyph can stand for different characters);
//   - simple: a TrueType font with WinAnsiEncoding and Widths, not embedded;
//   - standard: one of the 14 standard Type 1 fonts with WinAnsiEncoding.
// Font dictionaries are written when the document finishes.
#pragma once

#include "pdf_writer.h"

#include "platform/font_metrics.h"

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumeck::pdf {

class ObjectFile;
struct FaceData;

// Line metrics of a face for underline and strike-out, in em units
// (fractions of the em height), positive above the base line.
struct LineMetrics {
    double underlineTop = -0.1, underlineSize = 0.05;
    double strikeTop = 0.3, strikeSize = 0.05;
};

struct FontResource {
    enum class Kind { Composite, Simple, Standard };
    Kind kind = Kind::Composite;
    std::string name;  // resource name, "F1"
    int object = 0;    // the font dictionary
    FaceData* face = nullptr;  // the measured face (also for standard fonts)
    std::string baseName;      // simple and standard fonts: the /BaseFont
    int charset = 1;
    std::array<unsigned, 256> glyph{};
    std::array<double, 256> width{};      // text space units (1000 per em), as written
    std::array<char32_t, 256> unicode{};     // per byte, from the character set
    std::map<unsigned, double> glyphWidths;  // composite: the glyphs drawn, as in /W
    std::array<bool, 256> seen{};            // composite: bytes drawn so far

    // Whether the byte has something to draw (control bytes and bytes
    // without a glyph in a composite font have not).
    bool drawable(unsigned char b) const {
        if (b < 32 && charset != charset::Symbol) return false;
        return kind != Kind::Composite || glyph[b] != 0;
    }
    // Records the use of byte b (its code in the content: every resource
    // maps the bytes of its character set) and returns the width the PDF
    // gives it (text space units).
    double use(unsigned char b) {
        if (kind == Kind::Composite && !seen[b]) recordFirstUse(b);
        return width[b];
    }
    const LineMetrics& lines() const;
    // The face found has no bold (italic) style of its own for a font that
    // asks for it: the canvas then emboldens (slants) the outlines.
    bool lacksBold(const Font& font) const;
    bool lacksItalic(const Font& font) const;

private:
    void recordFirstUse(unsigned char b);
};

class FontRegistry {
public:
    FontRegistry(ObjectFile& out, FontMode mode);
    ~FontRegistry();
    FontRegistry(const FontRegistry&) = delete;
    FontRegistry& operator=(const FontRegistry&) = delete;

    // Family names (as reports name them) that are never embedded.
    void setExcludedFonts(std::vector<std::string> names);
    // For PDF/A: every font that can be embedded is, whatever the mode and
    // the excluded fonts say, and an embedded font's widths are those of
    // its font program (the text composer's TJ adjustments then place each
    // glyph at the canvas's advance). Set before the first resource.
    void setEmbedAll(bool on);

    // The resource for text in `font` (its em height in dots) whose metrics
    // are `fm`; aspect = horizontal / vertical resolution.
    FontResource& resourceFor(const Font& font, const FontMetrics& fm, double aspect);

    // Writes every font dictionary, descriptor, font file and ToUnicode map.
    void writeAll();

private:
    FontResource& lookupResource(const Font& font, const FontMetrics& fm, double aspect);
    FaceData* faceFor(const FontMetrics& fm);
    FontResource::Kind kindFor(const Font& font, const FaceData* face) const;
    void writeComposite(FaceData& face, const std::vector<FontResource*>& resources);
    void writeSimple(FontResource& r);
    void writeStandard(FontResource& r);

    ObjectFile& out_;
    FontMode mode_;
    bool embedAll_ = false;
    std::vector<std::string> excluded_;  // upper-cased
    std::map<std::pair<std::string, int>, std::unique_ptr<FaceData>> faces_;
    std::unordered_map<std::string, std::unique_ptr<FontResource>> resources_;
    std::map<std::string, int> simpleDescriptors_;  // by /BaseFont
    std::vector<FontResource*> order_;  // creation order, for stable output
    struct Recent {
        std::string name;
        bool bold = false, italic = false;
        int charset = 0, height = 0;
        double aspect = 0;
        std::string file;
        int faceIndex = 0, cellHeight = 0, internalLeading = 0;
        FontResource* resource = nullptr;
    };
    std::array<Recent, 16> recent_;  // replaced in turn
    std::size_t nextRecent_ = 0;
};

}  // namespace lumeck::pdf
