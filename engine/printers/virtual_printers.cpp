// Virtual printers: the INI file, its default printer, and jobs that write
// a PDF and a ticket into a folder.
#include "virtual_printers.h"

#include "papers.h"
#include "pdf/pdf_writer.h"
#include "platform/messages.h"
#include "platform/text_codec.h"
#include "text_util.h"
#include "util/numbers.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace lumeck {

namespace fs = std::filesystem;
using namespace printers_detail;

// ---- INI file ------------------------------------------------------------

namespace {

// One line of the file: its section or key and value, comment removed.
struct IniLine {
    enum Kind { Blank, Section, Entry, Bad } kind = Blank;
    std::string section;  // Section
    std::string key;      // Entry, lower case
    std::string value;    // Entry
};

// Both the parser and withDefaultPrinter sort lines through this, so they agree on what a heading
// or an entry is. The comment is cut at the first semicolon wherever it stands, hence a value
// cannot contain one.
IniLine classify(std::string_view raw) {
    IniLine l;
    std::string_view text = raw;
    if (auto semi = text.find(';'); semi != std::string_view::npos) text = text.substr(0, semi);
    text = trim(text);
    if (text.empty()) return l;
    if (text.front() == '[') {
        auto close = text.rfind(']');
        if (close == std::string_view::npos || close == 0) {
            l.kind = IniLine::Bad;
            return l;
        }
        l.kind = IniLine::Section;
        // The name runs to the last "]" of the line and what follows that is ignored: "[ Office ]
        // x" gives "Office". "[]" gives an empty name, which the parser turns down.
        l.section = std::string(trim(text.substr(1, close - 1)));
        return l;
    }
    auto eq = text.find('=');
    if (eq == std::string_view::npos) {
        l.kind = IniLine::Bad;
        return l;
    }
    l.kind = IniLine::Entry;
    l.key = lower(trim(text.substr(0, eq)));
    l.value = std::string(trim(text.substr(eq + 1)));
    return l;
}

std::optional<bool> parseYesNo(std::string_view v) {
    const std::string s = lower(v);
    if (s == "yes") return true;
    if (s == "no") return false;
    return std::nullopt;
}

// "600" or "600x300".
bool parseDpi(std::string_view v, int& x, int& y) {
    auto sep = v.find_first_of("xX");
    auto first = parseInt(trim(v.substr(0, sep)));
    // Without a separator the first number serves both axes, as substr(0, npos) was the whole
    // text: "600" gives 600 and 600. "600x" fails, because its second part is empty.
    auto second = sep == std::string_view::npos ? first : parseInt(trim(v.substr(sep + 1)));
    if (!first || !second || *first < 1 || *first > 9600 || *second < 1 || *second > 9600)
        return false;
    // Both results are stored only after both have passed, so a bad line leaves the former
    // resolution whole.
    x = *first;
    y = *second;
    return true;
}

// A paper name of the list, or WxH in millimetres (decimals with ".").
bool parsePaper(std::string_view v, DeviceMode& mode) {
    int code = paperCodeByName(v);
    if (code != 0 && code != dm::PaperUser) {
        const PaperInfo* p = standardPaper(code);
        if (!p || p->width <= 0) return false;
        mode.paperSize = std::int16_t(code);
        // Undoes a custom size from an earlier paper line of the same section; otherwise its width
        // and length would still be flagged beside the standard paper.
        mode.fields &= ~(dm::PaperWidth | dm::PaperLength);
        mode.paperWidth = 0;
        mode.paperLength = 0;
        return true;
    }
    auto sep = v.find_first_of("xX");
    if (sep == std::string_view::npos) return false;
    auto w = parseDouble(trim(v.substr(0, sep)));
    auto h = parseDouble(trim(v.substr(sep + 1)));
    // Tenths of a millimetre must fit the 16-bit device-mode fields.
    if (!w || !h || *w < 1 || *h < 1 || *w > 3276 || *h > 3276) return false;
    mode.paperSize = dm::PaperUser;
    mode.fields |= dm::PaperWidth | dm::PaperLength;
    // 215.9 mm becomes 2159 tenths. The limit of 3276 mm gives 32760, just within the 32767 that
    // the 16-bit field can hold.
    mode.paperWidth = std::int16_t(roundHalfEven(*w * 10));
    mode.paperLength = std::int16_t(roundHalfEven(*h * 10));
    return true;
}

bool parseOffset(std::string_view v, int& x, int& y) {
    auto comma = v.find(',');
    if (comma == std::string_view::npos) return false;
    auto a = parseInt(trim(v.substr(0, comma)));
    auto b = parseInt(trim(v.substr(comma + 1)));
    if (!a || !b || *a < 0 || *b < 0 || *a > 100000 || *b > 100000) return false;
    x = *a;
    y = *b;
    return true;
}

bool parseBins(std::string_view v, std::vector<BinInfo>& bins) {
    // Collected aside and moved over at the end, so one bad item leaves the former list untouched.
    // Empty items are passed over: a trailing comma does no harm, and an empty value gives an
    // empty list.
    std::vector<BinInfo> out;
    for (std::string_view item : split(v, ',')) {
        item = trim(item);
        if (item.empty()) continue;
        auto eq = item.find('=');
        if (eq == std::string_view::npos) return false;
        std::string name = engineTextOf(trim(item.substr(0, eq)));
        auto number = parseInt(trim(item.substr(eq + 1)));
        if (name.empty() || !number || *number < 1 || *number > 32767) return false;
        out.push_back({std::move(name), *number});
    }
    bins = std::move(out);
    return true;
}

PrinterCaps defaultCaps(const std::string& name) {
    PrinterCaps c;
    c.name = name;
    c.driver = kVirtualDriver;
    // Entries of the paper list without a width are left out, since they have no size to offer.
    for (const PaperInfo& p : standardPapers())
        if (p.width > 0) c.papers.push_back(p);
    c.defaults.fields = dm::Orientation | dm::PaperSize | dm::Copies | dm::Color | dm::Duplex |
                        dm::Collate;
    return c;
}

}  // namespace

// Reads the file line by line and carries on after each problem with a warning of the form
// label:line: text. A heading closes the section before it and opens a new printer with default
// caps, which the entries below then change one by one.
VirtualPrinterList parseVirtualPrinters(std::string_view text, const std::string& iniFolder,
                                        const std::string& label) {
    VirtualPrinterList list;
    // Points into list.printers, where a push_back may move the elements. finishSection clears it
    // before the next printer is added, so it is not used after a move.
    VirtualPrinterConfig* current = nullptr;
    bool skipping = false;  // inside a section that is left out
    std::string outputValue;
    int lineNo = 0;
    auto warn = [&](const std::string& what) {
        list.warnings.push_back(label + ":" + std::to_string(lineNo) + ": " + what);
    };
    // Settles the output folder once the whole section is read. With iniFolder "/etc/x", the value
    // "../jobs/" is joined to "/etc/x/../jobs/", normalised to "/etc/jobs/" and stored as
    // "/etc/jobs". Without an output value the INI file's own folder is used.
    auto finishSection = [&]() {
        // No printer is open before the first heading or after a section that was left out.
        if (!current) return;
        fs::path out = outputValue.empty() ? fs::path(iniFolder) : fs::path(outputValue);
        if (out.is_relative()) out = fs::path(iniFolder) / out;
        current->outputFolder = out.lexically_normal().string();
        // The later code appends "/" and a file name itself, so a trailing slash is dropped; the
        // size check spares the root folder "/".
        if (current->outputFolder.size() > 1 && current->outputFolder.back() == '/')
            current->outputFolder.pop_back();
        current->caps.port = current->outputFolder;
        current = nullptr;
    };

    bool haveDefault = false;
    for (std::string_view raw : split(text, '\n')) {
        ++lineNo;
        // A line from a CRLF file still ends in "\r" here; the trimming in classify removes it.
        const IniLine line = classify(raw);
        switch (line.kind) {
        case IniLine::Blank:
            break;
        case IniLine::Bad:
            warn("line ignored, neither [section] nor key = value");
            break;
        case IniLine::Section: {
            finishSection();
            skipping = false;
            outputValue.clear();
            if (line.section.empty()) {
                warn("a printer needs a name; section ignored");
                // The entries below are then dropped without further warnings, as the heading has
                // already been reported.
                skipping = true;
                break;
            }
            // Converted before the comparison because caps.name holds the engine's encoding. The
            // warning below quotes the name as the file spells it.
            const std::string name = engineTextOf(line.section);
            bool duplicate = false;
            for (const auto& p : list.printers) duplicate = duplicate || p.caps.name == name;
            if (duplicate) {
                warn("printer '" + line.section + "' is declared twice; the second is ignored");
                skipping = true;
                break;
            }
            list.printers.push_back({defaultCaps(name), {}, false});
            current = &list.printers.back();
            break;
        }
        case IniLine::Entry: {
            if (skipping) break;
            if (!current) {
                warn("'" + line.key + "' outside a printer section ignored");
                break;
            }
            PrinterCaps& c = current->caps;
            const std::string& k = line.key;
            const std::string& v = line.value;
            // The value parsers write to their targets only on success, so after a bad line the
            // setting keeps what it had before.
            auto bad = [&]() { warn("bad value '" + v + "' for " + k + "; default kept"); };
            if (k == "dpi") {
                if (!parseDpi(v, c.dpiX, c.dpiY)) bad();
            } else if (k == "paper") {
                if (!parsePaper(v, c.defaults)) bad();
            } else if (k == "offset") {
                if (!parseOffset(v, c.offsetX, c.offsetY)) bad();
            } else if (k == "bins") {
                if (!parseBins(v, c.bins)) bad();
            } else if (k == "duplex" || k == "color" || k == "copies" || k == "default") {
                auto yes = parseYesNo(v);
                if (!yes) {
                    bad();
                } else if (k == "duplex") {
                    c.duplex = *yes;
                } else if (k == "color") {
                    c.color = *yes;
                    // The capability and the default mode change together, so a monochrome printer
                    // does not start out with a colour default.
                    c.defaults.color = std::int16_t(*yes ? dm::ColorColor : dm::ColorMonochrome);
                } else if (k == "copies") {
                    c.copies = *yes;
                    // One key governs both: a printer that makes copies itself is also taken to
                    // collate them.
                    c.collate = *yes;
                } else if (*yes) {
                    // The first "yes" in the file wins, which leaves at most one printer marked;
                    // "default = no" changes nothing.
                    if (haveDefault)
                        warn("more than one default printer; '" + c.name + "' is not the default");
                    else
                        current->isDefault = haveDefault = true;
                }
            } else if (k == "output") {
                // Only noted here, since finishSection resolves it; of several output lines the
                // last one counts.
                outputValue = v;
            } else {
                warn("unknown key '" + k + "' ignored");
            }
            break;
        }
        }
    }
    // The last section has no heading after it that would close it.
    finishSection();
    return list;
}

// Returns the INI text with a default line in the named printer's section alone, leaving the other
// lines, comments included, in their order. An empty name, or one that no section has, removes the
// default lines altogether.
std::string withDefaultPrinter(std::string_view text, const std::string& name) {
    // One CRLF anywhere in the text makes the whole result use CRLF, the added line included.
    const std::string eol = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
    const bool endsWithBreak = !text.empty() && text.back() == '\n';
    std::vector<std::string_view> lines = split(text, '\n');
    if (endsWithBreak) lines.pop_back();  // the empty piece after the last break

    std::vector<std::string> out;
    bool inTarget = false, written = false;
    std::size_t insertAt = 0;  // after the target section's last entry
    // Runs at each heading and once at the end, and adds the line if the target section had no
    // default entry of its own. It must run before the new heading is appended, because insertAt
    // still belongs to the old section.
    auto closeTarget = [&]() {
        if (inTarget && !written) {
            out.insert(out.begin() + std::ptrdiff_t(insertAt), "default = yes");
            written = true;
        }
        inTarget = false;
    };
    for (std::string_view raw : lines) {
        if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
        const IniLine line = classify(raw);
        if (line.kind == IniLine::Section) {
            closeTarget();
            // The name is converted as in parseVirtualPrinters so that both find the same section.
            // Once the line is written no later section can become the target, which matches the
            // parser's rule that the first of two equal names counts.
            inTarget = !name.empty() && !written && engineTextOf(line.section) == name;
            out.emplace_back(raw);
            insertAt = out.size();
        } else if (line.kind == IniLine::Entry && line.key == "default") {
            // Only the target keeps (or gets) a default line.
            if (inTarget && !written) {
                // A line that already says yes stays byte for byte, so choosing the current
                // default again can give an unchanged text. Otherwise the line is replaced but its
                // comment survives: "default = no ; desk" becomes "default = yes ; desk".
                if (lower(line.value) == "yes") {
                    out.emplace_back(raw);
                } else {
                    auto semi = raw.find(';');
                    out.push_back("default = yes" +
                                  (semi == std::string_view::npos ? std::string()
                                                                  : " " + std::string(raw.substr(semi))));
                }
                written = true;
            }
        } else {
            out.emplace_back(raw);
            // Blank and comment lines do not move the insertion point. For "[A]", "dpi = 600", "",
            // "[B]" it stays at 2, so the new line lands right below dpi and not under the blank
            // line.
            if (line.kind == IniLine::Entry) insertAt = out.size();
        }
    }
    closeTarget();

    std::string result;
    for (std::size_t i = 0; i < out.size(); ++i) {
        result += out[i];
        // The last line gets a break only if the text had one there, so an unchanged file compares
        // equal.
        if (i + 1 < out.size() || endsWithBreak) result += eol;
    }
    return result;
}

// ---- jobs ------------------------------------------------------------------

namespace {

std::string hexOf(std::string_view bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    s.reserve(bytes.size() * 2);
    // The bytes must be unsigned: a negative char would index before the table. 0xA7 gives
    // digits[10] and digits[7], so "A7".
    for (unsigned char b : bytes) {
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return s;
}

// The ticket holds one key=value per line; a line break inside a title or printer name would
// otherwise start a line that reads as another key.
std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    return text;
}

const char* duplexWord(int duplex) {
    switch (duplex) {
    case dm::DuplexVertical: return "long";
    case dm::DuplexHorizontal: return "short";
    default: return "none";
    }
}

// A job's files are written under hidden names beside the final ones and
// renamed when complete, the PDF first and the ticket last: NNNN.pdf and
// NNNN.ticket never show a part of a job, and a job that cannot be written
// leaves nothing behind.
std::string partOf(const std::string& folder, const std::string& number, const char* extension) {
    // Folder "/out", number "0007" and extension "pdf" give "/out/.0007.pdf.part". Staying in the
    // same folder keeps the later rename within one file system.
    return folder + "/." + number + "." + extension + ".part";
}

bool jobFileExists(const std::string& folder, const std::string& number) {
    std::error_code ec;
    // Either file is enough to make the number taken. A failed lookup sets ec and counts as not
    // there.
    return fs::exists(folder + "/" + number + ".pdf", ec) || fs::exists(folder + "/" + number + ".ticket", ec);
}

// Reserves the next free job number of the folder (one that neither file
// of a job has) by creating the hidden PDF of the job; returns the number.
// A job still being written holds its number the same way.
std::string reserveJobNumber(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw PrinterError("Cannot create the printer's output folder " + folder + ": " + ec.message());
    for (int n = 1; n <= 9999; ++n) {
        char number[8];
        std::snprintf(number, sizeof number, "%04d", n);
        if (jobFileExists(folder, number)) continue;
        const std::string part = partOf(folder, number, "pdf");
        // O_EXCL makes testing and creating one step, so two processes cannot both get the same
        // number. EEXIST means another job holds it and the search moves on; other errors end it,
        // as the next number would hardly fare better.
        const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            throw PrinterError("Cannot write a job into " + folder + ": " + std::strerror(errno));
        }
        ::close(fd);
        // A job that finished since the look above has its number now.
        if (!jobFileExists(folder, number)) return number;
        ::unlink(part.c_str());
    }
    throw PrinterError("The output folder " + folder + " holds 9999 jobs; no number is free.");
}

// The system's reason of a failure of the PDF writer.
std::string reasonOf(const std::runtime_error& e) {
    // The what() text of a system_error may carry more than the system's reason; the code's
    // message alone fits the sentence that fail builds around it.
    if (const auto* system = dynamic_cast<const std::system_error*>(&e)) return system->code().message();
    return e.what();
}

// One print job from its reserved number to the two finished files. Pages go straight to the PDF
// writer, while the ticket grows in body_ and is written only in finish, when the page count is
// known. done_ marks a job that is over, well or not; failure_ is set only when it failed, and
// makes later calls report the same message again.
class VirtualJob : public PrintJobSink {
public:
    VirtualJob(std::shared_ptr<const VirtualPrinterConfig> config, const std::string& title,
               const DeviceMode& mode)
        : config_(std::move(config)) {
        const std::string& folder = config_->outputFolder;
        number_ = reserveJobNumber(folder);
        pdfPart_ = partOf(folder, number_, "pdf");
        ticketPart_ = partOf(folder, number_, "ticket");
        // The ticket is a text for people and tools: UTF-8.
        header_ = "printer=" + oneLine(toUtf8(config_->caps.name)) + "\n" +
                  "title=" + oneLine(toUtf8(title)) + "\n" +
                  "copies=" + std::to_string(mode.copies) + "\n" +
                  "collate=" + (mode.collate ? "yes" : "no") + "\n" +
                  "duplex=" + duplexWord(mode.duplex) + "\n";
        // The destructor does not run for an object whose constructor throws, so it is the
        // clean-up in writing that removes the reserved file if the writer cannot start.
        writing([&] {
            writer_ = std::make_unique<pdf::PdfWriter>(pdfPart_);
            pdf::DocumentInfo info;
            info.title = title;
            writer_->setInfo(info);
        });
    }

    ~VirtualJob() override {
        if (!done_) {
            try {
                // May write and publish files, and may throw, which must not leave a destructor.
                finish(true);
            } catch (...) {
                // A job dropped without end or abort records itself as
                // aborted; when even that cannot be written, finish has
                // removed its files (no half job stays) and a destructor has
                // no one to tell.
            }
        }
    }

    Canvas& beginPage(const DeviceMode& mode) override {
        // A page still open is ended first, so callers may begin pages back to back. No page may
        // begin after end or abort, because finish has released the writer.
        if (pageOpen_) endPage();
        failIfFailed();
        const PrinterCaps& caps = config_->caps;
        const PageMetrics m = pageMetricsFor(caps, mode);
        const pdf::PageSetup setup = pdfPageOf(m);
        // Counted before the ticket line is made, so pages start at 1; raw data sent before the
        // first page is recorded under page 0.
        ++pages_;
        body_ += "page=" + std::to_string(pages_) + " orientation=" +
                 (mode.orientation == dm::OrientLandscape ? "landscape" : "portrait") +
                 " bin=" + std::to_string(mode.defaultSource) +
                 " paper=" + effectivePaper(caps, mode).name + "\n";
        // Filled in by the step below. If that step fails, writing throws, so the pointer is set
        // whenever the return is reached.
        Canvas* canvas = nullptr;
        writing([&] { canvas = &writer_->beginPage(setup); });
        pageOpen_ = true;
        return *canvas;
    }

    void endPage() override {
        if (!pageOpen_) return;
        pageOpen_ = false;
        writing([&] { writer_->endPage(); });
    }

    void rawData(std::string_view bytes) override {
        // Hex digits keep arbitrary bytes, line breaks among them, on one ticket line.
        body_ += "raw=" + std::to_string(pages_) + " " + hexOf(bytes) + "\n";
    }

    void end() override { finish(false); }
    // An aborted job still leaves its PDF and ticket in the folder, with "aborted=yes" as the
    // ticket's last line.
    void abort() override { finish(true); }

private:
    std::shared_ptr<const VirtualPrinterConfig> config_;
    std::string number_;     // NNNN
    std::string pdfPart_;    // the files while the job is written
    std::string ticketPart_;
    std::string header_;
    std::string body_;
    std::unique_ptr<pdf::PdfWriter> writer_;
    int pages_ = 0;
    bool pageOpen_ = false;
    bool done_ = false;
    std::string failure_;  // the message of a job that could not be written

    // Runs a step of the PDF writer; a failure ends the job (fail).
    template <class Step>
    void writing(Step step) {
        // Runtime errors become a PrinterError that names the job. Anything else, such as
        // bad_alloc, passes on unchanged, but only after the job's files are removed.
        try {
            step();
        } catch (const std::runtime_error& e) {
            fail(reasonOf(e));
        } catch (...) {
            discard();
            throw;
        }
    }

    void failIfFailed() {
        if (!failure_.empty()) throw PrinterError(failure_);
    }

    // Removes what the job wrote; the job is over.
    void discard() {
        // Set first, so that the destructor does not try to finish a job that is gone. The writer
        // is released before its file is unlinked; an unlink of a ticket not yet written fails
        // without effect.
        done_ = true;
        pageOpen_ = false;
        writer_.reset();
        ::unlink(pdfPart_.c_str());
        ::unlink(ticketPart_.c_str());
    }

    [[noreturn]] void fail(const std::string& reason) {
        discard();
        failure_ = "Cannot write the print job " + number_ + " into " + config_->outputFolder + ": " + reason;
        throw PrinterError(failure_);
    }

    // Brings the job to its end in a fixed order: complete the PDF, sync it, write and sync the
    // ticket, then rename both. Each failure goes through fail, which removes the hidden files. A
    // second call does nothing, except that end after a failure throws the stored message again.
    void finish(bool aborted) {
        if (done_) {
            // A job that could not be written does not end as if it had been.
            if (!aborted) failIfFailed();
            return;
        }
        writing([&] {
            if (pageOpen_) {
                pageOpen_ = false;
                writer_->endPage();
            }
            writer_->finish();
        });
        // Released before the sync, so that the sync covers all that the writer has put out.
        writer_.reset();
        if (const int error = syncFile(pdfPart_)) fail(std::strerror(error));
        std::string text = header_ + "pages=" + std::to_string(pages_) + "\n" + body_;
        if (aborted) text += "aborted=yes\n";
        // The ticket too is on the disk before either rename, so a final name does not stand for
        // content that is still to be written.
        if (const int error = writeNewFile(ticketPart_, text)) fail(std::strerror(error));

        const std::string stem = config_->outputFolder + "/" + number_;
        if (::rename(pdfPart_.c_str(), (stem + ".pdf").c_str()) != 0) fail(std::strerror(errno));
        if (::rename(ticketPart_.c_str(), (stem + ".ticket").c_str()) != 0) {
            // Saved at once, because the unlink may change errno. The PDF already has its final
            // name here, where discard would not find it, so it is removed separately.
            const int error = errno;
            ::unlink((stem + ".pdf").c_str());
            fail(std::strerror(error));
        }
        done_ = true;
    }
};

class VirtualPrinter : public PrinterDevice {
public:
    explicit VirtualPrinter(const VirtualPrinterConfig& config)
        : config_(std::make_shared<VirtualPrinterConfig>(config)) {}
    const PrinterCaps& caps() const override { return config_->caps; }
    std::unique_ptr<PrintJobSink> startJob(const std::string& title, const DeviceMode& mode) override {
        // The job shares the configuration, so it can go on after the printer itself has been
        // dropped, for example by a reload of the list.
        return std::make_unique<VirtualJob>(config_, title, mode);
    }

private:
    std::shared_ptr<const VirtualPrinterConfig> config_;
};

}  // namespace

std::shared_ptr<PrinterDevice> makeVirtualPrinter(const VirtualPrinterConfig& config) {
    return std::make_shared<VirtualPrinter>(config);
}

// ---- the printer system of one file -----------------------------------------

VirtualPrinterSystem::VirtualPrinterSystem(std::string iniPath) : path_(std::move(iniPath)) {}

void VirtualPrinterSystem::load() {
    // Set even when the file cannot be read; that counts as a loaded list without printers.
    loaded_ = true;
    printers_.clear();
    warnings_.clear();
    defaultName_.clear();
    std::string text;
    if (!readFile(path_, text)) {
        warnings_.push_back(path_ + ": cannot read the printer file; no virtual printers");
    } else {
        // Made absolute at load time, so that relative output folders do not depend on a later
        // change of the working directory.
        fs::path folder = fs::absolute(fs::path(path_)).parent_path();
        VirtualPrinterList list = parseVirtualPrinters(text, folder.string(), path_);
        warnings_ = std::move(list.warnings);
        for (const auto& p : list.printers) {
            printers_.push_back(makeVirtualPrinter(p));
            if (p.isDefault) defaultName_ = p.caps.name;
        }
    }
    for (const auto& w : warnings_) showNotice("lumeck", w);
}

bool VirtualPrinterSystem::hasDefault() {
    ensureLoaded();
    return !defaultName_.empty();
}

// Works on the file as it is now, not on the loaded list, so edits made since the last load are
// kept. An unchanged text is not written, but the list is reloaded either way, which also shows
// the file's warnings again.
bool VirtualPrinterSystem::rewrite(const std::string& name) {
    std::string text;
    if (!readFile(path_, text)) return false;
    const std::string updated = withDefaultPrinter(text, name);
    if (updated != text && !writeFileAtomically(path_, updated)) return false;
    load();
    return true;
}

bool VirtualPrinterSystem::setDefaultPrinter(const std::string& name) {
    bool known = false;
    // An unknown name must be refused here: withDefaultPrinter would remove the present default
    // and set no other.
    for (const auto& p : printers()) known = known || p->caps().name == name;
    return known && rewrite(name);
}

// Without a default there is nothing to clear, and the file is left alone. Otherwise the empty
// name matches no section, so the default lines all go.
bool VirtualPrinterSystem::clearDefault() { return !hasDefault() || rewrite(std::string()); }


std::string userPrintersIniPath() {
    std::string base;
    // A relative or empty XDG_CONFIG_HOME is ignored in favour of .config in the home folder.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') base = x;
    else base = homeFolder() + "/.config";
    return base + "/lumeck/printers.ini";
}

}  // namespace lumeck
