// The fill-in data file: what the fill-in fields of the recorded pages
// hold, written beside the report when its document goes (and on demand by
// the control). 8-bit text as the areas hold it, one line per fill-in area,
// by page and then in the order the areas were added:
//   page number (decimal, from 1) TAB name TAB value CR LF
// with each line break (CR LF) of a value written as the byte 01. Only
// fill-in areas are written; nothing of the system reads the file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumeck {

class TPageList;

// The data file of a report: the report path made absolute, with the
// extension of its file name (from the file name's last ".") replaced by
// ".lkf", or ".lkf" appended when it has none. Empty for an empty path.
std::string fillInFileName(std::string_view reportFileName);

// What the file holds for these pages; std::nullopt when no page has a
// fill-in area.
std::optional<std::string> fillInFileBytes(const TPageList& pages);

// Writes the data file of the report, replacing an earlier one. When no
// page has a fill-in area nothing is written and an earlier file is left
// as it is (true). Never throws; false, with a box captioned
// "TPagePrinter" that says why, when the values cannot be kept: the data
// file would be the report itself (a report named "*.lkf"), or it cannot
// be written (an earlier file then stays whole). Without a report path
// there is no file to name: a notice, false.
bool writeFillInFile(const TPageList& pages, const std::string& reportFileName);

}  // namespace lumeck
