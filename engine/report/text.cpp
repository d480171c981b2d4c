// Text runs: printLine, drawText, the fitting of text to a width, moveTo,
// and the text-measure tags.
#include "text.h"

#include "fonts.h"
#include "frames.h"
#include "interpreter.h"
#include "output.h"
#include "platform/canvas.h"
#include "platform/font_metrics.h"
#include "printer_settings.h"
#include "report_file.h"
#include "text_fit.h"
#include "text_hooks.h"
#include "util/numbers.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace lumeck {

namespace {

int clampDots(long long v) {
    return int(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Blank: nothing but blanks and control characters.
bool isBlank(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

std::string_view trimmedLeft(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    return text;
}

// Draws text at (x, y) with a transparent background (text never fills
// its background); extra dots are spread over the blanks of the text, as
// justified text is. Returns where the pen stands afterwards: the end of
// the text, spread space included.
int drawRun(Canvas& canvas, int x, int y, std::string_view text, long long extra) {
    Brush brush = canvas.brush();
    if (brush.style != BrushStyle::Clear) canvas.setBrush({brush.color, BrushStyle::Clear});
    long long blanks = std::count(text.begin(), text.end(), ' ');
    long long end = x;
    if (blanks == 0 || extra == 0) {
        canvas.textOut(x, y, text);
        end += canvas.textWidth(text);
    } else {
        // Each blank gets its share; the first ones one dot more, until
        // the remainder is used up.
        long long share = extra / blanks, remainder = extra % blanks;
        long long step = remainder < 0 ? -1 : 1;
        std::size_t start = 0;
        for (long long i = 0;; ++i) {
            std::size_t blank = text.find(' ', start);
            std::string_view piece =
                text.substr(start, blank == std::string_view::npos ? blank : blank - start + 1);
            canvas.textOut(clampDots(end), y, piece);
            end += canvas.textWidth(piece);
            if (blank == std::string_view::npos) break;
            end += share + (i < remainder * step ? step : 0);
            start = blank + 1;
        }
    }
    canvas.setBrush(brush);
    return clampDots(end);
}

// Draws text at x on the current line: hanging from the line's top, or
// with ALIGN=BASE standing on a base line 0.8 line heights below it.
void drawOnLine(Interpreter& interp, int x, std::string_view text, bool more) {
    Canvas& canvas = *interp.canvas;
    if (interp.position.textAlign == TextAlign::Baseline) {
        canvas.setTextReference(TextReference::Baseline);
        drawText(interp, x, addDots(interp.position.currentY, truncDots(0.8 * interp.geometry.lineHeight)), text,
                 more);
    } else {
        canvas.setTextReference(TextReference::Top);
        drawText(interp, x, interp.position.currentY, text, more);
    }
}

// The measure of CPI and LPI: the number after "=" when the fourth
// character is "=", else directly after the letters (CPI12, CPI=12).
// Accepted with n set; Refused for a measure of zero or below, which is
// never divided by; NotMine for another tag.
TagResult readMeasure(const Interpreter& interp, std::string_view letters, double& n) {
    const std::string& name = interp.tagName();
    if (name.rfind(letters, 0) != 0) return TagResult::NotMine;
    n = name.size() > 3 && name[3] == '=' ? toFloat(interp.tagValue()) : toFloat(std::string_view(name).substr(3));
    return std::isfinite(n) && n > 0 ? TagResult::Accepted : TagResult::Refused;
}

// The width of WIDTHw=text and TRUNCATEw=text in dots; false when w is
// missing or no number. text is the part after the first "=".
bool widthAndText(const Interpreter& interp, const std::string& tagText, std::size_t keywordLength, int& dots,
                  std::string_view& text) {
    std::size_t eq = tagText.find('=');
    if (eq == std::string::npos || eq < keywordLength) return false;
    std::string_view w = std::string_view(tagText).substr(keywordLength, eq - keywordLength);
    if (w.empty() || !isNumber(w)) return false;
    const PageGeometry& g = interp.geometry;
    double factor = g.unitsMode == LengthUnit::Millimetres ? g.dotsPerMmX : g.dpiX;
    dots = truncDots(toFloat(w) * factor);
    text = std::string_view(tagText).substr(eq + 1);
    return true;
}

// WIDTH: cut at a word boundary, or anywhere when that leaves two
// characters or fewer.
std::string_view cutToWords(const Canvas& canvas, std::string_view text, int dots) {
    std::string_view part = fitWords(canvas, text, dots);
    return part.size() <= 2 ? fitText(canvas, text, dots) : part;
}

// TRUNCATE: shortened one character at a time from its end until it fits
// at least one dot; widths add up character by character, so each step
// takes off the last advance.
std::string_view cutFromEnd(const Canvas& canvas, std::string_view text, int dots) {
    dots = std::max(dots, 1);
    long long width = canvas.textWidth(text);
    while (!text.empty() && width > dots) {
        width -= canvas.textWidth(text.substr(text.size() - 1));
        text.remove_suffix(1);
    }
    return text;
}

// WIDTHw=text and TRUNCATEw=text: the text cut to w is drawn at the
// current position, which moves on by its width.
TagResult drawCutTag(Interpreter& interp, const std::string& tagText, std::string_view keyword,
                     std::string_view (*cut)(const Canvas&, std::string_view, int)) {
    if (interp.tagName().rfind(keyword, 0) != 0) return TagResult::NotMine;
    int dots = 0;
    std::string_view text;
    if (!widthAndText(interp, tagText, keyword.size(), dots, text)) return TagResult::Refused;
    startOutput(interp);
    if (!interp.canvas) return TagResult::Accepted;
    std::string_view part = cut(*interp.canvas, text, dots);
    drawOnLine(interp, interp.position.currentX, part, false);
    interp.position.currentX = addDots(interp.position.currentX, interp.canvas->textWidth(part));
    return TagResult::Accepted;
}

// printLine inside a frame: the text wraps at the frame's right edge and
// flows on into the next frame or onto a new page.
void printInFrame(Interpreter& interp, std::string_view text, FrameFlow& flow) {
    FrameState& fs = interp.frame;
    DrawPosition& pos = interp.position;
    while (!text.empty()) {
        Canvas& canvas = *interp.canvas;
        const Tframe& frame = fs.currentFrame;
        int lineStart = frameLineStart(interp);
        long long room = (long long)frame.Right - pos.currentX + 1;
        bool frameFull = false;
        std::string_view part;
        if (room < 1) {
            if (pos.currentX != lineStart) {  // a new line of the frame
                pos.currentX = lineStart;
                pos.currentY = addDots(pos.currentY, truncDots(interp.geometry.lineHeight));
                continue;
            }
            frameFull = true;  // not even an empty line has room
        } else {
            int width = clampDots(room);
            std::string_view window = fitWindow(canvas, text, width);
            part = fitWords(canvas, window, width);
            if (part.empty() && pos.currentX == lineStart) part = fitText(canvas, window, width);
            frameFull = (long long)canvas.textHeight(part) + pos.currentY > frame.Bottom;
        }
        if (frameFull) {
            if (!flowToNextFrame(interp, flow)) return;  // the rest is dropped
            continue;
        }
        std::string_view rest = trimmedLeft(text.substr(part.size()));
        if (!part.empty()) {
            drawOnLine(interp, pos.currentX, part, !rest.empty());
            pos.currentX = addDots(pos.currentX, canvas.textWidth(part));
            flow.placed();
        }
        text = rest;
        if (!text.empty()) {
            pos.currentY = addDots(pos.currentY, truncDots(interp.geometry.lineHeight));
            pos.currentX = frameLineStart(interp);
        }
    }
}

}  // namespace

int addDots(int a, long long b) { return clampDots((long long)a + b); }

int truncDots(double dots) {
    if (std::isnan(dots)) return 0;
    if (dots >= double(INT_MAX)) return INT_MAX;
    if (dots <= double(INT_MIN)) return INT_MIN;
    return int(dots);
}

std::string_view fitText(const Interpreter& interp, std::string_view text, int width) {
    return interp.canvas ? fitText(*interp.canvas, text, width) : text;
}

std::string_view fitWords(const Interpreter& interp, std::string_view text, int width) {
    return interp.canvas ? fitWords(*interp.canvas, text, width) : text;
}

void moveTo(Interpreter& interp, int x, int y) {
    if (interp.canvas) interp.canvas->moveTo(x, y);
    interp.position.lastPoint = {x, y};
}

void printLine(Interpreter& interp, std::string_view text, bool more) {
    FrameFlow flow{interp.frame};
    printLine(interp, text, more, flow);
}

void printLine(Interpreter& interp, std::string_view text, bool more, FrameFlow& flow) {
    startOutput(interp);
    // Text without placeholders (a run the interpreter already restored) is
    // drawn as it is.
    std::string restored;
    const bool escaped = hasPlaceholders(text);
    if (escaped) restored = restoreEscapes(text);
    const std::string_view run = escaped ? std::string_view(restored) : text;
    const TableRuler& ruler = interp.ruler;
    if ((ruler.progressOn || ruler.excelOn) && !ruler.rulerOpen && run.find("----") != std::string::npos &&
        evalProgress(interp, std::string(run)))
        return;
    if (!interp.canvas) return;
    if (interp.frame.inFrame) {
        printInFrame(interp, run, flow);
        return;
    }
    drawOnLine(interp, interp.position.currentX, run, more);
    interp.position.currentX = addDots(interp.position.currentX, interp.canvas->textWidth(run));
    copyLineToExcelSideFile(interp);
}

void drawText(Interpreter& interp, int x, int y, std::string_view text, bool more) {
    if (!interp.canvas) return;
    Canvas& canvas = *interp.canvas;
    DrawPosition& pos = interp.position;
    const std::string_view passed = text;
    int width = canvas.textWidth(text);
    long long left = x;
    long long extra = interp.text.blankSpread;
    switch (pos.alignMode) {
    case AlignMode::Center: {
        long long range = (long long)pos.columnTarget - pos.alignStart;
        if (range >= width) left = x + (range - width) / 2;
        break;
    }
    case AlignMode::Right:
        left = (long long)pos.columnTarget - width;
        break;
    case AlignMode::Decimal: {
        // The right edge of the last "." or "," lands on the target.
        std::size_t sep = text.find_last_of(".,");
        left = (long long)pos.columnTarget -
               (sep == std::string_view::npos ? width : canvas.textWidth(text.substr(0, sep + 1)));
        break;
    }
    case AlignMode::Justify:
        text = trimmed(text);
        width = canvas.textWidth(text);
        if (more) extra = (long long)pos.columnTarget - x - width;
        break;
    case AlignMode::None:
        break;
    }
    int leftEdge = clampDots(left);
    int end = drawRun(canvas, leftEdge, y, text, extra);
    canvas.moveTo(end, y);

    // The ascent and external leading above a base line, for the top of the
    // text in the search index and the HTML page.
    auto topOf = [&](int at) {
        if (pos.textAlign != TextAlign::Baseline) return at;
        const FontMetrics& fm = fontMetrics(canvas.font());
        return addDots(at, -(long long)(fm.ascent + fm.externalLeading));
    };
    const OutputMode& out = interp.output;
    if (interp.text.searchEnabled && !out.directPrinting && !out.pdfDirect && out.previewWanted) {
        SearchIndex& index = interp.searchIndex;
        if (!index.isOpen()) index.open();
        if (isBlank(passed)) return;  // no index line, the alignment stays, no HTML span
        index.writeText(canvas.font(), interp.referencePageNumber(), addDots(leftEdge, interp.geometry.physOffsetX),
                        topOf(addDots(y, interp.geometry.physOffsetY)), addDots(canvas.textWidth(passed), 10),
                        canvas.textHeight("lg"), passed);
    }
    if (!interp.frame.inFrame) pos.alignMode = AlignMode::None;
    if (interp.ctx.host.writesHtml && interp.html.on && !interp.html.stopped)
        writeHtmlSpan(interp, leftEdge, topOf(y), std::string(text));
}

// ---- tag handlers ------------------------------------------------------------------

TagResult flushRunsBeforeATag(Interpreter& interp, const std::string&) {
    if (!interp.partLines.empty()) printJLines(interp);
    return TagResult::NotMine;
}

TagResult doTagCpi(Interpreter& interp, const std::string&) {
    double n = 0;
    TagResult r = readMeasure(interp, "CPI", n);
    if (r == TagResult::Accepted) {
        interp.geometry.cpi = n;
        interp.geometry.charWidth = interp.geometry.dpiX / n;
    }
    return r;
}

TagResult doTagLpi(Interpreter& interp, const std::string&) {
    double n = 0;
    TagResult r = readMeasure(interp, "LPI", n);
    if (r == TagResult::Accepted) {
        interp.geometry.lpi = n;
        interp.geometry.lineHeight = std::trunc(interp.geometry.dpiY / n);
    }
    return r;
}

TagResult doTagAdjust(Interpreter& interp, const std::string&) {
    const std::string& name = interp.tagName();
    bool lpi = name == "ADJUST=LPI";
    if (!lpi && name != "ADJUST=CPI") return TagResult::NotMine;
    if (!interp.canvas) return TagResult::Refused;
    PageGeometry& g = interp.geometry;
    if (lpi) {
        int h = interp.canvas->textHeight("H");
        if (h <= 0) return TagResult::Refused;
        g.lpi = double(g.dpiY) / h;
        g.lineHeight = h;
        getPrinterMetrics(interp);
        // Measuring again gives dpiY / lpi, which is h up to rounding;
        // keep the whole number of dots the line was measured with.
        if (std::abs(g.lineHeight - h) < 1e-6) g.lineHeight = h;
        return TagResult::Accepted;
    }
    int w = interp.canvas->textWidth(std::string(101, 'W'));
    if (w <= 0) return TagResult::Refused;
    g.cpi = g.dpiX * 101.0 / w;
    g.charWidth = g.dpiX / g.cpi;
    return TagResult::Accepted;
}

TagResult doTagWidth(Interpreter& interp, const std::string& tagText) {
    return drawCutTag(interp, tagText, "WIDTH", &cutToWords);
}

TagResult doTagTruncate(Interpreter& interp, const std::string& tagText) {
    return drawCutTag(interp, tagText, "TRUNCATE", &cutFromEnd);
}

}  // namespace lumeck
