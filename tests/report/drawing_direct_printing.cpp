// Raw printer data, a tray change and the title of a report printed
// straight to a virtual printer, as its ticket shows them.
#include "drawing_fixture.h"
#include "output_fixture.h"

namespace lumeck::testing {
namespace {

TEST_F(DrawingTest, DirectPrintingSendsRawDataAndStartsANewJobAtATrayChange) {
    interp.targetFactory = nullptr;
    run("<PRINT=DIRECT><TITLE=Sales=2024><ESCAPE=#027E#AB1>page one\fpage two<ESCAPE=#0271>\f"
        "page <BIN=LOWER>three<ESCAPE=#027Z>");
    const auto jobs = jobsIn(folder + "/out");
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].fields.at("title"), "Sales");
    // Data given before the job began goes with its first sheet; once the
    // job runs, data goes to the printer at once: after the sheets already
    // sent, before the page being drawn.
    EXPECT_EQ(jobs[0].rawLines, (std::vector<std::string>{"raw=1 1B455C414231", "raw=1 1B31"}));
    ASSERT_EQ(jobs[0].pages(), 3);
    EXPECT_NE(pdfPageText(jobs[0].pdf, 2).find("page two"), std::string::npos);
    // The tray change ends the job on the part of page 3 drawn before it; a
    // new job prints the rest from the new tray.
    EXPECT_NE(pdfPageText(jobs[0].pdf, 3).find("page"), std::string::npos);
    ASSERT_EQ(jobs[1].pages(), 1);
    EXPECT_NE(jobs[1].pageLines.at(0).find("bin=2"), std::string::npos) << jobs[1].pageLines.at(0);
    EXPECT_NE(pdfPageText(jobs[1].pdf, 1).find("three"), std::string::npos);
    EXPECT_EQ(jobs[1].rawLines, (std::vector<std::string>{"raw=1 1B5A"}));
}

}  // namespace
}  // namespace lumeck::testing
