/*
 * Prints the rows as an aligned text table under one heading line. Each figure is turned into a
 * string first, a dash standing for an absent value, and one shared pattern pads the strings into
 * columns. A failed row gives its reason instead of figures.
 */
#include "results_table.h"

#include <string>

namespace lumeck::bench {

namespace {

std::string orDash(const std::optional<double>& value, const char* pattern) {
    return value ? format(pattern, *value) : std::string("-");
}

std::string goalsText(const std::vector<GoalCheck>& goals) {
    std::string text;
    for (const GoalCheck& g : goals) {
        if (!text.empty()) text += ", ";
        text += (g.met ? "PASS " : "MISS ") + g.what;
    }
    return text;
}

}  // namespace

void printTable(std::ostream& out, const std::vector<Row>& rows, double referenceSeconds) {
    // All columns are strings so that the heading and the rows can share this pattern; a new
    // column needs an argument in both calls.
    const char* columns = "%-40s %6s %7s %9s %6s %8s %9s %8s %6s %10s %7s  %s\n";
    out << format(columns, "phase", "pages", "wall s", "process s", "CPU s", "pages/s", "peak KiB", "KiB/page",
                  "ratio", "PDF B/page", "page B", "goal");
    for (const Row& r : rows) {
        if (!r.failure.empty()) {
            out << format("%-40s %6d  failed: ", r.label.c_str(), r.pages) << r.failure << "\n";
            continue;
        }
        // A reference of zero leaves a dash; 0.5 s against 4 s gives 0.125.
        const std::optional<double> ratio = referenceSeconds > 0 && r.pagesTimed
                                                ? std::optional<double>(r.seconds / referenceSeconds)
                                                : std::nullopt;
        // A timed run of zero seconds shows 0.0 rather than dividing by zero.
        const std::optional<double> rate =
            r.pagesTimed ? std::optional<double>(r.seconds > 0 ? r.pages / r.seconds : 0.0) : std::nullopt;
        // The temporary strings behind the c_str() pointers live until this whole statement ends.
        out << format(columns, r.label.c_str(), std::to_string(r.pages).c_str(), format("%.3f", r.seconds).c_str(),
                      format("%.3f", r.processSeconds).c_str(), format("%.2f", r.cpuSeconds).c_str(),
                      orDash(rate, "%.1f").c_str(),
                      std::to_string(r.peakKiB).c_str(), orDash(r.kibPerPage, "%.2f").c_str(),
                      orDash(ratio, "%.3f").c_str(), orDash(r.pdfBytesPerPage, "%.0f").c_str(),
                      orDash(r.pageBytes, "%.0f").c_str(), goalsText(r.goals).c_str());
    }
}

}  // namespace lumeck::bench
