// The recorded pages: a page is a metafile in printer dots with its
// orientation, the sensitive areas laid over it (fill-in fields, buttons,
// links) and the PDF form fields the report attached to it. TPageList owns
// the pages in order.
#pragma once

#include "platform/canvas.h"
#include "platform/metafile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumeck {

// A fill-in, button, radio or link area of a page.
struct TSensitive {
    enum : std::uint8_t { FillIn = 0, Button = 2, Radio = 3, Link = 4 };

    TSensitive() = default;
    TSensitive(const TSensitive&) = delete;
    TSensitive& operator=(const TSensitive&) = delete;

    std::uint8_t Kind = FillIn;
    std::string Name;
    std::string Action;  // links: address or command; buttons and links: event text
    std::string Hint;
    lumeck::Rect Rect;   // recording dots, relative to the printable origin
    std::string Value;   // fill-in: the text (CR LF line breaks); else the caption
    lumeck::Font Font;   // the report's font where the area was declared
    bool Flag = false;
    int Lines = 1;
    std::string Format;
    // The live controls laid over the shown page belong to the widget that
    // shows it (TPagePrinter), keyed by the area.
};

// The kind of area a word of AddSensitive names, compared after
// upper-casing: "FILLIN" and "FILL-IN" FillIn, "BUTTON" Button, "RADIO"
// Radio, "LINK" and "URL" Link; any other word FillIn.
std::uint8_t sensitiveKindOf(std::string_view word);

// A PDF form-field description attached to a page.
struct TPDFInput {
    std::string Name;
    std::string Hint;
    std::string Default;
    lumeck::Rect Rect;
};

// One recorded page. It holds no widget: what is shown of it belongs to the
// widget that shows the document.
class TPrintPage {
public:
    // A page of width x height dots recorded at dpiX x dpiY.
    TPrintPage(int width, int height, int dpiX, int dpiY);
    TPrintPage(const TPrintPage&) = delete;
    TPrintPage& operator=(const TPrintPage&) = delete;
    ~TPrintPage();  // frees the areas and the PDF inputs, last to first

    Metafile Picture;  // the page in printer dots of its recording printer
    std::vector<std::unique_ptr<TSensitive>> Areas;
    std::vector<std::unique_ptr<TPDFInput>> PdfInputs;
    std::uint8_t Orientation = 0;  // 0 portrait, 1 landscape

    int Width() const { return Picture.width(); }
    int Height() const { return Picture.height(); }
};

// The pages of a document in order; it owns them.
class TPageList {
public:
    TPageList() = default;
    TPageList(const TPageList&) = delete;
    TPageList& operator=(const TPageList&) = delete;
    ~TPageList();  // frees every page, last to first

    int Count() const { return int(pages_.size()); }
    // The page at a 0-based index; nullptr for a negative index. An index at
    // or above the count throws std::out_of_range (a list index error).
    TPrintPage* Items(int index) const;
    void Add(std::unique_ptr<TPrintPage> page);
    void Clear();

private:
    std::vector<std::unique_ptr<TPrintPage>> pages_;
};

}  // namespace lumeck
