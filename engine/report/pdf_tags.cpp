// The PDF tags of the P handler.
#include "pdf_tags.h"

#include "interpreter.h"
#include "lines_boxes.h"
#include "output.h"
#include "pageprinter/page_document.h"
#include "pdf/pdf_raster.h"
#include "platform/messages.h"
#include "report_file.h"
#include "run_hooks.h"
#include "util/numbers.h"
#include "util/strings.h"

#include <filesystem>

namespace lumeck {

namespace {

namespace fs = std::filesystem;

// The text after the first "=" of the tag as written; empty without one.
std::string valueAsWritten(const std::string& tagText) {
    // Cuts at the first "=", so a value may hold further ones: "PDF-TITLE=a=b" gives "a=b". The
    // case stays as written.
    const auto eq = tagText.find('=');
    return eq == std::string::npos ? std::string() : tagText.substr(eq + 1);
}

// Strips blanks and tabs at both ends, no other white space, before the upper-casing. A text of
// blanks alone gives an empty string.
std::string trimmedUpper(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return asciiUpper(text.substr(first, last - first + 1));
}

// The error_code form keeps a failed lookup from throwing, so an unreadable path counts as no
// file. A folder is no file either.
bool isFile(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

// Made absolute from the current folder, with "." and ".." resolved in the text alone, so the file
// need not exist yet. When the current folder cannot be read, the path comes back as given.
std::string fullPath(const std::string& path) {
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

// The direct PDF output is the target (the page printer is not recording).
bool drawsPdfDirectly(const Interpreter& interp) { return interp.output.pdfDirect && !interp.ctx.host.keepsPages; }

// The page that a bookmark or form field given now belongs to: the page
// being drawn in direct PDF output, the page the page printer records
// otherwise; page 1 before the first page exists.
int pageOfTag(const Interpreter& interp) {
    int page = drawsPdfDirectly(interp) ? interp.output.pageCounter
                                        : interp.pageDocument ? int(interp.pageDocument->GetPageNumber()) : 0;
    return page < 1 ? 1 : page;
}

// Adds a segment that begins at the page now recorded; writeRecordedPdf opens the segment's file
// when it reaches that page.
void pdfOutput(Interpreter& interp, const std::string& value) {
    PdfSettings& pdf = interp.pdf;
    const std::string path = fullPath(portablePath(value));
    // Repeating the last name, for example on every page, must not start a new file. The
    // comparison works on full paths and looks at the last segment alone, so A, B, A makes three
    // segments.
    if (!pdf.pdfSegments.empty() && pdf.pdfSegments.back().FileName == path) return;
    int start = interp.pageDocument ? int(interp.pageDocument->GetPageNumber()) : 0;
    if (start < 2) start = 1;
    pdf.pdfSegments.push_back({start, path});
    // The first name also becomes the run's output name unless one is set already; the flag
    // records that it came from the report.
    if (pdf.pdfOutputName.empty()) {
        pdf.pdfOutputName = path;
        pdf.outputNameFromReport = true;
    }
    interp.mail.attachKind = AttachKind::Pdf;
}

// For "PDF-OUTLINE=ch1,PARENT=book,TITLE=Chapter 1" the name is "CH1", the parent "BOOK" and the
// title "Chapter 1". Name, parent and previous are all trimmed and upper-cased, so references
// match whatever case the report uses. The page is fixed now, when the tag is met.
void pdfOutline(Interpreter& interp, const std::string& tagText) {
    TOutline entry;
    entry.Page = pageOfTag(interp);
    entry.Name = trimmedUpper(valueAsWritten(getField(1, tagText, ',')));
    for (int i = 2, n = fieldCount(tagText, ','); i <= n; ++i) {
        const std::string field = getField(i, tagText, ',');
        const auto eq = field.find('=');
        // A field without "=" is skipped, and an unknown key is ignored without a message.
        if (eq == std::string::npos) continue;
        const std::string key = asciiUpper(field.substr(0, eq));
        if (key == "PARENT")
            entry.Parent = trimmedUpper(field.substr(eq + 1));
        else if (key == "PREVIOUS")
            entry.Previous = trimmedUpper(field.substr(eq + 1));
        else if (key == "TITLE")
            entry.Title = getField(2, field, '=');
    }
    interp.pdf.pdfOutlines.push_back(std::move(entry));
}

// Records one input of the merge; mergePdf joins the inputs later, in the order of their tags.
void pdfSegment(Interpreter& interp, const std::string& value) {
    PdfSettings& pdf = interp.pdf;
    std::string file = getField(1, value, ',');
    // No file name, or the word SELF in any case, stands for the run's own PDF. Its marker is kept
    // here because mergePdf puts in the output name and the password at the end.
    if (!file.empty() && asciiUpper(file) != "SELF") {
        // A missing file is reported and left out of all three records below, so that they stay in
        // step; the tag itself still counts as accepted.
        if (!isFile(file)) {
            showMessage(Interpreter::interpreterCaption(),
                        "File \"" + file + "\" does not exist.\n\n(Error in the <PDF-SEGMENT> tag)", MsgIcon::None);
            return;
        }
        file = fullPath(file);
    } else {
        file = "%SELF%";
    }
    pdf.mergeInputs += " -f " + (file.find(' ') != std::string::npos ? "\"" + file + "\"" : file);
    // Everything after the first comma is the selection, further commas included: "a.pdf,1-3,7"
    // selects "1-3,7".
    const auto comma = value.find(',');
    const std::string selection = comma == std::string::npos ? "All" : asciiUpper(value.substr(comma + 1));
    pdf.mergeSelections += ":" + selection;
    pdf.mergeSegments.push_back({file, selection});
}

// The first field holds the rectangle, the others are key=value pairs. The field goes to the page
// being recorded, or waits in pendingInputs when there is none or the PDF is drawn directly.
void pdfInput(Interpreter& interp, const std::string& tagText) {
    TPDFInput field;
    field.Rect = getTagRect(interp, getField(1, tagText, ','));
    for (int i = 2, n = fieldCount(tagText, ','); i <= n; ++i) {
        const std::string item = getField(i, tagText, ',');
        const auto eq = item.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = asciiUpper(item.substr(0, eq));
        // A value may contain "=", but a comma ends it.
        const std::string value = item.substr(eq + 1);
        if (key == "NAME")
            field.Name = trimmedUpper(value);
        else if (key == "HINT")
            field.Hint = value;
        else if (key == "DEFAULT")
            field.Default = value;
    }
    if (interp.output.directPrinting && !interp.ctx.host.keepsPages) return;  // printed pages hold no fields
    TPageDocument* pages = interp.pageDocument;
    if (!drawsPdfDirectly(interp) && pages && pages->Recording && pages->CurrentPage) {
        pages->CurrentPage->PdfInputs.push_back(std::make_unique<TPDFInput>(std::move(field)));
        return;
    }
    // The page number is stored with the field because no recorded page owns it.
    interp.pdf.pendingInputs.push_back({pageOfTag(interp), std::move(field)});
}

// PDF-TOP=, PDF-LEFT=: a length in millimetres (MM) or inches (I) at the
// printer's vertical resolution. Another ending is refused; a number that
// does not read leaves the offset as it is.
bool pdfOffset(Interpreter& interp, const std::string& value, int& offset) {
    const std::string upper = asciiUpper(value);
    double factor = 0;
    std::string number;
    // At 600 dots per inch "10mm" gives 10 / 25.4 * 600 = 236.2, so 236 dots, and "0.5i" gives
    // 300.
    if (upper.size() >= 2 && upper.compare(upper.size() - 2, 2, "MM") == 0) {
        number = value.substr(0, value.size() - 2);
        factor = 1 / 25.4;
    } else if (!upper.empty() && upper.back() == 'I') {
        number = value.substr(0, value.size() - 1);
        factor = 1;
    } else {
        // The caller turns this into a refused tag, unlike the unreadable number below, which is
        // accepted without effect.
        return false;
    }
    if (!isNumber(number)) return true;
    const long long dots = roundHalfEven(toFloat(number) * factor * interp.geometry.dpiY);
    // Bounded before the conversion, since a huge length would not fit an int; the bound also
    // leaves room for adding page coordinates to the offset.
    offset = int(std::clamp<long long>(dots, -1000000000LL, 1000000000LL));
    return true;
}

// The largest picture made of a PDF page (about 150 MB of pixels).
constexpr long long maxImagePixels = 40'000'000;

// PDF-IMAGE=file[,page=n][,zoom=z][,quality=q]: page n (1 without one) of
// the file drawn at the current position. The zoom, in percent of 72 dots
// per inch, is the picture's resolution; the quality of the picture once
// made for the page is no longer needed, since the page is drawn at once.
void pdfImage(Interpreter& interp, const std::string& tagText) {
    const std::string value = portablePath(valueAsWritten(tagText));
    const std::string file = getField(1, value, ',');
    // A missing file draws nothing and shows no box; the box below is for a file that exists but
    // cannot be drawn.
    if (!isFile(file)) return;
    int page = 1;
    double zoom = defaultPdfPageZoom;
    for (int i = 2, n = fieldCount(tagText, ','); i <= n; ++i) {
        const std::string item = getField(i, tagText, ',');
        const std::string arg = valueAsWritten(item);
        if (startsText(item, "page=")) {
            // Text that is no integer keeps page 1; a negative number becomes 0.
            if (auto v = parseInteger(arg)) page = int(std::clamp<long long>(*v, 0, 1000000));
        } else if (startsText(item, "zoom=")) {
            // Zero, negative or unreadable zooms keep the default. A zoom of 150 means 108 dots
            // per inch.
            if (isNumber(arg) && !arg.empty() && toFloat(arg) > 0) zoom = std::min(toFloat(arg), 10000.0);
        }
    }
    std::string error;
    if (!drawPdfPage(interp, file, page, zoom, &error))
        showMessage(Interpreter::interpreterCaption(),
                    "The PDF file \"" + file + "\" cannot be drawn: " + error + ".\n\n(Error in the <PDF-IMAGE> tag)",
                    MsgIcon::None);
}

}  // namespace

TagResult doTagPdfA(Interpreter& interp, const std::string&) {
    // The name must be exactly PDF-A or go on with "=", otherwise PDF-AUTHOR= and PDF-AFTER= would
    // be taken here.
    const std::string& name = interp.tagName();
    if (name != "PDF-A" && !startsStr(name, "PDF-A=")) return TagResult::NotMine;
    interp.pdf.pdfA = true;
    interp.pdf.pdfALevelA = name == "PDF-A" || interp.tagValue() == "A";
    return TagResult::Accepted;
}

// The keyword is matched on the tag name, while values come from tagText to keep their case. Each
// prefix ends in "=" or "#", so no keyword hides a longer one.
TagResult doTagPdf(Interpreter& interp, const std::string& tagText) {
    const std::string& name = interp.tagName();
    if (!startsStr(name, "PDF")) return TagResult::NotMine;
    PdfSettings& pdf = interp.pdf;
    const bool files = interp.ctx.host.namesPdfFiles;
    const std::string value = valueAsWritten(tagText);
    auto is = [&](const char* prefix) { return startsStr(name, prefix); };
    const TagResult done = TagResult::Accepted;

    if (is("PDF-IMAGE=")) {
        pdfImage(interp, tagText);
    } else if (is("PDF-OUTPUT=")) {
        // Without PDF files of its own the program still accepts the tag, so a report runs the
        // same there.
        if (files) pdfOutput(interp, value);
    } else if (is("PDF-EXCLUDE=")) {
        pdf.pdfExcludedFonts = value;
    } else if (is("PDF-TITLE=")) {
        pdf.pdfTitle = value;
    } else if (is("PDF-AUTHOR=")) {
        pdf.pdfAuthor = value;
    } else if (is("PDF-SUBJECT=")) {
        pdf.pdfSubject = value;
    } else if (is("PDF-KEYWORDS=")) {
        pdf.pdfKeywords = value;
    } else if (is("PDF-USERPASSWORD=")) {
        pdf.pdfUserPassword = value;
    } else if (is("PDF-OWNERPASSWORD=")) {
        pdf.pdfOwnerPassword = value;
    } else if (is("PDF-FONTS=")) {
        pdf.pdfFontMode = trimmedUpper(value);
    } else if (is("PDF-ENABLE=")) {
        pdf.pdfPermissions = trimmedUpper(value);
    } else if (is("PDF-OUTLINE=")) {
        pdfOutline(interp, tagText);
    } else if (is("PDF-BEFORE=") || is("PDF-BACK=")) {
        const std::string file = portablePath(value);
        // A missing file leaves an earlier choice standing. PDF-BEFORE= and PDF-BACK= share one
        // setting, so the later tag replaces the earlier.
        if (isFile(file)) {
            pdf.inputFile = file;
            pdf.inputMode = is("PDF-BEFORE=") ? 1 : 2;
        }
    } else if (is("PDF-VIEW=")) {
        const std::string word = asciiUpper(portablePath(value));
        if (startsStr(word, "THUMB"))
            pdf.pageMode = 1;
        else if (startsStr(word, "OUT"))
            pdf.pageMode = 2;
        else if (startsStr(word, "FULL"))
            pdf.pageMode = 3;
    } else if (is("PDF-AFTER=")) {
        // Accepted when the file exists; nothing follows from it.
    } else if (is("PDF-MERGE=")) {
        if (files) {
            const std::string target = portablePath(value);
            pdf.mergeTarget = getField(1, target, ',');
            // Without a second field an earlier DIALOG choice is kept.
            if (target.find(',') != std::string::npos) pdf.mergeDialog = asciiUpper(getField(2, target, ',')) == "DIALOG";
        }
    } else if (is("PDF-SEGMENT=")) {
        // Tested before the files switch, so an empty value is refused in every program.
        if (value.empty()) return TagResult::Refused;
        if (files) pdfSegment(interp, portablePath(value));
    } else if (is("PDF-INPUT#")) {
        pdfInput(interp, tagText);
    } else if (is("PDF-TOP=")) {
        return pdfOffset(interp, value, pdf.pdfTopOffset) ? done : TagResult::Refused;
    } else if (is("PDF-LEFT=")) {
        return pdfOffset(interp, value, pdf.pdfLeftOffset) ? done : TagResult::Refused;
    } else {
        return TagResult::Refused;
    }
    return done;
}

void attachPendingPdfInputs(Interpreter& interp) {
    TPageDocument* pages = interp.pageDocument;
    // The list stays untouched when no page can take the fields, so a later call can still deliver
    // them.
    if (drawsPdfDirectly(interp) || !pages || !pages->Recording || !pages->CurrentPage) return;
    auto& pending = interp.pdf.pendingInputs;
    for (TPendingPdfInput& input : pending)
        pages->CurrentPage->PdfInputs.push_back(std::make_unique<TPDFInput>(std::move(input.Field)));
    // The fields were moved out above; entries left here would be attached again, empty, at the
    // next call.
    pending.clear();
}

bool drawPdfPage(Interpreter& interp, const std::string& file, int page, double zoom, std::string* error) {
    // Rendered before the output opens, so a failure opens nothing. The default zoom of 200 gives
    // 144 dots per inch.
    QImage picture = pdf::renderPdfPage(file, page, 72.0 * zoom / 100.0, maxImagePixels, error);
    if (picture.isNull()) return false;
    startOutput(interp);
    // Output without a canvas is no error: the page could be read, there is just nothing to draw
    // on.
    if (!interp.canvas) return true;
    // The page at its own size, whatever resolution the picture has.
    const double dpi = picture.dotsPerMeterX() * 0.0254;
    const int x = interp.position.currentX, y = interp.position.currentY;
    // Pixels become inches, then canvas dots: 1224 pixels at 144 dots per inch are 8.5 inches, or
    // 5100 dots on a 600 dpi canvas. A higher zoom therefore sharpens the picture without
    // enlarging it.
    const double w = picture.width() / dpi * interp.canvas->dpiX();
    const double h = picture.height() / dpi * interp.canvas->dpiY();
    // The current position is the top left corner and is not moved on here.
    interp.canvas->drawPicture(Rect{x, y, x + int(std::lround(w)), y + int(std::lround(h))},
                               Picture::fromImage(picture));
    return true;
}

bool doPdfTag(Interpreter& interp, const std::string& tagText) { return dispatchToHandlers(interp, tagText); }

}  // namespace lumeck
