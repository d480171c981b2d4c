/*
 * Streams a PDF to disk page by page and closes it with the shared parts that depend on all the
 * pages. PdfWriter passes its calls to Impl, whose object file, fonts, pictures and hatches serve
 * every page canvas. Beginning a page ends the open one; ending a page writes its content stream,
 * annotations and page object, and keeps its object number and height. Finishing ends the open
 * page, then writes form, fonts, outline, page tree, catalogue and information, and runs once.
 */
#include "pdf_writer.h"

#include "pdf_annotations.h"
#include "pdf_archive.h"
#include "pdf_canvas.h"
#include "pdf_fonts.h"
#include "pdf_output.h"
#include "pdf_outline.h"
#include "pdf_resources.h"

#include "platform/text_codec.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace lumeck::pdf {

struct PdfWriter::Impl {
    Impl(const std::string& path, FontMode mode)
        : out(path), fonts(out, mode), images(out), hatches(out), resources{fonts, images, hatches},
          annotations(std::make_unique<PageAnnotations>(out, fonts, false)) {
        // Both numbers are reserved before any page: each page object names pagesRoot as its
        // parent, while the two objects themselves are written in finish().
        catalog = out.allocate();
        pagesRoot = out.allocate();
    }

    // Must stay the first member: members are initialised in declaration order, and the stores
    // below are constructed from it.
    ObjectFile out;
    FontRegistry fonts;
    ImageStore images;
    HatchStore hatches;
    DocumentResources resources;
    DocumentInfo info;
    bool compress = true;
    bool finished = false;
    PageMode pageMode = PageMode::UseNone;
    bool pdfA = false;
    int catalog = 0, pagesRoot = 0;
    std::vector<int> pages;            // page object numbers, in order
    std::vector<double> pageHeights;   // in points
    std::unique_ptr<PageCanvas> page;
    Outline outline;
    std::unique_ptr<PageAnnotations> annotations;

    void endPage();
    void finish();
    std::string infoDictionary(std::time_t when) const;
};

void PdfWriter::Impl::endPage() {
    if (!page) return;
    // Taken out of `page` first, so that a throw further down leaves no open page for a later
    // endPage() to write again.
    std::unique_ptr<PageCanvas> done = std::move(page);
    int contents = out.allocate();
    out.writeStream(contents, "", done->finishContent(), compress);
    // Allocated before the annotations are written because writePage takes the page's object
    // number; pages.size() is still this page's zero-based index there.
    int obj = out.allocate();
    const std::string annots =
        annotations->writePage(done->annotations(), int(pages.size()), obj, done->setup(), outline);
    out.writeObject(obj, "<</Type /Page /Parent " + std::to_string(pagesRoot) + " 0 R /MediaBox " +
                             done->mediaBox() + " /Resources " + done->resources() + " /Contents " +
                             std::to_string(contents) + " 0 R" + (annots.empty() ? "" : " /Annots [" + annots + "]") +
                             ">>");
    pages.push_back(obj);
    // Dots to points: 3508 dots at 300 dpi give 3508 * 72 / 300 = 841.92.
    pageHeights.push_back(done->setup().heightDots * 72.0 / done->setup().dpiY);
}

std::string PdfWriter::Impl::infoDictionary(std::time_t when) const {
    std::string s = "<<";
    auto text = [&](const char* key, const std::string& bytes) {
        // Empty entries are left out of the dictionary altogether.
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
    const std::string date = "(" + pdfDate(when) + ")";
    s += "/CreationDate " + date;
    // PDF/A compares the dates with those of the metadata, which has both.
    if (pdfA) s += " /ModDate " + date;
    s += ">>";
    return s;
}

void PdfWriter::Impl::finish() {
    if (finished) return;
    // Set before the work, so after a failure the destructor's own call returns at once instead of
    // writing the end of the file a second time.
    finished = true;
    endPage();
    // The form before the fonts: its appearances may use one of them.
    const std::string form = annotations->writeForm();
    fonts.writeAll();
    const int outlines = outline.write(out, pages, pageHeights);
    // Taken once, so the archive metadata and the information dictionary carry the same time.
    const std::time_t now = std::time(nullptr);

    std::string kids;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i) kids += (i % 10 == 0) ? '\n' : ' ';
        appendInteger(kids, pages[i]);
        kids += " 0 R";
    }
    out.writeObject(pagesRoot, "<</Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + ">>");
    std::string cat = "<</Type /Catalog /Pages " + std::to_string(pagesRoot) + " 0 R";
    if (outlines) cat += " /Outlines " + std::to_string(outlines) + " 0 R";
    // Indexed by PageMode, so the order must match the enum; the null for UseNone leaves the entry
    // out.
    static const char* const modes[] = {nullptr, "/UseThumbs", "/UseOutlines", "/FullScreen"};
    if (const char* mode = modes[int(pageMode)]) cat += std::string(" /PageMode ") + mode;
    cat += form;
    cat += annotations->namesEntry(pages);
    if (pdfA) cat += writeArchiveParts(out, info, now);
    cat += ">>";
    out.writeObject(catalog, cat);
    int infoObj = out.allocate();
    out.writeObject(infoObj, infoDictionary(now));

    // The file identifier: a hash of the path, the time and the size.
    std::uint64_t h1 = 1469598103934665603ull, h2 = 0x9E3779B97F4A7C15ull;
    auto mix = [&](std::uint64_t v) {
        h1 = (h1 ^ v) * 1099511628211ull;
        h2 = (h2 ^ (v + (h2 << 6) + (h2 >> 2))) * 0xBF58476D1CE4E5B9ull;
    };
    // The cast keeps bytes above 127 from being sign-extended into the upper bits.
    for (char c : out.path()) mix(static_cast<unsigned char>(c));
    mix(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    mix(pages.size());
    std::string id;
    // Eight bytes from each hash, lowest first, make a 16-byte identifier.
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

// Read only in finish(), so the information may still change while pages are written.
void PdfWriter::setInfo(const DocumentInfo& info) { d->info = info; }

// Read when a page ends, so a change also applies to the page in progress.
void PdfWriter::setCompress(bool on) { d->compress = on; }

void PdfWriter::setExcludedFonts(const std::vector<std::string>& names) { d->fonts.setExcludedFonts(names); }

void PdfWriter::setPageMode(PageMode mode) { d->pageMode = mode; }

void PdfWriter::setPdfA(bool on) {
    d->pdfA = on;
    d->fonts.setEmbedAll(on);
    // The flag is given at construction, so the object is replaced along with whatever it had
    // gathered; this is why the call belongs before the first page.
    d->annotations = std::make_unique<PageAnnotations>(d->out, d->fonts, on);
}

int PdfWriter::addBookmark(const std::string& title, int parent, int previous) {
    // The page in progress is the one after those written.
    const int page = d->page ? int(d->pages.size()) : std::max(0, int(d->pages.size()) - 1);
    return d->outline.add(title, {page, -1}, parent, previous);
}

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
