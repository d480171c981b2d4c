// The lexical layer of report files.
#include "report_file.h"

#include "interpreter.h"
#include "platform/messages.h"
#include "util/strings.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>

namespace lumeck {

LineReader::~LineReader() { close(); }

namespace {

constexpr std::size_t ReadBlockSize = 64 * 1024;
constexpr char CtrlZ = 26;

// Appends [begin, end) to line without its carriage returns.
void appendWithoutCr(std::string& line, const char* begin, const char* end) {
    while (begin < end) {
        const char* cr = static_cast<const char*>(std::memchr(begin, '\r', std::size_t(end - begin)));
        const char* stop = cr ? cr : end;
        line.append(begin, stop);
        begin = cr ? cr + 1 : end;
    }
}

}  // namespace

bool LineReader::open(const std::string& path) {
    close();
    path_ = path;
    ended_ = false;
    pos_ = size_ = 0;
    // A folder opens as a file here but cannot be read: it counts as a file
    // that cannot be opened.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    file_ = std::fopen(path.c_str(), "rb");
    return file_ != nullptr;
}

void LineReader::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    pos_ = size_ = 0;
}

bool LineReader::fill() {
    if (!buffer_) buffer_ = std::make_unique<char[]>(ReadBlockSize);
    pos_ = 0;
    size_ = std::fread(buffer_.get(), 1, ReadBlockSize, file_);
    return size_ > 0;
}

bool LineReader::atEnd() {
    if (!file_ || ended_) return true;
    if (pos_ == size_ && !fill()) ended_ = true;
    else if (buffer_[pos_] == CtrlZ) ended_ = true;
    return ended_;
}

std::string LineReader::readLine() {
    if (!file_) throw ReportIoError("File not open for reading: " + path_);
    std::string line;
    if (ended_) return line;
    for (;;) {
        if (pos_ == size_ && !fill()) {
            if (std::ferror(file_)) throw ReportIoError("Cannot read " + path_);
            ended_ = true;
            break;
        }
        const char* begin = buffer_.get() + pos_;
        const char* end = buffer_.get() + size_;
        const char* lf = static_cast<const char*>(std::memchr(begin, '\n', std::size_t(end - begin)));
        const char* stop = lf ? lf : end;
        const char* ctrlZ = static_cast<const char*>(std::memchr(begin, CtrlZ, std::size_t(stop - begin)));
        if (ctrlZ) {
            appendWithoutCr(line, begin, ctrlZ);
            pos_ = std::size_t(ctrlZ - buffer_.get());
            ended_ = true;
            break;
        }
        appendWithoutCr(line, begin, stop);
        if (lf) {
            pos_ = std::size_t(lf + 1 - buffer_.get());
            break;
        }
        pos_ = size_;
    }
    return line;
}

namespace {

constexpr char FormFeed = 12;

void showAccessWarning(const std::string& path, const char* what, const char* hint) {
    showMessage(Interpreter::interpreterCaption(),
                "Access to \"" + path + "\" " + what + "\n\n" + hint, MsgIcon::Warning);
}

// Position of part in text from pos on, ignoring ASCII case.
std::size_t findNoCase(std::string_view text, std::string_view part, std::size_t pos = 0) {
    if (part.empty()) return pos <= text.size() ? pos : std::string_view::npos;
    const char first = asciiUpper(part[0]);
    const bool caseless = first < 'A' || first > 'Z';
    for (std::size_t i = pos; i + part.size() <= text.size(); ++i) {
        if (caseless) {
            // A first character without case is found by the library search.
            i = text.find(first, i);
            if (i == std::string_view::npos || i + part.size() > text.size()) break;
        }
        if (asciiUpper(text[i]) != first) continue;
        std::size_t k = 1;
        while (k < part.size() && asciiUpper(text[i + k]) == asciiUpper(part[k])) ++k;
        if (k == part.size()) return i;
    }
    return std::string_view::npos;
}

// Every occurrence of part replaced by with, ignoring ASCII case.
std::string replaceNoCase(std::string_view text, std::string_view part, std::string_view with) {
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        std::size_t hit = findNoCase(text, part, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(with);
        pos = hit + part.size();
    }
    out.append(text.substr(pos));
    return out;
}

// A whole number of decimal digits (no sign), saturated at the largest
// value.
std::optional<long long> wholeNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        if (v > (std::numeric_limits<long long>::max() - (c - '0')) / 10)
            v = std::numeric_limits<long long>::max();
        else
            v = v * 10 + (c - '0');
    }
    return v;
}

// The number of the header field equal to name (exact); 0 when none is.
int headerField(std::string_view name, std::string_view header) {
    int n = 1;
    std::size_t start = 0;
    for (;;) {
        std::size_t tab = header.find('\t', start);
        if (header.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start) == name)
            return n;
        if (tab == std::string_view::npos) return 0;
        start = tab + 1;
        ++n;
    }
}

long long saturatedAdd(long long a, long long b) {
    long long r;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
    return r;
}

}  // namespace

std::string portablePath(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string hideEscapes(std::string_view line) {
    if (line.find('\\') == std::string_view::npos) return std::string(line);
    std::string out;
    out.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            char p = 0;
            switch (line[i + 1]) {
                case '<': p = escape::Less; break;
                case '>': p = escape::Greater; break;
                case '{': p = escape::OpenBrace; break;
                case '}': p = escape::CloseBrace; break;
                case '[': p = escape::OpenBracket; break;
                default: break;
            }
            if (p) {
                out.push_back(p);
                ++i;
                continue;
            }
        }
        out.push_back(line[i]);
    }
    return out;
}

std::string restoreEscapes(std::string_view text) {
    // The placeholders are the five consecutive codes from escape::Less on.
    static_assert(escape::Greater == escape::Less + 1 && escape::OpenBrace == escape::Less + 2 &&
                  escape::CloseBrace == escape::Less + 3 && escape::OpenBracket == escape::Less + 4);
    std::string out(text);
    for (char& c : out) {
        const unsigned k = static_cast<unsigned char>(c) - unsigned(escape::Less);
        if (k <= 4) c = "<>{}["[k];
    }
    return out;
}

bool hasPlaceholders(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= escape::Less && c <= escape::OpenBracket; });
}

int countPages(const std::string& path) {
    LineReader reader;
    if (!reader.open(path)) {
        showAccessWarning(path, "is currently not available.",
                          "Check if the output stream is closed before calling printFile().");
        return 0;
    }
    int pages = 1;
    bool trailing = false;  // nothing but blanks and line ends since the last form feed
    while (!reader.atEnd()) {
        const std::string line = reader.readLine();
        const void* feed = ::memrchr(line.data(), FormFeed, line.size());
        const std::size_t lastFeed = feed ? std::size_t(static_cast<const char*>(feed) - line.data()) : std::string::npos;
        std::string_view after = line;
        if (lastFeed != std::string::npos) {
            pages += int(std::count(line.begin(), line.begin() + std::ptrdiff_t(lastFeed) + 1, FormFeed));
            trailing = true;
            after.remove_prefix(lastFeed + 1);
        }
        if (trailing && after.find_first_not_of(' ') != std::string_view::npos) trailing = false;
    }
    if (trailing) --pages;
    return pages;
}

AnchorList scanLabels(const std::string& path) {
    AnchorList anchors;
    LineReader reader;
    if (!reader.open(path)) {
        showAccessWarning(path, "is not available.",
                          "Check if the output stream is closed before calling Morvane.");
        return anchors;
    }
    int page = 1;
    while (!reader.atEnd()) {
        std::string line = reader.readLine();
        // An escaped "\[" is no anchor.
        for (std::size_t i = line.find('\\'); i != std::string::npos && i + 1 < line.size(); i = line.find('\\', i + 1))
            if (line[i + 1] == '[') line[i + 1] = escape::OpenBracket;
        int part = 0;
        std::size_t start = 0;
        for (;;) {
            std::size_t end = line.find(FormFeed, start);
            std::string_view piece = std::string_view(line).substr(
                start, end == std::string::npos ? std::string::npos : end - start);
            for (std::size_t at = piece.find("[@"); at != std::string_view::npos; at = piece.find("[@", at + 2)) {
                std::size_t close = piece.find(']', at + 2);
                std::string_view name = piece.substr(at + 2, close == std::string_view::npos ? std::string_view::npos
                                                                                             : close - at - 2);
                anchors[asciiUpper(name)] = page + part;
            }
            if (end == std::string::npos) break;
            ++part;
            start = end + 1;
        }
        page += part;
    }
    return anchors;
}

long long evaluatePageReference(std::string_view expression, const ExpandContext& context) {
    // Terms joined by "+" or "-", read from the left. An operator with
    // nothing after it (an empty term) adds nothing.
    long long value = 0;
    char op = '+';
    std::size_t pos = 0;
    for (;;) {
        std::size_t end = expression.find_first_of("+-", pos);
        std::string_view term =
            expression.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        if (!term.empty()) {
            long long v = 0;
            if (term == "@") {
                v = context.currentPage;
            } else if (auto n = wholeNumber(term); n && term[0] != '@') {
                v = *n;
            } else if (context.anchors) {
                // "@NAME" (or any other text) names the anchor of the text
                // from its second character on.
                auto it = context.anchors->find(std::string(term.substr(1)));
                v = it == context.anchors->end() ? 0 : it->second;
            }
            value = saturatedAdd(value, op == '+' ? v : -v);
        }
        if (end == std::string_view::npos) break;
        op = expression[end];
        pos = end + 1;
    }
    return value;
}

std::string expandLine(std::string_view source, const ExpandContext& context) {
    std::string line = hideEscapes(source);

    // The page count.
    if (findNoCase(line, "<#PAGES>") != std::string::npos)
        line = replaceNoCase(line, "<#PAGES>", std::to_string(context.totalPages));

    // Anchors are never printed. One without a closing "]" reaches to the
    // end of its page part (the next form feed or the end of the line).
    for (std::size_t at = line.find("[@"); at != std::string::npos; at = line.find("[@")) {
        std::size_t close = line.find(']', at + 2);
        if (close == std::string::npos) {
            std::size_t ff = line.find(FormFeed, at);
            line.erase(at, ff == std::string::npos ? std::string::npos : ff - at);
            continue;
        }
        std::string anchor = line.substr(at, close - at + 1);
        line = replaceNoCase(line, anchor, "");
    }

    // Page references. One without a closing "]" stays as text.
    for (std::size_t at = line.find("[=@"); at != std::string::npos; at = line.find("[=@")) {
        std::size_t close = line.find(']', at + 3);
        if (close == std::string::npos) break;
        std::string expression = line.substr(at + 2, close - at - 2);
        std::string reference = "[=" + expression + "]";
        long long value = evaluatePageReference(asciiUpper(expression), context);
        line = replaceNoCase(line, reference, value == 0 ? std::string() : std::to_string(value));
    }
    return line;
}

std::size_t cutTag(std::string_view rest) {
    if (rest.empty() || rest[0] != '<') return std::string_view::npos;
    std::size_t close = rest.find('>', 1);
    if (close == std::string_view::npos || close == 1) return std::string_view::npos;
    if (rest.substr(1, close - 1).find('<') != std::string_view::npos) return std::string_view::npos;
    return close - 1;
}

std::string mergeFields(std::string_view piece, std::string_view header, std::string_view record) {
    std::string text(piece);
    int substitutions = 0;
    std::size_t open = text.find('{');
    while (open != std::string::npos) {
        std::size_t close = text.find('}', open + 1);
        if (close == std::string::npos) {
            // No closing brace: this "{" stays as it is.
            text[open] = escape::OpenBrace;
        } else {
            std::string name = asciiUpper(std::string_view(text).substr(open + 1, close - open - 1));
            int field = 0;
            if (substitutions < mergeSubstitutionLimit) field = headerField(name, header);
            if (field > 0) {
                text.replace(open, close - open + 1, getField(field, record, '\t'));
                ++substitutions;
            } else {
                text[open] = escape::OpenBrace;
                text[close] = escape::CloseBrace;
            }
        }
        open = text.find('{');
    }
    for (char& c : text) {
        if (c == escape::OpenBrace) c = '{';
        else if (c == escape::CloseBrace) c = '}';
    }
    return text;
}

}  // namespace lumeck
