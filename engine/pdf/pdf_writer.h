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
// Document-level features (information, encryption, bookmarks, form fields,
// merging) are applied afterwards through libqpdf; the writer leaves room
// for them through DocumentInfo and the post-processing hooks of the PDF
// output code.
#pragma once

#include "../platform/canvas.h"

#include <cstdint>
#include <memory>
#include <string>

namespace lumeck::pdf {

enum class FontMode { EmbedSubset, WinAnsi };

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

class PdfWriter {
public:
    // Opens the file for writing; throws std::runtime_error when it cannot.
    explicit PdfWriter(const std::string& path, FontMode mode = FontMode::EmbedSubset);
    ~PdfWriter();  // finishes the document when finish() was not called
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    void setInfo(const DocumentInfo& info);
    void setCompress(bool on);

    // Starts a page and returns its canvas (valid until endPage).
    Canvas& beginPage(const PageSetup& setup);
    void endPage();
    int pageCount() const;

    // Writes fonts, pictures, the page tree and the trailer. Idempotent.
    void finish();
    const std::string& path() const;

    struct Impl;
private:
    std::unique_ptr<Impl> d;
};

}  // namespace lumeck::pdf
