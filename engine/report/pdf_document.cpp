// What the run's PDF settings make of a document, for both ways of writing
// one.
#include "pdf_document.h"

#include "interpreter.h"
#include "platform/canvas.h"
#include "platform/messages.h"
#include "platform/process.h"
#include "printers/printers.h"
#include "system/shell.h"
#include "util/strings.h"

#include <cstdlib>

namespace lumeck {

namespace {

// The maker's web address for the Producer text, a setting of the
// environment; without it the Producer is the caption alone.
std::string producerText() {
    std::string producer = Interpreter::interpreterCaption();
    if (const char* address = std::getenv("LUMECK_MAKER_ADDRESS"); address && *address)
        producer += std::string(" (") + address + ")";
    return producer;
}

// getField counts from 1, hence the loop bounds; an empty list returns before anything is counted.
std::vector<std::string> commaFields(const std::string& list) {
    std::vector<std::string> fields;
    if (list.empty()) return fields;
    for (int i = 1, n = fieldCount(list, ','); i <= n; ++i) fields.push_back(getField(i, list, ','));
    return fields;
}

}  // namespace

// The words match exactly, so an empty or lowercase word ends at EmbedSubset. SYMBOL and BASE14
// are settled before the path is looked at because they mean the same on both.
pdf::FontMode fontModeFor(const std::string& word, PdfPath path) {
    using pdf::FontMode;
    if (word == "SYMBOL") return FontMode::EmbedSymbol;
    if (word == "BASE14") return FontMode::Standard14;
    if (path == PdfPath::Direct) {
        if (word == "EMBED") return FontMode::EmbedFull;
        if (word == "TRUETYPE") return FontMode::WinAnsi;
    }
    return FontMode::EmbedSubset;
}

// A list given by the report replaces the two default names instead of adding to them. Direct
// output has no defaults, so an empty list excludes nothing there.
std::vector<std::string> excludedFontsFor(const PdfSettings& pdf, PdfPath path) {
    std::vector<std::string> fonts = commaFields(pdf.pdfExcludedFonts);
    if (path == PdfPath::RecordedPages && pdf.pdfExcludedFonts.empty()) fonts = {"Arial", "Courier New"};
    return fonts;
}

// One password is enough; the other is then passed on empty. Permissions without a password give
// std::nullopt, so they have no effect alone.
std::optional<pdf::PdfSecurity> securityFor(const PdfSettings& pdf) {
    if (pdf.pdfUserPassword.empty() && pdf.pdfOwnerPassword.empty()) return std::nullopt;
    pdf::PdfSecurity s;
    s.userPassword = pdf.pdfUserPassword;
    s.ownerPassword = pdf.pdfOwnerPassword;
    // Words only switch permissions on. An unknown word is passed over, and a permission not named
    // keeps the value PdfSecurity starts with.
    for (const std::string& word : commaFields(pdf.pdfPermissions)) {
        if (word == "PRINT") s.allowPrint = true;
        if (word == "CHANGE") s.allowChange = true;
        if (word == "COPY") s.allowCopy = true;
    }
    return s;
}

// Nothing is encrypted here: the passwords are applied by finishPdfFile, which direct output calls
// once the writer has finished the file.
std::unique_ptr<pdf::PdfWriter> openPdfWriter(const PdfSettings& pdf, const std::string& file, PdfPath path) {
    auto writer = std::make_unique<pdf::PdfWriter>(file, fontModeFor(pdf.pdfFontMode, path));
    pdf::DocumentInfo info;
    info.title = pdf.pdfTitle;
    info.author = pdf.pdfAuthor;
    info.subject = pdf.pdfSubject;
    info.keywords = pdf.pdfKeywords;
    info.producer = producerText();
    writer->setInfo(info);
    writer->setExcludedFonts(excludedFontsFor(pdf, path));
    static const pdf::PageMode modes[] = {pdf::PageMode::UseNone, pdf::PageMode::UseThumbs,
                                          pdf::PageMode::UseOutlines, pdf::PageMode::FullScreen};
    // The setting is the index into modes, so the order of the array matters. Values outside it go
    // to the nearest end: 7 gives FullScreen, -1 gives UseNone.
    writer->setPageMode(modes[std::clamp(pdf.pageMode, 0, 3)]);
    if (pdf.pdfA) {
        // An encrypted file is no PDF/A: the passwords the report gives
        // keep their protection, and the file does not claim to be one.
        if (securityFor(pdf))
            showNotice(Interpreter::interpreterCaption(),
                       "a PDF/A file cannot be encrypted; " + file + " is encrypted and not marked as PDF/A.");
        else
            writer->setPdfA(true);
    }
    return writer;
}

void finishPdfFile(const PdfSettings& pdf, const std::string& path) {
    pdf::PdfFinishing finishing;
    finishing.security = securityFor(pdf);
    if (!pdf.inputFile.empty() && pdf.inputMode != 0) {
        finishing.inputFile = pdf.inputFile;
        // Mode 0 was ruled out above, 1 puts the input's pages first, and any other value lays it
        // beneath the pages.
        finishing.inputUse = pdf.inputMode == 1 ? pdf::InputUse::PagesBefore : pdf::InputUse::Background;
    }
    try {
        pdf::finishPdf(path, finishing);
    } catch (const pdf::PdfInputError& e) {
        showMessage(Interpreter::interpreterCaption(),
                    std::string(e.what()) + "\n\nThe pages of the report are written without it to \"" + path + "\".",
                    MsgIcon::Warning);
        // Only the input is dropped for the second pass; finishing.security stays set. An error
        // other than PdfInputError, or one from this pass, goes to the caller, and direct output
        // then removes the file.
        finishing.inputUse = pdf::InputUse::None;
        pdf::finishPdf(path, finishing);
    }
}

// Starts from the size the page was drawn at and replaces it only at the very end, once the
// printer's metrics are known to fit. An exception or a mismatch before that leaves the page's own
// size whole.
pdf::PageSetup pdfPageFor(const Printer& printer, int orientation, int width, int height, int dpiX, int dpiY) {
    pdf::PageSetup setup;
    setup.widthDots = width;
    setup.heightDots = height;
    setup.dpiX = dpiX > 0 ? dpiX : 300;
    setup.dpiY = dpiY > 0 ? dpiY : 300;
    try {
        if (const PrinterCaps* caps = printer.caps()) {
            // A copy, so turning the orientation here does not change the printer's own mode.
            DeviceMode mode = printer.deviceMode();
            mode.orientation = std::int16_t(orientation == 1 ? dm::OrientLandscape : dm::OrientPortrait);
            // The resolution must match exactly, but the paper may be up to 2 dots smaller than
            // the page: a width of 2550 still fits paper of 2548, not of 2547.
            const PageMetrics m = pageMetricsFor(*caps, mode);
            // The printer's paper, when the page was drawn for it.
            if (m.dpiX == dpiX && m.dpiY == dpiY && m.physicalWidth + 2 >= width && m.physicalHeight + 2 >= height &&
                m.physicalWidth > 0 && m.physicalHeight > 0) {
                setup.widthDots = m.physicalWidth;
                setup.heightDots = m.physicalHeight;
                setup.originX = m.offsetX;
                setup.originY = m.offsetY;
            }
        }
    } catch (const PrinterError&) {
        // A printer list that cannot be read: the page keeps its own size.
    }
    return setup;
}

// Relies on the entries standing in ascending page order, since the scan stops at the first one of
// a later page. A handle of 0 marks an entry not yet in the document.
void addPageBookmarks(PdfSettings& pdf, pdf::PdfWriter& writer, int page) {
    auto& entries = pdf.pdfOutlines;
    for (TOutline& entry : entries) {
        if (entry.Page < page) continue;
        if (entry.Page > page) break;
        const bool underParent = !entry.Parent.empty();
        // A parent takes precedence; Previous is looked at only when no parent is named.
        const std::string& reference = underParent ? entry.Parent : entry.Previous;
        int handle = 0;
        if (!reference.empty()) {
            // The first entry of that name wins, even if it has no handle yet. A name that is not
            // found, or whose entry comes later, leaves 0.
            for (const TOutline& other : entries)
                if (other.Name == reference) {
                    handle = other.Handle;
                    break;
                }
        }
        // The handle is stored so that later entries, on this page or a following one, can refer
        // to it. At most one of the two references is nonzero.
        entry.Handle = writer.addBookmark(entry.Title, underParent ? handle : 0, underParent ? 0 : handle);
    }
}

// Direct output passes the same offsets it replays the page with, so the field stays over its
// drawing. Both edges move alike: left 100 and right 300 with dx 30 become 130 and 330, still 200
// wide.
void annotateField(Canvas& canvas, const TPDFInput& field, int dx, int dy) {
    Annotation a;
    a.kind = Annotation::Kind::Field;
    a.rect = {field.Rect.left + dx, field.Rect.top + dy, field.Rect.right + dx, field.Rect.bottom + dy};
    a.name = field.Name;
    a.hint = field.Hint;
    a.value = field.Default;
    canvas.annotate(a);
}

void showPdf(PdfSettings& pdf, const std::string& path, bool wait) {
    // Set before any return, so the path is recorded even when there is no display or the opener
    // fails.
    pdf.shownFile = path;
    if (isHeadless()) {
        showNotice(Interpreter::interpreterCaption(), "without a display the PDF file \"" + path + "\" is not shown.");
        return;
    }
    if (wait) {
        shellExecuteAndWait(path, "", "", 1);
        return;
    }
    std::string error;
    if (!openWithDesktop(path, &error))
        showMessage(Interpreter::interpreterCaption(), "The PDF file \"" + path + "\" cannot be shown: " + error + ".",
                    MsgIcon::Error);
}

}  // namespace lumeck
