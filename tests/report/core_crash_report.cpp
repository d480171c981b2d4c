// The crash reporter: on a fatal error the run's files and data lines land
// in a report file in the temporary folder.
#include "platform/crash_reporter.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace lumeck {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CrashReporter, AFatalSignalWritesTheFilesThatExistAndTheDataLines) {
    QTemporaryDir dir;
    const std::string tmp = dir.path().toStdString();
    const std::string report = tmp + "/report.txt";
    std::ofstream(report) << "x";
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        crash::install();
        crash::setReport({report, tmp + "/missing.opt"}, {"Version=9.39g", "#Pages=3"});
        std::raise(SIGSEGV);
        std::_Exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);  // the process still ends as it would have
    EXPECT_EQ(readAll(tmp + "/lumeck-crash-" + std::to_string(child) + ".txt"),
              "Lumeck crash report\nReason: fatal signal SIGSEGV (invalid memory access)\n[Files]\n" + report +
                  "\n[Data]\nVersion=9.39g\n#Pages=3\n");
}

TEST(CrashReporter, AnUncaughtExceptionWritesAReport) {
    QTemporaryDir dir;
    const std::string tmp = dir.path().toStdString();
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setenv("TMPDIR", tmp.c_str(), 1);
        crash::install();
        crash::setReport({}, {"FileName=a.txt"});
        std::terminate();
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(readAll(tmp + "/lumeck-crash-" + std::to_string(child) + ".txt"),
              "Lumeck crash report\nReason: uncaught exception\n[Files]\n[Data]\nFileName=a.txt\n");
}

}  // namespace
}  // namespace lumeck
