// One phase of the bench in the process that runs it: a report run as the
// viewer runs it (rendering progress window, print progress dialog shown),
// printing to the virtual printer the environment names.
#pragma once

#include <map>
#include <string>

namespace lumeck::bench {

// Runs the report, then writes its figures as one line of key=value words
// to standard output: seconds and cpu_seconds (the run's wall and
// processor time), peak_kib and before_kib (the peak
// resident set after and before the run), pages (recorded pages),
// page_bytes (the mean size of a recorded page) and measuring_seconds (the
// time the page sizes took, which is no part of the process's own time).
// zlibLevel 0 keeps the PDF writers' default level.
int runPhase(const std::string& report, int zlibLevel, int argc, char** argv);

// How page_bytes is measured: "Metafile::byteSize()" where the engine has
// it, else "the heap a copy of the page takes".
const char* recordedPageMeasure();

// The figures of such a line; a word without "=" or a number is ignored.
std::map<std::string, double> parseFigures(const std::string& line);

}  // namespace lumeck::bench
