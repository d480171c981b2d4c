/*
 * Runs other programs through QProcess, either waiting for the end or leaving them detached, and
 * finds or creates the files and folders that go with them. A waited run moves from start to a
 * polling loop to one result, in which a failed start, a timeout and a crash each leave a text in
 * the error field. Opening a document is a detached start of the desktop's opener. Process
 * failures come back as values, while creating a temporary file throws.
 */
#include "process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace lumeck {

namespace {

// Paths and arguments are taken as UTF-8 bytes, as the file system has them.
QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

QStringList qArgs(const std::vector<std::string>& args) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(args.size()));
    for (const std::string& a : args) list.push_back(q(a));
    return list;
}

void prepare(QProcess& process, const std::string& program, const std::vector<std::string>& args,
             const std::string& folder) {
    process.setProgram(q(program));
    process.setArguments(qArgs(args));
    if (!folder.empty()) process.setWorkingDirectory(q(folder));
    process.setStandardInputFile(QProcess::nullDevice());
    // The child's output goes where ours goes, so it can never fill a pipe
    // that nobody reads.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
}

// Without an application object there is no event loop to serve, so a plain command-line caller
// passes through here unharmed.
void pumpEvents() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

}  // namespace

// Since events are processed during the wait, handlers of the caller's program can run before this
// returns. On a timeout or crash started is true, but exitCode keeps its initial -1.
ProcessResult runAndWait(const std::string& program, const std::vector<std::string>& args,
                         const std::string& folder, int timeoutMs) {
    ProcessResult result;
    QProcess process;
    prepare(process, program, args, folder);
    process.start();
    if (!process.waitForStarted(-1)) {
        result.error = process.errorString().toStdString();
        return result;
    }
    result.started = true;
    QElapsedTimer clock;
    clock.start();
    while (!process.waitForFinished(50)) {
        // waitForFinished also returns false when the process has already ended, so the state
        // tells that apart from a slice that merely ran out.
        if (process.state() == QProcess::NotRunning) break;
        pumpEvents();
        // Checked once per slice: with a timeout of 120 ms the kill comes at about 150 ms. Zero or
        // a negative value never ends the wait.
        if (timeoutMs > 0 && clock.elapsed() >= timeoutMs) {
            process.kill();
            // Waits until the killed child is really gone before the QProcess is destroyed.
            process.waitForFinished(-1);
            result.error = "timed out after " + std::to_string(timeoutMs) + " ms";
            return result;
        }
    }
    pumpEvents();
    if (process.exitStatus() == QProcess::CrashExit) {
        result.error = "the program crashed";
        return result;
    }
    result.exitCode = process.exitCode();
    return result;
}

bool startDetached(const std::string& program, const std::vector<std::string>& args,
                   const std::string& folder, std::string* error) {
    QProcess process;
    process.setProgram(q(program));
    process.setArguments(qArgs(args));
    if (!folder.empty()) process.setWorkingDirectory(q(folder));
    process.setStandardInputFile(QProcess::nullDevice());
    // The detached child outlives this local QProcess, so its exit code is not available here.
    if (process.startDetached()) return true;
    if (error) {
        *error = process.errorString().toStdString();
        if (error->empty() || process.error() == QProcess::UnknownError)
            *error = "cannot start " + program;
    }
    return false;
}

bool openWithDesktop(const std::string& pathOrUrl, std::string* error) {
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (error) *error = "no desktop opener (xdg-open) is installed";
        return false;
    }
    // A path that starts with "-" would read as an option of the opener.
    std::string target = pathOrUrl;
    if (!target.empty() && target.front() == '-') target = "./" + target;
    return startDetached(opener.toStdString(), {target}, {}, error);
}

std::string executableFolder() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Falls back to the current folder, or to an empty string if that cannot be read either.
    if (ec) return std::filesystem::current_path(ec).string();
    return exe.parent_path().string();
}

std::string tempFolder() {
    std::string folder;
    if (const char* dir = std::getenv("TMPDIR"); dir && *dir) folder = dir;
    else folder = "/tmp";
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string createTempFile(std::string_view prefix) {
    std::string stem(prefix.substr(0, 3));
    for (char& c : stem)
        if (c == '/' || c == '\0') c = '_';  // the file stays inside the temporary folder
    const std::string folder = tempFolder();
    // The unique number is a 16-bit value as on the original platform;
    // start somewhere random and walk on past names already taken.
    std::random_device seed;
    const unsigned start = seed() % 0xFFFFu;
    for (unsigned i = 0; i < 0xFFFFu; ++i) {
        // Visits each number once, wrapping past the top: a start of 65534 gives FFFF, then 0001,
        // then 0002.
        const unsigned unique = 1 + (start + i) % 0xFFFFu;  // 1 to FFFF
        char hex[8];
        std::snprintf(hex, sizeof hex, "%04X", unique);
        std::string path = folder + "/" + stem + hex + ".tmp";
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a taken name is worth another try; a missing or read-only folder would fail for
        // every number.
        if (errno != EEXIST)
            throw std::runtime_error("Cannot create a temporary file in " + folder + ": " + std::strerror(errno));
    }
    throw std::runtime_error("Cannot create a temporary file in " + folder + ": every name is taken");
}

}  // namespace lumeck
