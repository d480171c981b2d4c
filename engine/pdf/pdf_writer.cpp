#include "pdf_writer.h"

#include "pdf_canvas.h"
#include "pdf_fonts.h"
#include "pdf_output.h"
#include "pdf_resources.h"

#include "platform/text_codec.h"

#include <chrono>
#include <ctime>

namespace lumeck::pdf {

struct PdfWriter::Impl {
    Impl(const std::string& path, FontMode mode)
        : out(path), fonts(out, mode), images(out), hatches(out), resources{fonts, images, hatches} {
        catalog = out.allocate();
        pagesRoot = out.allocate();
    }

    ObjectFile out;
    FontRegistry fonts;
    ImageStore images;
    HatchStore hatches;
    DocumentResources resources;
    DocumentInfo info;
    bool compress = true;
    bool finished = false;
    int catalog = 0, pagesRoot = 0;
    std::vector<int> pages;  // page object numbers, in order
    std::unique_ptr<PageCanvas> page;

    void endPage();
    void finish();
    std::string infoDictionary() const;
};

void PdfWriter::Impl::endPage() {
    if (!page) return;
    std::unique_ptr<PageCanvas> done = std::move(page);
    int contents = out.allocate();
    out.writeStream(contents, "", done->finishContent(), compress);
    int obj = out.allocate();
    out.writeObject(obj, "<</Type /Page /Parent " + std::to_string(pagesRoot) + " 0 R /MediaBox " +
                             done->mediaBox() + " /Resources " + done->resources() + " /Contents " +
                             std::to_string(contents) + " 0 R>>");
    pages.push_back(obj);
}

std::string PdfWriter::Impl::infoDictionary() const {
    std::string s = "<<";
    auto text = [&](const char* key, const std::string& bytes) {
        if (bytes.empty()) return;
        s += key;
        s += ' ';
        s += pdfTextString(toUtf8(bytes, charset::Ansi));
        s += ' ';
    };
    text("/Title", info.title);
    text("/Author", info.author);
    text("/Subject", info.subject);
    text("/Keywords", info.keywords);
    text("/Creator", info.creator);
    text("/Producer", info.producer);
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char date[32];
    std::strftime(date, sizeof date, "(D:%Y%m%d%H%M%SZ)", &tm);
    s += "/CreationDate ";
    s += date;
    s += ">>";
    return s;
}

void PdfWriter::Impl::finish() {
    if (finished) return;
    finished = true;
    endPage();
    fonts.writeAll();

    std::string kids;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i) kids += (i % 10 == 0) ? '\n' : ' ';
        appendInteger(kids, pages[i]);
        kids += " 0 R";
    }
    out.writeObject(pagesRoot, "<</Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + ">>");
    out.writeObject(catalog, "<</Type /Catalog /Pages " + std::to_string(pagesRoot) + " 0 R>>");
    int infoObj = out.allocate();
    out.writeObject(infoObj, infoDictionary());

    // The file identifier: a hash of the path, the time and the size.
    std::uint64_t h1 = 1469598103934665603ull, h2 = 0x9E3779B97F4A7C15ull;
    auto mix = [&](std::uint64_t v) {
        h1 = (h1 ^ v) * 1099511628211ull;
        h2 = (h2 ^ (v + (h2 << 6) + (h2 >> 2))) * 0xBF58476D1CE4E5B9ull;
    };
    for (char c : out.path()) mix(static_cast<unsigned char>(c));
    mix(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    mix(pages.size());
    std::string id;
    for (int i = 0; i < 8; ++i) id += char(h1 >> (8 * i));
    for (int i = 0; i < 8; ++i) id += char(h2 >> (8 * i));
    out.finish(catalog, infoObj, id);
}

PdfWriter::PdfWriter(const std::string& path, FontMode mode) : d(std::make_unique<Impl>(path, mode)) {}

PdfWriter::~PdfWriter() {
    try {
        d->finish();
    } catch (...) {
        // A destructor cannot report; callers that care call finish().
        d->out.close();
    }
}

void PdfWriter::setInfo(const DocumentInfo& info) { d->info = info; }

void PdfWriter::setCompress(bool on) { d->compress = on; }

void PdfWriter::setExcludedFonts(const std::vector<std::string>& names) { d->fonts.setExcludedFonts(names); }

Canvas& PdfWriter::beginPage(const PageSetup& setup) {
    if (d->finished) throw std::logic_error("PDF document already finished");
    d->endPage();
    d->page = std::make_unique<PageCanvas>(d->resources, setup);
    return *d->page;
}

void PdfWriter::endPage() { d->endPage(); }

int PdfWriter::pageCount() const { return static_cast<int>(d->pages.size()) + (d->page ? 1 : 0); }

void PdfWriter::finish() { d->finish(); }

const std::string& PdfWriter::path() const { return d->out.path(); }

}  // namespace lumeck::pdf
