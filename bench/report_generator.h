// The benchmark's reports: N pages of 60 text lines each, either in three
// fonts with a few style, colour and size tags on every line, or plain
// Courier text of 80 characters a line.
#pragma once

#include <string>

namespace lumeck::bench {

// The report text (Windows-1252 bytes, CR LF line ends, form feeds between
// the pages). `options` (output keywords) stand at the start of the first line.
std::string generateReport(int pages, const std::string& options);
// The plain text report: words and numbers of a listing, 80 characters a
// line in Courier New at 10 points, the same for every run.
std::string generateTextReport(int pages, const std::string& options);

constexpr int linesPerPage = 60;

}  // namespace lumeck::bench
