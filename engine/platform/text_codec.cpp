// Windows code pages to Unicode and back. Each single-byte table is built
// once from glibc's iconv; the double-byte code pages (Japanese, Chinese,
// Korean) convert whole strings through iconv, since a byte there is not
// always a character.
#include "text_codec.h"

#include "canvas.h"

#include <QList>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lumeck {

namespace {

// Doubles as the mark of an unassigned byte in the forward tables; reverseForCodePage skips it for
// that reason.
constexpr char32_t kReplacement = 0xFFFD;
constexpr int kSymbolCodePage = 42;

// Chooses between the two ways of converting: true sends the whole string through iconv, false
// looks each byte up in a table.
bool isDoubleByte(int codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
           codePage == 1361;
}

// Page 1252 has no case of its own and shares the default with unknown numbers. The symbol page
// must not get here, since it would be read as CP1252; buildTable handles it before asking for a
// name.
const char* iconvName(int codePage) {
    switch (codePage) {
    case 437: return "CP437";
    case 874: return "CP874";
    case 932: return "CP932";
    case 936: return "CP936";
    case 949: return "CP949";
    case 950: return "CP950";
    case 1250: return "CP1250";
    case 1251: return "CP1251";
    case 1253: return "CP1253";
    case 1254: return "CP1254";
    case 1255: return "CP1255";
    case 1256: return "CP1256";
    case 1257: return "CP1257";
    case 1258: return "CP1258";
    case 1361: return "CP1361";
    case 10000: return "MACINTOSH";
    default: return "CP1252";
    }
}

// One iconv conversion descriptor, closed when it goes.
struct Converter {
    // iconv_open reports failure with this same value, so ok() tells both "not opened" and
    // "failed". Copying is deleted because two owners would close one descriptor twice.
    iconv_t cd = iconv_t(-1);
    Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;
    bool ok() const { return cd != iconv_t(-1); }
    // Puts the descriptor back into its initial state and drops a half-read character. Call it
    // only when ok() holds.
    void reset() { iconv(cd, nullptr, nullptr, nullptr, nullptr); }
};

// Assembled byte by byte, so neither the buffer's alignment nor the host's byte order matters: AC
// 20 00 00 gives U+20AC.
char32_t readUtf32le(const unsigned char* p) {
    return char32_t(p[0]) | (char32_t(p[1]) << 8) | (char32_t(p[2]) << 16) | (char32_t(p[3]) << 24);
}

// Converts each of the 256 bytes on its own and keeps the result where it is exactly one code
// point. Entries start as U+FFFD, so a byte that fails needs no further handling.
std::array<char32_t, 256> buildTable(int codePage) {
    std::array<char32_t, 256> table{};
    if (codePage == kSymbolCodePage) {
        // The symbol page is computed without iconv: byte 0x41 becomes U+F041.
        for (int b = 0; b < 256; ++b) table[b] = 0xF000 + char32_t(b);
        return table;
    }
    table.fill(kReplacement);
    Converter conv("UTF-32LE", iconvName(codePage));
    if (!conv.ok()) {
        // Without a converter only ASCII can be mapped; the upper half stays U+FFFD.
        for (int b = 0; b < 128; ++b) table[b] = char32_t(b);
        return table;
    }
    for (int b = 0; b < 256; ++b) {
        char in = char(b);
        unsigned char out[16];
        char* inp = &in;
        char* outp = reinterpret_cast<char*>(out);
        size_t inLeft = 1, outLeft = sizeof out;
        // A byte that failed or was held back must not influence the next one, so each starts from
        // a fresh state.
        conv.reset();
        size_t r = iconv(conv.cd, &inp, &inLeft, &outp, &outLeft);
        // CP1255 and CP1258 hold a base letter back for a combining mark
        // that may follow; flushing gives it out.
        if (r != size_t(-1)) r = iconv(conv.cd, nullptr, nullptr, &outp, &outLeft);
        // Four output bytes are one UTF-32 code point. A lead byte alone, or a byte giving no or
        // several code points, keeps U+FFFD.
        if (r != size_t(-1) && inLeft == 0 && sizeof out - outLeft == 4) table[b] = readUtf32le(out);
    }
    return table;
}

// The tables are built on first use and then neither changed nor removed. The references handed
// out therefore stay valid after the lock is released, until the program ends.
struct Tables {
    std::mutex mutex;
    std::map<int, std::unique_ptr<std::array<char32_t, 256>>> forward;
    std::map<int, std::unique_ptr<std::unordered_map<char32_t, unsigned char>>> backward;
};

Tables& tables() {
    static Tables t;
    return t;
}

const std::array<char32_t, 256>& tableForCodePage(int codePage) {
    Tables& t = tables();
    // The lock is held while the table is built, so two threads asking for the same page cannot
    // both fill the slot.
    std::lock_guard lock(t.mutex);
    auto& slot = t.forward[codePage];
    if (!slot) slot = std::make_unique<std::array<char32_t, 256>>(buildTable(codePage));
    return *slot;
}

const std::unordered_map<char32_t, unsigned char>& reverseForCodePage(int codePage) {
    // Fetched before the lock below is taken: tableForCodePage locks the same mutex, which is not
    // recursive, so the other order would deadlock.
    const auto& fwd = tableForCodePage(codePage);
    Tables& t = tables();
    std::lock_guard lock(t.mutex);
    auto& slot = t.backward[codePage];
    if (!slot) {
        // Unassigned bytes are left out, so U+FFFD finds no byte here and encode writes '?' for
        // it.
        slot = std::make_unique<std::unordered_map<char32_t, unsigned char>>();
        // Lowest byte wins where two bytes share a character.
        for (int b = 255; b >= 0; --b)
            if (fwd[b] != kReplacement) (*slot)[fwd[b]] = static_cast<unsigned char>(b);
    }
    return *slot;
}

// Whole-string conversion through iconv for the double-byte code pages;
// an undecodable byte becomes U+FFFD (decoding) or '?' (encoding) and the
// conversion goes on after it.
std::u32string decodeMulti(std::string_view bytes, int codePage) {
    std::u32string result;
    Converter conv("UTF-32LE", iconvName(codePage));
    if (!conv.ok()) {
        for (unsigned char c : bytes) result += c < 128 ? char32_t(c) : kReplacement;
        return result;
    }
    // A copy, because iconv takes a pointer to non-const input and moves it forward.
    std::vector<char> in(bytes.begin(), bytes.end());
    char* inp = in.data();
    size_t inLeft = in.size();
    // Room for one code point per input byte and a few more. If it still fills up, iconv stops
    // with E2BIG and the next round goes on with the remaining input and an empty buffer.
    std::vector<unsigned char> out(4 * in.size() + 16);
    while (inLeft > 0) {
        char* outp = reinterpret_cast<char*>(out.data());
        size_t outLeft = out.size();
        size_t r = iconv(conv.cd, &inp, &inLeft, &outp, &outLeft);
        size_t produced = out.size() - outLeft;
        // What was converted before an error is added first, so the U+FFFD below lands at the
        // place of the bad byte.
        for (size_t i = 0; i + 4 <= produced; i += 4) result += readUtf32le(out.data() + i);
        // This covers invalid bytes and also a string that ends in the middle of a character. One
        // byte is skipped each time, so the loop always gets closer to its end.
        if (r == size_t(-1) && errno != E2BIG) {
            result += kReplacement;
            ++inp;
            --inLeft;
            conv.reset();
        }
    }
    return result;
}

std::string encodeMulti(std::u32string_view text, int codePage) {
    std::string result;
    Converter conv(iconvName(codePage), "UTF-32LE");
    for (char32_t c : text) {
        // ASCII goes out unchanged without iconv, so it survives even when no converter could be
        // opened.
        if (c < 128) {
            result += char(c);
            continue;
        }
        if (!conv.ok()) {
            result += '?';
            continue;
        }
        // Least significant byte first, to match the "UTF-32LE" the converter was opened with.
        unsigned char in[4] = {static_cast<unsigned char>(c), static_cast<unsigned char>(c >> 8),
                               static_cast<unsigned char>(c >> 16), static_cast<unsigned char>(c >> 24)};
        char out[16];
        char* inp = reinterpret_cast<char*>(in);
        char* outp = out;
        size_t inLeft = 4, outLeft = sizeof out;
        conv.reset();
        if (iconv(conv.cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1))
            result += '?';
        else
            result.append(out, sizeof out - outLeft);
    }
    return result;
}

std::u32string decode(std::string_view bytes, int charset) {
    int cp = codePageOf(charset);
    if (isDoubleByte(cp)) return decodeMulti(bytes, cp);
    const auto& table = tableForCodePage(cp);
    std::u32string result(bytes.size(), U'\0');
    // The cast matters where char is signed: byte 0x80 would otherwise be a negative index.
    for (size_t i = 0; i < bytes.size(); ++i) result[i] = table[static_cast<unsigned char>(bytes[i])];
    return result;
}

std::string encode(std::u32string_view text, int charset) {
    int cp = codePageOf(charset);
    if (isDoubleByte(cp)) return encodeMulti(text, cp);
    const auto& reverse = reverseForCodePage(cp);
    std::string result;
    result.reserve(text.size());
    for (char32_t c : text) {
        auto it = reverse.find(c);
        // A character outside the page costs one '?', so single-byte pages give exactly one byte
        // per code point.
        result += it == reverse.end() ? '?' : char(it->second);
    }
    return result;
}

// Picks the shortest form by range, six bits per trailing byte: U+20AC lies below 0x10000 and
// becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

int codePageOf(int cs) {
    switch (cs) {
    case charset::Symbol: return kSymbolCodePage;
    case charset::ShiftJis: return 932;
    case charset::Hangeul: return 949;
    case charset::Johab: return 1361;
    case charset::Gb2312: return 936;
    case charset::ChineseBig5: return 950;
    case charset::Greek: return 1253;
    case charset::Turkish: return 1254;
    case charset::Vietnamese: return 1258;
    case charset::Hebrew: return 1255;
    case charset::Arabic: return 1256;
    case charset::Baltic: return 1257;
    case charset::Russian: return 1251;
    case charset::Thai: return 874;
    case charset::EastEurope: return 1250;
    case charset::Oem: return 437;
    case charset::Mac: return 10000;
    default: return 1252;  // ANSI, DEFAULT and anything unknown
    }
}

// For a double-byte set the table describes bytes standing alone; a lead byte shows as U+FFFD. Use
// toQString or toUtf8 for such text.
const std::array<char32_t, 256>& codePageTable(int cs) { return tableForCodePage(codePageOf(cs)); }

QString toQString(std::string_view bytes, int cs) {
    std::u32string text = decode(bytes, cs);
    return QString::fromUcs4(text.data(), qsizetype(text.size()));
}

std::string toUtf8(std::string_view bytes, int cs) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char32_t c : decode(bytes, cs)) appendUtf8(out, c);
    return out;
}

std::string fromQString(const QString& text, int cs) {
    // UCS-4 joins surrogate pairs, so a character beyond U+FFFF is looked up once and gives a
    // single '?' if it has no byte.
    QList<uint> ucs4 = text.toUcs4();
    std::u32string s(ucs4.begin(), ucs4.end());
    return encode(s, cs);
}

std::string fromUtf8(std::string_view utf8, int cs) {
    return fromQString(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())), cs);
}

}  // namespace lumeck
