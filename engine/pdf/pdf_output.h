// The object layer of the PDF writer: numbered indirect objects written
// straight to the file as they are produced, streams (Flate-compressed on
// request), and the cross-reference table and trailer at the end. Also the
// number, name and string formatting every other part of the writer uses;
// numbers always print with "." whatever the locale.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace lumeck::pdf {

// Appends a number: integers without a fraction, other values with at most
// `decimals` digits after the point (trailing zeros dropped), never in
// exponent form.
void appendNumber(std::string& out, double value, int decimals = 4);
void appendInteger(std::string& out, long long value);
std::string number(double value, int decimals = 4);

// "/Name" with the characters a name cannot hold written as #xx.
std::string pdfName(std::string_view name);
// A literal string "(...)" of bytes, with ( ) \ and control bytes escaped.
std::string pdfLiteral(std::string_view bytes);
// A hex string "<...>".
std::string pdfHex(std::string_view bytes);
// Appends the bytes as a string operand: a literal string as pdfLiteral
// writes it, or a hex string where the escapes would make the literal
// longer.
void appendString(std::string& out, std::string_view bytes);
// Appends a code point as UTF-16BE (a surrogate pair above U+FFFF).
void appendUtf16BE(std::string& out, char32_t cp);
// A text string for the document information: UTF-16BE with its byte order
// mark, as a hex string, from UTF-8.
std::string pdfTextString(std::string_view utf8);

// zlib-compresses data (Flate, as PDF's FlateDecode reads it) at the
// given level, or at the process's stream level (compressionLevel of
// pdf_writer.h) when none is given.
std::string deflateBytes(std::string_view data, int level = -1);

class ObjectFile {
public:
    // Opens (truncates) the file and writes the header; throws
    // std::runtime_error when the file cannot be opened. File errors are
    // std::system_error (a std::runtime_error) with the system's reason.
    explicit ObjectFile(const std::string& path);
    ~ObjectFile();
    ObjectFile(const ObjectFile&) = delete;
    ObjectFile& operator=(const ObjectFile&) = delete;

    // Reserves the next object number; the object may be written later.
    int allocate();
    // Writes object `num` whose body (a dictionary, array or value) is given.
    void writeObject(int num, std::string_view body);
    // Writes a stream object. `dict` holds the entries without << >>,
    // /Length and /Filter, which are added here; `compress` deflates the
    // data (unless it is already compressed, `filter` then names its filter).
    void writeStream(int num, std::string_view dict, std::string_view data, bool compress,
                     std::string_view filter = {});
    // Writes every reserved object not yet written as null, then the
    // cross-reference table and the trailer; closes the file. Throws
    // std::runtime_error when writing fails (so does every write).
    void finish(int root, int info, std::string_view id);
    bool isFinished() const { return file_ == nullptr; }
    // Closes the file without finishing it (after a failure).
    void close();

    const std::string& path() const { return path_; }

private:
    void put(std::string_view s);
    void begin(int num);

    std::string path_;
    std::FILE* file_ = nullptr;
    std::uint64_t offset_ = 0;
    bool failed_ = false;
    int error_ = 0;  // the system's error of the failed write
    std::vector<std::uint64_t> offsets_{0};  // index = object number; 0 = not written
};

}  // namespace lumeck::pdf
