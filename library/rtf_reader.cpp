/*
 * Turns rich text into a flat list of characters and line ends, where a character carries the
 * index of its format. One pass goes over the bytes: braces save and restore the group's state, a
 * backslash starts a control word or symbol, and other characters go through text(), which sends
 * them to a table, to the output or nowhere, as the current destination says. Fonts and colours
 * are resolved when a character is stored, so the tables have to come before the text that uses
 * them. Input without the signature at its very start is read as plain text.
 */
#include "rtf_reader.h"

#include "platform/text_codec.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

namespace lumeck::library {

namespace {

// The longest font name the control keeps (a face name of 32 bytes with
// its zero).
constexpr std::size_t fontNameLimit = 31;

// Says where text() puts a character. It is part of the group state, so a destination ends with
// the group that set it.
enum class Destination : std::uint8_t { Text, FontTable, ColorTable, Skip };

// The part of the state that braces save and restore; its initial values are also what \plain goes
// back to. Sizes are in half points, so 24 means 12 points.
struct GroupState {
    int font = -1;  // font number; -1: the default font
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    int color = 0;  // index into the colour table
    Destination destination = Destination::Text;
    int unicodeSkip = 1;  // \uc
};

// These are actions rather than words: several control words may share one, as par, line and row
// share LineEnd.
enum class Word : std::uint8_t {
    FontTable, ColorTable, Skip, Plain, Bold, Italic, Underline, UnderlineNone, Strike, Font, FontSize, Color,
    DefaultFont, Red, Green, Blue, LineEnd, Tab, Unicode, UnicodeSkip, Binary, Character,
};

struct WordAction {
    Word word;
    unsigned char byte = 0;  // Word::Character
};

// Built on the first call and shared from then on. The keys are views of string literals, which
// last as long as the program; a key made from a temporary string would dangle.
const std::unordered_map<std::string_view, WordAction>& controlWords() {
    static const std::unordered_map<std::string_view, WordAction> words = [] {
        std::unordered_map<std::string_view, WordAction> w;
        w["fonttbl"] = {Word::FontTable};
        w["colortbl"] = {Word::ColorTable};
        // Destinations that hold no text of the document.
        for (std::string_view d :
             {"stylesheet", "info", "pict", "object", "objdata", "header", "headerl", "headerr", "headerf", "footer",
              "footerl", "footerr", "footerf", "footnote", "fldinst", "listtable", "listoverridetable", "listtext",
              "pntext", "pntxta", "pntxtb", "pn", "rsidtbl", "xmlnstbl", "pgdsctbl", "themedata",
              "colorschememapping", "datastore", "latentstyles", "generator", "filetbl", "revtbl", "bkmkstart",
              "bkmkend", "annotation", "atnid", "atnauthor", "xe", "tc", "txe", "rxe", "nonshppict", "shppict",
              "shp", "shpinst", "sp", "sn", "sv", "fontemb", "fontfile", "docvar", "template", "userprops",
              "result", "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "mmathPr", "falt",
              "panose", "upr", "ud"})
            w[d] = {Word::Skip};
        w["plain"] = {Word::Plain};
        w["b"] = {Word::Bold};
        w["i"] = {Word::Italic};
        for (std::string_view u : {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth",
                                   "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw",
                                   "ulwave"})
            w[u] = {Word::Underline};
        w["ulnone"] = {Word::UnderlineNone};
        w["strike"] = {Word::Strike};
        w["striked"] = {Word::Strike};
        w["f"] = {Word::Font};
        w["fs"] = {Word::FontSize};
        w["cf"] = {Word::Color};
        w["deff"] = {Word::DefaultFont};
        w["red"] = {Word::Red};
        w["green"] = {Word::Green};
        w["blue"] = {Word::Blue};
        // Page, section and row breaks count as plain line ends and cells end in tabs, so a table
        // comes out as tabbed lines.
        for (std::string_view e : {"par", "line", "page", "sect", "row"}) w[e] = {Word::LineEnd};
        w["tab"] = {Word::Tab};
        w["cell"] = {Word::Tab};
        w["nestcell"] = {Word::Tab};
        w["u"] = {Word::Unicode};
        w["uc"] = {Word::UnicodeSkip};
        w["bin"] = {Word::Binary};
        // The bytes are Windows-1252, the same set that ansiBytes() maps to, so both ways of
        // writing a dash or quote give the same character.
        w["emdash"] = {Word::Character, 0x97};
        w["endash"] = {Word::Character, 0x96};
        w["bullet"] = {Word::Character, 0x95};
        w["lquote"] = {Word::Character, 0x91};
        w["rquote"] = {Word::Character, 0x92};
        w["ldblquote"] = {Word::Character, 0x93};
        w["rdblquote"] = {Word::Character, 0x94};
        w["emspace"] = {Word::Character, ' '};
        w["enspace"] = {Word::Character, ' '};
        w["qmspace"] = {Word::Character, ' '};
        return w;
    }();
    return words;
}

// Windows-1252 bytes of the Unicode characters that have one.
const std::unordered_map<char32_t, unsigned char>& ansiBytes() {
    static const std::unordered_map<char32_t, unsigned char> bytes = [] {
        std::unordered_map<char32_t, unsigned char> b;
        const auto& table = codePageTable(1);
        // Going downwards lets the lowest byte win if two share a character, since a later
        // assignment replaces an earlier one. 0xFFFD marks a byte without a character.
        for (int i = 255; i >= 1; --i)
            if (table[std::size_t(i)] != 0xFFFD) b[table[std::size_t(i)]] = static_cast<unsigned char>(i);
        return b;
    }();
    return bytes;
}

// The -1 lets symbol() check both digits before it uses either.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Plain ASCII tests that do not depend on the locale, so a byte above 127 ends a control word.
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Serves one text once: read() moves the result out, and the text is held as a view, so it has to
// outlive the reader.
class Reader {
public:
    explicit Reader(std::string_view rtf) : rtf_(rtf) {}

    RtfText read() {
        // Just these five characters are compared, so even a blank in front of the brace makes the
        // input plain text.
        if (rtf_.substr(0, 5) != "{\\rtf") {
            readPlain();
            return std::move(out_);
        }
        while (pos_ < rtf_.size()) {
            const char c = rtf_[pos_++];
            if (c == '{') {
                openGroup();
            } else if (c == '}') {
                if (!closeGroup()) break;  // the document's group has ended
            } else if (c == '\\') {
                control();
            } else if (c == '\r' || c == '\n') {
                // Line ends of the file are no text.
            } else {
                text(static_cast<unsigned char>(c));
            }
        }
        return std::move(out_);
    }

private:
    std::string_view rtf_;
    std::size_t pos_ = 0;
    std::vector<GroupState> groups_;
    GroupState g_;  // the current group
    bool inDocument_ = false;
    RtfText out_;
    // Whatever changes the look must set this; otherwise currentFormat() hands out the old format
    // for the characters that follow.
    bool formatDirty_ = true;
    int defaultFont_ = 0;
    std::unordered_map<int, std::string> fonts_;
    // An empty entry comes from a table item without red, green or blue. It leaves the format
    // without a colour, which richTextMarkup shows as black.
    std::vector<std::optional<Color>> colors_;
    int pendingSkip_ = 0;  // fallback characters of \u still to skip
    // The font table entry being read.
    bool fontEntry_ = false;
    int fontNumber_ = 0;
    std::string fontName_;
    // The colour table entry being read.
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colorGiven_ = false;

    void readPlain() {
        RtfFormat plain;
        plain.font = "MS Sans Serif";
        plain.size = 8;
        out_.formats.push_back(plain);
        for (std::size_t i = 0; i < rtf_.size(); ++i) {
            const char c = rtf_[i];
            if (c == '\r' || c == '\n') {
                // A CR LF pair counts once and a lone CR or LF counts too, so "a", CR LF, LF, "b"
                // gives two line ends.
                if (c == '\r' && i + 1 < rtf_.size() && rtf_[i + 1] == '\n') ++i;
                out_.items.push_back({true, 0, 0});
            } else if (keeps(static_cast<unsigned char>(c))) {
                out_.items.push_back({false, static_cast<unsigned char>(c), 0});
            }
        }
    }

    // Characters the text keeps: no control character but the tab.
    static bool keeps(unsigned char c) { return c >= ' ' || c == '\t'; }

    void openGroup() {
        // Fallback characters do not reach across a brace; a count left over would swallow text of
        // the next group.
        pendingSkip_ = 0;
        // The outermost brace saves nothing, so an empty stack at a closing brace tells
        // closeGroup() that the document ends.
        if (!inDocument_) {
            inDocument_ = true;
            return;
        }
        groups_.push_back(g_);
    }

    // False when the document's own group closes.
    bool closeGroup() {
        pendingSkip_ = 0;
        // A font entry may end without its semicolon. It has to be stored while the destination is
        // still the font table, before the outer state comes back; with no entry open the call
        // does nothing.
        if (g_.destination == Destination::FontTable) endFontEntry();
        if (groups_.empty()) return false;
        g_ = groups_.back();
        groups_.pop_back();
        formatDirty_ = true;
        return true;
    }

    // Starts behind the backslash. A non-letter is a symbol of one character; otherwise come
    // letters, an optional signed number and one space that belongs to the word. "\fs24 A" gives
    // the name fs, the value 24 and the text A.
    void control() {
        if (pos_ >= rtf_.size()) return;
        const char c = rtf_[pos_];
        if (!isLetter(c)) {
            ++pos_;
            symbol(c);
            return;
        }
        const std::size_t start = pos_;
        while (pos_ < rtf_.size() && isLetter(rtf_[pos_])) ++pos_;
        const std::string_view name = rtf_.substr(start, pos_ - start);
        bool hasParameter = false;
        long long parameter = 0;
        bool negative = false;
        // A minus belongs to the word only if a digit follows; in "\tab-x" it stays text.
        if (pos_ < rtf_.size() && rtf_[pos_] == '-' && pos_ + 1 < rtf_.size() && isDigit(rtf_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        while (pos_ < rtf_.size() && isDigit(rtf_[pos_])) {
            hasParameter = true;
            // The cap keeps a long run of digits from overflowing. It lies above the int range, so
            // such a number becomes INT_MAX or INT_MIN in the clamp below.
            parameter = std::min<long long>(parameter * 10 + (rtf_[pos_] - '0'), 1LL << 40);
            ++pos_;
        }
        if (pos_ < rtf_.size() && rtf_[pos_] == ' ') ++pos_;
        if (negative) parameter = -parameter;
        const int value = int(std::clamp<long long>(parameter, INT_MIN, INT_MAX));
        // While fallback characters are due, a whole control word counts as one and is not carried
        // out. Binary data must still be jumped over, or its bytes would be read as rich text.
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            if (name == "bin" && hasParameter) skipBinary(value);
            return;
        }
        word(name, hasParameter, value);
    }

    void symbol(char c) {
        if (c == '\'') {
            // \'e9 gives 14 * 16 + 9 = 233. The byte goes through text(), so it can also count as
            // a fallback character. Without two hex digits just the \' is dropped.
            if (pos_ + 1 < rtf_.size() && hexDigit(rtf_[pos_]) >= 0 && hexDigit(rtf_[pos_ + 1]) >= 0) {
                const int byte = hexDigit(rtf_[pos_]) * 16 + hexDigit(rtf_[pos_ + 1]);
                pos_ += 2;
                text(static_cast<unsigned char>(byte));
            }
            return;
        }
        if (c == '\\' || c == '{' || c == '}') {
            text(static_cast<unsigned char>(c));
            return;
        }
        // The cases above leave the counting to text(); doing it before them would count one
        // symbol twice.
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        switch (c) {
            // Drops the rest of the group, unless a word behind it, such as fonttbl, sets another
            // destination.
            case '*': g_.destination = Destination::Skip; break;
            case '~': text(0xA0); break;
            case '_': text('-'); break;
            case '\r':
            // A backslash at the end of an input line works like \par. With CR LF the CR makes the
            // line end and read() then ignores the LF.
            case '\n': lineEnd(); break;
            default: break;  // \- (an optional hyphen), \| and the others are no text
        }
    }

    void word(std::string_view name, bool hasParameter, int value) {
        const auto& words = controlWords();
        const auto found = words.find(name);
        // An unknown word vanishes with its number, but the text after it in the group is kept.
        if (found == words.end()) return;
        // \b and \b1 switch on, \b0 switches off.
        const bool on = !hasParameter || value != 0;
        switch (found->second.word) {
            case Word::FontTable: g_.destination = Destination::FontTable; break;
            case Word::ColorTable: g_.destination = Destination::ColorTable; break;
            case Word::Skip: g_.destination = Destination::Skip; break;
            // Destination and fallback count are no formatting and must survive the reset;
            // otherwise \plain inside a skipped group would let its text into the document.
            case Word::Plain: {
                const Destination d = g_.destination;
                const int skip = g_.unicodeSkip;
                g_ = GroupState{};
                g_.destination = d;
                g_.unicodeSkip = skip;
                formatDirty_ = true;
                break;
            }
            case Word::Bold: g_.bold = on; formatDirty_ = true; break;
            case Word::Italic: g_.italic = on; formatDirty_ = true; break;
            case Word::Underline: g_.underline = on; formatDirty_ = true; break;
            case Word::UnderlineNone: g_.underline = false; formatDirty_ = true; break;
            case Word::Strike: g_.strikeOut = on; formatDirty_ = true; break;
            case Word::Font:
                // The same word opens an entry inside the font table and selects a font elsewhere.
                // An entry still open without its semicolon is stored first.
                if (g_.destination == Destination::FontTable) {
                    endFontEntry();
                    fontEntry_ = true;
                    fontNumber_ = value;
                } else {
                    g_.font = value;
                    formatDirty_ = true;
                }
                break;
            case Word::FontSize:
                // A size of 0 or less is ignored and the former one stays in force.
                if (value > 0) {
                    g_.halfPoints = value;
                    formatDirty_ = true;
                }
                break;
            case Word::Color: g_.color = value; formatDirty_ = true; break;
            case Word::DefaultFont: defaultFont_ = value; formatDirty_ = true; break;
            // The parts gather until the semicolon in text() closes the entry. colorGiven_ tells a
            // black written as three zeros from an entry with no parts.
            case Word::Red: red_ = value; colorGiven_ = true; break;
            case Word::Green: green_ = value; colorGiven_ = true; break;
            case Word::Blue: blue_ = value; colorGiven_ = true; break;
            case Word::LineEnd: lineEnd(); break;
            case Word::Tab: text('\t'); break;
            case Word::Unicode: unicode(value); break;
            case Word::UnicodeSkip: g_.unicodeSkip = std::clamp(value, 0, 255); break;
            case Word::Binary: skipBinary(value); break;
            case Word::Character: text(found->second.byte); break;
        }
    }

    // Stops at the end of the text if the count is larger than what is left, so pos_ cannot run
    // past it.
    void skipBinary(int count) {
        if (count > 0) pos_ += std::min(std::size_t(count), rtf_.size() - pos_);
    }

    void unicode(int value) {
        // RTF writes the code as a signed 16-bit number, so codes above 32767 arrive negative:
        // -3913 becomes 61623.
        const char32_t code = char32_t(value < 0 ? value + 65536 : value);
        const auto& bytes = ansiBytes();
        const auto found = bytes.find(code);
        if (found != bytes.end()) {
            text(found->second);
            pendingSkip_ = g_.unicodeSkip;
        } else if (g_.unicodeSkip == 0) {
            text('?');
        }
        // Otherwise the writer's fallback characters stand for it.
    }

    // May be called from a semicolon, a new \f or a closing brace; the flag makes a second call
    // harmless. The name is trimmed before it is cut to the limit, and an empty one is not stored,
    // so an earlier name under that number stays.
    void endFontEntry() {
        if (!fontEntry_) return;
        fontEntry_ = false;
        std::string name = fontName_;
        fontName_.clear();
        while (!name.empty() && static_cast<unsigned char>(name.back()) <= ' ') name.pop_back();
        std::size_t lead = 0;
        while (lead < name.size() && static_cast<unsigned char>(name[lead]) <= ' ') ++lead;
        name.erase(0, lead);
        if (name.size() > fontNameLimit) name.resize(fontNameLimit);
        if (!name.empty()) fonts_[fontNumber_] = std::move(name);
    }

    void text(unsigned char c) {
        if (pendingSkip_ > 0) {
            --pendingSkip_;
            return;
        }
        switch (g_.destination) {
            case Destination::Skip: return;
            // Collects up to 95 characters, more than the limit, so that leading blanks can be
            // trimmed away before the cut. Characters outside an open entry are dropped.
            case Destination::FontTable:
                if (c == ';') endFontEntry();
                else if (fontEntry_ && fontName_.size() < fontNameLimit + 64) fontName_ += char(c);
                return;
            case Destination::ColorTable:
                if (c == ';') {
                    // An entry without parts is added as well, because \cf counts positions: after
                    // ";\red255\green0\blue0;" the red is number 1.
                    colors_.push_back(colorGiven_ ? std::optional<Color>(rgb(red_, green_, blue_)) : std::nullopt);
                    red_ = green_ = blue_ = 0;
                    colorGiven_ = false;
                }
                return;
            case Destination::Text: break;
        }
        if (!keeps(c)) return;
        out_.items.push_back({false, c, currentFormat()});
    }

    // Ends inside tables and skipped groups give no line. The format index 0 is a mere filler, as
    // a line end has no format.
    void lineEnd() {
        if (g_.destination != Destination::Text) return;
        out_.items.push_back({true, 0, 0});
    }

    // Gives the index of the format in force and adds an entry only when the look differs from the
    // last one. Normal, bold and normal text makes three entries, while \b\b0 between two
    // characters adds none.
    std::uint32_t currentFormat() {
        if (!formatDirty_ && !out_.formats.empty()) return std::uint32_t(out_.formats.size() - 1);
        formatDirty_ = false;
        RtfFormat f;
        const auto font = fonts_.find(g_.font < 0 ? defaultFont_ : g_.font);
        if (font != fonts_.end()) f.font = font->second;
        // An odd number of half points is rounded down: 21 gives size 10.
        f.size = g_.halfPoints / 2;
        f.bold = g_.bold;
        f.italic = g_.italic;
        f.underline = g_.underline;
        f.strikeOut = g_.strikeOut;
        // A colour number outside the table leaves the format without a colour.
        if (g_.color >= 0 && std::size_t(g_.color) < colors_.size()) f.color = colors_[std::size_t(g_.color)];
        if (out_.formats.empty() || !(out_.formats.back() == f)) out_.formats.push_back(std::move(f));
        return std::uint32_t(out_.formats.size() - 1);
    }
};

}  // namespace

RtfText readRtf(std::string_view richText) { return Reader(richText).read(); }

}  // namespace lumeck::library
