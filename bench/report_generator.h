// The benchmark's reports. The plain report is the one the goals are
// measured on: pages of 60 lines of 80 printable ASCII characters (words and
// numbers separated by spaces), form feeds between the pages; enscript
// reads the same text. The style-change report sets the same words with a style,
// colour or size tag around each one; the tagged report has lines in three
// fonts with a few tags each; the justified report pours each page's words
// as one paragraph into a frame, justified, with every fifth word bold. The
// layout report gives every page a title, a table in character columns
// (right-aligned and decimal-aligned numbers) with a filled band, rules and
// a box, and a justified paragraph that flows through chained frames and,
// by AUTO, over the page break into the next page.
#pragma once

#include <string>

namespace lumeck::bench {

constexpr int linesPerPage = 60;
constexpr int charactersPerLine = 80;

// The plain text (LF line ends, a form feed at the start of every page
// after the first). The same pages always get the same text; no character
// has a meaning in a report ("<", ">", "\", "[", "]", "{" and "}" are left out).
std::string plainText(int pages);

// The reports; `options` (output keywords) stand at the start of the first line.
std::string plainReport(int pages, const std::string& options);
std::string styleChangeReport(int pages, const std::string& options);
std::string taggedReport(int pages, const std::string& options);
std::string justifiedReport(int pages, const std::string& options);
std::string layoutReport(int pages, const std::string& options);

}  // namespace lumeck::bench
