/*
 * Runs real programs through /bin/sh to check starting, waiting, time limits and the helpers for
 * folders and temporary files. runAndWait reports through its result whether the program started,
 * its exit code and an error text, while startDetached and openWithDesktop return at once, so
 * their tests poll for a file the child leaves behind. Some tests change PATH or TMPDIR for the
 * whole process and put the saved value back afterwards.
 */
#include "platform/process.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace lumeck;
namespace fs = std::filesystem;

namespace {

TEST(RunAndWait, GivesTheExitCodeAndPassesArgumentsUnchanged) {
    const ProcessResult r = runAndWait("/bin/sh", {"-c", "exit 7"});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 7);

    // Arguments are never read by a shell: "$HOME" and ";" arrive as written.
    const fs::path out = fs::temp_directory_path() / ("lumeck-args-" + std::to_string(::getpid()));
    const ProcessResult w =
        runAndWait("/bin/sh", {"-c", "printf '%s|' \"$@\" > \"$0\"", out.string(), "a b", "$HOME", ";ls", ""});
    EXPECT_EQ(w.exitCode, 0);
    std::ifstream in(out);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a b|$HOME|;ls||");
    fs::remove(out);
}

TEST(RunAndWait, RunsInTheGivenFolder) {
    const fs::path folder = fs::temp_directory_path() / ("lumeck-cwd-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    EXPECT_EQ(runAndWait("/bin/sh", {"-c", "pwd > here.txt"}, folder.string()).exitCode, 0);
    std::ifstream in(folder / "here.txt");
    std::string line;
    std::getline(in, line);
    // The temporary folder may be reached through a symbolic link, so both paths are resolved
    // before comparing.
    EXPECT_EQ(fs::canonical(line), fs::canonical(folder));
    fs::remove_all(folder);
}

TEST(RunAndWait, AMissingProgramIsNotStarted) {
    const ProcessResult r = runAndWait("/nonexistent/program", {});
    EXPECT_FALSE(r.started);
    EXPECT_FALSE(r.error.empty());
}

TEST(RunAndWait, ProcessesEventsWhileWaiting) {
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    // A tick every 20 ms could come about 15 times in 0.3 s. Two are enough to prove that events
    // are handled, even on a busy machine.
    timer.start(20);
    EXPECT_EQ(runAndWait("/bin/sh", {"-c", "sleep 0.3"}).exitCode, 0);
    EXPECT_GE(ticks, 2);
}

TEST(RunAndWait, TimeoutKillsTheProgram) {
    const ProcessResult r = runAndWait("/bin/sh", {"-c", "sleep 30"}, {}, 200);
    // A program that was stopped still counts as started; the exit code of -1 and the error text
    // tell it from one that ended by itself.
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, -1);
    EXPECT_NE(r.error.find("timed out"), std::string::npos);
}

TEST(StartDetached, StartsWithoutWaitingAndReportsFailure) {
    const fs::path flag = fs::temp_directory_path() / ("lumeck-detached-" + std::to_string(::getpid()));
    ASSERT_TRUE(startDetached("/bin/sh", {"-c", "touch \"$0\"", flag.string()}));
    // The child runs on its own, so the file is awaited for up to 100 * 20 ms = 2 s.
    for (int i = 0; i < 100 && !fs::exists(flag); ++i) ::usleep(20000);
    EXPECT_TRUE(fs::exists(flag));
    fs::remove(flag);
    std::string error;
    EXPECT_FALSE(startDetached("/nonexistent/program", {}, {}, &error));
    EXPECT_FALSE(error.empty());
}

TEST(OpenWithDesktop, HandsThePathToXdgOpen) {
    const fs::path folder = fs::temp_directory_path() / ("lumeck-open-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path opener = folder / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << (folder / "got").string() << "\"\n";
    fs::permissions(opener, fs::perms::owner_all);
    // Copied into a string, because setenv may invalidate the pointer getenv returned.
    const std::string savedPath = std::getenv("PATH");
    ::setenv("PATH", (folder.string() + ":" + savedPath).c_str(), 1);
    // A relative name with a leading hyphen would be read as an option, so it has to arrive with
    // "./" in front.
    EXPECT_TRUE(openWithDesktop("-report.pdf"));
    // The shell creates the file before printf fills it, hence the short extra wait once it
    // exists.
    for (int i = 0; i < 100 && !fs::exists(folder / "got"); ++i) ::usleep(20000);
    ::usleep(50000);
    std::ifstream in(folder / "got");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "./-report.pdf");  // never an option

    ::setenv("PATH", folder.string().c_str(), 1);
    // PATH now names this folder alone, so with the script gone no xdg-open can be found.
    fs::remove(opener);
    std::string error;
    EXPECT_FALSE(openWithDesktop("x.pdf", &error));
    EXPECT_NE(error.find("xdg-open"), std::string::npos);
    ::setenv("PATH", savedPath.c_str(), 1);
    fs::remove_all(folder);
}

TEST(Folders, ExecutableAndTemporaryFolders) {
    EXPECT_TRUE(fs::exists(fs::path(executableFolder()) / "test_platform"));
    EXPECT_NE(executableFolder().back(), '/');
    const std::string saved = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    ::setenv("TMPDIR", "/var/tmp//", 1);
    // Trailing slashes are removed, so callers can append "/" and a name. An empty TMPDIR counts
    // like an unset one.
    EXPECT_EQ(tempFolder(), "/var/tmp");
    ::setenv("TMPDIR", "", 1);
    EXPECT_EQ(tempFolder(), "/tmp");
    ::unsetenv("TMPDIR");
    EXPECT_EQ(tempFolder(), "/tmp");
    if (!saved.empty()) ::setenv("TMPDIR", saved.c_str(), 1);
}

TEST(CreateTempFile, IsAtomicNewAndPrivate) {
    const std::string path = createTempFile("~lPrint");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
    // Readable and writable by the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(fs::path(path).parent_path().string(), tempFolder());
    // The first file still exists, so the same prefix must lead to another name.
    EXPECT_NE(createTempFile("~lPrint"), path);
    fs::remove(path);
}

}  // namespace
