// The current font and the font tags.
#include "fonts.h"

#include "colors.h"
#include "fonts_charsets.h"
#include "interpreter.h"
#include "pageprinter/mul_div.h"
#include "pageprinter/page_document.h"
#include "util/numbers.h"

#include <charconv>
#include <cmath>

namespace lumeck {

namespace {

// True when the canvas is the page printer's recording canvas: the page
// printer then keeps the font for the pages that follow.
bool drawsOnPagePrinter(const Interpreter& interp) {
    return interp.pageDocument && interp.canvas && interp.canvas == interp.pageDocument->GetPageCanvas();
}

template <typename Change>
TagResult changeFont(Interpreter& interp, Change change) {
    Font f = currentFont(interp);
    change(f);
    setCurrentFont(interp, std::move(f));
    return TagResult::Accepted;
}

// A style letter standing alone (B, I, U, K) turns its style on.
TagResult styleOn(Interpreter& interp, std::string_view letter, bool Font::*style) {
    if (interp.tagName() != letter) return TagResult::NotMine;
    return changeFont(interp, [style](Font& f) { f.*style = true; });
}

TagResult styleOff(Interpreter& interp, bool Font::*style) {
    return changeFont(interp, [style](Font& f) { f.*style = false; });
}

// The largest font size taken, in points: its height stays far inside the
// range of a dot count at any printer resolution.
constexpr int maxFontSize = 32767;

}  // namespace

Font currentFont(const Interpreter& interp) {
    if (interp.text.rotationActive) return interp.text.fontBeforeRotation;
    if (interp.canvas) return interp.canvas->font();
    return Font{};
}

void setCurrentFont(Interpreter& interp, Font font) {
    font.escapement = 0;
    font.height = fontHeightFor(font.size, interp.geometry.dpiY);
    if (interp.text.rotationActive) interp.text.fontBeforeRotation = font;
    if (drawsOnPagePrinter(interp))
        interp.pageDocument->SetFont(font);
    else if (interp.canvas)
        interp.canvas->setFont(font);
}

void setFontSize(Interpreter& interp, double points) {
    Font f = currentFont(interp);
    f.size = points;
    setCurrentFont(interp, f);
}

void setFontName(Interpreter& interp, const std::string& name) {
    Font f = currentFont(interp);
    f.name = name;
    setCurrentFont(interp, f);
}

void getCharsetNumber(Interpreter& interp, std::string_view value) {
    if (auto set = charsetFromValue(value)) {
        Font f = currentFont(interp);
        f.charset = *set;
        setCurrentFont(interp, f);
    }
}

void endRotation(Interpreter& interp) {
    if (!interp.text.rotationActive) return;
    Font unrotated = interp.text.fontBeforeRotation;
    interp.text.rotationActive = false;
    if (interp.canvas) interp.canvas->setFont(unrotated);
}

// ---- tag handlers --------------------------------------------------------------

TagResult doTagBold(Interpreter& interp, const std::string&) { return styleOn(interp, "B", &Font::bold); }
TagResult doTagItalic(Interpreter& interp, const std::string&) { return styleOn(interp, "I", &Font::italic); }
TagResult doTagUnderline(Interpreter& interp, const std::string&) { return styleOn(interp, "U", &Font::underline); }
TagResult doTagStrikeOut(Interpreter& interp, const std::string&) { return styleOn(interp, "K", &Font::strikeOut); }

TagResult doTagFgColor(Interpreter& interp, const std::string&) {
    if (interp.tagName().rfind("FGCOLOR=", 0) != 0) return TagResult::NotMine;
    Color c = parseColor(interp.tagValue());
    return changeFont(interp, [c](Font& f) { f.color = c; });
}

TagResult doTagFontName(Interpreter& interp, const std::string& tagText) {
    const std::string& name = interp.tagName();
    // The other F tags; a font name that begins with ROM is taken as FROM.
    for (const char* other : {"FROM", "FAX-PRINTER=", "FAX-NUMBER=", "FAX-SUBJECT=", "FAX-RECIPNAME=",
                              "FAX-RECIPCOMPANY=", "FILLRECT", "FGCOLOR=", "FRAME#"})
        if (name.rfind(other, 0) == 0) return TagResult::NotMine;
    if (name.empty() || name[0] != 'F') return TagResult::NotMine;
    std::string fontName = tagText.substr(1);
    return changeFont(interp, [&](Font& f) { f.name = fontName; });
}

TagResult doTagFontSize(Interpreter& interp, const std::string&) {
    const std::string& name = interp.tagName();
    if (name.empty() || name[0] != 'P' || name.find('=') != std::string::npos || name.rfind("PDF", 0) == 0)
        return TagResult::NotMine;
    // A whole number of points; no number, a fraction, zero or a negative
    // size is refused (drawn as text).
    int size = 0;
    const char* first = name.data() + 1;
    const char* last = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(first, last, size);
    if (first == last || ec != std::errc() || ptr != last || size <= 0 || size > maxFontSize)
        return TagResult::Refused;
    setFontSize(interp, size);
    return TagResult::Accepted;
}

TagResult doTagCharset(Interpreter& interp, const std::string&) {
    if (interp.tagName().rfind("CHARSET=", 0) != 0) return TagResult::NotMine;
    getCharsetNumber(interp, interp.tagValue());
    return TagResult::Accepted;
}

TagResult doTagAngle(Interpreter& interp, const std::string& tagText) {
    if (interp.tagName().rfind("ANGLE=", 0) != 0) return TagResult::NotMine;
    interp.position.alignMode = AlignMode::None;
    endRotation(interp);
    std::string degrees = tagText.substr(tagText.find('=') + 1);
    if (degrees.empty() || !isNumber(degrees)) return TagResult::Accepted;  // the rotation just ends
    double whole = std::trunc(toFloat(degrees));
    if (!std::isfinite(whole)) return TagResult::Accepted;
    // Whole degrees, counter-clockwise; a full turn changes nothing, so the
    // angle is kept within one turn.
    int tenths = int(std::fmod(whole, 360.0)) * 10;
    Font unrotated = currentFont(interp);
    Font rotated = unrotated;
    rotated.escapement = tenths;
    interp.text.fontBeforeRotation = unrotated;
    interp.text.rotationActive = true;
    if (interp.canvas) interp.canvas->setFont(rotated);
    return TagResult::Accepted;
}

TagResult doTagCloseFont(Interpreter& interp, const std::string&) {
    const std::string& tag = interp.tagName();
    if (tag.size() < 2 || tag[0] != '/') return TagResult::NotMine;
    std::string_view name = std::string_view(tag).substr(1);
    switch (name[0]) {
    case 'A':
        if (name == "ANGLE") endRotation(interp);
        return TagResult::Accepted;  // other closing A names are consumed
    case 'B':
        if (name.rfind("BACK", 0) == 0) return TagResult::NotMine;
        return styleOff(interp, &Font::bold);
    case 'I':
        if (name == "INDENT") return TagResult::NotMine;
        return styleOff(interp, &Font::italic);
    case 'K':
        return styleOff(interp, &Font::strikeOut);
    case 'U':
        if (name != "U") return TagResult::NotMine;
        return styleOff(interp, &Font::underline);
    default:
        return TagResult::NotMine;
    }
}

}  // namespace lumeck
