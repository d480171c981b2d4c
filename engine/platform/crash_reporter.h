// The crash reporter: on a fatal error (a fatal signal or an uncaught
// exception) it writes a report file into the temporary folder that names
// the files of the run and its data lines, then lets the process end as it
// would have. The report text is prepared whenever the run changes it, so
// that writing it at the moment of the crash needs nothing but open, write
// and close.
#pragma once

#include <string>
#include <vector>

namespace lumeck::crash {

// Installs the handlers (once per process; later calls do nothing).
void install();

// The files (those that exist are listed) and the data lines of the
// report, replacing what was set before. Empty lists clear the report.
void setReport(const std::vector<std::string>& files, const std::vector<std::string>& dataLines);

// The text a crash would write now, for the reason given.
std::string reportText(const std::string& reason);

// Where the next report goes: "<temp>/lumeck-crash-<pid>-<random>.txt",
// with 16 random hexadecimal digits made ahead. A report is always a new
// file (readable by its owner only) and never follows a link.
std::string reportPath();

// Writes the report now (as a crash would) at reportPath(), which then
// names a new file for the next report; false when the file cannot be
// made.
bool writeReport(const std::string& reason);

}  // namespace lumeck::crash
