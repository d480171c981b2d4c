#include "crash_reporter.h"

#include "process.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace lumeck::crash {

namespace {

// Two prepared reports; the signal handler reads the one `current` names,
// so a crash during setReport still finds a complete text.
struct Prepared {
    std::string path;
    std::string body;  // everything after the reason line
};
Prepared g_prepared[2];
std::atomic<int> g_current{0};
std::mutex g_mutex;
std::atomic<bool> g_installed{false};
std::atomic<bool> g_writing{false};

std::string buildBody(const std::vector<std::string>& files, const std::vector<std::string>& lines) {
    std::string body = "[Files]\n";
    for (const auto& f : files) {
        struct stat st{};
        if (!f.empty() && ::stat(f.c_str(), &st) == 0) body += f + "\n";
    }
    body += "[Data]\n";
    for (const auto& l : lines) body += l + "\n";
    return body;
}

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n <= 0) return;
        data += n;
        size -= std::size_t(n);
    }
}

// Only async-signal-safe calls from here on.
bool writePrepared(const char* reason) {
    const Prepared& p = g_prepared[g_current.load()];
    if (p.path.empty()) return false;
    int fd = ::open(p.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    static const char head[] = "Lumeck crash report\nReason: ";
    writeAll(fd, head, sizeof head - 1);
    writeAll(fd, reason, std::strlen(reason));
    writeAll(fd, "\n", 1);
    writeAll(fd, p.body.data(), p.body.size());
    ::close(fd);
    return true;
}

const char* signalName(int sig) {
    switch (sig) {
        case SIGSEGV: return "fatal signal SIGSEGV (invalid memory access)";
        case SIGBUS: return "fatal signal SIGBUS";
        case SIGFPE: return "fatal signal SIGFPE (arithmetic error)";
        case SIGILL: return "fatal signal SIGILL";
        case SIGABRT: return "fatal signal SIGABRT (aborted)";
        default: return "fatal signal";
    }
}

void onSignal(int sig) {
    if (!g_writing.exchange(true)) writePrepared(signalName(sig));
    std::signal(sig, SIG_DFL);
    ::raise(sig);
}

std::terminate_handler g_previousTerminate = nullptr;

void onTerminate() {
    if (!g_writing.exchange(true)) writePrepared("uncaught exception");
    std::signal(SIGABRT, SIG_DFL);
    if (g_previousTerminate) g_previousTerminate();
    std::abort();
}

void prepare(const std::vector<std::string>& files, const std::vector<std::string>& lines) {
    std::lock_guard lock(g_mutex);
    int next = 1 - g_current.load();
    g_prepared[next].path = reportPath();
    g_prepared[next].body = buildBody(files, lines);
    g_current.store(next);
}

}  // namespace

std::string reportPath() { return tempFolder() + "/lumeck-crash-" + std::to_string(::getpid()) + ".txt"; }

void install() {
    if (g_installed.exchange(true)) return;
    prepare({}, {});
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        struct sigaction sa{};
        sa.sa_handler = onSignal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND;
        ::sigaction(sig, &sa, nullptr);
    }
    g_previousTerminate = std::set_terminate(onTerminate);
}

void setReport(const std::vector<std::string>& files, const std::vector<std::string>& dataLines) {
    prepare(files, dataLines);
}

std::string reportText(const std::string& reason) {
    std::lock_guard lock(g_mutex);
    return "Lumeck crash report\nReason: " + reason + "\n" + g_prepared[g_current.load()].body;
}

bool writeReport(const std::string& reason) {
    {
        std::lock_guard lock(g_mutex);
        if (g_prepared[g_current.load()].path.empty()) {
            int next = 1 - g_current.load();
            g_prepared[next].path = reportPath();
            g_prepared[next].body = buildBody({}, {});
            g_current.store(next);
        }
    }
    return writePrepared(reason.c_str());
}

}  // namespace lumeck::crash
