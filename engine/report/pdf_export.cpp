// The PDF written from the recorded pages, and the end of the run's use of
// it (exportRecordedPagesToPdf).
#include "pdf_export.h"

#include "interpreter.h"
#include "output.h"
#include "pageprinter/fill_in_values.h"
#include "pageprinter/page_background.h"
#include "pageprinter/page_document.h"
#include "pdf_document.h"
#include "platform/messages.h"
#include "util/strings.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace lumeck {

namespace {

namespace fs = std::filesystem;

// How far below its rectangle a fill-in value may run in the PDF.
constexpr int fillInOverflow = 300;

// The segment whose file page p is written to when p is no segment's start
// page: the last one begun before p, else the first.
const TPdf& segmentCovering(const std::vector<TPdf>& segments, int p) {
    const TPdf* found = &segments.front();
    for (const TPdf& s : segments) {
        if (s.StartPage > p) break;
        found = &s;
    }
    return *found;
}

// Makes the folder of a segment's file; a box when it cannot be made (the
// writer then says why the file cannot be written).
void makeFolderOf(const std::string& file) {
    const fs::path folder = fs::path(file).parent_path();
    if (folder.empty()) return;
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec))
        showMessage(Interpreter::interpreterCaption(), "Access denied to directory " + folder.string(), MsgIcon::None);
}

void drawPage(const TPageDocument& document, int p, Canvas& canvas, int dx, int dy) {
    const TPrintPage& page = *document.GetPage(p);
    drawPageOnBackground(document, p, canvas, Rect{dx, dy, dx + page.Width(), dy + page.Height()});
    // The fill-in values typed into the page's areas, where the page lies.
    drawFillInValues(page, canvas, [&](const Rect& r) {
        return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy + fillInOverflow};
    });
    for (const auto& field : page.PdfInputs) annotateField(canvas, *field, dx, dy);
}

}  // namespace

std::vector<std::string> writeRecordedPdf(const TPageDocument& document, PdfSettings& pdf,
                                          const RecordedPdfRequest& request) {
    std::vector<std::string> written;
    auto& segments = pdf.pdfSegments;
    if (segments.size() == 1) segments.front().StartPage = 1;
    if (segments.empty()) {
        std::string path = request.path;
        if (fs::path(path).filename().string().find('.') == std::string::npos) path += ".pdf";
        segments.push_back({1, path});
    }
    const int count = document.GetPageCount();
    const int first = std::max(1, request.firstPage);
    const int last = request.lastPage > 0 ? std::min(request.lastPage, count) : count;
    const Printer& printer = document.Context().printer;

    // Every file of the export stays open until the last page: a file
    // that a later segment names again takes that segment's pages after its
    // own, and nothing of it is lost. Each file keeps the bookmarks it holds.
    struct OpenFile {
        std::string path;
        std::unique_ptr<pdf::PdfWriter> writer;
        std::vector<int> handles;  // of pdf.pdfOutlines, in this file
        bool complete = false;
    };
    std::vector<OpenFile> files;
    std::size_t current = 0;
    auto& outlines = pdf.pdfOutlines;
    auto switchTo = [&](const std::string& path) {
        if (!files.empty())
            for (std::size_t i = 0; i < outlines.size(); ++i) files[current].handles[i] = outlines[i].Handle;
        auto it = std::find_if(files.begin(), files.end(), [&](const OpenFile& f) { return f.path == path; });
        if (it == files.end()) {
            makeFolderOf(path);
            files.push_back({path, openPdfWriter(pdf, path, PdfPath::RecordedPages),
                             std::vector<int>(outlines.size(), 0)});
            it = files.end() - 1;
        }
        current = std::size_t(it - files.begin());
        for (std::size_t i = 0; i < outlines.size(); ++i) outlines[i].Handle = files[current].handles[i];
    };
    try {
        for (int p = first; p <= last; ++p) {
            for (const TPdf& s : segments) {
                if (s.StartPage > p) break;
                if (s.StartPage == p) {
                    switchTo(s.FileName);
                    break;
                }
            }
            if (files.empty()) switchTo(segmentCovering(segments, p).FileName);
            pdf::PdfWriter& writer = *files[current].writer;
            const TPrintPage& page = *document.GetPage(p);
            const pdf::PageSetup setup = pdfPageFor(printer, page.Orientation, page.Width(), page.Height(),
                                                    page.Picture.dpiX(), page.Picture.dpiY());
            Canvas& canvas = writer.beginPage(setup);
            drawPage(document, p, canvas, pdf.pdfLeftOffset, pdf.pdfTopOffset);
            addPageBookmarks(pdf, writer, p);
            writer.endPage();
        }
        for (OpenFile& f : files) {
            f.writer->finish();
            f.writer.reset();
            finishPdfFile(pdf, f.path);
            f.complete = true;
            written.push_back(f.path);
        }
    } catch (...) {
        // A file that could not be completed is not left as if it were.
        for (OpenFile& f : files) {
            if (f.complete) continue;
            try {
                if (f.writer) f.writer->finish();
            } catch (const std::exception&) {
                // The file goes in any case.
            }
            f.writer.reset();
            std::error_code ec;
            fs::remove(f.path, ec);
        }
        throw;
    }
    if (request.show)
        for (const std::string& file : written) showPdf(pdf, file);
    return written;
}

bool exportRecordedPagesToPdf(Interpreter& interp) {
    PdfSettings& pdf = interp.pdf;
    if (!interp.pageDocument) return false;
    std::string path = pdf.pdfOutputName;
    if (fs::path(path).filename().string().find('.') == std::string::npos) path += ".pdf";
    // A name of another kind receives a copy of the report (the saved report).
    if (asciiUpper(fs::path(path).extension().string()) != ".PDF") {
        std::error_code ec;
        fs::copy_file(interp.reportFileName, path, fs::copy_options::overwrite_existing, ec);
        return true;
    }
    RecordedPdfRequest request;
    request.path = path;
    request.show = pdf.pdfView;
    try {
        writeRecordedPdf(*interp.pageDocument, pdf, request);
        return true;
    } catch (const std::exception& e) {
        showMessage(Interpreter::interpreterCaption(), e.what(), MsgIcon::Error);
        return false;
    }
}

}  // namespace lumeck
