#include "crash_reporter.h"

#include "process.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <random>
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
std::string g_randomPart;  // of the next report's name; under g_mutex

// 16 hexadecimal digits from the system's random source (from the clock
// when there is none: the name is then less hard to guess, and the report
// still never follows a link).
std::string newRandomPart() {
    unsigned long long value = 0;
    try {
        std::random_device source;
        value = (static_cast<unsigned long long>(source()) << 32) ^ source();
    } catch (...) {
        value = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", value);
    return text;
}

// The path of the next report (under g_mutex): the temporary folder, the
// process and a random part, so that nobody can place a file or a link
// under that name ahead of it.
std::string nextPath() {
    if (g_randomPart.empty()) g_randomPart = newRandomPart();
    return tempFolder() + "/lumeck-crash-" + std::to_string(::getpid()) + "-" + g_randomPart + ".txt";
}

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
    // Always a new file: nothing that stands under the name (a link above
    // all) is followed or overwritten.
    int fd = ::open(p.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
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

// Under g_mutex.
void prepareLocked(std::string body) {
    int next = 1 - g_current.load();
    g_prepared[next].path = nextPath();
    g_prepared[next].body = std::move(body);
    g_current.store(next);
}

void prepare(const std::vector<std::string>& files, const std::vector<std::string>& lines) {
    std::string body = buildBody(files, lines);
    std::lock_guard lock(g_mutex);
    prepareLocked(std::move(body));
}

}  // namespace

std::string reportPath() {
    std::lock_guard lock(g_mutex);
    if (g_prepared[g_current.load()].path.empty()) prepareLocked(buildBody({}, {}));
    return g_prepared[g_current.load()].path;
}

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
    std::lock_guard lock(g_mutex);
    if (g_prepared[g_current.load()].path.empty()) prepareLocked(buildBody({}, {}));
    if (!writePrepared(reason.c_str())) return false;
    // The next report goes to a new file of its own.
    g_randomPart = newRandomPart();
    prepareLocked(g_prepared[g_current.load()].body);
    return true;
}

}  // namespace lumeck::crash
