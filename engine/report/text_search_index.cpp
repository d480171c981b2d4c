/*
 * Records drawn text in a temporary file that lives for one run. startRun names the file, open
 * must succeed before writeText has any effect, and endRun deletes it. The last recorded font is
 * kept between calls, so a font line is written just where the font changes.
 */
#include "text_search_index.h"

#include "system/temp_files.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>

namespace lumeck {

namespace {

void putNumber(std::string& out, long long v) {
    char buf[24];
    // to_chars adds no terminating zero, so the end comes from r.ptr; 24 bytes hold the longest
    // 64-bit value, 20 characters with its sign.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

}  // namespace

SearchIndex::SearchIndex() : lastFont_(startFont()) {}

SearchIndex::~SearchIndex() { close(); }

Font SearchIndex::startFont() {
    Font f;
    f.name = "Courier New";
    f.size = 12;
    return f;
}

void SearchIndex::startRun() {
    close();
    // path_ may also come from setPath; that file is deleted here just the same.
    if (!path_.empty()) std::remove(path_.c_str());
    path_.clear();
    try {
        path_ = makeTempFileName("~lPrint");
    } catch (const std::exception&) {
        // No temporary file can be made: the run goes on without an index.
    }
    lastFont_ = startFont();
    openedThisRun_ = false;
}

void SearchIndex::endRun() {
    close();
    if (!path_.empty()) std::remove(path_.c_str());
    path_.clear();
    lastFont_ = startFont();
    openedThisRun_ = false;
}

bool SearchIndex::open() {
    if (file_) return true;
    // One attempt per run: "wb" empties the file, so opening again after close would lose the
    // lines already recorded.
    if (openedThisRun_ || path_.empty()) return false;
    openedThisRun_ = true;
    file_ = std::fopen(path_.c_str(), "wb");
    return file_ != nullptr;
}

void SearchIndex::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

bool SearchIndex::fontChanged(const Font& a, const Font& b) {
    return a.name != b.name || a.size != b.size || a.bold != b.bold || a.italic != b.italic ||
           a.underline != b.underline || a.strikeOut != b.strikeOut;
}

void SearchIndex::writeFontLine(const Font& font) {
    std::string line = "F\t";
    line += font.name;
    line += '\t';
    // The size is rounded for the file but compared unrounded: going from 12.2 to 12.4 writes a
    // second line that also says 12.
    putNumber(line, std::llround(font.size));
    line += '\t';
    if (font.bold) line += 'B';
    line += "\r\n";
    // file_ must be open here; writeText checks that before it calls.
    std::fwrite(line.data(), 1, line.size(), file_);
}

void SearchIndex::writeText(const Font& font, int page, int x, int y, int width, int height,
                            std::string_view text) {
    if (!file_) return;
    if (fontChanged(font, lastFont_)) {
        writeFontLine(font);
        lastFont_ = font;
    }
    std::string line;
    line.reserve(text.size() + 40);
    for (long long v : {(long long)page, (long long)x, (long long)y, (long long)width, (long long)height}) {
        putNumber(line, v);
        line += '\t';
    }
    line += text;
    line += "\r\n";
    std::fwrite(line.data(), 1, line.size(), file_);
}

}  // namespace lumeck
