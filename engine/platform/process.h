// Starting programs and documents, and the temporary folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeck {

struct ProcessResult {
    bool started = false;
    int exitCode = -1;
    std::string error;  // why it could not be started
};

// Starts program with the argument vector (never through a shell) in the
// folder (empty = current) and waits for it, polling every 50 ms while Qt
// events are processed. A timeout of 0 waits for ever.
ProcessResult runAndWait(const std::string& program, const std::vector<std::string>& args,
                         const std::string& folder = {}, int timeoutMs = 0);

// Starts a program without waiting; false (and error) when it cannot start.
bool startDetached(const std::string& program, const std::vector<std::string>& args,
                   const std::string& folder = {}, std::string* error = nullptr);

// Opens a document or address with the desktop's opener (xdg-open).
bool openWithDesktop(const std::string& pathOrUrl, std::string* error = nullptr);

// The folder of the running executable (from /proc/self/exe), ending
// without a slash.
std::string executableFolder();

// The temporary folder (TMPDIR or /tmp), without a trailing slash.
std::string tempFolder();

// Creates a new empty file in the temporary folder, atomically (O_EXCL),
// named from the first three characters of the prefix and a unique
// hexadecimal number ("~lP1A2B.tmp"), and returns its full path.
std::string createTempFile(std::string_view prefix);

}  // namespace lumeck
