// The PDF written from the recorded pages, and the end of the run's use of
// it (exportRecordedPagesToPdf).
#include "pdf_export.h"

#include "interpreter.h"
#include "output.h"
#include "pageprinter/mul_div.h"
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

// How far below its rectangle a fill-in value may run (as the printed page
// draws it).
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
    for (const auto& area : page.Areas) {
        if (area->Kind != TSensitive::FillIn || area->Value.empty()) continue;
        Font f = area->Font;
        f.height = fontHeightFor(f.size, canvas.dpiY());
        canvas.setFont(f);
        const Rect& r = area->Rect;
        canvas.drawTextInRect(Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy + fillInOverflow}, area->Value,
                              dt::WordBreak | dt::NoPrefix | dt::EditControl);
    }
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

    std::unique_ptr<pdf::PdfWriter> writer;
    std::string current;
    auto begin = [&](const std::string& file) {
        makeFolderOf(file);
        current = file;
        writer = openPdfWriter(pdf, file, PdfPath::RecordedPages);
        // The bookmarks of another file are nobody's parents here.
        for (TOutline& entry : pdf.pdfOutlines) entry.Handle = 0;
    };
    auto complete = [&] {
        writer->finish();
        writer.reset();
        finishPdfFile(pdf, current);
        written.push_back(current);
        if (request.show) showPdf(pdf, current);
    };
    try {
        for (int p = first; p <= last; ++p) {
            for (const TPdf& s : segments) {
                if (s.StartPage > p) break;
                if (s.StartPage == p) {
                    if (writer) complete();
                    begin(s.FileName);
                    break;
                }
            }
            if (!writer) begin(segmentCovering(segments, p).FileName);
            const TPrintPage& page = *document.GetPage(p);
            const pdf::PageSetup setup = pdfPageFor(printer, page.Orientation, page.Width(), page.Height(),
                                                    page.Picture.dpiX(), page.Picture.dpiY());
            Canvas& canvas = writer->beginPage(setup);
            drawPage(document, p, canvas, pdf.pdfLeftOffset, pdf.pdfTopOffset);
            addPageBookmarks(pdf, *writer, p);
            writer->endPage();
        }
        if (writer) complete();
    } catch (...) {
        // A file that could not be completed is not left as if it were.
        if (writer) {
            try {
                writer->finish();
            } catch (const std::exception&) {
                // The file goes in any case.
            }
            writer.reset();
            std::error_code ec;
            fs::remove(current, ec);
        }
        throw;
    }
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
