#include "image_resolution.h"

#include "numbers.h"
#include "strings.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace lumeck {

namespace {

// Reads up to count bytes from offset; fewer when the file is shorter.
std::string readBytes(const std::string& path, std::streamoff offset, std::size_t count) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot open file " + path + ": " + std::strerror(errno));
    std::string bytes(count, '\0');
    in.seekg(offset);
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(in ? count : static_cast<std::size_t>(in.gcount()));
    return bytes;
}

unsigned byteAt(const std::string& s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

}  // namespace

int bmpResolution(const std::string& path) {
    // The low 16 bits of the header's horizontal pixels per metre.
    const std::string bytes = readBytes(path, 38, 2);
    if (bytes.size() < 2) return 0;
    const unsigned perMetre = byteAt(bytes, 0) | (byteAt(bytes, 1) << 8);
    return static_cast<int>(roundHalfEven(perMetre / 39.370079));
}

int jpegResolution(const std::string& path) {
    // The marker is looked for among the first 50 bytes; its density may
    // lie a few bytes beyond them.
    constexpr std::size_t searched = 50;
    const std::string bytes = readBytes(path, 0, searched + 10);
    const std::string_view head = std::string_view(bytes).substr(0, searched);
    const std::size_t at = head.find(std::string_view("JFIF\0", 5));
    if (at == std::string_view::npos) return 0;
    if (at + 9 >= bytes.size()) return 0;
    const unsigned density = (byteAt(bytes, at + 8) << 8) | byteAt(bytes, at + 9);
    // The unit: 1 dots per inch, 2 dots per centimetre, 0 (and anything
    // else) only the pixels' aspect, which is no resolution at all; read as
    // dots per inch, the common "1:1" of such files would draw the picture
    // hundreds of times too large.
    switch (byteAt(bytes, at + 7)) {
        case 1: return static_cast<int>(density);
        case 2: return static_cast<int>(roundHalfEven(density * 2.54));
        default: return 0;
    }
}

int imageResolution(const std::string& path) {
    // A folder is no file, whatever its name.
    std::error_code ec;
    if (!std::filesystem::exists(path, ec) || std::filesystem::is_directory(path, ec)) return 0;
    // The extension is the name's last "." and what follows it, also for a
    // name that begins with it (".bmp").
    const std::string name = std::filesystem::path(path).filename().string();
    const std::size_t dot = name.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : asciiUpper(name.substr(dot));
    int dpi = 0;
    if (extension == ".BMP") dpi = bmpResolution(path);
    else if (extension == ".JPG") dpi = jpegResolution(path);
    return dpi == 0 ? 96 : dpi;
}

}  // namespace lumeck
