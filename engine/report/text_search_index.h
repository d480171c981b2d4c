// The search index of a run: a temporary text file that every text drawn
// into the preview's pages is recorded in, with its page, position and size,
// so that the preview's text search finds text without reading the pages.
//
// Lines end in CR LF, fields are separated by one TAB, numbers are decimal
// without padding. Two kinds of line:
//   F <name> <size> <"B" or empty>       the font of the following lines
//   <page> <x> <y> <width> <height> <text>
// A font line is written before the first text line whose font differs
// from the last one recorded (Courier New 12, no style, at the start) in
// name, size or any style; only bold is written.
#pragma once

#include "platform/canvas.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace lumeck {

class SearchIndex {
public:
    SearchIndex();
    ~SearchIndex();
    SearchIndex(const SearchIndex&) = delete;
    SearchIndex& operator=(const SearchIndex&) = delete;

    // The font an index starts with, and that the reader starts again with.
    static Font startFont();

    // Start of a run: deletes the file a previous run left behind, names a
    // new, empty temporary file ("~lPrint") and forgets the last font.
    void startRun();
    // End of a run: closes the file when open, deletes it and forgets it.
    void endRun();

    const std::string& path() const { return path_; }
    void setPath(std::string path) { path_ = std::move(path); }

    bool isOpen() const { return file_ != nullptr; }
    // Opens the file for writing (emptied); false when it cannot be opened
    // (the run then goes on without an index).
    bool open();
    void close();

    // Writes a font line when font differs from the last font recorded,
    // then the text line.
    void writeText(const Font& font, int page, int x, int y, int width, int height,
                   std::string_view text);

    // The font last recorded (the reader's search font as well).
    const Font& lastFont() const { return lastFont_; }
    void resetLastFont() { lastFont_ = startFont(); }

    // True when the two fonts need a font line between them.
    static bool fontChanged(const Font& a, const Font& b);

private:
    void writeFontLine(const Font& font);

    std::string path_;
    std::FILE* file_ = nullptr;
    Font lastFont_;
    bool openedThisRun_ = false;
};

}  // namespace lumeck
