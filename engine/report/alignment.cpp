// Alignment targets, the layout of collected runs into aligned lines, and
// the alignment and column tags.
#include "alignment.h"

#include "fonts.h"
#include "frames.h"
#include "interpreter.h"
#include "output.h"
#include "text.h"
#include "text_fit.h"
#include "util/numbers.h"

#include <algorithm>
#include <climits>

namespace lumeck {

namespace {

bool isBlankChar(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool isBlankText(std::string_view text) { return std::all_of(text.begin(), text.end(), isBlankChar); }

void trimLeft(std::string& text) {
    const auto first = std::find_if_not(text.begin(), text.end(), isBlankChar);
    text.erase(text.begin(), first);
}

// Two blanks standing together become one, as often as they occur.
void collapseBlanks(std::string& text) {
    text.erase(std::unique(text.begin(), text.end(), [](char a, char b) { return a == ' ' && b == ' '; }),
               text.end());
}

int clampDots(long long v) { return int(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

// span × width / whole, rounded with halves away from zero: a run's share
// of a justified line in proportion to its natural width.
long long shareOf(long long span, long long width, long long whole) {
    span = std::clamp<long long>(span, INT_MIN, INT_MAX);
    const long long product = span * width;
    const long long half = whole / 2;
    return product < 0 ? (product - half) / whole : (product + half) / whole;
}

// The runs being laid out, the output line being built from them and
// where it stands.
struct LineLayout {
    Interpreter& interp;
    std::vector<TPartLine> runs;
    std::size_t first = 0;  // the runs before it are drawn and gone
    long long room = 0;     // the width the line can take
    long long used = 0;     // the width of the pieces placed on it
};

// Draws the output line made of the fitted parts of the runs first ..
// lineEnd - 1: justified (the blanks of each run spread by the run's share
// of the room), centred or right-aligned. The pieces drawn leave their runs;
// a run drawn to its end leaves the list.
void drawJustifiedLine(LineLayout& line, std::size_t lineEnd) {
    Interpreter& interp = line.interp;
    DrawPosition& pos = interp.position;
    std::vector<TPartLine>& runs = line.runs;
    if (lineEnd <= line.first || runs[lineEnd - 1].FitLength == 0) {
        line.used = 0;
        return;
    }
    // The line that ends the collected text is not spread.
    TPartLine& last = runs[lineEnd - 1];
    const bool spread =
        lineEnd < runs.size() || !isBlankText(std::string_view(last.Text).substr(std::size_t(last.FitLength)));
    // A blank at the end of the line takes no room: the line ends flush
    // with its target. After the last line of justified text the position
    // still moves on past it, so that text after a tag keeps its distance.
    int droppedBlank = 0;
    if (last.Text[std::size_t(last.FitLength) - 1] == ' ') {
        interp.canvas->setFont(last.Font);
        --last.FitLength;
        const int width = interp.canvas->textWidth(std::string_view(last.Text).substr(0, std::size_t(last.FitLength)));
        droppedBlank = last.FitWidth - width;
        line.used += width - last.FitWidth;
        last.FitWidth = width;
        if (last.FitLength == 0) --lineEnd;
    }
    long long x0 = pos.currentX;
    const long long used = line.used;
    switch (pos.alignMode) {
    case AlignMode::Center: {
        if ((long long)pos.columnTarget - pos.alignStart - used < 0) pos.columnTarget = clampDots(pos.alignStart + used);
        x0 = pos.currentX + ((long long)pos.columnTarget - pos.alignStart - used) / 2;
        break;
    }
    case AlignMode::Right:
        x0 = (long long)pos.columnTarget - used;
        break;
    default:
        break;
    }
    pos.currentX = clampDots(x0);

    // Each piece is drawn plainly where the position stands.
    struct Plain {
        Interpreter& interp;
        bool inFrame;
        AlignMode mode;
        ~Plain() {
            interp.frame.inFrame = inFrame;
            interp.position.alignMode = mode;
            interp.text.blankSpread = 0;
        }
    } plain{interp, interp.frame.inFrame, pos.alignMode};
    interp.frame.inFrame = false;
    pos.alignMode = AlignMode::None;

    const bool justify = plain.mode == AlignMode::Justify && spread && used > 0;
    const bool lastJustified = plain.mode == AlignMode::Justify && !spread;
    for (std::size_t k = line.first; k < lineEnd && interp.canvas; ++k) {
        TPartLine& run = runs[k];
        if (run.FitLength == 0) break;
        const std::string piece = run.Text.substr(0, std::size_t(run.FitLength));
        interp.canvas->setFont(run.Font);
        interp.text.blankSpread =
            justify ? shareOf((long long)pos.columnTarget - x0, run.FitWidth, used) - run.FitWidth : 0;
        printLine(interp, piece, false);
        interp.text.blankSpread = 0;
        pos.currentX = interp.canvas->penPosition().x;
        run.Text.erase(0, piece.size());
        trimLeft(run.Text);
        run.FitLength = 0;
        run.FitWidth = 0;
        if (isBlankText(run.Text)) {
            run.Text.clear();
            if (k == line.first) ++line.first;
        }
    }
    if (lastJustified) pos.currentX = addDots(pos.currentX, droppedBlank);
    line.used = 0;
}

// Where the following lines of collected text start in a frame: at the left
// edge where the alignment began, but never left of the frame's line start
// (the frame's left edge plus the indent).
int nextLineStart(const Interpreter& interp) { return std::max(interp.position.alignStart, frameLineStart(interp)); }

void startNewFrameLine(LineLayout& line) {
    Interpreter& interp = line.interp;
    DrawPosition& pos = interp.position;
    pos.currentX = nextLineStart(interp);
    pos.currentY = addDots(pos.currentY, truncDots(interp.geometry.lineHeight));
    line.room = (long long)pos.columnTarget - pos.currentX + 1;
}

// Outside a frame not even the first word fits the room: the collected text
// cannot be aligned. What fits of the run was drawn aligned; the rest of the
// text follows it on the same line as it is, so nothing of it is lost.
void drawRestPlainly(LineLayout& line, std::size_t from) {
    Interpreter& interp = line.interp;
    interp.position.alignMode = AlignMode::None;
    if (interp.canvas) interp.position.currentX = interp.canvas->penPosition().x;
    for (std::size_t k = from; k < line.runs.size() && interp.canvas; ++k) {
        TPartLine& run = line.runs[k];
        if (run.Text.empty()) continue;
        interp.canvas->setFont(run.Font);
        printLine(interp, run.Text, k + 1 < line.runs.size());
    }
}

// Lays the runs out into lines and draws them; what a full frame without a
// way on, or the one line outside a frame, cannot take is dropped.
void layOutRuns(LineLayout& line) {
    Interpreter& interp = line.interp;
    DrawPosition& pos = interp.position;
    FrameState& fs = interp.frame;
    std::vector<TPartLine>& runs = line.runs;
    FrameFlow flow{interp.frame};
    line.room = (long long)pos.columnTarget - pos.currentX + 1;
    // Right-aligned text may reach back to the page's left edge.
    if (!fs.inFrame && pos.alignMode == AlignMode::Right) line.room = pos.columnTarget;
    std::size_t i = line.first;
    while (i < runs.size()) {
        if (!interp.canvas) return;
        Canvas& canvas = *interp.canvas;
        TPartLine& run = runs[i];
        const bool lineEmpty = i == line.first;
        if (lineEmpty) trimLeft(run.Text);
        if (run.Text.empty()) {
            if (lineEmpty)
                line.first = ++i;
            else
                runs.erase(runs.begin() + std::ptrdiff_t(i));
            continue;
        }
        canvas.setFont(run.Font);
        const long long left = line.room - line.used;
        const int width = clampDots(left);
        // A line without room holds nothing; in a frame an empty one (an
        // indent at or beyond the frame's right edge) makes the frame full.
        const bool noRoom = fs.inFrame && lineEmpty && left < 1;
        std::string_view part;
        if (!fs.inFrame && pos.alignMode == AlignMode::Center)
            part = run.Text;  // centred text outside a frame never wraps
        else if (left >= 1)
            part = fitWords(canvas, fitWindow(canvas, run.Text, width), width);
        run.FitLength = int(part.size());
        if (part.empty() && !noRoom) {
            // No word of the run fits what is left of the line.
            if (lineEmpty) {
                // The characters that fit are drawn at once, aligned.
                const std::string piece(fitText(canvas, fitWindow(canvas, run.Text, width), width));
                run.Text.erase(0, piece.size());
                printLine(interp, piece, false, flow);
                if (flow.dropped()) return;
                if (!fs.inFrame) {
                    drawRestPlainly(line, i);
                    return;
                }
            } else {
                drawJustifiedLine(line, i);
                flow.placed();
                if (!fs.inFrame) return;  // the one line is full: the rest is dropped
            }
            startNewFrameLine(line);
            i = line.first;
            continue;
        }
        if (fs.inFrame && (noRoom || (long long)canvas.textHeight(part) + pos.currentY > fs.currentFrame.Bottom)) {
            // The frame is full: the line is built again in the next frame.
            if (!flowToNextFrame(interp, flow)) return;
            pos.alignStart = pos.currentX;
            for (std::size_t k = line.first; k <= i && k < runs.size(); ++k) {
                runs[k].FitLength = 0;
                runs[k].FitWidth = 0;
            }
            line.used = 0;
            line.room = (long long)pos.columnTarget - pos.alignStart + 1;
            i = line.first;
            continue;
        }
        run.FitWidth = canvas.textWidth(part);
        line.used += run.FitWidth;
        if (isBlankText(std::string_view(run.Text).substr(part.size()))) {
            ++i;  // the next run goes on on the same line
            continue;
        }
        // The line is full.
        drawJustifiedLine(line, i + 1);
        flow.placed();
        if (!fs.inFrame) return;  // what did not fit on the one line is dropped
        startNewFrameLine(line);
        i = line.first;
    }
    if (line.first < runs.size()) drawJustifiedLine(line, runs.size());
}

// The target of a "#" form: the text of the tag from its first "#" on.
std::string_view fromHash(const std::string& tagText) {
    const std::size_t hash = tagText.find('#');
    return hash == std::string::npos ? std::string_view() : std::string_view(tagText).substr(hash);
}

TagResult targetResult(Interpreter& interp, std::string_view value) {
    return parseColumn(interp, value) ? TagResult::Accepted : TagResult::Refused;
}

}  // namespace

bool parseColumn(Interpreter& interp, std::string_view value) {
    DrawPosition& pos = interp.position;
    const PageGeometry& g = interp.geometry;
    pos.alignStart = pos.currentX;
    if (value.empty()) {
        pos.columnTarget = interp.frame.inFrame ? interp.frame.currentFrame.Right : addDots(pos.currentX, 100);
        return true;
    }
    auto refuse = [&] {
        pos.alignMode = AlignMode::None;
        return false;
    };
    if (value[0] == 'C' || value[0] == 'c') {
        // A character column, or columns from the current position.
        const std::string_view n = value.substr(1);
        if (!isNumber(n)) return refuse();
        const double columns = toFloat(n);
        if (!n.empty() && (n[0] == '+' || n[0] == '-'))
            pos.columnTarget = addDots(pos.currentX, truncDots(columns * g.charWidth));
        else
            pos.columnTarget = addDots(g.leftOffset, truncDots((columns - 1) * g.charWidth));
        return true;
    }
    if (value[0] == '#') {
        const Point p = getPosition(interp, value.substr(1));
        if (p.x <= 0) return refuse();
        pos.columnTarget = p.x;
        return true;
    }
    if (!isNumber(value)) {
        pos.alignMode = AlignMode::None;
        return true;
    }
    const int length = truncDots(toFloat(value) * (g.unitsMode == LengthUnit::Millimetres ? g.dotsPerMmX : g.dpiX));
    if (value[0] == '+' || value[0] == '-')
        pos.columnTarget = addDots(pos.currentX, length);
    else
        pos.columnTarget = addDots(length, -(long long)g.physOffsetX);
    return true;
}

void printJLines(Interpreter& interp) {
    if (interp.partLines.empty()) return;
    LineLayout line{interp, std::move(interp.partLines)};
    interp.partLines.clear();
    startOutput(interp);
    if (!interp.canvas) return;
    const Font font = currentFont(interp);
    for (TPartLine& run : line.runs) collapseBlanks(run.Text);
    layOutRuns(line);
    if (!interp.frame.inFrame) interp.position.alignMode = AlignMode::None;
    setCurrentFont(interp, font);
}

void drawCollectedRuns(Interpreter& interp) {
    if (!interp.partLines.empty()) printJLines(interp);
}

// ---- tag handlers ------------------------------------------------------------------

TagResult doTagJust(Interpreter& interp, const std::string& tagText) {
    const std::string& tag = interp.tagName();
    if (tag.rfind("JUST", 0) != 0) return TagResult::NotMine;
    // The far corner of the line rectangle.
    interp.pens.tagRect.right = interp.position.currentX;
    interp.pens.tagRect.bottom = interp.position.currentY;
    interp.position.alignMode = AlignMode::Justify;
    return targetResult(interp, tag.rfind("JUSTIFY#", 0) == 0 ? fromHash(tagText) : interp.tagValue());
}

TagResult doTagCenter(Interpreter& interp, const std::string& tagText) {
    const std::string& tag = interp.tagName();
    if (tag.rfind("CENTER", 0) != 0) return TagResult::NotMine;
    drawCollectedRuns(interp);
    interp.position.alignMode = AlignMode::Center;
    if (tag.rfind("CENTER#", 0) == 0) return targetResult(interp, fromHash(tagText));
    // Without a value outside a frame there is no range to centre in: the
    // tag is drawn as text, and the mode stays.
    if (interp.tagValue().empty() && !interp.frame.inFrame) return TagResult::Refused;
    return targetResult(interp, interp.tagValue());
}

TagResult doTagRight(Interpreter& interp, const std::string&) {
    const std::string& tag = interp.tagName();
    if (tag.rfind("RIGHT", 0) != 0) return TagResult::NotMine;
    interp.position.alignMode = AlignMode::Right;
    const bool named = tag.rfind("RIGHT#", 0) == 0 && tag.find('=') == std::string::npos;
    return targetResult(interp, named ? std::string_view(tag).substr(5) : std::string_view(interp.tagValue()));
}

TagResult doTagDecimal(Interpreter& interp, const std::string&) {
    const std::string& tag = interp.tagName();
    if (tag.rfind("DEC=", 0) != 0 && tag.rfind("DECIMAL=", 0) != 0) return TagResult::NotMine;
    drawCollectedRuns(interp);
    interp.position.alignMode = AlignMode::Decimal;
    return targetResult(interp, interp.tagValue());
}

TagResult doTagColumn(Interpreter& interp, const std::string& tagText) {
    const std::string& tag = interp.tagName();
    if (tag.empty() || tag[0] != 'C') return TagResult::NotMine;
    drawCollectedRuns(interp);
    DrawPosition& pos = interp.position;
    const PageGeometry& g = interp.geometry;
    if (!interp.frame.inFrame) pos.alignMode = AlignMode::None;
    const std::string_view n = std::string_view(tag).substr(1);
    if (!n.empty() && n[0] == '#')
        pos.currentX = getPosition(interp, std::string_view(tagText).substr(2)).x;
    else if (!n.empty() && (n[0] == '+' || n[0] == '-'))
        pos.currentX = addDots(pos.currentX, truncDots(toFloat(n) * g.charWidth));
    else
        pos.currentX = addDots(g.leftOffset, truncDots((toFloat(n) - 1) * g.charWidth));
    return TagResult::Accepted;
}

TagResult doTagCloseAlignment(Interpreter& interp, const std::string&) {
    const std::string& tag = interp.tagName();
    if (tag.size() < 2 || tag[0] != '/' || (tag[1] != 'C' && tag[1] != 'J' && tag[1] != 'R')) return TagResult::NotMine;
    drawCollectedRuns(interp);
    interp.position.alignMode = AlignMode::None;
    return TagResult::Accepted;
}

}  // namespace lumeck
