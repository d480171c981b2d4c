// Our own streaming PDF writer. Pages are written one at a time: each page
// gets a canvas in device dots at a given resolution, whose operations go
// into a Flate-compressed content stream; the page is flushed to the file
// when it ends, so memory stays flat however many pages a document has.
//
// Fonts: TrueType fonts are embedded as a subset of the glyphs used
// (HarfBuzz's subsetter) with a ToUnicode map, so text can be extracted and
// searched; FontMode::WinAnsi writes a simple TrueType font with
// WinAnsiEncoding instead (not embedded). Widths are the font-metrics
// layer's advances, so the PDF places every glyph where the preview does.
// Pictures are image XObjects, one object per distinct picture.
//
// The writer itself writes the document information, the page mode, the
// bookmarks (addBookmark, and those the pages mark) and what the pages'
// canvases mark besides drawing: links, named destinations and text form
// fields with their appearances (pdf_annotations.h); and, for PDF/A-2B,
// embedded fonts, XMP metadata and an sRGB output intent. What works on a
// finished file (encryption, another PDF's pages before or beneath the
// pages, merging) is pdf_finishing.h, through libqpdf.
#pragma once

#include "platform/canvas.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace lumeck::pdf {

// How text fonts are written. Text in a character set other than
// Windows-1252 (and symbol fonts) is always written as an embedded subset,
// since the simple encodings cannot express it.
enum class FontMode {
    EmbedSubset,  // TrueType embedded as a subset of the glyphs used (the default)
    WinAnsi,      // simple TrueType fonts, WinAnsiEncoding, not embedded
    EmbedFull,    // TrueType embedded whole
    EmbedSymbol,  // only symbol fonts embedded (as subsets), others as WinAnsi
    Standard14,   // the standard Type 1 fonts (Helvetica, Times, Courier), not embedded
};

// How a viewer opens the document.
enum class PageMode { UseNone, UseThumbs, UseOutlines, FullScreen };

// Document information; the texts are report bytes (Windows-1252).
struct DocumentInfo {
    std::string title, author, subject, keywords, creator = "Lumeck", producer = "Lumeck";
};

struct PageSetup {
    // Paper size in device dots at the resolution below.
    int widthDots = 0;
    int heightDots = 0;
    int dpiX = 72;
    int dpiY = 72;
    // Where the canvas origin lies on the paper, in dots (the printable
    // corner: the printer's physical offsets).
    int originX = 0;
    int originY = 0;
};

// The zlib level (1 fastest .. 9 smallest) at which every writer of the
// process compresses its streams.
void setCompressionLevel(int level);
int compressionLevel();

class PdfWriter {
public:
    // Opens the file for writing; throws std::runtime_error when it cannot.
    explicit PdfWriter(const std::string& path, FontMode mode = FontMode::EmbedSubset);
    ~PdfWriter();  // finishes the document when finish() was not called
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    void setInfo(const DocumentInfo& info);
    // Content streams are Flate-compressed unless switched off (for reading
    // them in tests); fonts and pictures are always compressed.
    void setCompress(bool on);
    // Font names (as the report names them, any case) never embedded: they
    // are written as simple WinAnsi fonts where the text allows it.
    void setExcludedFonts(const std::vector<std::string>& names);
    void setPageMode(PageMode mode);
    // PDF/A-2B: every font embedded (with the font program's own widths),
    // XMP metadata repeating the information, and an sRGB output intent.
    // Set before the first page.
    void setPdfA(bool on);

    // A bookmark leading to the top of the page in progress (of the last
    // page when none is open; of the first page when none was begun yet).
    // With a parent (the handle of an earlier bookmark) it becomes that
    // one's last child; otherwise with a previous one it follows that one
    // under the same parent; otherwise it is the last of the top level. A
    // handle that names no bookmark counts as none. Returns its handle
    // (1, 2, ...). The title is report bytes.
    int addBookmark(const std::string& title, int parent = 0, int previous = 0);

    // Starts a page and returns its canvas (valid until endPage). A page
    // still open is ended first; after finish() this throws std::logic_error.
    Canvas& beginPage(const PageSetup& setup);
    void endPage();
    int pageCount() const;

    // Writes fonts, the page tree, the information and the trailer; ends an
    // open page first. Idempotent. Throws std::runtime_error when the file
    // cannot be written (so may beginPage/endPage): a std::system_error
    // holding the system's error (such as a full disk) when there is one.
    void finish();
    const std::string& path() const;

    struct Impl;
private:
    std::unique_ptr<Impl> d;
};

}  // namespace lumeck::pdf
