// The report fuzzer (libFuzzer): every input is run as a report, with the
// further files it carries (see report_runner.h), by one ReportRunner of
// the process. Headless Qt: one offscreen QApplication for the process,
// messages and dialogs answer by themselves, and what the engine writes to
// standard error or through Qt's message handler is dropped, so that the
// fuzzer's own output and the sanitizers' reports stand alone.
//
// A run that ends by a run error (a file that cannot be read) is a run like
// any other; an exception of any other kind escaping the run is a fault, and
// aborts with its message.
#include "report_runner.h"

#include "platform/crash_reporter.h"
#include "report/interpreter.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>

namespace {

lumeck::fuzz::ReportRunner* g_runner = nullptr;

// The engine's crash reporter takes over the fatal signals when a run
// starts; here the sanitizers' and the fuzzer's handlers must keep them, so
// that a crash is reported with its stack and its input is saved.
void installCrashReporterKeepingSignalHandlers() {
    constexpr int fatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
    struct sigaction kept[std::size(fatalSignals)];
    for (std::size_t i = 0; i < std::size(fatalSignals); ++i) ::sigaction(fatalSignals[i], nullptr, &kept[i]);
    lumeck::crash::install();
    for (std::size_t i = 0; i < std::size(fatalSignals); ++i) ::sigaction(fatalSignals[i], &kept[i], nullptr);
}

void dropQtMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

void removeRunner() {
    delete g_runner;
    g_runner = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("LUMECK_HEADLESS", "1", 1);
    installCrashReporterKeepingSignalHandlers();
    qInstallMessageHandler(dropQtMessage);
    static std::ofstream nowhere("/dev/null");
    std::cerr.rdbuf(nowhere.rdbuf());
    // Qt is not given the fuzzer's arguments.
    static int qtArgc = 1;
    static char name[] = "lumeck_report_fuzzer";
    static char* qtArgv[] = {name, nullptr};
    static QApplication* app = new QApplication(qtArgc, qtArgv);
    (void)app;
    g_runner = new lumeck::fuzz::ReportRunner;
    std::atexit(removeRunner);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        g_runner->run(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "\nreport run: uncaught exception: %s\n", e.what());
        std::abort();
    } catch (...) {
        std::fprintf(stderr, "\nreport run: uncaught exception of an unknown type\n");
        std::abort();
    }
    return 0;
}
