/*
 * Checks how an argument line is cut into words and how programs, documents and addresses are
 * started and waited for. Small shell scripts written into the test's own folder play the
 * programs; what they receive goes into files there, which the test reads back once the call has
 * returned. A result of 0 says that the program was started and has ended, -1 that the start or
 * the opening failed. Tests that put a script on PATH rely on TearDown to bring the old value
 * back.
 */
#include "system/shell.h"

#include "platform/messages.h"

#include "support/scratch_folder.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace lumeck;
namespace fs = std::filesystem;

namespace {

TEST(SplitArguments, SplitsAtBlanksAndHonoursDoubleQuotes) {
    // Quotes may begin and end inside a word, and two quotes within a quoted part give one: in the
    // case with "hi" the last three are a doubled quote and the closing one. A pair with nothing
    // in it is still a word, an open quote runs to the end, and a backslash is an ordinary
    // character.
    const std::pair<std::string, std::vector<std::string>> cases[] = {
        {"", {}},
        {"   ", {}},
        {"a b  c", {"a", "b", "c"}},
        {"\ta\tb ", {"a", "b"}},
        {"\"a b\" c", {"a b", "c"}},
        {"x\"a b\"y", {"xa by"}},
        {"\"\"", {""}},
        {"a \"\" b", {"a", "", "b"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"open", {"open"}},
        {"a;rm -rf /", {"a;rm", "-rf", "/"}},  // no shell: just words
        {"C:\\dir\\file.txt", {"C:\\dir\\file.txt"}},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(splitArguments(text), expected) << text;
}

class ShellFolder : public ScratchFolder {
protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        // Copied, because the pointer from getenv need not stay valid after setenv.
        savedPath_ = std::getenv("PATH") ? std::getenv("PATH") : "";
    }
    void TearDown() override {
        ::setenv("PATH", savedPath_.c_str(), 1);
        ScratchFolder::TearDown();
    }

    // An executable shell script in the folder.
    std::string script(const std::string& name, const std::string& body) {
        const std::string path = write(name, "#!/bin/sh\n" + body + "\n");
        // A newly written file is not executable, and the script is started directly.
        fs::permissions(path, fs::perms::owner_all);
        return path;
    }

    // A program of that name on PATH, ahead of the system's ones.
    void onPath(const std::string& name, const std::string& body) {
        fs::create_directories(folder_ / "bin");
        script("bin/" + name, body);
        ::setenv("PATH", ((folder_ / "bin").string() + ":" + savedPath_).c_str(), 1);
    }

    std::string savedPath_;
};

TEST_F(ShellFolder, RunsAProgramWithItsArgumentsAndWaitsForIt) {
    // The pause makes a call that does not wait return before args.txt is there.
    const std::string prog = script("prog.sh", "sleep 0.3\nfor a in \"$@\"; do echo \"[$a]\"; done > args.txt");
    MessageRecorder recorder;
    EXPECT_EQ(shellExecuteAndWait(prog, "one \"two words\" '$HOME' ;ls", folder_.string(), -1), 0);
    // The file exists when the call returns: it waited for the program.
    EXPECT_EQ(read("args.txt"), "[one]\n[two words]\n['$HOME']\n[;ls]\n");
    EXPECT_TRUE(recorder.messages().empty());
}

TEST_F(ShellFolder, FindsARelativeProgramInTheFolderAndABareNameOnPath) {
    script("here.sh", "echo here > out.txt");
    // The bare name is looked up in the folder argument, not in the test's current folder.
    EXPECT_EQ(shellExecuteAndWait("here.sh", "", folder_.string(), 1), 0);
    EXPECT_EQ(read("out.txt"), "here\n");

    onPath("lumeck-test-tool", "echo \"tool $1\" > tool.txt");
    EXPECT_EQ(shellExecuteAndWait("lumeck-test-tool", "x", folder_.string(), -1), 0);
    EXPECT_EQ(read("tool.txt"), "tool x\n");
}

TEST_F(ShellFolder, AProgramThatFailsHasStillEnded) {
    const std::string prog = script("fail.sh", "exit 3");
    // The exit code 3 does not reach the caller, whereas a failing exit code of the desktop opener
    // gives -1 in the last test.
    EXPECT_EQ(shellExecuteAndWait(prog, "", "", -1), 0);
}

TEST_F(ShellFolder, ProcessesEventsWhileItWaits) {
    const std::string prog = script("slow.sh", "sleep 0.4");
    bool fired = false;
    // Due long before the script ends; it can only fire if the call itself runs the event loop.
    QTimer::singleShot(50, [&] { fired = true; });
    EXPECT_EQ(shellExecuteAndWait(prog, "", "", -1), 0);
    EXPECT_TRUE(fired);
}

TEST_F(ShellFolder, AMissingFileShowsTheErrorAndGivesMinusOne) {
    MessageRecorder recorder;
    EXPECT_EQ(shellExecuteAndWait((folder_ / "nothing.exe").string(), "", "", -1), -1);
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].caption, "Morvane");
    EXPECT_TRUE(recorder.saw("No such file or directory"));
    EXPECT_TRUE(recorder.saw("nothing.exe"));
}

TEST_F(ShellFolder, AMissingWorkingFolderIsAFailedStart) {
    const std::string prog = script("prog.sh", "true");
    MessageRecorder recorder;
    // The program exists, so the folder alone makes the start fail.
    EXPECT_EQ(shellExecuteAndWait(prog, "", (folder_ / "no-such-folder").string(), -1), -1);
    EXPECT_EQ(recorder.messages().size(), 1u);
}

TEST_F(ShellFolder, DocumentsAndAddressesGoToTheDesktopOpener) {
    // Appends, since three calls share the file, and names it in full, as two of them give no
    // folder.
    onPath("xdg-open", "echo \"$@\" >> \"" + (folder_ / "opened.txt").string() + "\"");
    write("report.pdf", "%PDF");

    MessageRecorder recorder;
    EXPECT_EQ(shellExecuteAndWait("report.pdf", "ignored", folder_.string(), -1), 0);
    EXPECT_EQ(shellExecuteAndWait("https://example.org/a?b=c", "", "", -1), 0);
    EXPECT_EQ(shellExecuteAndWait("mailto:someone@example.org", "", "", -1), 0);
    EXPECT_EQ(read("opened.txt"),
              (folder_ / "report.pdf").string() + "\nhttps://example.org/a?b=c\nmailto:someone@example.org\n");
    EXPECT_TRUE(recorder.messages().empty());
}

TEST_F(ShellFolder, AnOpenerThatCannotOpenTheDocumentIsAFailure) {
    onPath("xdg-open", "exit 4");
    write("data.xyz", "?");
    MessageRecorder recorder;
    EXPECT_EQ(shellExecuteAndWait("data.xyz", "", folder_.string(), -1), -1);
    EXPECT_EQ(recorder.messages().size(), 1u);
    EXPECT_TRUE(recorder.saw("data.xyz"));
}

}  // namespace
