// The in-process report runner of the fuzzer, and every report of the
// fuzzing corpus run through it once: each must end, and leave no file
// behind.
#include "report_runner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace lumeck::fuzz {
namespace {

namespace fs = std::filesystem;

using Files = std::vector<std::pair<std::string, std::string>>;

TEST(SplitInput, MarkerLinesStartFilesAndOtherLinesStayWhereTheyStand) {
    struct Case {
        std::string input;
        std::string report;
        Files others;
    };
    // The third case keeps "\r\n" inside the report and the options file, and its closing marker,
    // though it has no line end, still starts an empty file. The last case stands on both sides of
    // the length limit: 65 letters leave the marker line in the report, 64 start a file.
    const Case cases[] = {
        {"plain\nreport\f", "plain\nreport\f", {}},
        {"<MERGE-INPUT=r1.tsv>{A}\n%%file r1.tsv\nA\nx\n", "<MERGE-INPUT=r1.tsv>{A}\n", {{"r1.tsv", "A\nx\n"}}},
        {"r\r\n%%file Lumeck.opt\r\n<B>\r\n%%file d_2-x.tsv", "r\r\n", {{"Lumeck.opt", "<B>\r\n"}, {"d_2-x.tsv", ""}}},
        // Names that would leave the folder, hide, replace the report or say
        // nothing are lines of the file they stand in.
        {"a\n%%file ../up\n%%file .opt\n%%file report.txt\n%%file \n %%file x\n%%file a b\n",
         "a\n%%file ../up\n%%file .opt\n%%file report.txt\n%%file \n %%file x\n%%file a b\n",
         {}},
        {"%%file " + std::string(65, 'n') + "\n%%file " + std::string(64, 'n') + "\nz",
         "%%file " + std::string(65, 'n') + "\n",
         {{std::string(64, 'n'), "z"}}},
    };
    for (const Case& c : cases) {
        const InputFiles files = splitInput(c.input);
        EXPECT_EQ(files.report, c.report) << c.input;
        EXPECT_EQ(files.others, c.others) << c.input;
    }
}

TEST(ReportRunner, RunsTheReportWithItsFilesAndRemovesWhatTheRunMade) {
    const fs::path before = fs::current_path();
    // Declared outside the block so that the path can still be tested once the runner is
    // destroyed.
    fs::path folder;
    {
        ReportRunner runner;
        folder = runner.folder();
        struct Case {
            std::string input;
            std::vector<std::string> pages;
            int jobs;
        };
        // Pages and jobs vary independently: a form feed makes two pages but one job, PRINT=DIRECT
        // writes a job and records no page, PREVIEW=PDF records a page and writes no job.
        const Case cases[] = {
            {"one\ftwo", {"one", "two"}, 1},
            {"<PRINT=NO>kept", {"kept"}, 0},
            // The data file and an options file of the current folder.
            {"<MERGE-INPUT=r1.tsv>Dear {NAME}\n%%file r1.tsv\nNAME\nSmith\n%%file Lumeck.opt\n<PRINT=NO>\n",
             {"Dear Smith"},
             0},
            // A direct print job, and the temporary PDF of a PDF view.
            {"<PRINT=DIRECT>direct", {}, 1},
            {"<PREVIEW=PDF>shown", {"shown"}, 0},
        };
        // One runner serves all cases, so job counts must be per run (1, 0, 0, 1, 0), and the
        // Lumeck.opt of the third case must be gone before the fourth expects a job.
        for (const Case& c : cases) {
            const RunOutcome outcome = runner.run(c.input);
            EXPECT_EQ(outcome.runError, "") << c.input;
            EXPECT_FALSE(outcome.printBudgetUsedUp) << c.input;
            EXPECT_EQ(outcome.pageTexts, c.pages) << c.input;
            EXPECT_EQ(outcome.jobs, c.jobs) << c.input;
            EXPECT_TRUE(runner.clean()) << c.input;
        }
        EXPECT_TRUE(fs::exists(folder));
    }
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(fs::current_path(), before);
}

TEST(ReportRunner, PrintersRefuseJobsAndPagesOnceTheBudgetIsUsedUp) {
    // usedUp() compares with "more than", so at 0 seconds any measurable processor time since
    // start() exceeds the budget.
    ReportRunner runner(0.0);
    // The first input prints its recorded pages at the end of the run, the second while it runs;
    // both ways must meet the refusal.
    for (const char* input : {"one\ftwo", "<PRINT=DIRECT>one\ftwo"}) {
        const RunOutcome outcome = runner.run(input);
        EXPECT_TRUE(outcome.printBudgetUsedUp) << input;
        EXPECT_EQ(outcome.runError, "") << input;
        EXPECT_EQ(outcome.jobs, 0) << input;
        EXPECT_TRUE(runner.clean()) << input;
    }
    // A run that prints nothing is not refused anything.
    const RunOutcome recorded = runner.run("<PRINT=NO>one\ftwo");
    EXPECT_FALSE(recorded.printBudgetUsedUp);
    // The extra parentheses keep the macro from splitting the braced list at its comma.
    EXPECT_EQ(recorded.pageTexts, (std::vector<std::string>{"one", "two"}));
}

// ---- the corpus -------------------------------------------------------------------

std::vector<fs::path> corpusFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(LUMECK_FUZZ_CORPUS))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory order is unspecified; sorting gives the test parameters a stable order.
    std::sort(files.begin(), files.end());
    return files;
}

// All corpus reports share one runner, created when the suite starts rather than at program load,
// because a living runner replaces the temporary folder and printer system of the whole process.
class Corpus : public ::testing::TestWithParam<fs::path> {
protected:
    static void SetUpTestSuite() { runner = new ReportRunner; }
    static void TearDownTestSuite() {
        delete runner;
        runner = nullptr;
    }
    static inline ReportRunner* runner = nullptr;
};

TEST_P(Corpus, ReportEndsAndLeavesNothingBehind) {
    std::ifstream in(GetParam(), std::ios::binary);
    const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened also reads as empty, so this catches it too.
    ASSERT_FALSE(input.empty());
    // A run error comes back in the outcome, which is ignored here: such a report has still ended
    // properly. Only other exceptions fail.
    EXPECT_NO_THROW(runner->run(input));
    EXPECT_TRUE(runner->clean());
}

INSTANTIATE_TEST_SUITE_P(Fuzzing, Corpus, ::testing::ValuesIn(corpusFiles()),
                         [](const ::testing::TestParamInfo<fs::path>& info) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // requires unique names, so corpus files must differ in more than
                             // extension or punctuation: "a-b.txt" and "a_b.txt" both become
                             // "a_b".
                             std::string name = info.param.stem().string();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

// An empty folder would yield no Corpus cases to fail, hence a check of its own.
TEST(CorpusFolder, HoldsReports) { EXPECT_FALSE(corpusFiles().empty()); }

}  // namespace
}  // namespace lumeck::fuzz
