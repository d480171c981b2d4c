#include "report_generator.h"

#include <algorithm>
#include <array>
#include <random>
#include <string_view>

namespace lumeck::bench {

namespace {

constexpr char FormFeed = '\f';

// The words of the text: those of a business report, abbreviations in
// capitals and tokens with the other printable characters, so that every
// printable ASCII character but those a report gives a meaning to occurs.
constexpr std::string_view words[] = {
    "the", "of", "and", "to", "in", "is", "for", "on", "by", "with", "as", "at", "from", "this", "be", "or",
    "total", "amount", "invoice", "customer", "order", "number", "date", "page", "item", "quantity", "price",
    "net", "tax", "discount", "payment", "due", "account", "balance", "report", "summary", "line", "shipped",
    "delivered", "returned", "pending", "adjustment", "zone", "weekly", "yearly", "branch", "office", "product",
    "service", "monthly", "quarter", "freight", "journal", "vendor", "expected", "backlog",
    "ACME", "BV", "CH", "DE", "EUR", "FOB", "GmbH", "HQ", "ID", "JAN", "KG", "LLC", "MwSt", "NO", "OK", "PO",
    "Q1", "Ref", "SKU", "TX", "USD", "VAT", "WK", "XL", "YTD", "ZIP",
    "$1,234.56", "(net)", "#42", "50%", "a/b", "x@y.com", "&", "*", "+", "=", "?", "!", ";", ":", "'ok'",
    "\"id\"", "_ref", "^2", "~3", "`q`", "|", "2024-06-01", "12:30", "-7.5",
};

constexpr std::string_view digits =
    "01234567890123456789012345678901234567890123456789012345678901234567890123456789";

// Numbers are a fifth of the words.
std::string word(std::minstd_rand& random) {
    if (random() % 5 == 0) return std::to_string(random() % 100000);
    return std::string(words[random() % std::size(words)]);
}

// One line of words with single spaces between them, exactly
// charactersPerLine long: a word that does not fit becomes digits that do.
// minstd_rand and the modulo (rather than a distribution) give the same
// text with every standard library.
std::string plainLine(std::minstd_rand& random) {
    constexpr std::size_t width = charactersPerLine;
    std::string line;
    line.reserve(width);
    while (line.size() < width) {
        if (!line.empty()) line += line.size() + 1 < width ? ' ' : '.';
        if (line.size() == width) break;
        const std::size_t room = width - line.size();
        std::string next = word(random);
        if (next.size() > room) next = digits.substr(0, room);
        line += next;
    }
    return line;
}

// Calls lineFn(page, line, text) for every line of the plain text.
template <class LineFn>
void forEachPlainLine(int pages, LineFn lineFn) {
    std::minstd_rand random(20240601);
    for (int page = 1; page <= pages; ++page)
        for (int line = 1; line <= linesPerPage; ++line) lineFn(page, line, plainLine(random));
}

std::string reportOf(int pages, const std::string& options, std::size_t bytesPerLine,
                     void (*appendLine)(std::string& out, const std::string& text, int& word)) {
    std::string out = options;
    out.reserve(out.size() + std::size_t(pages) * linesPerPage * bytesPerLine);
    int word = 0;
    forEachPlainLine(pages, [&](int page, int line, const std::string& text) {
        if (line == 1 && page > 1) out += FormFeed;
        appendLine(out, text, word);
        out += '\n';
    });
    return out;
}

}  // namespace

std::string plainText(int pages) { return plainReport(pages, {}); }

std::string plainReport(int pages, const std::string& options) {
    return reportOf(pages, options, charactersPerLine + 2,
                    [](std::string& out, const std::string& text, int&) { out += text; });
}

std::string styleChangeReport(int pages, const std::string& options) {
    // Bold, italic, underline, a colour and a smaller size in turn; each tag
    // pair leaves the style as it found it (Courier New 12, black).
    static const std::array<std::pair<const char*, const char*>, 5> styles = {{
        {"<B>", "</B>"},
        {"<I>", "</I>"},
        {"<U>", "</U>"},
        {"<FGCOLOR=MAROON>", "<FGCOLOR=BLACK>"},
        {"<P10>", "<P12>"},
    }};
    return reportOf(pages, options, charactersPerLine * 3,
                    [](std::string& out, const std::string& text, int& word) {
                        std::size_t pos = 0;
                        while (pos < text.size()) {
                            const std::size_t end = std::min(text.find(' ', pos), text.size());
                            const auto& [open, close] = styles[std::size_t(word++) % styles.size()];
                            out += open;
                            out.append(text, pos, end - pos);
                            out += close;
                            if (end < text.size()) out += ' ';
                            pos = end + 1;
                        }
                    });
}

std::string taggedReport(int pages, const std::string& options) {
    static const std::array<const char*, 3> fonts = {"Courier New", "Arial", "Times New Roman"};
    static const std::array<const char*, 4> colours = {"BLACK", "NAVY", "MAROON", "0,128,0"};
    std::string out;
    out.reserve(std::size_t(pages) * linesPerPage * 110);
    for (int page = 1; page <= pages; ++page) {
        for (int line = 1; line <= linesPerPage; ++line) {
            if (line == 1) out += page == 1 ? options + "<TOP=0.5I><LEFT=0.5I>" : std::string(1, FormFeed);
            const int k = page * linesPerPage + line;
            out += "<F";
            out += fonts[std::size_t(k % 3)];
            out += "><P";
            out += std::to_string(9 + k % 3);
            out += ">Page ";
            out += std::to_string(page);
            out += " line ";
            out += std::to_string(line);
            out += ": the quick <B>brown fox</B> jumps over <I>the lazy dog</I> <FGCOLOR=";
            out += colours[std::size_t(k % 4)];
            out += ">and runs on";
            out += "<FGCOLOR=BLACK> to the end of the line 0123456789.\r\n";
        }
    }
    return out;
}

namespace {

// Appends the words of a plain line, every fifth word of the report bold.
void appendBoldEveryFifth(std::string& out, const std::string& text, int& word) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find(' ', pos), text.size());
        const bool bold = word++ % 5 == 0;
        if (bold) out += "<B>";
        out.append(text, pos, end - pos);
        if (bold) out += "</B>";
        if (end < text.size()) out += ' ';
        pos = end + 1;
    }
}

// An amount with two decimals and thousands separators: 1,234.56.
std::string amount(long cents) {
    std::string whole = std::to_string(cents / 100);
    for (int i = int(whole.size()) - 3; i > 0; i -= 3) whole.insert(std::size_t(i), ",");
    const long rest = cents % 100;
    return whole + (rest < 10 ? ".0" : ".") + std::to_string(rest);
}

}  // namespace

std::string justifiedReport(int pages, const std::string& options) {
    // A frame of 70 columns and 63 lines; the first 40 lines of each page's
    // text, joined, fill about 46 of its lines. One report line is one
    // paragraph: the layout collects its 150 or so runs and lays them out
    // line by line.
    constexpr int paragraphLines = 40;
    std::string out = options + "<AT=0.5,0.5><#COL><AT=11,7.5><FRAME#COL>";
    out.reserve(std::size_t(pages) * paragraphLines * (charactersPerLine + 10));
    int word = 0;
    forEachPlainLine(pages, [&](int page, int line, const std::string& text) {
        if (line > paragraphLines) return;
        if (line == 1) {
            if (page > 1) out += "\n\f";
            out += "<USE#COL><JUST>";
        } else {
            out += ' ';
        }
        appendBoldEveryFifth(out, text, word);
    });
    return out + "\n";
}

std::string layoutReport(int pages, const std::string& options) {
    // The frames: a strip across the page under its title (STRIP, 72 columns
    // by 7 lines) and two columns under the table (LEFT and RIGHT, 35
    // columns by 34 lines each), chained in that order. A section's
    // paragraph starts in LEFT (USE#STRIP,AUTO then NEXTFRAME) and is longer
    // than the two columns hold, so RIGHT overflows into a new page, where
    // the paragraph ends in STRIP, restarted there by AUTO. Then the new
    // page's title, table and rules are drawn and its section begins. The
    // last section is short: it ends in LEFT, and the report has `pages`
    // pages, none of them started by a form feed.
    constexpr int sectionLines = 30;  // plain lines of a section's paragraph, about 2,400 characters
    constexpr int lastSectionLines = 10;
    constexpr int tableRows = 10;
    std::string out = options +
                      "<LEFT=0.5I><TOP=0.5I><|2>"
                      "<AT=1.0,0.5><#STRIP><AT=2.3,7.7><FRAME#STRIP>"
                      "<AT=4.8,0.5><#LEFT><AT=10.6,4.0><FRAME#LEFT>"
                      "<AT=4.8,4.2><#RIGHT><AT=10.6,7.7><FRAME#RIGHT><CHAIN=STRIP,LEFT,RIGHT>\n";
    out.reserve(std::size_t(pages) * (sectionLines * (charactersPerLine + 10) + tableRows * 200));
    std::minstd_rand random(20240601);
    int words = 0;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1) out += "</USE>";
        // The title, and the table: a grey band with the column heads, rows
        // in character columns (quantities right-aligned, prices on their
        // points, amounts right-aligned), a rule under every row and a box
        // around it all; a rule between the two columns of text.
        out += "<AT=0.5><CENTER=C72><B>Section " + std::to_string(page) + "</B>\n";
        out += "<AT=2.5,0.5><#TABLE><BGCOLOR=SILVER><FROM><AT=2.7,7.7><FILLRECT><AT=2.5>"
               "<B><C1>Item<C10>Description<RIGHT=C48>Qty<RIGHT=C60>Price<RIGHT=C72>Amount</B>\n";
        for (int row = 1; row <= tableRows; ++row) {
            const long quantity = 1 + long(random() % 99), cents = long(random() % 500000);
            const long item = 1000 + long(random() % 9000);
            std::string description = word(random);  // three words, drawn one after the other
            for (int i = 0; i < 2; ++i) description += " " + word(random);
            description.resize(std::min<std::size_t>(description.size(), 34));
            out += "<C1>A-" + std::to_string(item) + "<C10>" + description + "<RIGHT=C48>" +
                   std::to_string(quantity) + "<DEC=C58>" + amount(cents) + "<RIGHT=C72>" +
                   amount(quantity * cents) + "<AT=+0.165,0.5><FROM><AT=+0,7.7><LINE><AT=-0.165>\n";
        }
        out += "<AT=+0,7.7><RECT#TABLE><AT=4.8,4.1><FROM><AT=10.6,4.1><LINE>\n";
        // The section's paragraph.
        out += "<USE#STRIP,AUTO><NEXTFRAME><JUST>";
        const int lines = page < pages ? sectionLines : lastSectionLines;
        for (int line = 1; line <= lines; ++line) {
            if (line > 1) out += ' ';
            appendBoldEveryFifth(out, plainLine(random), words);
        }
        out += "\n";
    }
    return out + "</USE>\n";
}

}  // namespace lumeck::bench
