// The lexical layer of report files: the line reader every text file of
// the engine is read with, the escape placeholders, the page count, how a
// tag is cut out of a line, and the routines that expand a line (escapes,
// "<#PAGES>", anchors, page references) and substitute merge fields.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lumeck {

// Reads an 8-bit text file line by line. A line ends at a line feed, with
// or without a carriage return before it; the line end is not part of the
// line; a carriage return not followed by a line feed is dropped; the
// character 26 (Ctrl+Z) ends the file. Lines have no length limit.
class LineReader {
public:
    LineReader() = default;
    explicit LineReader(const std::string& path) { open(path); }
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // False when the file cannot be opened for reading.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return file_ != nullptr; }
    // True when no further line can be read (end of file or Ctrl+Z);
    // throws ReportIoError when the file cannot be read.
    bool atEnd();
    // Reads the next line; throws ReportIoError when the file is not open
    // or cannot be read. At the end an empty line is returned.
    std::string readLine();
    const std::string& path() const { return path_; }

private:
    // Reads the next block; false at the end of the file, ReportIoError
    // on a read error.
    bool fill();
    std::FILE* file_ = nullptr;
    std::string path_;
    bool ended_ = false;
    std::unique_ptr<char[]> buffer_;
    std::size_t pos_ = 0;   // next unread byte of the block
    std::size_t size_ = 0;  // bytes in the block
};

// Escape placeholders: while a line is interpreted, escaped characters are
// held as control characters so that no later step takes them for markup.
namespace escape {
constexpr char Less = 14;     // "\<"
constexpr char Greater = 15;  // "\>"
constexpr char OpenBrace = 16;   // "\{"
constexpr char CloseBrace = 17;  // "\}"
constexpr char OpenBracket = 18; // "\["
}  // namespace escape

// A path taken from a report or an options file: reports written for
// Windows separate folders with "\", which counts as "/".
std::string portablePath(std::string_view path);

// Replaces the five backslash escapes by their placeholders.
std::string hideEscapes(std::string_view line);
// Turns every placeholder back into the character it stands for.
std::string restoreEscapes(std::string_view text);
// True when text holds a placeholder (restoreEscapes would change it).
bool hasPlaceholders(std::string_view text);

// The number of pages of a report file: 1 plus its form feeds, less one
// when the last form feed is followed by nothing but blanks and line ends.
// A file that cannot be opened shows a warning and counts 0.
int countPages(const std::string& path);

// The anchor list: upper-cased anchor name -> page number. A name keeps its
// first anchorNameLimit characters (as named positions do), in the list and
// where a page reference looks it up.
using AnchorList = std::map<std::string, int>;
constexpr std::size_t anchorNameLimit = 256;

// The first pass over a report: the page of every "[@name]" anchor (pages
// counted by form feeds). A file that cannot be opened shows a warning and
// gives an empty list.
AnchorList scanLabels(const std::string& path);

// What line expansion needs to know of the run.
struct ExpandContext {
    int totalPages = 0;     // for "<#PAGES>"
    int currentPage = 0;    // for "@" in page references
    const AnchorList* anchors = nullptr;
};

// Escapes, the page count, anchors and page references of one line, in one
// pass each: every anchor and every reference is taken out where the pass
// meets it, and what stood before and after it is read as joined.
std::string expandLine(std::string_view line, const ExpandContext& context);

// The value of a page reference expression (the text after "[=", from the
// "@" on, upper-cased).
long long evaluatePageReference(std::string_view expression, const ExpandContext& context);

// Where a tag can be cut at the start of rest (which begins with "<"): the
// tag text is everything up to the first ">" provided no other "<" comes
// before it and it is not empty. Returns the length of the tag text, or
// std::string_view::npos when no tag can be cut.
std::size_t cutTag(std::string_view rest);

// The fields of a merge data file: the header's names (upper-cased,
// tab-separated) and the current record's values (tab-separated), looked
// up by name without scanning the lines again.
class MergeRecord {
public:
    MergeRecord() = default;
    MergeRecord(std::string_view header, std::string_view record);
    // The next record under the same header.
    void setRecord(std::string_view record);
    // The value of the first header field named name; empty when the record
    // has fewer fields; nullopt when no field has that name.
    std::optional<std::string_view> value(std::string_view name) const;

private:
    std::string record_;
    std::unordered_map<std::string, std::size_t> fields_;    // name -> field index, the first of a name
    std::vector<std::pair<std::size_t, std::size_t>> values_;  // offset and length in record_
    std::size_t longestName_ = 0;
};

// Merge-field substitution of the rest of a source line. A field reference
// found inside a substituted value is replaced as well, within two bounds
// for the whole call: at most mergeSubstitutionLimit substitutions, and
// values that come to at most mergeValueLimit bytes; a field past either
// bound keeps its braces. The escaped and the unknown braces come back as
// "{" and "}". Linear in the text and the values substituted.
constexpr int mergeSubstitutionLimit = 1000;
constexpr std::size_t mergeValueLimit = std::size_t(1) << 20;
std::string mergeFields(std::string_view text, const MergeRecord& fields);
// The same with a header and a record as they stand.
std::string mergeFields(std::string_view text, std::string_view header, std::string_view record);

}  // namespace lumeck
