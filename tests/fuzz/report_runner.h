// Runs one report in this process the way the viewer program does, without
// its rendering progress window: the run's page document records every
// page, and at the end of the run the pages go to one of two virtual
// printers whose jobs land in a folder of the runner's own. Used by the report fuzzer and by the corpus check of the
// test suite.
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
};

// One folder of the runner's own in the temporary folder, holding the
// printers' INI file, their output folder and the run folder. While the
// runner lives, the run folder is the temporary folder of the process, the
// INI file is the printer system and messages answer by themselves without
// a word; the destructor puts all of it back and removes the folder. While
// a report runs, the run folder is the current folder.
class ReportRunner {
public:
    ReportRunner();
    ~ReportRunner();
    ReportRunner(const ReportRunner&) = delete;
    ReportRunner& operator=(const ReportRunner&) = delete;

    // Runs the input as a report. Every file the run made is removed
    // afterwards. Any error other than a run error propagates.
    RunOutcome run(std::string_view input);

    const std::filesystem::path& folder() const { return root_; }
    // True when the run folder and the printers' output folder are empty.
    bool clean() const;

private:
    void removeRunFiles() const;

    std::filesystem::path root_;
    std::filesystem::path runFolder_;
    std::filesystem::path outFolder_;
    std::optional<std::string> savedPrinters_;
    std::optional<std::string> savedTemp_;
};

}  // namespace lumeck::fuzz
