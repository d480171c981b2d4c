/*
 * Formats PDF values as text and writes numbered objects to a file, recording the byte offset of
 * each for the cross-reference table. An object's number comes from allocate(), its content from
 * writeObject() or writeStream(), and finish() closes the file after the table and trailer. All
 * output passes through put(), which keeps the running offset and remembers a failed write so that
 * finish() reports it again. Compression uses a zlib state per thread and a level shared by the
 * whole process.
 */
#include "pdf_output.h"
#include "pdf_writer.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <system_error>

namespace lumeck::pdf {

namespace {

// A file error: with the system's reason when there is one, as a
// std::system_error whose text reads: Cannot write the PDF file "x": No
// space left on device.
[[noreturn]] void throwFileError(const std::string& what, int error) {
    if (error != 0) throw std::system_error(error, std::generic_category(), what);
    throw std::runtime_error(what + ".");
}

}  // namespace

void appendInteger(std::string& out, long long value) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

void appendNumber(std::string& out, double value, int decimals) {
    // PDF has no notation for infinity or NaN, so both are written as 0.
    if (!std::isfinite(value)) value = 0;
    static const double halfUnit[] = {0.5, 0.05, 0.005, 5e-4, 5e-5, 5e-6, 5e-7, 5e-8, 5e-9};
    // The clamp keeps the index inside the two nine-element tables.
    decimals = decimals < 0 ? 0 : decimals > 8 ? 8 : decimals;
    double rounded = std::round(value);
    // A value that would round to a whole number takes this path: with 4 decimals 0.99996 gives
    // "1", and -0.00004 gives "0" with no stray minus sign. The 9e15 limit keeps the cast to long
    // long in range.
    if (std::fabs(value - rounded) < halfUnit[decimals] && std::fabs(rounded) < 9e15) {
        appendInteger(out, static_cast<long long>(rounded));
        return;
    }
    // Most numbers of a page are small: they are rounded in whole numbers of
    // the last decimal, as the exact formatting below would round them, but
    // for values so near a half that the product could be off (and left to
    // it).
    static const long long unit[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
    // With 4 decimals, 3.0625 becomes 30625, which splits into 3 and 625; the digit loop fills
    // four places from the right and so restores the leading zero, giving "3.0625". A negative
    // value is floored first: -0.00027 scales to -2.7, floor -3 and frac 0.3, so n is -3 and the
    // text "-0.0003".
    const double scaled = value * double(unit[decimals]);
    if (std::fabs(scaled) < 2147483648.0) {
        const double whole = std::floor(scaled);
        const double frac = scaled - whole;
        if (std::fabs(frac - 0.5) > 1e-6) {
            long long n = static_cast<long long>(whole) + (frac > 0.5 ? 1 : 0);
            if (n < 0) out += '-', n = -n;
            long long fraction = n % unit[decimals];
            appendInteger(out, n / unit[decimals]);
            int digits = decimals;
            while (digits > 0 && fraction % 10 == 0) fraction /= 10, --digits;
            if (digits > 0) {
                char buf[8];
                for (int i = digits - 1; i >= 0; --i, fraction /= 10) buf[i] = char('0' + fraction % 10);
                out += '.';
                out.append(buf, std::size_t(digits));
            }
            return;
        }
    }
    char buf[340];  // room for the largest double with its decimals
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    char* end = res.ptr;
    while (end > buf && end[-1] == '0') --end;
    if (end > buf && end[-1] == '.') --end;
    std::string_view s(buf, end - buf);
    if (s == "-0" || s.empty()) s = "0";
    out.append(s);
}

std::string number(double value, int decimals) {
    std::string s;
    appendNumber(s, value, decimals);
    return s;
}

std::string pdfName(std::string_view name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "/";
    for (unsigned char c : name) {
        // '#' has to be escaped as well, since it starts an escape itself. "A B" becomes "/A#20B".
        bool plain = c > 32 && c < 127 && c != '#' && c != '/' && c != '(' && c != ')' && c != '<' &&
                     c != '>' && c != '[' && c != ']' && c != '{' && c != '}' && c != '%';
        if (plain) {
            out += char(c);
        } else {
            out += '#';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

namespace {

// Bytes that a literal string writes as an escape.
bool needsEscape(unsigned char c) { return c < 32 || c == '(' || c == ')' || c == '\\'; }

void appendLiteral(std::string& out, std::string_view bytes) {
    out += '(';
    std::size_t plain = 0;  // the first byte not yet written
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (!needsEscape(c)) continue;
        // Plain bytes are copied in runs, each one flushed when an escape interrupts it; the last
        // run is appended after the loop.
        out.append(bytes.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '(': case ')': case '\\': out += '\\'; out += char(c); break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        default: {
            // Three octal digits in every case, so that a digit following in the text isn't read
            // as part of the escape. Byte 27 gives \033.
            const char octal[4] = {'\\', char('0' + (c >> 6)), char('0' + ((c >> 3) & 7)), char('0' + (c & 7))};
            out.append(octal, 4);
        }
        }
    }
    out.append(bytes.data() + plain, bytes.size() - plain);
    out += ')';
}

void appendHex(std::string& out, std::string_view bytes) {
    static const char* hex = "0123456789ABCDEF";
    out += '<';
    for (unsigned char c : bytes) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    out += '>';
}

}  // namespace

std::string pdfLiteral(std::string_view bytes) {
    std::string out;
    appendLiteral(out, bytes);
    return out;
}

void appendString(std::string& out, std::string_view bytes) {
    // A literal is 1 byte a plain byte, 2 an escaped character, 4 an octal
    // escape; a hex string 2 a byte.
    std::size_t literal = 0;
    for (unsigned char c : bytes)
        literal += !needsEscape(c) ? 1 : (c >= 32 || c == '\n' || c == '\r') ? 2 : 4;
    // "(a)" costs 5 as a literal against 6 in hex and stays literal; two bytes of value 1 cost 8
    // against 4 and go out as hex. A tie keeps the literal.
    if (literal > 2 * bytes.size()) appendHex(out, bytes);
    else appendLiteral(out, bytes);
}

std::string pdfHex(std::string_view bytes) {
    std::string out;
    appendHex(out, bytes);
    return out;
}

namespace {

// Decodes UTF-8; malformed sequences give U+FFFD.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        // The lead byte's high bits give the length; 0 marks a byte that can't start a sequence,
        // such as a stray continuation byte. A sequence cut off by the end of the text is rejected
        // here too, before its missing bytes are read.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        // The mask strips the length bits from the lead byte. C3 A9 gives 3, then 3 << 6 | 0x29 =
        // U+00E9.
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = s[i + k];
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out += ok ? cp : U'\uFFFD';
        // After a bad sequence just the lead byte is skipped, so a valid character swallowed by it
        // is still decoded: E2 41 42 gives U+FFFD, "A", "B".
        i += ok ? len : 1;
    }
    return out;
}

}  // namespace

void appendUtf16BE(std::string& out, char32_t cp) {
    auto unit = [&](unsigned u) {
        out += char(u >> 8);
        out += char(u & 0xFF);
    };
    if (cp >= 0x10000) {
        // U+1F600 leaves 0xF600, whose upper bits 0x3D and lower ten bits 0x200 give the pair D83D
        // DE00.
        cp -= 0x10000;
        unit(0xD800 + (cp >> 10));
        unit(0xDC00 + (cp & 0x3FF));
    } else {
        unit(cp);
    }
}

std::string pdfTextString(std::string_view utf8) {
    std::string be = "\xFE\xFF";
    for (char32_t cp : decodeUtf8(utf8)) appendUtf16BE(be, cp);
    return pdfHex(be);
}

namespace {

// One compressor for every stream: a reset one compresses as a fresh one
// does, without allocating and clearing its tables for each page.
class Deflater {
public:
    ~Deflater() {
        if (ready_) deflateEnd(&zs_);
    }

    z_stream& stream(int level) {
        // zlib fixes the level at deflateInit, so a different level, or a failed reset, ends the
        // old state and starts a new one.
        if (ready_ && level_ == level && deflateReset(&zs_) == Z_OK) return zs_;
        if (ready_) deflateEnd(&zs_);
        zs_ = z_stream{};
        ready_ = deflateInit(&zs_, level) == Z_OK;
        if (!ready_) throw std::runtime_error("zlib: deflateInit failed");
        level_ = level;
        return zs_;
    }

private:
    z_stream zs_{};
    bool ready_ = false;
    int level_ = 0;
};

}  // namespace

namespace {
// Level 6: on pages of plain text it writes 7 % less than level 1 (20 % on
// pages of mixed fonts and colours) for about 70 microseconds a page more.
std::atomic<int> g_streamLevel{6};
}  // namespace

void setCompressionLevel(int level) { g_streamLevel.store(std::clamp(level, 1, 9)); }
int compressionLevel() { return g_streamLevel.load(); }

std::string deflateBytes(std::string_view data, int level) {
    if (level < 0) level = compressionLevel();
    thread_local Deflater deflater;
    z_stream& zs = deflater.stream(level);
    std::string out;
    // deflateBound is the worst case for this input, so a single deflate call with Z_FINISH can
    // complete the stream; any result but Z_STREAM_END is therefore an error.
    out.resize(deflateBound(&zs, data.size()));
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    int rc = deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    if (rc != Z_STREAM_END) throw std::runtime_error("zlib: deflate failed");
    return out;
}

ObjectFile::ObjectFile(const std::string& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) throwFileError("Cannot create the PDF file \"" + path + "\"", errno);
    // The binary comment marks the file as binary for transfer programs.
    put("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n");
}

ObjectFile::~ObjectFile() { close(); }

void ObjectFile::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

int ObjectFile::allocate() {
    offsets_.push_back(0);
    return static_cast<int>(offsets_.size() - 1);
}

void ObjectFile::put(std::string_view s) {
    // After close() a write does nothing and raises no error.
    if (!file_ || s.empty()) return;
    if (std::fwrite(s.data(), 1, s.size(), file_) != s.size()) {
        failed_ = true;
        // errno is saved before close(), whose fclose may change it. Closing here also covers the
        // constructor, which writes the header through put(): when a constructor throws, the
        // destructor doesn't run.
        error_ = errno;
        close();
        throwFileError("Cannot write the PDF file \"" + path_ + "\"", error_);
    }
    offset_ += s.size();
}

void ObjectFile::begin(int num) {
    if (num <= 0 || num >= static_cast<int>(offsets_.size()))
        throw std::logic_error("PDF object number out of range");
    // The header already occupies the start of the file, so a real offset is never 0 and 0 can
    // stand for "not written". The first object lands at 15.
    offsets_[num] = offset_;
    std::string head;
    appendInteger(head, num);
    head += " 0 obj\n";
    put(head);
}

void ObjectFile::writeObject(int num, std::string_view body) {
    begin(num);
    put(body);
    put("\nendobj\n");
}

void ObjectFile::writeStream(int num, std::string_view dict, std::string_view data, bool compress,
                             std::string_view filter) {
    std::string packed;
    if (compress) {
        // Compressed before begin(), so that a zlib failure leaves no half-written object in the
        // file. `packed` must outlive the view that now points into it.
        packed = deflateBytes(data);
        data = packed;
        filter = "/FlateDecode";
    }
    begin(num);
    std::string head = "<<";
    if (!dict.empty()) {
        head += dict;
        head += ' ';
    }
    head += "/Length ";
    appendInteger(head, static_cast<long long>(data.size()));
    if (!filter.empty()) {
        head += " /Filter ";
        head += filter;
    }
    head += ">>\nstream\n";
    put(head);
    put(data);
    put("\nendstream\nendobj\n");
}

void ObjectFile::finish(int root, int info, std::string_view id) {
    // Tested before the closed file, because a failed write has closed it and the next line would
    // otherwise return as if all were well.
    if (failed_) throwFileError("Cannot write the PDF file \"" + path_ + "\"", error_);
    if (!file_) return;
    // Must run before the table's own offset is taken, as it still adds objects to the file.
    for (size_t n = 1; n < offsets_.size(); ++n)
        if (offsets_[n] == 0) writeObject(static_cast<int>(n), "null");
    std::uint64_t xref = offset_;
    std::string s = "xref\n0 ";
    appendInteger(s, static_cast<long long>(offsets_.size()));
    s += "\n0000000000 65535 f \n";
    char entry[32];
    for (size_t n = 1; n < offsets_.size(); ++n) {
        // A table entry is exactly 20 bytes, line end included, because readers find entry n by
        // multiplying. Offset 15 gives "0000000015 00000 n" plus a space and a newline.
        std::snprintf(entry, sizeof entry, "%010llu 00000 n \n", static_cast<unsigned long long>(offsets_[n]));
        s += entry;
    }
    s += "trailer\n<</Size ";
    appendInteger(s, static_cast<long long>(offsets_.size()));
    s += " /Root ";
    appendInteger(s, root);
    s += " 0 R";
    if (info > 0) {
        s += " /Info ";
        appendInteger(s, info);
        s += " 0 R";
    }
    if (!id.empty()) {
        std::string h = pdfHex(id);
        s += " /ID [" + h + h + "]";
    }
    s += ">>\nstartxref\n";
    appendInteger(s, static_cast<long long>(xref));
    s += "\n%%EOF\n";
    put(s);
    // Buffered data may not reach the disk until the flush or the close, so a full disk can first
    // show up here. The first error's reason is the one kept.
    bool bad = std::fflush(file_) != 0 || std::ferror(file_);
    int error = bad ? errno : 0;
    if (std::fclose(file_) != 0) {
        if (!bad) error = errno;
        bad = true;
    }
    // Cleared before the throw, so the destructor doesn't close the file a second time.
    file_ = nullptr;
    if (bad) throwFileError("Cannot write the PDF file \"" + path_ + "\"", error);
}

}  // namespace lumeck::pdf
