/*
 * Starts a program, or hands a document or address to the desktop's opener, and waits for it.
 * resolve makes the choice; shellExecuteAndWait then runs the target and turns the failures it
 * sees into a message box and -1. Parameters are split here into an argument vector, because no
 * shell is there to do it.
 */
#include "shell.h"

#include "platform/messages.h"
#include "platform/process.h"

#include <QStandardPaths>
#include <QString>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace lumeck {

std::vector<std::string> splitArguments(std::string_view parameters) {
    std::vector<std::string> args;
    std::string current;
    bool inArgument = false;
    bool quoted = false;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const char c = parameters[i];
        if (c == '"') {
            // A quote alone begins an argument, so "" yields an empty one instead of vanishing.
            inArgument = true;
            // Inside quotes a doubled quote is kept as one character: "a""b" becomes a"b. Outside
            // quotes the first of the pair just opens a quoted part.
            if (quoted && i + 1 < parameters.size() && parameters[i + 1] == '"') {
                current += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inArgument) args.push_back(std::move(current));
            // The string was moved from if an argument was stored, so it is cleared to a known
            // state before reuse.
            current.clear();
            inArgument = false;
        } else {
            current += c;
            inArgument = true;
        }
    }
    // The last argument has no blank after it. An unclosed quote also ends here, with the rest of
    // the text in one argument.
    if (inArgument) args.push_back(std::move(current));
    return args;
}

namespace {

bool looksLikeAddress(const std::string& file) {
    const std::size_t colon = file.find(':');
    // The colon test comes first, so front() is not reached for an empty name.
    if (colon == std::string::npos || !std::isalpha(static_cast<unsigned char>(file.front()))) return false;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = file[i];
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) return false;
    }
    return file.compare(colon, 3, "://") == 0 || file.compare(0, colon, "mailto") == 0;
}

bool isExecutableFile(const std::string& path) {
    struct stat st {};
    // Directories usually carry the execute permission too, so a regular file is required as well.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

void reportFailure(const std::string& file, const std::string& reason) {
    showMessage("Morvane", reason + "\n" + file, MsgIcon::Error);
}

// What starting a file amounts to: a program to run, or a document or
// address for the desktop's opener.
struct Target {
    std::string program;  // empty: nothing found
    bool document = false;
    std::string path;
};

Target resolve(const std::string& file, const std::string& folder) {
    namespace fs = std::filesystem;
    if (looksLikeAddress(file)) return {{}, true, file};
    std::error_code ec;
    fs::path path(file);
    // A relative name is looked for in the working folder first, as the
    // shell does; a bare program name is then looked for on PATH.
    if (path.is_relative() && !folder.empty()) path = fs::path(folder) / path;
    if (fs::exists(path, ec)) {
        // Made absolute because the program is started in folder, where a relative path could
        // point elsewhere.
        const std::string full = fs::absolute(path, ec).string();
        if (isExecutableFile(full)) return {full, false, full};
        // A directory also ends up here and goes to the opener.
        return {{}, true, full};
    }
    // A name with a slash is a path and is not looked for on PATH. A bare name gets here only if
    // the working folder has no such entry.
    if (file.find('/') == std::string::npos) {
        const QString found = QStandardPaths::findExecutable(QString::fromStdString(file));
        if (!found.isEmpty()) return {found.toStdString(), false, found.toStdString()};
    }
    return {};
}

}  // namespace

int shellExecuteAndWait(const std::string& file, const std::string& parameters, const std::string& folder,
                        int /*showMode*/) {
    const Target target = resolve(file, folder);
    ProcessResult result;
    if (target.document) {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty()) {
            reportFailure(file, "No program is installed to open files (xdg-open).");
            return -1;
        }
        // The opener gets the path alone; parameters are not used for documents and addresses.
        result = runAndWait(opener.toStdString(), {target.path}, folder);
        // The opener's exit code tells whether the file was opened. For a program run directly the
        // exit code is ignored, and 0 just means that it ran.
        if (result.started && result.exitCode != 0) {
            reportFailure(file, "No program could open the file.");
            return -1;
        }
    } else if (!target.program.empty()) {
        result = runAndWait(target.program, splitArguments(parameters), folder);
    } else {
        reportFailure(file, std::strerror(ENOENT));
        return -1;
    }
    // Both ways of starting meet here; an opener that did not start skips the exit code test above
    // and is reported with result.error.
    if (!result.started) {
        reportFailure(file, result.error);
        return -1;
    }
    return 0;
}

}  // namespace lumeck
