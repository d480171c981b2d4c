// Runs one report in this process the way the viewer program does, without
// its rendering progress window: the run's page document records every
// page, and at the end of the run the pages go to one of two virtual
// printers whose jobs land in a folder of the runner's own. Used by the
// report fuzzer and by the corpus check of the test suite.
//
// An input is a report, optionally followed by further files that the
// report (or the run) can name: a merge data file, Lumeck.opt, Lumeck.ign,
// a message file. A line "%%file NAME" starts the file NAME; every other
// line belongs to the file before it:
//
//   <MERGE-INPUT=r1.tsv>Dear {NAME}
//   %%file r1.tsv
//   NAME
//   Smith
//
// NAME is 1 to 64 letters, digits, ".", "-" and "_", not beginning with "."
// and not "report.txt"; a marker line with any other name is an ordinary
// line of the file it stands in.
#pragma once

#include "pageprinter/engine_context.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumeck::fuzz {

// The report and the further files of an input, as name and bytes.
struct InputFiles {
    std::string report;
    std::vector<std::pair<std::string, std::string>> others;
};
InputFiles splitInput(std::string_view input);

// What one run left behind.
struct RunOutcome {
    // The message of the run error that ended the run (a file that cannot
    // be read), empty when the run ended by itself.
    std::string runError;
    // The text drawn on each recorded page.
    std::vector<std::string> pageTexts;
    // Print jobs the virtual printers wrote.
    int jobs = 0;
    // The printers refused a page: the run's print budget was used up.
    bool printBudgetUsedUp = false;
};

// The processor time a run may spend before its printers refuse the next
// job or page. Printing is the part of a run whose cost grows with what the
// report asks for rather than with its size (pages times copies, a job a
// copy when the tray changes): 500 copies of a page of 60 KB take over ten
// seconds under the sanitizers, and a fuzzer must tell that from a hang.
class PrintBudget {
public:
    explicit PrintBudget(double seconds) : seconds_(seconds) {}
    // The run starts now.
    void start();
    // True when the calling thread has spent more than the budget since.
    bool usedUp() const;

private:
    double seconds_;
    double start_ = 0;
};

// One folder of the runner's own in the temporary folder, holding the
// printers' INI file, their output folder and the run folder. While the
// runner lives, the run folder is the temporary folder of the process, the
// INI file's printers are the printer system (behind the print budget) and
// messages answer by themselves without a word; the destructor puts all of
// it back and removes the folder. While a report runs, the run folder is
// the current folder.
class ReportRunner {
public:
    // printSeconds is each run's print budget.
    explicit ReportRunner(double printSeconds = 2.0);
    ~ReportRunner();
    ReportRunner(const ReportRunner&) = delete;
    ReportRunner& operator=(const ReportRunner&) = delete;

    // Runs the input as a report. Every file the run made is removed
    // afterwards. Any error other than a run error or the printers' refusal
    // at the end of the budget propagates.
    RunOutcome run(std::string_view input);

    const std::filesystem::path& folder() const { return root_; }
    // True when the run folder and the printers' output folder are empty.
    bool clean() const;

private:
    void removeRunFiles() const;

    PrintBudget budget_;
    // The engine context of the viewer program, which every run is given.
    EngineContext context_{HostCapabilities::viewer()};
    std::filesystem::path root_;
    std::filesystem::path runFolder_;
    std::filesystem::path outFolder_;
    std::optional<std::string> savedPrinters_;
    std::optional<std::string> savedTemp_;
};

}  // namespace lumeck::fuzz
