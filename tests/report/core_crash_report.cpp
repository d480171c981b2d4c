// The crash reporter: on a fatal error the run's files and data lines land
// in a report file in the temporary folder.
#include "platform/crash_reporter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace lumeck {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The reports of process pid in folder: "lumeck-crash-<pid>-<random>.txt".
std::vector<std::string> reportsOf(const std::string& folder, pid_t pid) {
    const std::regex name("lumeck-crash-" + std::to_string(pid) + "-[0-9a-f]{16}\\.txt");
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (std::regex_match(entry.path().filename().string(), name)) found.push_back(entry.path().string());
    return found;
}

// The text of the one report of process pid in folder.
std::string reportOf(const std::string& folder, pid_t pid) {
    const auto found = reportsOf(folder, pid);
    return found.size() == 1 ? readAll(found[0]) : "(" + std::to_string(found.size()) + " reports)";
}

// Sets TMPDIR for one test and puts it back.
struct ScopedTempFolder {
    explicit ScopedTempFolder(const std::string& folder) {
        if (const char* old = std::getenv("TMPDIR")) saved = old, hadOne = true;
        ::setenv("TMPDIR", folder.c_str(), 1);
    }
    ~ScopedTempFolder() {
        if (hadOne) ::setenv("TMPDIR", saved.c_str(), 1);
        else ::unsetenv("TMPDIR");
        crash::setReport({}, {});
    }
    std::string saved;
    bool hadOne = false;
};

// Runs body in a child process whose temporary folder is tmp and whose
// crash reporter is installed; body ends the child (a fatal signal, an
// uncaught exception). The child's pid (-1 when none could start) and its
// wait status.
std::pair<pid_t, int> crashInChild(const std::string& tmp, const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child < 0) return {-1, 0};
    if (child == 0) {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        crash::install();
        body();
        std::_Exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return {-1, 0};
    return {child, status};
}

TEST(CrashReporter, AFatalSignalWritesTheFilesThatExistAndTheDataLines) {
    QTemporaryDir dir;
    const std::string tmp = dir.path().toStdString();
    const std::string report = tmp + "/report.txt";
    std::ofstream(report) << "x";
    const auto [child, status] = crashInChild(tmp, [&] {
        crash::setReport({report, tmp + "/missing.opt"}, {"Version=9.39g", "#Pages=3"});
        std::raise(SIGSEGV);
    });
    ASSERT_GT(child, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);  // the process still ends as it would have
    EXPECT_EQ(reportOf(tmp, child),
              "Lumeck crash report\nReason: fatal signal SIGSEGV (invalid memory access)\n[Files]\n" + report +
                  "\n[Data]\nVersion=9.39g\n#Pages=3\n");
}

TEST(CrashReporter, AnUncaughtExceptionWritesAReport) {
    QTemporaryDir dir;
    const std::string tmp = dir.path().toStdString();
    const auto [child, status] = crashInChild(tmp, [] {
        crash::setReport({}, {"FileName=a.txt"});
        std::terminate();
    });
    ASSERT_GT(child, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(reportOf(tmp, child),
              "Lumeck crash report\nReason: uncaught exception\n[Files]\n[Data]\nFileName=a.txt\n");
}

TEST(CrashReporter, AReportNeverFollowsALinkPlantedUnderItsName) {
    QTemporaryDir dir;
    const std::string tmp = dir.path().toStdString();
    const std::string victim = tmp + "/victim.txt";
    std::ofstream(victim) << "precious";
    const auto [child, status] = crashInChild(tmp, [&] {
        crash::setReport({}, {"FileName=a.txt"});
        // Links under the name the report is to take and under the plain
        // per-process name.
        const std::string path = crash::reportPath();
        const std::string plain = tmp + "/lumeck-crash-" + std::to_string(::getpid()) + ".txt";
        if (::symlink(victim.c_str(), path.c_str()) != 0) std::_Exit(2);
        if (plain != path && ::symlink(victim.c_str(), plain.c_str()) != 0) std::_Exit(2);
        std::raise(SIGSEGV);
    });
    ASSERT_GT(child, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child could not plant its links";
    EXPECT_EQ(readAll(victim), "precious");
}

TEST(CrashReporter, EachReportIsANewFileUnderARandomNameThatOnlyItsOwnerReads) {
    QTemporaryDir dir;
    const std::string tmp = dir.path().toStdString();
    ScopedTempFolder folder(tmp);
    crash::setReport({}, {"FileName=a.txt"});
    const std::string first = crash::reportPath();
    ASSERT_TRUE(crash::writeReport("one"));
    const std::string second = crash::reportPath();
    ASSERT_TRUE(crash::writeReport("two"));
    EXPECT_NE(first, second);
    EXPECT_EQ(reportsOf(tmp, ::getpid()).size(), 2u);  // both named as the pattern says
    EXPECT_EQ(readAll(first), "Lumeck crash report\nReason: one\n[Files]\n[Data]\nFileName=a.txt\n");
    EXPECT_EQ(readAll(second), "Lumeck crash report\nReason: two\n[Files]\n[Data]\nFileName=a.txt\n");
    struct stat st{};
    ASSERT_EQ(::stat(first.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace
}  // namespace lumeck
