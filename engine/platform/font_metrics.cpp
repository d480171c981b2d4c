// Font lookup (fontconfig) and advances (FreeType). Advances come from the
// font's own horizontal metrics in font units, scaled to the em height in
// dots and rounded to whole dots, with no hinting: the same on every machine
// and the same for every canvas. The vertical metrics follow GDI: ascent and
// descent are the OS/2 table's usWinAscent and usWinDescent, scaled, so that
// a character cell is as high as on Windows.
#include "font_metrics.h"

#include "text_codec.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <map>
#include <numeric>
#include <memory>
#include <mutex>
#include <set>
#include <tuple>
#include <unordered_map>

namespace lumeck {

namespace {

// The cast matters for names with bytes above 127: tolower() is undefined for the negative values
// these have where char is signed.
std::string lowered(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Windows families and their metric-compatible stand-ins. Names not listed
// go to fontconfig as they are (its own aliases cover many more).
const char* aliasOf(const std::string& lower) {
    static const std::map<std::string, const char*> aliases = {
        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
        {"lucida console", "Liberation Mono"},
        {"consolas", "Liberation Mono"},
        {"fixedsys", "Liberation Mono"},
        {"terminal", "Liberation Mono"},
        {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"ms sans serif", "Liberation Sans"},
        {"microsoft sans serif", "Liberation Sans"},
        {"ms shell dlg", "Liberation Sans"},
        {"ms shell dlg 2", "Liberation Sans"},
        {"system", "Liberation Sans"},
        {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},
        {"ms serif", "Liberation Serif"},
    };
    auto it = aliases.find(lower);
    return it == aliases.end() ? nullptr : it->second;
}

// What fontconfig found for a name and style. The index picks the face within a file that holds
// several; an empty path means that no file was found, and face() then yields null.
struct FontFile {
    std::string path;
    int index = 0;
    std::string family;
};

// Both sides are doubled so that the half can be added in whole numbers: 5 units at height 3 in an
// em of 10 give num 30 and (30 + 10) / 20 = 2 for the exact 1.5. Negative values are rounded by
// their size, so -1.5 gives -2. unitsPerEm must be positive.
int scaled(long fontUnits, int height, int unitsPerEm) {
    // Nearest whole dot of fontUnits * height / unitsPerEm, halves up.
    long long num = 2LL * fontUnits * height;
    long long den = 2LL * unitsPerEm;
    if (num >= 0) return int((num + unitsPerEm) / den);
    return -int((-num + unitsPerEm) / den);
}

// Finds fonts and measures each combination of name, style, height, code page and resolution ratio
// once. Entries are never removed, and each FontMetrics has its own allocation, so the references
// handed out and the pointers in recent_ stay valid as long as the cache does. The public methods
// take the mutex; the private ones expect it to be held and must not lock it again.
class MetricsCache {
public:
    // Faces belong to the library and have to be released before it. A null entry stands for a
    // file that gave no usable face.
    ~MetricsCache() {
        for (auto& [key, face] : faces_)
            if (face) FT_Done_Face(face);
        if (library_) FT_Done_FreeType(library_);
    }

    // xNum/xDen: horizontal over vertical resolution of the device, so
    // that advances on a device with oblong dots follow its horizontal dots.
    const FontMetrics& get(const Font& font, int xNum = 1, int xDen = 1) {
        std::lock_guard lock(mutex_);
        // The sign of the height plays no part here, and a height of 0 is measured as 1, so that
        // no cell is empty.
        int height = std::max(1, std::abs(font.height));
        int cp = codePageOf(font.charset);
        // A report switches among a few fonts all the time: the recent ones
        // are found by the name as given, without lower-casing it or
        // searching the map.
        auto matches = [&](const Recent& r) {
            return r.metrics && r.height == height && r.codePage == cp && r.bold == font.bold &&
                   r.italic == font.italic && r.num == xNum && r.den == xDen && r.name == font.name;
        };
        if (matches(recent_[lastHit_])) return *recent_[lastHit_].metrics;  // measured, then drawn
        for (std::size_t i = 0; i < recent_.size(); ++i)
            if (matches(recent_[i])) {
                lastHit_ = i;
                return *recent_[i].metrics;
            }
        // The map key has the name in lower case, so "Arial" and "ARIAL" share one set of metrics,
        // although each spelling takes an entry of its own among the recent ones.
        Key key{lowered(font.name), font.bold, font.italic, height, cp, xNum, xDen};
        auto& slot = metrics_[key];
        if (!slot) slot = build(font, height, xNum, xDen);
        // The entries are overwritten in a ring, so the seventeenth miss replaces the first one.
        // Only the raw pointer is kept here; metrics_ owns the object.
        recent_[nextRecent_] = {font.name, font.bold, font.italic, height, cp, xNum, xDen, slot.get()};
        nextRecent_ = (nextRecent_ + 1) % recent_.size();
        return *slot;
    }

    // Looks up the plain style only. The lock is needed even for a question like this, since
    // lookup() may add to files_.
    std::string family(const std::string& name) {
        std::lock_guard lock(mutex_);
        return lookup(name, false, false).family;
    }

private:
    using Key = std::tuple<std::string, bool, bool, int, int, int, int>;

    // Results are kept by lower-cased name and style, including those without a file, so
    // fontconfig is asked once for each. For "Consolas" the key is "consolas", the alias gives
    // "Liberation Mono", and fontconfig is asked for that family.
    const FontFile& lookup(const std::string& name, bool bold, bool italic) {
        auto key = std::make_tuple(lowered(name), bold, italic);
        auto it = files_.find(key);
        if (it != files_.end()) return it->second;
        FontFile found;
        std::string lower = std::get<0>(key);
        const char* alias = aliasOf(lower);
        std::string family = alias ? alias : name;
        if (FcInit()) {
            FcPattern* pat = FcPatternCreate();
            FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
            FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
            FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
            FcPatternAddBool(pat, FC_OUTLINE, FcTrue);
            FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
            // Both substitutions must come before the match: the first applies the configured
            // aliases and rules, the second fills in what the pattern still leaves open.
            FcConfigSubstitute(nullptr, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult result;
            FcPattern* match = FcFontMatch(nullptr, pat, &result);
            if (match) {
                FcChar8* file = nullptr;
                FcChar8* fam = nullptr;
                int index = 0;
                // The strings belong to the match pattern, so they are copied into found before
                // the pattern is destroyed.
                if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) found.path = reinterpret_cast<char*>(file);
                if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) found.index = index;
                if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch) found.family = reinterpret_cast<char*>(fam);
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pat);
        }
        // Without an answer from fontconfig the family asked for is reported, so the name is not
        // lost even when there is no file.
        if (found.family.empty()) found.family = family;
        return files_.emplace(key, std::move(found)).first->second;
    }

    // Opens a file once and keeps the face for all heights and character sets. A failure is kept
    // as null too, so a file that cannot be used is not tried again for every new size.
    FT_Face face(const FontFile& file) {
        if (file.path.empty()) return nullptr;
        auto key = std::make_pair(file.path, file.index);
        auto it = faces_.find(key);
        if (it != faces_.end()) return it->second;
        FT_Face f = nullptr;
        if (!library_ && FT_Init_FreeType(&library_) != 0) library_ = nullptr;
        if (!library_ || FT_New_Face(library_, file.path.c_str(), file.index, &f) != 0) f = nullptr;
        // Everything here is computed from font units, which a face with only fixed bitmap sizes
        // does not offer.
        if (f && !FT_IS_SCALABLE(f)) {
            FT_Done_Face(f);
            f = nullptr;
        }
        faces_[key] = f;
        return f;
    }

    // Measures one font at one size. The vertical values depend on height alone, while the
    // horizontal ones are also multiplied by xNum / xDen. Without a usable face the metrics are
    // made up, and file and the glyph numbers are not set here.
    std::unique_ptr<FontMetrics> build(const Font& font, int height, int xNum, int xDen) {
        auto m = std::make_unique<FontMetrics>();
        const FontFile& file = lookup(font.name, font.bold, font.italic);
        m->familyName = file.family;
        FT_Face f = face(file);
        if (!f) {
            synthesize(*m, height);
            // The made-up advances are already in dots, so only the ratio is applied: 6 dots at
            // 2/1 become 12.
            if (xNum != xDen)
                for (int& a : m->advance) a = scaled(long(a) * xNum, 1, xDen);
            m->widest = *std::max_element(m->advance.begin(), m->advance.end());
            return m;
        }
        m->file = file.path;
        m->faceIndex = file.index;
        if (const char* ps = FT_Get_Postscript_Name(f)) m->postScriptName = ps;
        m->isFixedPitch = FT_IS_FIXED_WIDTH(f);
        m->isTrueType = FT_IS_SFNT(f);
        // This is a divisor in the scaling below, so it must not be 0.
        int upem = f->units_per_EM > 0 ? f->units_per_EM : 2048;
        m->unitsPerEm = upem;

        const auto& table = codePageTable(font.charset);
        bool hasSymbolMap = false, hasUnicodeMap = false;
        for (int i = 0; i < f->num_charmaps; ++i) {
            if (f->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) hasSymbolMap = true;
            if (f->charmaps[i]->encoding == FT_ENCODING_UNICODE) hasUnicodeMap = true;
        }
        // A symbol font (only a symbol map, as Wingdings) is drawn with the
        // symbol mapping whatever character set was asked for, as GDI does.
        bool symbol = codePageOf(font.charset) == 42 || (hasSymbolMap && !hasUnicodeMap);
        // From here on hasSymbolMap means that the symbol map is the one selected, which the loop
        // and the restoring step after it rely on. It stays false when the symbol code page is
        // asked of a font that has no such map.
        if (!symbol) hasSymbolMap = false;
        if (hasSymbolMap)
            FT_Select_Charmap(f, FT_ENCODING_MS_SYMBOL);
        else
            FT_Select_Charmap(f, FT_ENCODING_UNICODE);
        const auto& latin = codePageTable(charset::Ansi);
        int maxAdvance = 0;
        for (int b = 0; b < 256; ++b) {
            FT_UInt g = 0;
            if (symbol) {
                // Symbol fonts keep their characters from 0xF000 up, so byte 0x41 is looked for at
                // 0xF041. When that fails, a symbol map is asked for the bare byte, and a Unicode
                // map for the character the byte has in the Ansi table.
                g = FT_Get_Char_Index(f, 0xF000 + FT_ULong(b));
                if (!g && hasSymbolMap) g = FT_Get_Char_Index(f, FT_ULong(b));
                if (!g && !hasSymbolMap && latin[b] != 0xFFFD) g = FT_Get_Char_Index(f, latin[b]);
            } else if (table[b] != 0xFFFD) {
                // A byte without a character (0xFFFD) keeps glyph 0, the font's missing-glyph
                // shape, and is still given that glyph's advance below.
                g = FT_Get_Char_Index(f, table[b]);
            }
            FT_Fixed adv = 0;
            // NO_SCALE returns the advance in font units, so no size has to be set on the shared
            // face.
            if (FT_Get_Advance(f, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING, &adv) != 0) adv = 0;
            m->glyph[b] = g;
            // The ratio goes into the same division as the height, so there is only one rounding:
            // 600 units of an em of 1000 at height 10 and 2/1 give 1200 * 10 / 1000 = 12 dots.
            m->advance[b] = scaled(long(adv) * xNum, height, upem * xDen);
            maxAdvance = std::max(maxAdvance, m->advance[b]);
        }
        // The face is shared through faces_, so it is left with its Unicode map selected where it
        // has one.
        if (hasSymbolMap) FT_Select_Charmap(f, FT_ENCODING_UNICODE);

        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f, FT_SFNT_OS2));
        const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(f, FT_SFNT_HHEA));
        // FreeType counts the descender as negative below the baseline; here the descent is a
        // positive depth.
        long asc = f->ascender, desc = -long(f->descender);
        // FreeType marks a missing OS/2 table with version 0xFFFF. A table with both Windows
        // values at 0 would give a cell without height, so the face's own values stay in use then.
        if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent)) {
            asc = os2->usWinAscent;
            desc = os2->usWinDescent;
        }
        m->ascent = scaled(asc, height, upem);
        m->descent = scaled(desc, height, upem);
        m->height = m->ascent + m->descent;
        // The part of the cell beyond the em height: a cell of 18 dots for a height of 16 leaves
        // 2.
        m->internalLeading = std::max(0, m->height - height);
        if (hhea) {
            // Whatever the cell has beyond the hhea ascent and descent is taken off the line gap,
            // so it is not counted twice. With a gap of 100, a cell of 2060 units and an hhea
            // height of 2000, 100 - 60 = 40 units remain; a negative rest becomes 0.
            long gap = long(hhea->Line_Gap) - ((asc + desc) - (long(hhea->Ascender) - long(hhea->Descender)));
            m->externalLeading = std::max(0, scaled(gap, height, upem));
        }
        // The fallback, the advance of 'x', is already in horizontal dots and must not be scaled
        // again.
        if (os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0)
            m->averageCharWidth = scaled(long(os2->xAvgCharWidth) * xNum, height, upem * xDen);
        else
            m->averageCharWidth = m->advance['x'];
        // The font's declared maximum also covers glyphs outside the 256 measured here; taking the
        // larger value keeps it from falling below an advance in the table.
        m->maxCharWidth = std::max(maxAdvance, scaled(long(f->max_advance_width) * xNum, height, upem * xDen));

        m->italicFace = (f->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
        if (os2 && os2->version != 0xFFFF && os2->usWeightClass > 0)
            m->weight = os2->usWeightClass;
        else
            m->weight = (f->style_flags & FT_STYLE_FLAG_BOLD) ? 700 : 400;

        // FreeType gives the centre of the underline; GDI's cell wants its top.
        m->underlineThickness = std::max(1, scaled(f->underline_thickness, height, upem));
        // The position is counted downwards from the baseline, hence the changed sign. With the
        // centre 4 dots down and a thickness of 2, the top is at 3. A line that would start above
        // the baseline is moved to it.
        m->underlinePosition = std::max(0, scaled(-long(f->underline_position), height, upem) - m->underlineThickness / 2);
        if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
            m->strikeOutThickness = std::max(1, scaled(os2->yStrikeoutSize, height, upem));
            // Unlike the underline, this is counted upwards from the baseline, so the sign stays;
            // the fallback puts the line at a third of the ascent.
            m->strikeOutPosition = scaled(os2->yStrikeoutPosition, height, upem);
        } else {
            m->strikeOutThickness = m->underlineThickness;
            m->strikeOutPosition = m->ascent / 3;
        }
        m->widest = *std::max_element(m->advance.begin(), m->advance.end());
        return m;
    }

    // No font file at all (no fonts installed): plausible fixed metrics so
    // that layout still works.
    static void synthesize(FontMetrics& m, int height) {
        // At height 20 this gives an advance of 12, an ascent of 16 and a descent of 4. The
        // descent is the remainder and is not rounded by itself, so the two always add up to the
        // height.
        int adv = scaled(6, height, 10);
        m.advance.fill(adv);
        m.ascent = scaled(8, height, 10);
        m.descent = height - m.ascent;
        m.height = height;
        m.averageCharWidth = m.maxCharWidth = adv;
        m.underlineThickness = m.strikeOutThickness = std::max(1, height / 20);
        m.underlinePosition = std::max(1, m.descent / 2);
        m.strikeOutPosition = m.ascent / 3;
        m.isFixedPitch = true;
        m.isTrueType = false;
    }

    // Guards all the members below, and with them the use of the shared FreeType library and its
    // faces.
    std::mutex mutex_;
    FT_Library library_ = nullptr;
    std::map<std::tuple<std::string, bool, bool>, FontFile> files_;
    std::map<std::pair<std::string, int>, FT_Face> faces_;
    std::map<Key, std::unique_ptr<FontMetrics>> metrics_;
    struct Recent {
        std::string name;
        bool bold = false, italic = false;
        int height = 0, codePage = 0, num = 1, den = 1;
        const FontMetrics* metrics = nullptr;
    };
    std::array<Recent, 16> recent_;  // replaced in turn
    // Starting at entry 0 is harmless while the ring is empty, as an entry without metrics matches
    // nothing.
    std::size_t nextRecent_ = 0, lastHit_ = 0;
};

MetricsCache& cache() {
    static MetricsCache c;
    return c;
}

}  // namespace

const FontMetrics& fontMetrics(const Font& font) { return cache().get(font); }

// Only the ratio matters, so it is reduced: 600 by 300 and 1200 by 600 both become 2/1 and share
// one cache entry. Equal or non-positive resolutions are treated as square dots. The font's height
// is taken to be in vertical dots already.
const FontMetrics& fontMetrics(const Font& font, int dpiX, int dpiY) {
    if (dpiX <= 0 || dpiY <= 0 || dpiX == dpiY) return cache().get(font);
    int g = std::gcd(dpiX, dpiY);
    return cache().get(font, dpiX / g, dpiY / g);
}

std::string resolvedFamily(const std::string& name) { return cache().family(name); }

// The three names are listed even when fontconfig finds nothing. The set removes the repeats that
// come from families with several styles and sorts by byte value, so capitals come before small
// letters.
std::vector<std::string> installedFontFamilies() {
    std::set<std::string> names = {"Arial", "Courier New", "Times New Roman"};
    if (FcInit()) {
        FcPattern* pat = FcPatternCreate();
        FcPatternAddBool(pat, FC_OUTLINE, FcTrue);
        FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
        FcFontSet* fs = FcFontList(nullptr, pat, os);
        if (fs) {
            // Only the first family name of each font is taken, and it is copied into the set
            // before the font set that owns it is destroyed.
            for (int i = 0; i < fs->nfont; ++i) {
                FcChar8* fam = nullptr;
                if (FcPatternGetString(fs->fonts[i], FC_FAMILY, 0, &fam) == FcResultMatch)
                    names.insert(reinterpret_cast<char*>(fam));
            }
            FcFontSetDestroy(fs);
        }
        FcObjectSetDestroy(os);
        FcPatternDestroy(pat);
    }
    return {names.begin(), names.end()};
}

}  // namespace lumeck
