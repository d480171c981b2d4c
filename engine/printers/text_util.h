// Small text, file and page helpers of the printer backends.
#pragma once

#include "pdf/pdf_writer.h"
#include "printers.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeck::printers_detail {

std::string_view trim(std::string_view s);
std::string lower(std::string_view s);
// The pieces between the separators (an empty text gives one empty piece).
std::vector<std::string_view> split(std::string_view s, char sep);
// The whole text as a number ("." as the decimal point); nullopt otherwise.
std::optional<int> parseInt(std::string_view s);

// Names from outside (INI files, the scheduler) are UTF-8 as a rule; the
// engine keeps Windows-1252 bytes. Text that is no valid UTF-8 is taken as
// Windows-1252 already.
std::string engineTextOf(std::string_view outside);
bool isValidUtf8(std::string_view s);

bool readFile(const std::string& path, std::string& text);
// Writes the whole text into the open file and flushes it to the disk; 0,
// or the system's error number of what failed.
int writeAndSync(int fd, std::string_view text);
// Creates (or empties) the file and writes the text as writeAndSync does;
// 0 or the system's error number.
int writeNewFile(const std::string& path, std::string_view text);
// Flushes a written file to the disk; 0 or the system's error number.
int syncFile(const std::string& path);
// Writes through a temporary file in the same folder and renames it over
// the target, so that a reader sees the old or the new text, never a part.
bool writeFileAtomically(const std::string& path, const std::string& text);
// $HOME, or the password database's home folder.
std::string homeFolder();

// The PDF page of a page geometry: the whole paper, with the canvas origin
// at the printable corner.
pdf::PageSetup pdfPageOf(const PageMetrics& m);

}  // namespace lumeck::printers_detail
