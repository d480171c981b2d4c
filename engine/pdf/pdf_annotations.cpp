/*
 * Turns the annotations kept by page canvases into PDF objects, in two phases that share the maps
 * of PageAnnotations. For each page, writePage converts the rectangles to points, writes links and
 * field widgets at once, and only collects destinations, bookmarks and the widget numbers of each
 * field. After the last page, writeForm writes the fields with their collected widgets, and
 * namesEntry turns the destinations into the catalog's name list. Fields get their object numbers
 * with their first widget, because widgets refer to a parent that is written later.
 */
#include "pdf_annotations.h"

#include "pdf_fonts.h"
#include "pdf_output.h"

#include "platform/font_metrics.h"
#include "platform/text_codec.h"

#include <algorithm>
#include <cmath>

namespace lumeck::pdf {

namespace {

std::string ref(int obj) { return std::to_string(obj) + " 0 R"; }

// Field names, hints and values are held as ANSI bytes and become UTF-8 before they are written as
// PDF text.
std::string textString(const std::string& bytes) { return pdfTextString(toUtf8(bytes, charset::Ansi)); }

// A target the desktop would open as an address; anything else names a
// destination of the document.
bool isAddress(const std::string& target) {
    const auto colon = target.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    // Only characters allowed in a scheme may stand before the colon, so "Part 1: Start" is a
    // destination because of its space. The cast matters because isalnum is undefined for negative
    // char values.
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = target[i];
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.')) return false;
    }
    return target.compare(colon, 3, "://") == 0 || target.compare(0, colon, "mailto") == 0;
}

// The lines of a field's value (CR LF, CR or LF between them).
std::vector<std::string> linesOf(const std::string& value) {
    // Starts with one line, so an empty value gives one empty line and the result is never empty.
    // A break at the end adds an empty last line.
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\r' || c == '\n') {
            // Skips the LF of a CR LF pair, which would otherwise count as a second break.
            if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

}  // namespace

PageAnnotations::PageAnnotations(ObjectFile& out, FontRegistry& fonts, bool embedFonts)
    : out_(out), fonts_(fonts), embedFonts_(embedFonts) {}

// Canvas rows grow downwards and PDF rows upwards, so the vertical position is measured from the
// page height. At 600 dpi, with a height of 7000 dots and an origin of 100, a top of 300 lands at
// (7000 - 100 - 300) * 72 / 600 = 792 points.
PageAnnotations::Box PageAnnotations::boxOf(const Rect& r, const PageSetup& s) {
    const double kx = 72.0 / s.dpiX, ky = 72.0 / s.dpiY;
    // Corners may come in either order; sorting them keeps left <= right and bottom <= top in the
    // box.
    const Rect n{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
                 std::max(r.top, r.bottom)};
    return {(s.originX + double(n.left)) * kx, (s.heightDots - s.originY - double(n.bottom)) * ky,
            (s.originX + double(n.right)) * kx, (s.heightDots - s.originY - double(n.top)) * ky};
}

std::pair<std::string, int> PageAnnotations::appearanceFont() {
    if (!embedFonts_) {
        // The font object is written at the first call and shared by all later ones; 0 means not
        // written yet.
        if (helvetica_ == 0) {
            helvetica_ = out_.allocate();
            out_.writeObject(helvetica_, "<</Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding>>");
        }
        return {"Helv", helvetica_};
    }
    const FontResource& r = embeddedFont();
    return {r.name, r.object};
}

// appearanceFont and writeWidget both ask through this one request, so the font named in an
// appearance and the one whose characters are checked are asked for alike.
FontResource& PageAnnotations::embeddedFont() {
    Font f;
    f.name = "Arial";
    f.size = 12;
    f.height = 100;
    return fonts_.resourceFor(f, fontMetrics(f, 600, 600), 1.0);
}

int PageAnnotations::writeLink(const Annotation& a, const Box& b) {
    std::string dict = "<</Type /Annot /Subtype /Link /Rect [" + number(b.left, 2) + ' ' + number(b.bottom, 2) + ' ' +
                       number(b.right, 2) + ' ' + number(b.top, 2) + "] /Border [0 0 0] /F 4";
    // The name after /Dest has to match a name in namesEntry byte for byte, which is why both are
    // written with pdfLiteral.
    if (isAddress(a.target))
        dict += " /A <</S /URI /URI " + pdfLiteral(a.target) + ">>";
    else
        dict += " /Dest " + pdfLiteral(a.target);
    dict += ">>";
    const int obj = out_.allocate();
    out_.writeObject(obj, dict);
    return obj;
}

int PageAnnotations::writeWidget(const Annotation& a, const Box& b, int pageObject) {
    // Only the first field of a name fills the entry. A later one adds a widget that shows the
    // stored value, not its own.
    auto [it, fresh] = fields_.try_emplace(a.name);
    Field& field = it->second;
    if (fresh) {
        field.object = out_.allocate();
        field.hint = a.hint;
        field.value = a.value;
        field.lines = a.lines;
        field.readOnly = a.readOnly;
        // The map sorts by name, so the order in which fields first appeared is kept separately
        // for the form.
        fieldOrder_.push_back(a.name);
    }
    // At least one point each way, so that a flat or empty rectangle still gives a usable form
    // box.
    const double w = std::max(1.0, b.right - b.left), h = std::max(1.0, b.top - b.bottom);
    const std::vector<std::string> lines = linesOf(field.value);
    // Room is made for the declared lines or the real ones, whichever are more. With a height of
    // 43 and 4 lines the text size is (43 - 3) / 4 / 1.15, about 8.7; a single line in a height of
    // 13 gets (13 - 3) * 0.8 = 8.
    const int shown = std::max<int>(std::max(1, field.lines), int(lines.size()));
    // The text size follows the field's height (at most 12 points).
    const double size = std::clamp(shown > 1 ? (h - 3) / shown / 1.15 : (h - 3) * 0.8, 4.0, 12.0);
    auto [fontName, fontObject] = appearanceFont();

    // The appearance: the border, then the value inside it, clipped.
    std::string ap = "/Tx BMC\nq\n0 G 1 w 0.5 0.5 " + number(w - 1, 2) + ' ' + number(h - 1, 2) + " re S\n";
    ap += "1 1 " + number(w - 2, 2) + ' ' + number(h - 2, 2) + " re W n\nBT\n/" + fontName + ' ' + number(size, 2) +
          " Tf\n0 g\n";
    const double leading = size * 1.15;
    // The first baseline, measured from the bottom of the box. Several lines start below the top
    // edge; a single one is centred and raised a little for its descenders: height 20 and size 12
    // give 4 + 2.64 = 6.64.
    double y = shown > 1 ? h - 2 - size : (h - size) / 2 + size * 0.22;
    FontResource* embedded = embedFonts_ ? &embeddedFont() : nullptr;
    ap += "2 " + number(y, 2) + " Td\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Td moves from the start of the previous line, so each further line needs only the one
        // step down.
        if (i > 0) ap += "0 " + number(-leading, 2) + " Td\n";
        std::string shownBytes;
        for (char c : lines[i]) {
            const auto byte = static_cast<unsigned char>(c);
            if (embedded) {
                // Characters the embedded font cannot draw are left out, and those drawn are
                // reported to it. With the standard font only control characters are dropped.
                if (!embedded->drawable(byte)) continue;
                embedded->use(byte);
            } else if (byte < 32) {
                continue;
            }
            shownBytes += c;
        }
        appendString(ap, shownBytes);
        ap += " Tj\n";
    }
    ap += "ET\nQ\nEMC\n";
    // The appearance has its own coordinates from 0 0 to w h, so the drawing above does not depend
    // on where the widget stands on the page.
    const int apObject = out_.allocate();
    out_.writeStream(apObject,
                     "/Type /XObject /Subtype /Form /BBox [0 0 " + number(w, 2) + ' ' + number(h, 2) +
                         "] /Resources <</Font <</" + fontName + ' ' + ref(fontObject) + ">>>>",
                     ap, true);

    const int obj = out_.allocate();
    std::string dict = "<</Type /Annot /Subtype /Widget /Rect [" + number(b.left, 2) + ' ' + number(b.bottom, 2) + ' ' +
                       number(b.right, 2) + ' ' + number(b.top, 2) + "] /P " + ref(pageObject) + " /F 4 /Parent " +
                       ref(field.object) + " /MK <</BC [0 0 0]>> /BS <</W 1 /S /S>> /DA (/" + fontName + ' ' +
                       number(size, 2) + " Tf 0 g) /AP <</N " + ref(apObject) + ">>>>";
    out_.writeObject(obj, dict);
    // Kept for the field's /Kids, which writeForm writes; a widget added after that call would be
    // missing there.
    field.widgets.push_back(obj);
    return obj;
}

// pageIndex has to be the page's position in the list later passed to namesEntry, since
// destinations keep only this index and their height.
std::string PageAnnotations::writePage(const std::vector<Annotation>& annotations, int pageIndex, int pageObject,
                                       const PageSetup& setup, Outline& outline) {
    std::string annots;
    auto add = [&](int obj) {
        if (!annots.empty()) annots += ' ';
        annots += ref(obj);
    };
    for (const Annotation& a : annotations) {
        const Box box = boxOf(a.rect, setup);
        switch (a.kind) {
        case Annotation::Kind::Link:
            if (!a.target.empty()) add(writeLink(a, box));
            break;
        case Annotation::Kind::Field: add(writeWidget(a, box, pageObject)); break;
        case Annotation::Kind::Destination:
            // The first destination of a name wins; later ones are ignored.
            if (!a.name.empty()) destinations_.try_emplace(a.name, PagePlace{pageIndex, box.top});
            break;
        case Annotation::Kind::Bookmark: {
            // Gives 0 for an empty or unknown name. A parent or previous bookmark is therefore
            // found only if it was added earlier, on this page or one before.
            auto known = [&](const std::string& name) {
                auto it = name.empty() ? bookmarks_.end() : bookmarks_.find(name);
                return it == bookmarks_.end() ? 0 : it->second;
            };
            const int handle = outline.add(a.title, {pageIndex, box.top}, known(a.parent), known(a.previous));
            if (!a.name.empty()) bookmarks_.try_emplace(a.name, handle);
            break;
        }
        }
    }
    return annots;
}

// To be called after the last page, when the widget lists are complete. The field objects were
// allocated in writeWidget and get their content here.
std::string PageAnnotations::writeForm() {
    if (fieldOrder_.empty()) return {};
    std::string list;
    for (const std::string& name : fieldOrder_) {
        const Field& f = fields_.at(name);
        std::string kids;
        for (int w : f.widgets) kids += (kids.empty() ? "" : " ") + ref(w);
        int flags = f.readOnly ? 1 : 0;
        if (f.lines > 1 || linesOf(f.value).size() > 1) flags |= 4096;  // multi-line
        std::string dict = "<</FT /Tx /T " + textString(name);
        if (!f.hint.empty()) dict += " /TU " + textString(f.hint);
        dict += " /V " + textString(f.value) + " /DV " + textString(f.value);
        if (flags) dict += " /Ff " + std::to_string(flags);
        dict += " /Kids [" + kids + "]>>";
        out_.writeObject(f.object, dict);
        list += (list.empty() ? "" : " ") + ref(f.object);
    }
    auto [fontName, fontObject] = appearanceFont();
    const int form = out_.allocate();
    // A size of 0 in the form's default appearance lets the viewer choose it; each widget carries
    // its own size.
    out_.writeObject(form, "<</Fields [" + list + "] /DR <</Font <</" + fontName + ' ' + ref(fontObject) +
                               ">>>> /DA (/" + fontName + " 0 Tf 0 g)>>");
    return " /AcroForm " + ref(form);
}

std::string PageAnnotations::namesEntry(const std::vector<int>& pageObjects) const {
    if (destinations_.empty() || pageObjects.empty()) return {};
    // The name tree holds its names in byte order, as the map keeps them.
    std::string names;
    for (const auto& [name, place] : destinations_) {
        // Keeps the index inside the list: page 7 of a 5-page list becomes index 4. The early
        // return for an empty list keeps size() - 1 from wrapping round.
        const std::size_t page = std::min<std::size_t>(std::size_t(std::max(0, place.page)), pageObjects.size() - 1);
        names += pdfLiteral(name) + " [" + ref(pageObjects[page]) + " /XYZ null " + number(place.top, 2) + " null] ";
    }
    return " /Names <</Dests <</Names [" + names + "]>>>>";
}

}  // namespace lumeck::pdf
