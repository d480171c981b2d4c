// The bench's table: one row a phase with its figures and the goals it is
// held to, PASS or MISS.
#pragma once

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lumeck::bench {

// printf formatting into a string; the bench's own process keeps the "C"
// locale, so numbers have a decimal point.
template <class... Args>
std::string format(const char* pattern, Args... args) {
    std::string text(std::size_t(std::snprintf(nullptr, 0, pattern, args...)), '\0');
    std::snprintf(text.data(), text.size() + 1, pattern, args...);
    return text;
}

struct GoalCheck {
    std::string what;  // the goal, short: "ratio<=0.125"
    bool met = false;
};

struct Row {
    std::string label;
    int pages = 0;
    std::string failure;  // why the phase has no figures; empty when it ran
    double seconds = 0;         // the run: ours in its process, theirs the pipeline
    double processSeconds = 0;  // from the start of the process(es) to the end
    double cpuSeconds = 0;      // processor time, user and system
    long peakKiB = 0;
    std::optional<double> kibPerPage;       // what the run added to the peak, a page
    std::optional<double> pdfBytesPerPage;  // the PDF written, a page
    std::optional<double> pageBytes;        // a recorded page
    std::vector<GoalCheck> goals;
    bool pagesTimed = true;  // seconds are the pages' time: pages/s and the ratio mean something
};

// Prints the rows; the ratio column is each row's seconds over
// referenceSeconds (the enscript+ps2pdf row's).
void printTable(std::ostream& out, const std::vector<Row>& rows, double referenceSeconds);

}  // namespace lumeck::bench
