// The CUPS backend.
#include "cups_printers.h"

#include "platform/metafile.h"
#include "papers.h"
#include "pdf/pdf_writer.h"
#include "platform/process.h"
#include "platform/text_codec.h"
#include "text_util.h"
#include "util/numbers.h"

#include <cups/cups.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

namespace lumeck {

namespace fs = std::filesystem;
using namespace printers_detail;

namespace {

std::string upper(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        if (c >= 'a' && c <= 'z') c = char(c - 32);
    return r;
}

// The entry "name,driver,port" is comma separated: keep commas out of its
// fields.
std::string withoutCommas(std::string s) {
    for (char& c : s)
        if (c == ',') c = ' ';
    return s;
}

struct MediaSourceBin {
    const char* keyword;
    int number;
};
// The Windows DMBIN_ numbers of the IPP media sources that have one.
constexpr MediaSourceBin kMediaSourceBins[] = {
    {"top", 1},      {"main", 1},       {"bottom", 2},          {"middle", 3},
    {"manual", 4},   {"by-pass-tray", 4}, {"envelope", 5},      {"auto", 7},
    {"large-capacity", 11},
};

// The standard paper whose size is within two tenths of a millimetre.
int standardCodeForSize(int width, int height) {
    for (const PaperInfo& p : standardPapers())
        if (p.width > 0 && std::abs(p.width - width) <= 2 && std::abs(p.height - height) <= 2)
            return p.code;
    return 0;
}

// The attributes a destination's job needs besides its caps.
struct CupsDetails {
    std::vector<std::string> media;        // CUPS media name per caps.papers entry
    std::vector<std::string> sources;      // media-source keyword per caps.bins entry
};

class CupsDevice;

// The documents of one job, in order: PDF files of pages and raw data.
struct JobDocument {
    bool raw = false;
    std::string path;   // PDF: temporary file
    std::string bytes;  // raw data
};

class CupsJob : public PrintJobSink {
public:
    CupsJob(std::shared_ptr<CupsDevice> device, std::string title, const DeviceMode& mode);
    ~CupsJob() override;
    Canvas& beginPage(const DeviceMode& mode) override;
    void endPage() override;
    void rawData(std::string_view bytes) override;
    void end() override;
    void abort() override;

private:
    std::shared_ptr<CupsDevice> device_;
    std::string title_;
    DeviceMode jobMode_;
    std::vector<JobDocument> docs_;
    std::unique_ptr<pdf::PdfWriter> writer_;  // the PDF document being written
    // The open page, recorded first, so that raw data can be placed before
    // or after it depending on whether the page was drawn when it came.
    std::optional<Metafile> page_;
    std::unique_ptr<MetafileCanvas> recorder_;
    pdf::PageSetup setup_;
    std::string rawAfterPage_;
    // A two-sided job keeps all its pages in one PDF document (see
    // rawData); the raw data that comes once the job has drawn goes after it.
    bool oneDocument_ = false;
    std::string rawAfterDocument_;
    bool done_ = false;

    void addRaw(std::string_view bytes);
    void closePdf();
    void discard();
    void send();
};

// The sides a job asks of the printer, from its device mode; nullptr for
// one-sided.
const char* twoSidedOf(const PrinterCaps& caps, const DeviceMode& mode) {
    if (!caps.duplex) return nullptr;
    if (mode.duplex == dm::DuplexVertical) return CUPS_SIDES_TWO_SIDED_PORTRAIT;
    if (mode.duplex == dm::DuplexHorizontal) return CUPS_SIDES_TWO_SIDED_LANDSCAPE;
    return nullptr;
}

class CupsDevice : public PrinterDevice, public std::enable_shared_from_this<CupsDevice> {
public:
    explicit CupsDevice(const cups_dest_t& dest) {
        cups_dest_t* copy = nullptr;
        cupsCopyDest(const_cast<cups_dest_t*>(&dest), 0, &copy);
        dest_ = copy;
    }
    ~CupsDevice() override {
        if (dest_) cupsFreeDests(1, dest_);
    }
    const PrinterCaps& caps() const override {
        if (!caps_) load();
        return *caps_;
    }
    const CupsDetails& details() const {
        if (!caps_) load();
        return details_;
    }
    cups_dest_t* dest() const { return dest_; }
    std::unique_ptr<PrintJobSink> startJob(const std::string& title, const DeviceMode& mode) override {
        caps();
        return std::make_unique<CupsJob>(shared_from_this(), title, mode);
    }

private:
    cups_dest_t* dest_ = nullptr;
    mutable std::optional<PrinterCaps> caps_;
    mutable CupsDetails details_;
    void load() const;
};

std::string optionOf(const cups_dest_t* dest, const char* name) {
    const char* v = cupsGetOption(name, dest->num_options, dest->options);
    return v ? v : "";
}

void CupsDevice::load() const {
    PrinterCaps c;
    CupsDetails d;
    c.name = engineTextOf(dest_->name);
    c.driver = engineTextOf(withoutCommas(optionOf(dest_, "printer-make-and-model")));
    if (c.driver.empty()) c.driver = "CUPS";
    std::string uri = optionOf(dest_, "device-uri");
    if (uri.empty()) uri = optionOf(dest_, "printer-uri-supported");
    c.port = engineTextOf(uriWithoutCredentials(uri));
    c.copies = true;  // the scheduler's filters make copies
    c.collate = true;
    c.defaults.fields = dm::Orientation | dm::PaperSize | dm::Copies | dm::Color | dm::Duplex |
                        dm::Collate;
    c.defaults.paperSize = 9;

    http_t* http = CUPS_HTTP_DEFAULT;
    cups_dinfo_t* info = cupsCopyDestInfo(http, dest_);
    if (info) {
        if (ipp_attribute_t* a = cupsFindDestDefault(http, dest_, info, "printer-resolution")) {
            int yres = 0;
            ipp_res_t units = IPP_RES_PER_INCH;
            int xres = ippGetResolution(a, 0, &yres, &units);
            if (units == IPP_RES_PER_CM) {
                xres = int(std::lround(xres * 2.54));
                yres = int(std::lround(yres * 2.54));
            }
            if (xres > 0 && yres > 0 && xres <= 9600 && yres <= 9600) {
                c.dpiX = xres;
                c.dpiY = yres;
            }
        }
        const unsigned flags = CUPS_MEDIA_FLAGS_DEFAULT;
        int extra = 0;
        const int count = cupsGetDestMediaCount(http, dest_, info, flags);
        for (int i = 0; i < count; ++i) {
            cups_size_t size{};
            if (!cupsGetDestMediaByIndex(http, dest_, info, i, flags, &size)) continue;
            const int w = (size.width + 5) / 10, h = (size.length + 5) / 10;
            if (w <= 0 || h <= 0 || w > 32767 || h > 32767) continue;
            int code = standardCodeForSize(w, h);
            std::string name;
            if (code) {
                name = standardPaper(code)->name;
            } else {
                code = dm::PaperUser + 1 + extra++;
                const pwg_media_t* pwg = pwgMediaForPWG(size.media);
                name = upper(pwg && pwg->ppd ? pwg->ppd : size.media);
            }
            bool seen = false;
            for (const PaperInfo& p : c.papers) seen = seen || p.code == code;
            if (seen) continue;  // e.g. a borderless variant of the same size
            c.papers.push_back({code, name, w, h});
            d.media.push_back(size.media);
        }
        cups_size_t def{};
        if (cupsGetDestMediaDefault(http, dest_, info, flags, &def)) {
            int code = standardCodeForSize((def.width + 5) / 10, (def.length + 5) / 10);
            for (std::size_t i = 0; !code && i < d.media.size(); ++i)
                if (d.media[i] == def.media) code = c.papers[i].code;
            if (code) c.defaults.paperSize = std::int16_t(code);
            c.offsetX = (def.left * c.dpiX + 1270) / 2540;
            c.offsetY = (def.top * c.dpiY + 1270) / 2540;
        }
        if (ipp_attribute_t* a = cupsFindDestSupported(http, dest_, info, "media-source")) {
            int userBin = 256;
            for (int i = 0; i < ippGetCount(a); ++i) {
                const char* kw = ippGetString(a, i, nullptr);
                if (!kw) continue;
                int number = binNumberOfMediaSource(kw);
                for (const BinInfo& b : c.bins)
                    if (b.number == number) number = 0;  // taken by an earlier source
                if (!number) number = ++userBin;
                c.bins.push_back({kw, number});
                d.sources.push_back(kw);
            }
        }
        c.duplex = cupsCheckDestSupported(http, dest_, info, CUPS_SIDES, CUPS_SIDES_TWO_SIDED_PORTRAIT) != 0;
        c.color = cupsCheckDestSupported(http, dest_, info, "print-color-mode", "color") != 0;
        if (ipp_attribute_t* a = cupsFindDestSupported(http, dest_, info, "copies")) {
            int upperBound = 1;
            ippGetRange(a, 0, &upperBound);
            c.copies = c.collate = upperBound > 1;
        }
        if (ipp_attribute_t* a = cupsFindDestDefault(http, dest_, info, "print-color-mode")) {
            const char* v = ippGetString(a, 0, nullptr);
            c.defaults.color = std::int16_t(v && std::string_view(v) == "color" && c.color
                                                ? dm::ColorColor : dm::ColorMonochrome);
        }
        if (ipp_attribute_t* a = cupsFindDestDefault(http, dest_, info, CUPS_SIDES)) {
            const char* v = ippGetString(a, 0, nullptr);
            const std::string_view s = v ? v : "";
            if (c.duplex && s == CUPS_SIDES_TWO_SIDED_PORTRAIT) c.defaults.duplex = dm::DuplexVertical;
            if (c.duplex && s == CUPS_SIDES_TWO_SIDED_LANDSCAPE) c.defaults.duplex = dm::DuplexHorizontal;
        }
        cupsFreeDestInfo(info);
    }
    if (c.papers.empty()) {
        // Nothing known of the media: the standard papers, A4 by default.
        for (const PaperInfo& p : standardPapers())
            if (p.width > 0) {
                c.papers.push_back(p);
                d.media.push_back({});
            }
    }
    details_ = std::move(d);
    caps_ = std::move(c);
}

// ---- jobs ------------------------------------------------------------------

CupsJob::CupsJob(std::shared_ptr<CupsDevice> device, std::string title, const DeviceMode& mode)
    : device_(std::move(device)), title_(std::move(title)), jobMode_(mode),
      oneDocument_(twoSidedOf(device_->caps(), mode) != nullptr) {}

CupsJob::~CupsJob() {
    if (!done_) discard();
}

Canvas& CupsJob::beginPage(const DeviceMode& mode) {
    if (page_) endPage();
    const PageMetrics m = pageMetricsFor(device_->caps(), mode);
    setup_ = pdfPageOf(m);
    page_.emplace(m.printableWidth, m.printableHeight, m.dpiX, m.dpiY);
    recorder_ = std::make_unique<MetafileCanvas>(*page_);
    return *recorder_;
}

void CupsJob::endPage() {
    if (!page_) return;
    recorder_.reset();  // completes the metafile
    if (!writer_) {
        JobDocument doc;
        doc.path = createTempFile("~lJob");
        docs_.push_back(doc);
        writer_ = std::make_unique<pdf::PdfWriter>(doc.path);
        pdf::DocumentInfo info;
        info.title = title_;
        writer_->setInfo(info);
    }
    Canvas& canvas = writer_->beginPage(setup_);
    page_->replay(canvas);
    writer_->endPage();
    page_.reset();
    if (!rawAfterPage_.empty()) {
        std::string bytes = std::move(rawAfterPage_);
        rawAfterPage_.clear();
        addRaw(bytes);
    }
}

void CupsJob::rawData(std::string_view bytes) {
    // The scheduler prints every document of a job from a new sheet and
    // each one reaches the printer as a job of its own. On a two-sided job
    // raw data between the pages would therefore break the sheets: page 2
    // would start a sheet instead of printing on the back of page 1, and
    // the blank backs the page printer adds would fall on the wrong sides.
    // Such a job sends its pages as one PDF document: the raw data that
    // comes before anything of the job is drawn goes in front of it, all
    // later raw data (in the order it came) after it.
    const bool drawn = page_ && page_->hasDrawing();
    if (oneDocument_) {
        if (writer_ || drawn) rawAfterDocument_.append(bytes);
        else addRaw(bytes);
        return;
    }
    // One-sided: data sent before anything was drawn on the page goes
    // before the page; data sent after drawing follows it.
    if (drawn) rawAfterPage_.append(bytes);
    else addRaw(bytes);
}

void CupsJob::addRaw(std::string_view bytes) {
    closePdf();
    if (docs_.empty() || !docs_.back().raw) docs_.push_back({true, {}, {}});
    docs_.back().bytes.append(bytes);
}

void CupsJob::closePdf() {
    if (!writer_) return;
    std::unique_ptr<pdf::PdfWriter> w = std::move(writer_);
    w->finish();
}

void CupsJob::discard() {
    done_ = true;
    recorder_.reset();
    page_.reset();
    try {
        closePdf();
    } catch (...) {
        // The job is given up and its files are removed just below, so a
        // PDF that cannot be finished loses nothing.
    }
    for (const JobDocument& d : docs_) {
        std::error_code ec;
        if (!d.raw) fs::remove(d.path, ec);
    }
    docs_.clear();
}

void CupsJob::end() {
    if (done_) return;
    try {
        endPage();
        closePdf();
        if (!rawAfterDocument_.empty()) addRaw(rawAfterDocument_);
        send();
    } catch (...) {
        discard();
        throw;
    }
    discard();
}

void CupsJob::abort() {
    if (!done_) discard();
}

std::string mmText(int tenths) { return formatDouble(tenths / 10.0); }

void CupsJob::send() {
    if (docs_.empty()) return;
    const PrinterCaps& caps = device_->caps();
    const CupsDetails& details = device_->details();
    cups_dest_t* dest = device_->dest();
    const DeviceMode& m = jobMode_;

    cups_option_t* options = nullptr;
    int n = 0;
    auto add = [&](const char* name, const std::string& value) {
        n = cupsAddOption(name, value.c_str(), n, &options);
    };
    add("copies", std::to_string(std::max<int>(1, m.copies)));
    add("collate", m.collate ? "true" : "false");
    add("multiple-document-handling",
        m.collate ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies");
    const char* sides = twoSidedOf(caps, m);
    add(CUPS_SIDES, sides ? sides : CUPS_SIDES_ONE_SIDED);
    if (caps.color) add("print-color-mode", m.color == dm::ColorColor ? "color" : "monochrome");
    if (m.paperSize == dm::PaperUser && m.paperWidth > 0 && m.paperLength > 0) {
        add(CUPS_MEDIA, "Custom." + mmText(m.paperWidth) + "x" + mmText(m.paperLength) + "mm");
    } else {
        for (std::size_t i = 0; i < caps.papers.size(); ++i)
            if (caps.papers[i].code == m.paperSize && i < details.media.size() && !details.media[i].empty())
                add(CUPS_MEDIA, details.media[i]);
    }
    for (std::size_t i = 0; i < caps.bins.size(); ++i)
        if (m.defaultSource != 0 && caps.bins[i].number == m.defaultSource && i < details.sources.size()) {
            add("InputSlot", inputSlotOfMediaSource(details.sources[i]));
            add("media-source", details.sources[i]);
            break;
        }

    http_t* http = CUPS_HTTP_DEFAULT;
    cups_dinfo_t* info = cupsCopyDestInfo(http, dest);
    auto fail = [&](const std::string& what) {
        const std::string text = what + ": " + cupsLastErrorString();
        cupsFreeOptions(n, options);
        if (info) cupsFreeDestInfo(info);
        throw PrinterError(text);
    };
    if (!info) fail("Cannot reach the printer " + caps.name);
    int jobId = 0;
    const std::string title = toUtf8(title_);
    if (cupsCreateDestJob(http, dest, info, &jobId, title.empty() ? "Lumeck" : title.c_str(), n, options) >
            IPP_STATUS_OK_CONFLICTING ||
        jobId <= 0)
        fail("Cannot create the print job on " + caps.name);
    for (std::size_t i = 0; i < docs_.size(); ++i) {
        const JobDocument& d = docs_[i];
        const bool last = i + 1 == docs_.size();
        const char* format = d.raw ? CUPS_FORMAT_RAW : CUPS_FORMAT_PDF;
        const std::string docName = title + " (" + std::to_string(i + 1) + ")";
        if (cupsStartDestDocument(http, dest, info, jobId, docName.c_str(), format, 0, nullptr, last) !=
            HTTP_STATUS_CONTINUE) {
            cupsCancelDestJob(http, dest, jobId);
            fail("Cannot send the print job to " + caps.name);
        }
        bool ok = true;
        if (d.raw) {
            ok = cupsWriteRequestData(http, d.bytes.data(), d.bytes.size()) == HTTP_STATUS_CONTINUE;
        } else {
            std::ifstream in(d.path, std::ios::binary);
            char buf[65536];
            while (ok && in) {
                in.read(buf, sizeof buf);
                const std::streamsize got = in.gcount();
                if (got > 0) ok = cupsWriteRequestData(http, buf, std::size_t(got)) == HTTP_STATUS_CONTINUE;
            }
            ok = ok && !in.bad();
        }
        if (cupsFinishDestDocument(http, dest, info) > IPP_STATUS_OK_CONFLICTING || !ok) {
            cupsCancelDestJob(http, dest, jobId);
            fail("Cannot send the print job to " + caps.name);
        }
    }
    cupsFreeOptions(n, options);
    cupsFreeDestInfo(info);
}

}  // namespace

// ---- the system --------------------------------------------------------------

int binNumberOfMediaSource(std::string_view keyword) {
    for (const MediaSourceBin& b : kMediaSourceBins)
        if (keyword == b.keyword) return b.number;
    return 0;
}

std::string inputSlotOfMediaSource(std::string_view keyword) {
    // The PPD names the scheduler gives these sources, then the rule of
    // PPDs made from IPP attributes: "tray-1" is "Tray1".
    static const std::pair<const char*, const char*> named[] = {
        {"auto", "Auto"},     {"top", "Upper"},     {"bottom", "Lower"},
        {"middle", "Middle"}, {"manual", "Manual"}, {"main", "Cassette"},
        {"by-pass-tray", "MPTray"}, {"large-capacity", "LargeCapacity"},
        {"side", "Side"},     {"photo", "PhotoTray"}, {"disc", "CD"}, {"main-roll", "Roll"},
    };
    for (const auto& [kw, slot] : named)
        if (keyword == kw) return slot;
    std::string slot;
    bool capital = true;
    for (char c : keyword) {
        if (c == '-' || c == '_' || c == ' ') {
            capital = true;
            continue;
        }
        slot += (capital && c >= 'a' && c <= 'z') ? char(c - 32) : c;
        capital = false;
    }
    return slot;
}

std::string uriWithoutCredentials(std::string_view uri) {
    std::string s(uri);
    const auto scheme = s.find("://");
    if (scheme != std::string::npos) {
        const auto hostStart = scheme + 3;
        const auto pathStart = s.find('/', hostStart);
        const auto at = s.rfind('@', pathStart == std::string::npos ? std::string::npos : pathStart);
        if (at != std::string::npos && at >= hostStart) s.erase(hostStart, at + 1 - hostStart);
    }
    std::string out;
    for (char c : s) {
        if (c == ',') out += "%2C";
        else out += c;
    }
    return out;
}

std::string withLpoptionsDefault(std::string_view text, const std::string& name) {
    std::string out;
    bool found = false;
    std::vector<std::string_view> lines = split(text, '\n');
    if (text.empty() || text.back() == '\n') lines.pop_back();
    for (std::string_view line : lines) {
        std::string_view rest = trim(line);
        const auto sp = rest.find_first_of(" \t");
        const std::string keyword = lower(rest.substr(0, sp));
        std::string_view after = sp == std::string_view::npos ? std::string_view() : rest.substr(sp);
        std::string_view afterTrim = trim(after);
        const std::string_view dest = afterTrim.substr(0, afterTrim.find_first_of(" \t"));
        if (keyword == "dest" || keyword == "default") {
            const bool target = dest == name;  // "name/instance" is another destination
            found = found || target;
            out += (target ? "Default" : "Dest");
            out += after;
        } else {
            out += line;
        }
        out += "\n";
    }
    if (!found) out += "Default " + name + "\n";
    return out;
}

std::string userLpoptionsPath() { return homeFolder() + "/.cups/lpoptions"; }

CupsPrinterSystem::CupsPrinterSystem() = default;
CupsPrinterSystem::~CupsPrinterSystem() = default;

void CupsPrinterSystem::load() {
    loaded_ = true;
    printers_.clear();
    defaultName_.clear();
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    // cupsGetDests2 sorts by name: the order is stable.
    for (int i = 0; i < count; ++i) {
        if (dests[i].instance) continue;
        printers_.push_back(std::make_shared<CupsDevice>(dests[i]));
        if (dests[i].is_default) defaultName_ = engineTextOf(dests[i].name);
    }
    cupsFreeDests(count, dests);
}

bool CupsPrinterSystem::setDefaultPrinter(const std::string& name) {
    std::string destName;  // the scheduler's spelling of the name
    for (const auto& p : printers())
        if (p->caps().name == name) destName = static_cast<const CupsDevice&>(*p).dest()->name;
    if (destName.empty()) return false;
    const std::string path = userLpoptionsPath();
    std::string text;
    readFile(path, text);  // a missing file is an empty one
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (fs::create_directories(folder, ec)) ::chmod(folder.c_str(), 0700);
    if (!writeFileAtomically(path, withLpoptionsDefault(text, destName))) return false;
    load();
    return true;
}


}  // namespace lumeck
