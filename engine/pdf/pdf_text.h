// The text-block composer: how a page's text runs go into its content
// stream, as compactly as their placement allows.
//   - Runs share one text object (BT .. ET) as long as nothing else is
//     written to the content between them; colours and text render modes
//     set between runs stay inside it, paths and pictures end it.
//   - The font (Tf) is written only when it changes; it holds across text
//     objects until the graphics state is restored (Q).
//   - A run whose text matrix differs from the previous one's only by its
//     origin moves there relatively (Td); others set the matrix (Tm).
//   - Glyphs are one byte each (the report's bytes: every font resource
//     maps them itself), in literal strings, hex only where that is shorter;
//     a run needs a TJ array only where a glyph's advance differs from the
//     width the font gives it.
#pragma once

#include "pdf_geometry.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lumeck::pdf {

struct FontResource;

class TextComposer {
public:
    // Opens the text object of the next run in `content`: the previous
    // run's own is taken up again when nothing has been written since.
    void begin(std::string& content);
    // Shows a run. The font's em is `size` text space units, `tm` maps text
    // space to page dots; glyph i stands at the sum of the advances before
    // it (`advances`, dots along the base line; `metricAdvances` for bytes
    // beyond them), `aspect` is the page's horizontal over vertical
    // resolution. Returns the run's length along the base line in dots.
    double show(std::string& content, FontResource& font, double size, const Matrix& tm, std::string_view bytes,
                const std::vector<double>& advances, const std::array<int, 256>& metricAdvances, double aspect);
    // Ends the text object.
    void end(std::string& content);
    // The graphics state was restored: the font set is no longer known.
    void forget();

private:
    void moveTo(std::string& content, const Matrix& tm);

    std::size_t endedAt_ = 0;  // size of the content right after the last ET
    bool hasLine_ = false;     // line_ holds this text object's line matrix
    Matrix line_;              // as written
    const FontResource* font_ = nullptr;
    double size_ = 0;
    std::string codes_, array_;  // scratch of show()
};

}  // namespace lumeck::pdf
