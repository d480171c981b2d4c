// The lexical layer of report files.
#include "report_file.h"

#include "interpreter.h"

namespace lumeck {

LineReader::~LineReader() { close(); }

bool LineReader::open(const std::string& path) {
    close();
    path_ = path;
    file_ = std::fopen(path.c_str(), "rb");
    ended_ = false;
    return file_ != nullptr;
}

void LineReader::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

int LineReader::peekByte() {
    int c = std::getc(file_);
    if (c != EOF) std::ungetc(c, file_);
    return c;
}

bool LineReader::atEnd() {
    if (!file_ || ended_) return true;
    int c = peekByte();
    if (c == EOF || c == 26) ended_ = true;
    return ended_;
}

std::string LineReader::readLine() {
    if (!file_) throw ReportIoError("File not open for reading: " + path_);
    std::string line;
    if (ended_) return line;
    for (;;) {
        int c = std::getc(file_);
        if (c == EOF) {
            if (std::ferror(file_)) throw ReportIoError("Cannot read " + path_);
            ended_ = true;
            break;
        }
        if (c == 26) {
            ended_ = true;
            break;
        }
        if (c == '\n') break;
        if (c == '\r') continue;
        line.push_back(char(c));
    }
    return line;
}

std::string hideEscapes(std::string_view line) { return std::string(line); }
std::string restoreEscapes(std::string_view text) { return std::string(text); }
int countPages(const std::string&) { return 1; }
AnchorList scanLabels(const std::string&) { return {}; }
std::string expandLine(std::string_view line, const ExpandContext&) { return std::string(line); }
long long evaluatePageReference(std::string_view, const ExpandContext&) { return 0; }
std::size_t cutTag(std::string_view) { return std::string_view::npos; }
std::string mergeFields(std::string_view text, std::string_view, std::string_view) { return std::string(text); }

}  // namespace lumeck
