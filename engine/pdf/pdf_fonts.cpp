/*
 * Decides how each font appears in the PDF, gathers what the text uses of it, and writes the font
 * objects at the end. resourceFor answers from a short list of recent fonts or through
 * lookupResource, which loads the face, picks a kind and reserves an object number so that pages
 * can refer to the font before it exists. recordFirstUse then collects glyphs and widths while
 * text is drawn. writeAll must come after the last text, because subsets, width lists and byte
 * maps are built from those records. Faces are shared between resources, so a font used at several
 * sizes is embedded once.
 */
#include "pdf_fonts.h"

#include "pdf_output.h"

#include "platform/text_codec.h"

#include <hb-subset.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lumeck::pdf {

// One face of a font file: its HarfBuzz face, the descriptor values and the
// glyphs the document draws with it.
struct FaceData {
    std::string file;
    int index = 0;
    // blob, face and font are HarfBuzz references held by this object and given back in the
    // destructor.
    hb_blob_t* blob = nullptr;
    hb_face_t* face = nullptr;
    unsigned glyphCount = 0;
    bool trueType = false;  // glyf outlines
    bool cff = false;       // CFF outlines (OpenType)
    bool embeddable = false;
    std::string psName;
    int upem = 1000;
    double bbox[4] = {-200, -250, 1100, 950};  // 1000 units
    // These defaults, like the box above, are thousandths of the em and stand when the font lacks
    // the table they would come from.
    double ascent = 900, descent = -250, capHeight = 700, italicAngle = 0;
    int weight = 400;
    bool italic = false, fixedPitch = false, serif = false;
    LineMetrics lines;
    // Filled by the resources of every size that share this face, so that one subset serves them
    // all.
    std::set<unsigned> used;
    hb_font_t* font = nullptr;  // at the em of the face, for its own advances

    ~FaceData() {
        if (font) hb_font_destroy(font);
        if (face) hb_face_destroy(face);
        if (blob) hb_blob_destroy(blob);
    }
    double toThousand(double units) const { return units * 1000.0 / upem; }
    // The advance the font program gives a glyph, in thousandths of the em.
    double programWidth(unsigned glyph) {
        if (!font) font = hb_font_create(face);
        return std::round(toThousand(hb_font_get_glyph_h_advance(font, glyph)) * 1000.0) / 1000.0;
    }
};

namespace {

// A table of the face, read big-endian; empty when the face has none.
class Table {
public:
    // HarfBuzz hands out an empty blob for a table that is missing, so the length is then 0. The
    // data stays valid as long as the blob is held.
    Table(hb_face_t* face, const char* tag)
        : blob_(hb_face_reference_table(face, hb_tag_from_string(tag, 4))) {
        data_ = reinterpret_cast<const unsigned char*>(hb_blob_get_data(blob_, &len_));
    }
    ~Table() { hb_blob_destroy(blob_); }
    // A copy would release the same blob twice.
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    // Every numeric read goes through this test and gives 0 past the end, so a cut-off table
    // cannot cause a read outside it.
    bool has(unsigned offset, unsigned size) const { return data_ && offset + size <= len_; }
    unsigned u16(unsigned off) const { return has(off, 2) ? unsigned(data_[off] << 8 | data_[off + 1]) : 0; }
    int s16(unsigned off) const { return static_cast<std::int16_t>(u16(off)); }
    long s32(unsigned off) const {
        return has(off, 4) ? static_cast<std::int32_t>(std::uint32_t(u16(off)) << 16 | u16(off + 2)) : 0;
    }
    unsigned length() const { return data_ ? len_ : 0; }
    const unsigned char* data() const { return data_; }

private:
    hb_blob_t* blob_;
    const unsigned char* data_ = nullptr;
    unsigned len_ = 0;
};

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// A PostScript name as a PDF name may hold it (no blanks or delimiters).
std::string cleanName(std::string_view s) {
    std::string out;
    for (unsigned char c : s)
        if (c > 32 && c < 127 && !std::strchr("()<>[]{}/%#", c)) out += char(c);
    return out;
}

void readFaceInfo(FaceData& f, const FontMetrics& fm) {
    f.glyphCount = hb_face_get_glyph_count(f.face);
    // The lower limit also keeps toThousand from dividing by zero when the face is empty.
    f.upem = std::max(16u, hb_face_get_upem(f.face));
    Table head(f.face, "head"), hhea(f.face, "hhea"), os2(f.face, "OS/2"), post(f.face, "post");
    f.trueType = Table(f.face, "glyf").length() > 0 && Table(f.face, "loca").length() > 0;
    f.cff = Table(f.face, "CFF ").length() > 0;
    // The low four bits of the embedding rights equal to 2 mean that the licence forbids
    // embedding. A font without this table counts as unrestricted.
    bool restricted = os2.has(8, 2) && (os2.u16(8) & 0x000F) == 0x0002;
    f.embeddable = head.length() > 0 && (f.trueType || f.cff) && f.glyphCount > 0 && !restricted;
    // Ten bytes from offset 36 hold the four box edges and the style bits, where bit 0 is bold and
    // bit 1 italic.
    if (head.has(36, 10)) {
        for (int i = 0; i < 4; ++i) f.bbox[i] = f.toThousand(head.s16(36 + 2 * i));
        unsigned macStyle = head.u16(44);
        f.italic = macStyle & 2;
        if (macStyle & 1) f.weight = 700;
    }
    if (hhea.has(4, 4)) {
        f.ascent = f.toThousand(hhea.s16(4));
        f.descent = f.toThousand(hhea.s16(6));
    }
    // The italic angle is a 16.16 fixed-point number, so -786432 / 65536 = -12 degrees. A line
    // thickness of zero or less keeps the default underline.
    if (post.has(0, 16)) {
        f.italicAngle = post.s32(4) / 65536.0;
        int pos = post.s16(8), size = post.s16(10);
        if (size > 0) f.lines.underlineTop = double(pos) / f.upem, f.lines.underlineSize = double(size) / f.upem;
        f.fixedPitch = post.s32(12) != 0;
    }
    // Read after "head", so that the exact weight class replaces the plain 700 set from the bold
    // bit.
    if (os2.has(0, 78)) {
        f.weight = int(os2.u16(4));
        int size = os2.s16(26), pos = os2.s16(28);
        if (size > 0) f.lines.strikeTop = double(pos) / f.upem, f.lines.strikeSize = double(size) / f.upem;
        unsigned family = os2.data()[32], serifStyle = os2.data()[33];
        // In the PANOSE bytes, family 2 is Latin text and serif styles 2 to 10 are the ones with
        // serifs.
        f.serif = family == 2 && serifStyle >= 2 && serifStyle <= 10;
        if (os2.u16(62) & 1) f.italic = true;
        // The cap height exists from table version 2 on. Older fonts get 0.7 of the ascent, so 900
        // gives 630.
        if (os2.u16(0) >= 2 && os2.has(88, 2)) f.capHeight = f.toThousand(os2.s16(88));
        else f.capHeight = f.ascent * 0.7;
    }
    f.fixedPitch = f.fixedPitch || fm.isFixedPitch;
    // Italic may be stated in three places, and one of them is enough. lacksItalic relies on this
    // so as not to slant a face that is slanted already.
    if (f.italicAngle != 0) f.italic = true;
    // The name ends up non-empty, because a PDF font needs a base name.
    f.psName = cleanName(fm.postScriptName);
    if (f.psName.empty()) f.psName = cleanName(fm.familyName);
    if (f.psName.empty()) f.psName = "Font";
}

// The fallback when subsetting fails. An empty result makes writeComposite leave the font file out
// of the descriptor.
std::string fontFileBytes(const FaceData& f) {
    unsigned len = 0;
    const char* data = hb_blob_get_data(f.blob, &len);
    // A collection holds several faces; only a single face may be embedded.
    if (!data || f.index != 0 || (len >= 4 && std::memcmp(data, "ttcf", 4) == 0)) return {};
    return std::string(data, len);
}

// The font program to embed: the glyphs given (glyph ids kept), or the
// whole face. Empty when the face cannot be written.
std::string subsetFont(const FaceData& f, const std::set<unsigned>& glyphs, bool whole) {
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) return fontFileBytes(f);
    hb_set_t* set = hb_subset_input_glyph_set(input);
    if (whole) {
        // glyphCount is at least 1 here, since kindFor gives the composite kind to embeddable
        // faces alone and those have glyphs. With 0 the subtraction would wrap around.
        hb_set_add_range(set, 0, f.glyphCount - 1);
    } else {
        for (unsigned g : glyphs)
            if (g < f.glyphCount) hb_set_add(set, g);
    }
    // The content stream, the byte maps and the width lists all name glyphs by their original ids.
    // Renumbering them in the subset would show wrong letters.
    unsigned flags = HB_SUBSET_FLAGS_RETAIN_GIDS;
    if (!whole) flags |= HB_SUBSET_FLAGS_NO_HINTING;
    hb_subset_input_set_flags(input, flags);
    // Text in a PDF is already laid out: the layout tables are not needed.
    hb_set_t* drop = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (const char* tag : {"GSUB", "GPOS", "GDEF", "kern", "vhea", "vmtx"})
        hb_set_add(drop, hb_tag_from_string(tag, 4));
    hb_face_t* result = hb_subset_or_fail(f.face, input);
    hb_subset_input_destroy(input);
    if (!result) return fontFileBytes(f);
    hb_blob_t* blob = hb_face_reference_blob(result);
    unsigned len = 0;
    const char* data = hb_blob_get_data(blob, &len);
    // Copied out, because the data belongs to the blob destroyed on the next line.
    std::string bytes = data ? std::string(data, len) : std::string();
    hb_blob_destroy(blob);
    hb_face_destroy(result);
    return bytes.empty() ? fontFileBytes(f) : bytes;
}

// Six capital letters naming the subset, as PDF asks for subset fonts.
std::string subsetTag(const std::set<unsigned>& glyphs, const std::string& name) {
    // A hash of the name and the glyph ids, where unsigned overflow simply wraps. The set is
    // ordered, so the same glyphs give the same tag in whatever order they were drawn. The tag is
    // the hash's lowest six digits in base 26, with 0 as A.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (char c : name) mix(static_cast<unsigned char>(c));
    for (unsigned g : glyphs) mix(g);
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        tag += char('A' + h % 26);
        h /= 26;
    }
    return tag;
}

std::string utf16Hex(char32_t cp) {
    std::string be;
    // Characters above U+FFFF become two UTF-16 units, so their text is twice as long.
    appendUtf16BE(be, cp);
    return pdfHex(be);
}

// A byte and what a CMap maps it to: a CID, or a character.
struct Mapping {
    unsigned code;
    char32_t value;
};

// The mappings of a one-byte CMap ("cid" or "bf" ones): runs of bytes with
// consecutive values as ranges, the other bytes one by one, at most 100 to
// a block.
void appendMappings(std::string& s, const std::vector<Mapping>& map, const char* kind) {
    const bool unicode = std::strcmp(kind, "bf") == 0;
    auto value = [&](char32_t v) {
        if (unicode) s += utf16Hex(v);
        else appendInteger(s, v);
    };
    auto code = [&](unsigned c) { s += pdfHex(std::string(1, char(c))); };
    std::vector<std::pair<std::size_t, std::size_t>> ranges, singles;  // [first, last] indexes
    // Expects the mappings in ascending byte order, as writeComposite builds them. Bytes 65, 66,
    // 67 with values 36, 37, 38 become one range, and a lone byte 70 a single. For characters a
    // run also breaks at 0x00FF to 0x0100, where the last byte starts over.
    for (std::size_t i = 0; i < map.size();) {
        std::size_t j = i;
        // A bfrange counts up the last byte of its character only.
        while (j + 1 < map.size() && map[j + 1].code == map[j].code + 1 && map[j + 1].value == map[j].value + 1 &&
               (!unicode || (map[j + 1].value < 0x10000 && (map[j + 1].value & 0xFF) != 0)))
            ++j;
        (j > i ? ranges : singles).emplace_back(i, j);
        i = j + 1;
    }
    auto blocks = [&](const std::vector<std::pair<std::size_t, std::size_t>>& items, bool range) {
        const std::string op = std::string(kind) + (range ? "range" : "char");
        // 250 items come out as blocks of 100, 100 and 50. An empty list writes no block.
        for (std::size_t k = 0; k < items.size(); k += 100) {
            std::size_t n = std::min<std::size_t>(100, items.size() - k);
            appendInteger(s, static_cast<long long>(n));
            s += " begin" + op + '\n';
            for (std::size_t m = k; m < k + n; ++m) {
                auto [first, last] = items[m];
                code(map[first].code);
                s += ' ';
                if (range) {
                    code(map[last].code);
                    s += ' ';
                }
                // A range states the value of its first byte, and readers count up from there.
                value(map[first].value);
                s += '\n';
            }
            s += "end" + op + '\n';
        }
    };
    blocks(ranges, true);
    blocks(singles, false);
}

// A CMap for one-byte codes: the encoding of a composite font (bytes to
// CIDs) or its ToUnicode map (bytes to characters).
std::string byteCMap(const std::string& name, const std::vector<Mapping>& map, bool toUnicode) {
    std::string s = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n/CIDSystemInfo <</Registry (Adobe) /Ordering (";
    s += toUnicode ? "UCS" : "Identity";
    s += ") /Supplement 0>> def\n/CMapName " + pdfName(name) + " def\n/CMapType ";
    s += toUnicode ? "2" : "1";
    // The code space spans all single bytes, so each byte of a shown string is one code.
    s += " def\n1 begincodespacerange\n<00> <FF>\nendcodespacerange\n";
    appendMappings(s, map, toUnicode ? "bf" : "cid");
    s += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return s;
}

std::string descriptor(const FaceData& f, const std::string& name, bool symbolic, int fileObj,
                       const char* fileKey) {
    // Exactly one of symbolic (4) and nonsymbolic (32) is set, as PDF requires. An italic serif
    // face that is embedded gets 2 + 4 + 64 = 70.
    int flags = (f.fixedPitch ? 1 : 0) | (f.serif ? 2 : 0) | (symbolic ? 4 : 32) | (f.italic ? 64 : 0);
    std::string s = "<</Type /FontDescriptor /FontName " + pdfName(name) + " /Flags ";
    appendInteger(s, flags);
    s += " /FontBBox [";
    for (int i = 0; i < 4; ++i) {
        if (i) s += ' ';
        appendNumber(s, std::round(f.bbox[i]));
    }
    s += "] /ItalicAngle ";
    appendNumber(s, f.italicAngle, 2);
    s += " /Ascent ";
    appendNumber(s, std::round(f.ascent));
    s += " /Descent ";
    appendNumber(s, std::round(f.descent));
    s += " /CapHeight ";
    appendNumber(s, std::round(f.capHeight));
    s += " /StemV ";
    // The stem width is estimated from the weight in whole numbers: 400 gives 10 + 220 * 350 / 900
    // = 95, and 700 gives 168.
    appendInteger(s, 10 + 220 * std::clamp(f.weight - 50, 0, 900) / 900);
    // Object 0 means that no font program is attached, as writeSimple passes it.
    if (fileObj > 0) {
        s += " /";
        s += fileKey;
        s += ' ';
        appendInteger(s, fileObj);
        s += " 0 R";
    }
    s += ">>";
    return s;
}

// The 256 entries match the /FirstChar 0 and /LastChar 255 of the fonts that use the array. The
// line breaks after 16 numbers just keep lines short.
std::string widthsArray(const std::array<double, 256>& w) {
    std::string s = "[";
    for (int i = 0; i < 256; ++i) {
        if (i) s += (i % 16 == 0) ? '\n' : ' ';
        appendNumber(s, w[i], 3);
    }
    s += ']';
    return s;
}

// The standard font closest to the measured face.
std::string standardFontFor(const Font& font, const FaceData* f) {
    // Works without a face, which then counts as neither fixed nor serif and gives Helvetica. A
    // fixed pitch wins over serifs.
    bool fixed = f && f->fixedPitch;
    bool serif = f && f->serif;
    std::string base = fixed ? "Courier" : serif ? "Times" : "Helvetica";
    // The style follows the request and not the measured face, because the standard fonts have
    // real bold and italic members. lacksBold and lacksItalic leave this kind out for the same
    // reason.
    bool b = font.bold, i = font.italic;
    if (serif && !fixed) {
        if (b && i) return "Times-BoldItalic";
        if (b) return "Times-Bold";
        if (i) return "Times-Italic";
        return "Times-Roman";
    }
    if (b && i) return base + "-BoldOblique";
    if (b) return base + "-Bold";
    if (i) return base + "-Oblique";
    return base;
}

// The name a simple, not embedded font goes by. The fonts that reports name
// most and that resolve to metric-compatible faces keep their own names,
// so a viewer that has them uses them; others take the face's name.
std::string simpleFontName(const Font& font, const FaceData& f) {
    static const std::pair<const char*, const char*> known[] = {
        {"ARIAL", "Arial"}, {"TIMES NEW ROMAN", "TimesNewRoman"}, {"COURIER NEW", "CourierNew"}};
    std::string requested = upper(font.name);
    for (const auto& [name, base] : known) {
        if (requested != name) continue;
        // The style follows the face found, so "arial" resolved to an italic face of weight 700 is
        // named "Arial,BoldItalic". The limit of 600 must stay equal to the one in lacksBold, or
        // bold could be named and also drawn on top.
        std::string style = f.weight >= 600 ? (f.italic ? ",BoldItalic" : ",Bold") : (f.italic ? ",Italic" : "");
        return base + style;
    }
    return f.psName;
}

}  // namespace

void FontResource::recordFirstUse(unsigned char b) {
    // The glyph joins the subset and /W.
    seen[b] = true;
    unsigned g = glyph[b];
    // /W holds one width per glyph, and emplace keeps the first. If byte 45 and byte 173 show the
    // same glyph, the second takes over the width of the first, so positions match the file.
    auto [it, fresh] = glyphWidths.emplace(g, width[b]);
    if (fresh && face) face->used.insert(g);
    // Bytes sharing a glyph share its first width.
    width[b] = it->second;
}

const LineMetrics& FontResource::lines() const {
    static const LineMetrics fallback;
    // The fallback is static, so the returned reference stays valid.
    return face ? face->lines : fallback;
}

bool FontResource::lacksBold(const Font& font) const {
    // True when bold was asked for and the face found is lighter. PageCanvas::doText then thickens
    // the glyphs itself.
    return font.bold && face && face->weight < 600 && kind != Kind::Standard;
}

bool FontResource::lacksItalic(const Font& font) const {
    return font.italic && face && !face->italic && kind != Kind::Standard;
}

FontRegistry::FontRegistry(ObjectFile& out, FontMode mode) : out_(out), mode_(mode) {}

// Defined here, where FaceData is complete, because destroying the faces needs its destructor.
FontRegistry::~FontRegistry() = default;

void FontRegistry::setEmbedAll(bool on) {
    embedAll_ = on;
    // The recent list does not record this setting, so its entries could answer with a kind chosen
    // under the old one.
    recent_ = {};
}

void FontRegistry::setExcludedFonts(std::vector<std::string> names) {
    excluded_.clear();
    recent_ = {};
    // Stored in capitals, because kindFor compares them with the requested name in capitals.
    for (auto& n : names) excluded_.push_back(upper(n));
}

FaceData* FontRegistry::faceFor(const FontMetrics& fm) {
    auto key = std::make_pair(fm.file, fm.faceIndex);
    auto it = faces_.find(key);
    if (it != faces_.end()) return it->second.get();
    auto f = std::make_unique<FaceData>();
    f->file = fm.file;
    f->index = fm.faceIndex;
    // A file that cannot be opened leaves the blob null, and the empty face takes its place. That
    // face has no glyphs, so kindFor falls back to a standard font. It is stored too, so the file
    // is not tried again.
    if (!fm.file.empty()) f->blob = hb_blob_create_from_file_or_fail(fm.file.c_str());
    f->face = f->blob ? hb_face_create(f->blob, static_cast<unsigned>(std::max(0, fm.faceIndex)))
                      : hb_face_get_empty();
    readFaceInfo(*f, fm);
    FaceData* raw = f.get();
    faces_.emplace(key, std::move(f));
    return raw;
}

FontResource::Kind FontRegistry::kindFor(const Font& font, const FaceData* face) const {
    using Kind = FontResource::Kind;
    // The simple and standard kinds are written with WinAnsiEncoding, which is code page 1252.
    // Other character sets therefore prefer the composite kind, which carries its own byte maps.
    bool ansi = codePageOf(font.charset) == 1252;
    bool symbol = font.charset == charset::Symbol;
    bool excluded = std::find(excluded_.begin(), excluded_.end(), upper(font.name)) != excluded_.end();
    Kind kind = Kind::Composite;
    switch (mode_) {
    case FontMode::EmbedSubset:
    case FontMode::EmbedFull: kind = excluded && ansi ? Kind::Simple : Kind::Composite; break;
    case FontMode::WinAnsi: kind = ansi ? Kind::Simple : Kind::Composite; break;
    case FontMode::EmbedSymbol: kind = ansi && !symbol ? Kind::Simple : Kind::Composite; break;
    case FontMode::Standard14: kind = ansi ? Kind::Standard : Kind::Composite; break;
    }
    // Overrides the mode and the excluded names, but comes before the fallbacks below, which still
    // apply.
    if (embedAll_) kind = Kind::Composite;
    bool named = face && !face->file.empty() && face->glyphCount > 0;
    // The order of these two steps makes a ladder. A face with a file that may not be embedded
    // drops from composite to simple, so that it is named but not included. Without a usable file
    // it goes on to a standard font.
    if (kind == Kind::Composite && !(face && face->embeddable)) kind = named ? Kind::Simple : Kind::Standard;
    if (kind == Kind::Simple && !named) kind = Kind::Standard;
    return kind;
}

FontResource& FontRegistry::resourceFor(const Font& font, const FontMetrics& fm, double aspect) {
    // The resources of the last few fonts, by everything the choice below
    // depends on, without building the key.
    for (const Recent& r : recent_)
        if (r.resource && r.height == font.height && r.charset == font.charset && r.bold == font.bold &&
            r.italic == font.italic && r.aspect == aspect && r.faceIndex == fm.faceIndex &&
            r.cellHeight == fm.height && r.internalLeading == fm.internalLeading && r.name == font.name &&
            r.file == fm.file)
            return *r.resource;
    FontResource& found = lookupResource(font, fm, aspect);
    // Overwrites the oldest entry in turn. The pointer stays good because resources_ owns each
    // resource through its own unique_ptr.
    recent_[nextRecent_] = {font.name,   font.bold, font.italic, font.charset,       font.height, aspect,
                            fm.file,     fm.faceIndex, fm.height, fm.internalLeading, &found};
    nextRecent_ = (nextRecent_ + 1) % recent_.size();
    return found;
}

FontResource& FontRegistry::lookupResource(const Font& font, const FontMetrics& fm, double aspect) {
    using Kind = FontResource::Kind;
    FaceData* face = faceFor(fm);
    // A simple kind implies a face with a file and glyphs, so the face can be used for its name.
    Kind kind = kindFor(font, face);
    std::string base = kind == Kind::Standard ? standardFontFor(font, face)
                       : kind == Kind::Simple   ? simpleFontName(font, *face)
                                                : std::string();
    int h = font.height > 0 ? font.height : std::max(1, fm.height - fm.internalLeading);

    // Size and aspect belong to the key because widths derive from advances measured in dots,
    // which may differ in proportion from size to size.
    std::string key = std::to_string(int(kind)) + '|' + std::to_string(h) + '|' + number(aspect, 6) + '|';
    key += base + '|' + face->file + '|' + std::to_string(face->index);
    // Composite resources turn bytes into glyphs by character set, so each set needs its own.
    if (kind == Kind::Composite) key += '|' + std::to_string(font.charset);
    auto it = resources_.find(key);
    if (it != resources_.end()) return *it->second;

    auto r = std::make_unique<FontResource>();
    r->kind = kind;
    r->name = "F" + std::to_string(order_.size() + 1);
    // Reserved now and written by writeAll, so pages finished earlier can already point to it.
    r->object = out_.allocate();
    r->face = face;
    r->baseName = base;
    r->charset = font.charset;
    const auto& table = codePageTable(font.charset);
    for (int b = 0; b < 256; ++b) {
        r->glyph[b] = fm.glyph[b];
        r->unicode[b] = table[b];
        // Rounded as written, so that positions follow what the PDF holds.
        r->width[b] = std::round(fm.advance[b] * 1000.0 / (h * aspect) * 1000.0) / 1000.0;
        // With everything embedded, widths come from the font program itself. Bytes with no glyph
        // keep the measured advance.
        if (embedAll_ && kind == Kind::Composite && r->glyph[b] != 0) r->width[b] = face->programWidth(r->glyph[b]);
    }
    FontResource* raw = r.get();
    // Keeps the order of creation, which gives the names F1, F2 and so on and the order of
    // writing.
    order_.push_back(raw);
    resources_.emplace(key, std::move(r));
    return *raw;
}

// Composite resources wait until all are sorted by face, since one font program serves every size.
// The separate list of faces keeps their first-seen order, where the map would order them by
// address.
void FontRegistry::writeAll() {
    std::vector<FaceData*> compositeFaces;
    std::map<FaceData*, std::vector<FontResource*>> byFace;
    for (FontResource* r : order_) {
        switch (r->kind) {
        case FontResource::Kind::Composite:
            if (byFace[r->face].empty()) compositeFaces.push_back(r->face);
            byFace[r->face].push_back(r);
            break;
        case FontResource::Kind::Simple: writeSimple(*r); break;
        case FontResource::Kind::Standard: writeStandard(*r); break;
        }
    }
    for (FaceData* f : compositeFaces) writeComposite(*f, byFace[f]);
}

void FontRegistry::writeComposite(FaceData& face, const std::vector<FontResource*>& resources) {
    std::set<unsigned> glyphs = face.used;
    // Glyph 0 is drawn for characters the font lacks, and a font program must contain it.
    glyphs.insert(0);
    bool whole = mode_ == FontMode::EmbedFull;
    std::string program = subsetFont(face, glyphs, whole);
    // A subset is named like "ABCDEF+Name", so that viewers do not take it for the full font. A
    // whole face keeps its plain name.
    std::string base = (whole ? std::string() : subsetTag(glyphs, face.psName) + "+") + face.psName;

    int fileObj = 0;
    if (!program.empty()) {
        fileObj = out_.allocate();
        // TrueType data states its unpacked length, while CFF fonts go in as complete OpenType
        // files.
        std::string dict = face.trueType ? "/Length1 " + std::to_string(program.size()) : "/Subtype /OpenType";
        out_.writeStream(fileObj, dict, program, true);
    }
    int desc = out_.allocate();
    out_.writeObject(desc, descriptor(face, base, true, fileObj, face.trueType ? "FontFile2" : "FontFile3"));

    // The byte maps: one encoding and one ToUnicode map for the resources
    // of each character set (the bytes that any of them drew).
    struct ByteMaps {
        const FontResource* first;
        std::array<bool, 256> seen{};
        int encoding = 0, toUnicode = 0;
    };
    std::vector<ByteMaps> maps;
    std::vector<std::size_t> mapOf;  // per resource
    for (FontResource* r : resources) {
        std::size_t i = 0;
        // The same font at two sizes differs in widths but not in these tables, so both sizes
        // share one pair of maps. Their drawn bytes are joined below.
        while (i < maps.size() && !(maps[i].first->charset == r->charset && maps[i].first->glyph == r->glyph &&
                                    maps[i].first->unicode == r->unicode))
            ++i;
        if (i == maps.size()) maps.push_back({r});
        for (int b = 0; b < 256; ++b) maps[i].seen[b] = maps[i].seen[b] || r->seen[b];
        mapOf.push_back(i);
    }
    for (ByteMaps& m : maps) {
        std::vector<Mapping> cids, characters;
        for (unsigned b = 0; b < 256; ++b) {
            if (!m.seen[b]) continue;
            // The CID is the glyph id itself, which works because the subset keeps the ids.
            cids.push_back({b, m.first->glyph[b]});
            char32_t u = m.first->unicode[b];
            // Bytes without a known character get no entry, so text copied from the PDF does not
            // pick up replacement characters.
            if (u != 0 && u != U'\uFFFD') characters.push_back({b, u});
        }
        m.encoding = out_.allocate();
        std::string name = "Lumeck-Bytes-" + std::to_string(m.encoding);
        out_.writeStream(m.encoding,
                         "/Type /CMap /CMapName " + pdfName(name) +
                             " /CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement 0>>",
                         byteCMap(name, cids, false), true);
        m.toUnicode = out_.allocate();
        out_.writeStream(m.toUnicode, "", byteCMap("Adobe-Identity-UCS", characters, true), true);
    }

    for (std::size_t ri = 0; ri < resources.size(); ++ri) {
        FontResource* r = resources[ri];
        const ByteMaps& m = maps[mapOf[ri]];
        std::string w = "[";
        auto it = r->glyphWidths.begin();
        // Neighbouring glyph ids share a group. Widths 250 for glyph 3, 333 for glyph 4 and 500
        // for glyph 10 give "3 [250 333]" and "10 [500]".
        while (it != r->glyphWidths.end()) {
            unsigned first = it->first;
            appendInteger(w, first);
            w += " [";
            unsigned next = first;
            while (it != r->glyphWidths.end() && it->first == next) {
                if (next != first) w += ' ';
                appendNumber(w, it->second, 3);
                ++next;
                ++it;
            }
            w += "]\n";
        }
        w += ']';
        // Each size has its own CID font because its widths may differ, but all point to the one
        // descriptor and font file.
        int cid = out_.allocate();
        std::string s = std::string("<</Type /Font /Subtype ") + (face.trueType ? "/CIDFontType2" : "/CIDFontType0") +
                        " /BaseFont " + pdfName(base) +
                        " /CIDSystemInfo <</Registry (Adobe) /Ordering (Identity) /Supplement 0>>"
                        " /FontDescriptor " + std::to_string(desc) + " 0 R /DW 1000 /W " + w;
        // TrueType glyphs are found through this map, and identity is right because CIDs are glyph
        // ids.
        if (face.trueType) s += " /CIDToGIDMap /Identity";
        s += ">>";
        out_.writeObject(cid, s);
        out_.writeObject(r->object, "<</Type /Font /Subtype /Type0 /BaseFont " + pdfName(base) +
                                        " /Encoding " + std::to_string(m.encoding) + " 0 R /DescendantFonts [" +
                                        std::to_string(cid) + " 0 R] /ToUnicode " + std::to_string(m.toUnicode) +
                                        " 0 R>>");
    }
}

void FontRegistry::writeSimple(FontResource& r) {
    FaceData& f = *r.face;
    // A new map entry starts at 0, which marks a descriptor not written yet. Sizes of the same
    // base name then share one.
    int& desc = simpleDescriptors_[r.baseName];
    if (desc == 0) {
        desc = out_.allocate();
        out_.writeObject(desc, descriptor(f, r.baseName, false, 0, ""));
    }
    out_.writeObject(r.object, std::string("<</Type /Font /Subtype ") + (f.trueType ? "/TrueType" : "/Type1") +
                                   " /BaseFont " + pdfName(r.baseName) +
                                   " /FirstChar 0 /LastChar 255 /Widths " + widthsArray(r.width) +
                                   " /Encoding /WinAnsiEncoding /FontDescriptor " +
                                   std::to_string(desc) + " 0 R>>");
}

// The standard fonts need no descriptor. The measured widths are still written, so the spacing
// follows the layout and not the built-in font.
void FontRegistry::writeStandard(FontResource& r) {
    out_.writeObject(r.object, "<</Type /Font /Subtype /Type1 /BaseFont " + pdfName(r.baseName) +
                                   " /FirstChar 0 /LastChar 255 /Widths " + widthsArray(r.width) +
                                   " /Encoding /WinAnsiEncoding>>");
}

}  // namespace lumeck::pdf
