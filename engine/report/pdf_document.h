// The PDF documents of a run, on the engine's own PDF writer: what the
// run's PDF settings make of a document (information, fonts, page mode,
// PDF/A, passwords and permissions, another PDF before or beneath the
// pages), the bookmarks and form fields of a page, and showing a finished
// PDF with the desktop's opener.
//
// Two paths write a PDF. Direct PDF output (PDF=DIRECT) draws each page as
// a metafile of the printer's page size, as the other targets do, and hands
// it to the writer when the page ends (pdf_direct.cpp); the PDF written
// from the recorded pages (pdf_export.h) replays each recorded page over
// the report's background. Both draw the page at the printer's resolution
// on a page of the printer's paper, with the canvas origin at the printable
// corner, as the preview shows it. The two map the PDF-FONTS= words each in
// their own way (fontModeFor).
#pragma once

#include "pdf/pdf_finishing.h"
#include "pdf/pdf_writer.h"
#include "state.h"

#include <optional>
#include <string>
#include <vector>

namespace lumeck {

class Interpreter;
class Canvas;
class Printer;
class TPrintPage;

enum class PdfPath { Direct, RecordedPages };

// The writer's font mode for the word of PDF-FONTS=. Direct output: EMBED
// embeds whole fonts, SYMBOL only symbol fonts, BASE14 uses the standard
// Type 1 fonts, TRUETYPE TrueType fonts not embedded, anything else (the
// default "TT" included) subsets of the characters used. From the recorded
// pages: SYMBOL and BASE14 as above, anything else (EMBED included) subsets.
pdf::FontMode fontModeFor(const std::string& word, PdfPath path);
// The fonts never embedded: those of PDF-EXCLUDE=; from the recorded pages
// "Arial" and "Courier New" when PDF-EXCLUDE= names none.
std::vector<std::string> excludedFontsFor(const PdfSettings& pdf, PdfPath path);
// Encryption when a password is set: the permissions are the words PRINT,
// CHANGE and COPY among the comma-separated ones of PDF-ENABLE=.
std::optional<pdf::PdfSecurity> securityFor(const PdfSettings& pdf);
// The writer of a new document with the run's settings (information,
// producer, fonts, page mode, PDF/A).
std::unique_ptr<pdf::PdfWriter> openPdfWriter(const PdfSettings& pdf, const std::string& file, PdfPath path);

// Applies what works on the finished file (PDF-BEFORE or PDF-BACK, the
// passwords). An input PDF that cannot be read is said in a box and left
// out: the pages are kept, and still encrypted when they are to be.
void finishPdfFile(const PdfSettings& pdf, const std::string& path);

// The paper of a page drawn at the recording's resolution: the printer's
// paper in the page's orientation, with the canvas origin at its printable
// corner; the page's own size when the printer's metrics do not fit it.
pdf::PageSetup pdfPageFor(const Printer& printer, int orientation, int width, int height, int dpiX, int dpiY);

// Adds the bookmarks of page p (PDF-OUTLINE entries in their order) to the
// writer while p is its page in progress, each under its parent or after
// its previous entry when that one is already in the document.
void addPageBookmarks(PdfSettings& pdf, pdf::PdfWriter& writer, int page);
// Marks a form field on the page canvas, shifted by (dx, dy).
void annotateField(Canvas& canvas, const TPDFInput& field, int dx, int dy);

// Hands a finished PDF to the desktop's opener (a box when none can
// start), waiting until the program that shows it ends when `wait` is set;
// the file is kept at the end of the run. Without a display nothing is
// opened: a notice names the file.
void showPdf(PdfSettings& pdf, const std::string& path, bool wait = false);

}  // namespace lumeck
