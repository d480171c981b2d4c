// The benchmark's report: N pages of 60 text lines each, in three fonts,
// with a few style, colour and size tags on every line.
#pragma once

#include <string>

namespace lumeck::bench {

// The report text (Windows-1252 bytes, CR LF line ends, form feeds between
// the pages). `options` (output keywords) stand at the start of the first line.
std::string generateReport(int pages, const std::string& options);

constexpr int linesPerPage = 60;

}  // namespace lumeck::bench
