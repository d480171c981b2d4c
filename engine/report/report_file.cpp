// The lexical layer of report files.
#include "report_file.h"

#include "interpreter.h"
#include "platform/messages.h"
#include "util/strings.h"

#include <algorithm>
#include <cerrno>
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
    if (size_ > 0) return true;
    // A read error is no end of the file: what follows it is unknown.
    if (std::ferror(file_)) {
        const int error = errno;
        throw ReportIoError("Cannot read " + path_ + ": " + std::strerror(error));
    }
    return false;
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
            // The "]" that closes the anchor at hand; anchors only move right,
            // so it is searched again only once an anchor lies beyond it.
            std::size_t close = 0;
            for (std::size_t at = piece.find("[@"); at != std::string_view::npos; at = piece.find("[@", at + 2)) {
                if (close != std::string_view::npos && close < at + 2) close = piece.find(']', at + 2);
                const std::size_t length = (close == std::string_view::npos ? piece.size() : close) - (at + 2);
                anchors[asciiUpper(piece.substr(at + 2, std::min(length, anchorNameLimit)))] = page + part;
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
                auto it = context.anchors->find(std::string(term.substr(1, anchorNameLimit)));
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

namespace {

// The next "]" of text at or after from (from > 0), remembered in next
// (start it at 0): the passes below only move right, so each part of the
// line is searched once, and once there is none it is not searched again.
std::size_t nextClose(std::string_view text, std::size_t from, std::size_t& next) {
    if (next < from) next = text.find(']', from);
    return next;
}

// Anchors are never printed: each "[@name]" is taken out, and one without
// a closing "]" up to its next form feed (or the end of the line). What is
// left on either side is read as joined, so "[" + "[@a]" + "@b]" holds the
// anchor "[@b]" once "[@a]" is gone.
std::string removeAnchors(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t nameStart;
        if (line[i] == '@' && !out.empty() && out.back() == '[') {
            out.pop_back();
            nameStart = i + 1;
        } else if (line[i] == '[' && i + 1 < line.size() && line[i + 1] == '@') {
            nameStart = i + 2;
        } else {
            out.push_back(line[i++]);
            continue;
        }
        const std::size_t close = nextClose(line, nameStart, next);
        if (close == std::string_view::npos) {
            const std::size_t ff = line.find(FormFeed, nameStart);
            i = ff == std::string_view::npos ? line.size() : ff;
        } else {
            i = close + 1;
        }
    }
    return out;
}

// Page references: each "[=@expression]" becomes its value in decimal, or
// goes when the value is 0 (and what stood on either side is read as
// joined). From a reference without a closing "]" on, the line stays as it
// is.
std::string replacePageReferences(std::string_view line, const ExpandContext& context) {
    std::string out;
    out.reserve(line.size());
    std::size_t next = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        // How much of "[=" already stands at the end of out.
        std::size_t held = 0;
        if (line[i] == '@' && out.size() >= 2 && out.compare(out.size() - 2, 2, "[=") == 0)
            held = 2;
        else if (line.compare(i, 2, "=@") == 0 && !out.empty() && out.back() == '[')
            held = 1;
        else if (line.compare(i, 3, "[=@") != 0) {
            out.push_back(line[i++]);
            continue;
        }
        const std::size_t at = i + 2 - held;  // the "@"
        const std::size_t close = nextClose(line, at + 1, next);
        if (close == std::string_view::npos) break;
        const long long value = evaluatePageReference(asciiUpper(line.substr(at, close - at)), context);
        out.resize(out.size() - held);
        if (value != 0) out += std::to_string(value);
        i = close + 1;
    }
    out.append(line.substr(std::min(i, line.size())));
    return out;
}

}  // namespace

std::string expandLine(std::string_view source, const ExpandContext& context) {
    std::string line = hideEscapes(source);

    // The page count.
    if (findNoCase(line, "<#PAGES>") != std::string::npos)
        line = replaceNoCase(line, "<#PAGES>", std::to_string(context.totalPages));

    if (line.find("[@") != std::string::npos) line = removeAnchors(line);
    if (line.find("[=@") != std::string::npos) line = replacePageReferences(line, context);
    return line;
}

std::size_t cutTag(std::string_view rest) {
    if (rest.empty() || rest[0] != '<') return std::string_view::npos;
    // Only up to the next "<": a tag that another "<" interrupts cannot be
    // cut, so a line of many "<" costs one look each.
    std::size_t close = 1;
    while (close < rest.size() && rest[close] != '>' && rest[close] != '<') ++close;
    if (close == rest.size() || rest[close] == '<' || close == 1) return std::string_view::npos;
    return close - 1;
}

MergeRecord::MergeRecord(std::string_view header, std::string_view record) {
    for (std::size_t start = 0, n = 0;; ++n) {
        const std::size_t tab = header.find('\t', start);
        const std::string_view name =
            header.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        fields_.emplace(name, n);  // a name given twice is the first of them
        longestName_ = std::max(longestName_, name.size());
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    setRecord(record);
}

void MergeRecord::setRecord(std::string_view record) {
    record_ = record;
    values_.clear();
    for (std::size_t start = 0;;) {
        const std::size_t tab = record_.find('\t', start);
        const std::size_t end = tab == std::string::npos ? record_.size() : tab;
        values_.emplace_back(start, end - start);
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
}

std::optional<std::string_view> MergeRecord::value(std::string_view name) const {
    if (name.size() > longestName_) return std::nullopt;
    const auto it = fields_.find(std::string(name));
    if (it == fields_.end()) return std::nullopt;
    if (it->second >= values_.size()) return std::string_view();
    const auto [offset, length] = values_[it->second];
    return std::string_view(record_).substr(offset, length);
}

std::string mergeFields(std::string_view piece, const MergeRecord& fields) {
    // Each "{" takes the text up to the next "}" as its name. A field's value
    // takes the place of "{name}" and is read next (so a field inside it, or
    // one it opens and the text closes, is replaced as well); an unknown
    // name keeps both braces, its "}" marked so that no later "{" takes it.
    //
    // The text still to read is held last character first, so a value goes
    // in front of it by an append, and the characters already there keep
    // their places. The "}" that the unknown names take lie further right
    // each time, so the search for the next one goes on from the last taken
    // (below `taken`) instead of reading the same text again.
    std::string out;
    out.reserve(piece.size());
    std::string rest(piece.rbegin(), piece.rend());
    std::size_t taken = std::string::npos;  // the place in rest of the last "}" an unknown name took
    int substitutions = 0;
    std::size_t inserted = 0;
    while (!rest.empty()) {
        const char c = rest.back();
        rest.pop_back();
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        const std::size_t top = rest.size();
        const std::size_t from = std::min(top, taken);
        const void* hit = from ? ::memrchr(rest.data(), '}', from) : nullptr;
        out.push_back('{');
        if (!hit) {
            // No "}" after this "{": nor after any later one.
            out.append(rest.rbegin(), rest.rend());
            break;
        }
        const std::size_t close = std::size_t(static_cast<const char*>(hit) - rest.data());
        // A name that reaches over a "}" kept as text is no field name.
        if (from == top && substitutions < mergeSubstitutionLimit) {
            std::string name;
            name.reserve(top - close - 1);
            for (std::size_t k = top; k-- > close + 1;) name.push_back(asciiUpper(rest[k]));
            const auto value = fields.value(name);
            if (value && inserted + value->size() <= mergeValueLimit) {
                out.pop_back();
                rest.resize(close);
                rest.append(value->rbegin(), value->rend());
                ++substitutions;
                inserted += value->size();
                taken = std::string::npos;
                continue;
            }
        }
        rest[close] = escape::CloseBrace;
        taken = close;
    }
    for (char& c : out) {
        if (c == escape::OpenBrace) c = '{';
        else if (c == escape::CloseBrace) c = '}';
    }
    return out;
}

std::string mergeFields(std::string_view piece, std::string_view header, std::string_view record) {
    return mergeFields(piece, MergeRecord(header, record));
}

}  // namespace lumeck
