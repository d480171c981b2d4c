// convertRTF's markup, from the text our RTF reader gives.
#include "markup.h"
#include "rtf_reader.h"

#include <vector>

namespace lumeck::library {

namespace {

// largestSize is what the line before has to prepare for, lastSize what is in force at the line's
// own end; the join compares one line's lastSize with the next text line's largestSize.
struct LineEntry {
    int largestSize = 0;
    int lastSize = 0;
    std::string markup;  // empty: a line without text
};

std::string rgbText(Color c) {
    return std::to_string(redOf(c)) + "," + std::to_string(greenOf(c)) + "," + std::to_string(blueOf(c));
}

void styleTag(std::string& out, bool on, const char* name) {
    out += on ? "<" : "</";
    out += name;
    out += '>';
}

}  // namespace

std::string richTextMarkup(std::string_view richText) {
    const RtfText doc = readRtf(richText);
    std::vector<LineEntry> entries;
    LineEntry line;
    // Starts the output with all four styles off, to match the flags below, which begin as false.
    line.markup = "</B></U></I></K>";
    bool firstLine = true, hasText = false;
    int size = 0, lastSize = 0;
    bool bold = false, underline = false, italic = false, strikeOut = false;
    std::string font;
    bool colorSet = false;
    Color color = clBlack;
    for (const RtfItem& item : doc.items) {
        if (item.lineEnd) {
            // The first line is kept even without text, because its markup already holds the
            // closing tags.
            if (hasText || firstLine) {
                line.lastSize = lastSize;
                entries.push_back(std::move(line));
            } else {
                entries.push_back({});
            }
            line = LineEntry{};
            firstLine = false;
            hasText = false;
            // Forgetting the size makes the next line write its size tag even when nothing
            // changed. Styles, font and colour run on across lines and are written on a change
            // alone.
            size = 0;
            continue;
        }
        const RtfFormat& f = doc.formats[item.format];
        std::string& m = line.markup;
        if (f.size != size) {
            m += "<P" + std::to_string(f.size) + ">";
            size = lastSize = f.size;
            if (line.largestSize < size) line.largestSize = size;
        }
        // The assignment inside each call updates the running state and also picks the opening or
        // the closing tag.
        if (f.bold != bold) styleTag(m, bold = f.bold, "B");
        if (f.underline != underline) styleTag(m, underline = f.underline, "U");
        if (f.italic != italic) styleTag(m, italic = f.italic, "I");
        if (f.strikeOut != strikeOut) styleTag(m, strikeOut = f.strikeOut, "K");
        if (!f.font.empty() && f.font != font) {
            font = f.font;
            m += "<F" + font + ">";
        }
        const Color c = f.color.value_or(clBlack);
        // colorSet forces a colour tag before the first character even if it is black, the value
        // color starts with.
        if (!colorSet || c != color) {
            colorSet = true;
            color = c;
            m += "<FGCOLOR=" + rgbText(c) + ">";
        }
        if (item.byte == '<' || item.byte == '\\') m += '\\';
        m += char(item.byte);
        hasText = true;
    }
    // Text after the last line end still makes a line; a document that closes with a line end gets
    // no extra one.
    if (hasText) {
        line.lastSize = lastSize;
        entries.push_back(std::move(line));
    }

    std::string out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        LineEntry& e = entries[i];
        if (!e.markup.empty()) {
            std::size_t next = i + 1;
            while (next < entries.size() && entries[next].markup.empty()) ++next;
            // Blank lines between are skipped. If a line ends at size 10 and the next text line's
            // largest is 14, the first gets "<P14><ADJUST=LPI>" and the other "<ADJUST=LPI>", both
            // at their ends.
            if (next < entries.size() && entries[next].largestSize != e.lastSize) {
                e.markup += "<P" + std::to_string(entries[next].largestSize) + "><ADJUST=LPI>";
                entries[next].markup += "<ADJUST=LPI>";
            }
            out += e.markup;
            if (i + 1 < entries.size()) out += "\r\n";
        } else {
            out += "\r\n";
        }
    }
    if (bold) out += "</B>";
    if (italic) out += "</I>";
    if (underline) out += "</U>";
    if (strikeOut) out += "</K>";
    return out;
}

}  // namespace lumeck::library
