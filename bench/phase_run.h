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

// Runs the report as the viewer runs it with -PREVIEW and shows its preview
// window (offscreen, not modal), then writes one line: open_seconds (from
// the moment the run hands its pages to the window to the first paint of
// the page), change_seconds (from a press of the next-page button to the
// paint of the next page, the window's 50 ms refresh included), window_kib
// (the heap the window holds once it has shown both pages), peak_kib (the
// peak resident set) and pages. A window that paints nothing within a
// minute fails the phase.
int runPreviewPhase(const std::string& report, int argc, char** argv);

// How page_bytes is measured: "Metafile::byteSize()" where the engine has
// it, else "the heap a copy of the page takes".
const char* recordedPageMeasure();

// The figures of such a line; a word without "=" or a number is ignored.
std::map<std::string, double> parseFigures(const std::string& line);

}  // namespace lumeck::bench
