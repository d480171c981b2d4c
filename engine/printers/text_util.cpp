/*
 * Trims, splits and parses text, turns outside names into the engine's byte encoding, and reads
 * and writes whole files. The pieces that trim and split return are views into the caller's
 * buffer, so that buffer must outlive them. The writers share writeAndSync, which returns 0 or an
 * errno value: writeNewFile opens and closes a file around it, and writeFileAtomically adds a
 * temporary file and a rename. The rest finds the home folder and maps page metrics to a PDF page.
 */
#include "text_util.h"

#include "platform/text_codec.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace lumeck::printers_detail {

std::string_view trim(std::string_view s) {
    const char* ws = " \t\r\n\f\v";
    auto b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

std::string lower(std::string_view s) {
    std::string r(s);
    // Only ASCII capitals change, whatever the locale; bytes from 0x80 up stay as they are.
    for (char& c : r)
        if (c >= 'A' && c <= 'Z') c = char(c + 32);
    return r;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        auto pos = s.find(sep, start);
        if (pos == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, pos - start));
        // After a trailing separator start equals the size, and substr then gives a last empty
        // piece: "a,,b," yields "a", "", "b", "".
        start = pos + 1;
    }
}

std::optional<int> parseInt(std::string_view s) {
    int v = 0;
    if (s.empty()) return std::nullopt;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character that does not fit, so the end check is what refuses
    // "12x". A value beyond int gives an error code.
    if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        if (c < 0x80) extra = 0;
        else if (c >= 0xC2 && c <= 0xDF) extra = 1;
        else if (c >= 0xE0 && c <= 0xEF) extra = 2;
        else if (c >= 0xF0 && c <= 0xF4) extra = 3;
        else return false;
        // Refuses a sequence cut off by the end before the loop reads past it: size 3, i = 1 and
        // extra = 2 give 3 >= 3.
        if (i + extra >= s.size() && extra > 0) return false;
        for (std::size_t k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += extra + 1;
    }
    return true;
}

std::string engineTextOf(std::string_view outside) {
    bool ascii = true;
    for (char c : outside) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii || !isValidUtf8(outside)) return std::string(outside);
    return fromUtf8(outside);
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return false;
    text = ss.str();
    return true;
}

int writeAndSync(int fd, std::string_view text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        left -= std::size_t(n);
    }
    return ::fsync(fd) == 0 ? 0 : errno;
}

int writeNewFile(const std::string& path, std::string_view text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int error = writeAndSync(fd, text);
    // A failed close counts only if writing went well, so the first error is the one reported.
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

int syncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

bool writeFileAtomically(const std::string& path, const std::string& text) {
    std::string tmp = path + ".XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // Keep the permissions of the file that is replaced.
    struct stat st {};
    // mkostemp creates the file for its owner alone, so the mode has to be set before the rename
    // puts it in place.
    if (::stat(path.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 07777);
    else ::fchmod(fd, 0644);
    bool ok = writeAndSync(fd, text) == 0;
    // close stands before "&& ok" so that it runs even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

std::string homeFolder() {
    if (const char* h = std::getenv("HOME"); h && *h) return h;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

pdf::PageSetup pdfPageOf(const PageMetrics& m) {
    pdf::PageSetup setup;
    setup.widthDots = m.physicalWidth;
    setup.heightDots = m.physicalHeight;
    setup.dpiX = m.dpiX;
    setup.dpiY = m.dpiY;
    setup.originX = m.offsetX;
    setup.originY = m.offsetY;
    return setup;
}

}  // namespace lumeck::printers_detail
