// What a run does differently in the print library: MODAL=NO hands the
// report to the viewer program beside the library, MODAL= with another
// value is drawn as text, and EXPORT= divides the pages into image export
// segments.
#include "report/core_run_fixture.h"

#include "report/option_values.h"
#include "platform/process.h"

#include <QElapsedTimer>
#include <QThread>

#include <sys/stat.h>

namespace lumeck::testing {
namespace {

TEST(LibraryViewerHandOver, TheViewerProgramLiesBesideTheLibrary) {
    // Linked into this test program, the library's code lies in the program.
    EXPECT_EQ(viewerProgramPath(), executableFolder() + "/Morvane");
}

// A stand-in viewer program beside the test program that writes its
// argument count and arguments into a file.
class FakeViewer {
public:
    explicit FakeViewer(const std::string& outFile) : path_(viewerProgramPath()) {
        existed_ = std::filesystem::exists(path_);
        if (existed_) return;
        std::ofstream(path_) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" << outFile << "'\n";
        ::chmod(path_.c_str(), 0755);
    }
    ~FakeViewer() {
        if (!existed_) std::filesystem::remove(path_);
    }

private:
    std::string path_;
    bool existed_ = false;
};

std::string waitForFile(const std::string& path) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 10000) {
        std::ifstream in(path);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!all.empty() && all.back() == '\n' && std::count(all.begin(), all.end(), '\n') >= 2) return all;
        QThread::msleep(20);
    }
    return {};
}

// Runs as the print library runs them.
class LibraryRunTest : public ReportRunTest {
protected:
    LibraryRunTest() { ctx.host = HostCapabilities::library(); }
};

TEST_F(LibraryRunTest, ModalNoStartsTheViewerWithTheReportPathAsOneArgumentAndAbandonsTheRun) {
    if (std::filesystem::exists(viewerProgramPath())) GTEST_SKIP() << "a Morvane program lies beside the test";

    // Without a viewer program the tag is refused, and the run is abandoned all the same.
    run("before<MODAL=FALSE>after");
    EXPECT_TRUE(interp.runAbandoned);
    EXPECT_EQ(pages->textOf(1), "before");

    const std::string out = folder + "/viewer-args.txt";
    FakeViewer viewer(out);
    interp.reportFileName = write("my report; $(touch x) 'quoted'.txt", "before<MODAL=NO>after<Q>");
    interp.FillFile();
    EXPECT_TRUE(interp.runAbandoned);
    EXPECT_TRUE(probes.empty());
    EXPECT_EQ(pages->textOf(1), "before");
    EXPECT_EQ(previewsShown, 0);
    EXPECT_EQ(waitForFile(out), "1\n" + interp.reportFileName + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder + "/x"));
}

TEST_F(LibraryRunTest, ModalWithAnotherValueIsDrawnAsText) {
    run("<MODAL=YES>x");
    EXPECT_FALSE(interp.runAbandoned);
    EXPECT_EQ(pages->textOf(1), "<MODAL=YES>x");
}

TEST_F(LibraryRunTest, ExportTagsDivideThePagesIntoSegments) {
    struct Seen {
        std::string pending;
        int start;
        ExportFormat format;
    };
    std::vector<Seen> seen;
    onProbe = [&](Interpreter& i, const std::string&) {
        seen.push_back({i.exportBatch.pendingPath, i.exportBatch.exportStartPage, i.exportBatch.exportFormat});
    };
    const int widthBefore = ctx.process.exportWidth;
    run("1\f<EXPORT=C:\\img\\Part.png,GRAY,width=800><Q>2\f3\f4\f<EXPORT=b.bmp><Q>5\f6\f</EXPORT><Q>7");
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].pending, "C:/img/Part.png");
    EXPECT_EQ(seen[0].start, 2);
    EXPECT_EQ(seen[0].format, ExportFormat::Gray256);
    EXPECT_EQ(seen[1].pending, "b.bmp");
    EXPECT_EQ(seen[1].start, 5);
    EXPECT_EQ(seen[1].format, ExportFormat::TrueColor);
    EXPECT_EQ(seen[2].pending, "");
    EXPECT_EQ(seen[2].start, 0);
    EXPECT_EQ(ctx.process.exportWidth, 800);  // kept for the process
    ctx.process.exportWidth = widthBefore;
}

}  // namespace
}  // namespace lumeck::testing
