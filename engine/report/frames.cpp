// The flow of text through frames and the tags of named positions and
// frames.
#include "frames.h"

#include "lines_boxes.h"

#include "interpreter.h"
#include "output.h"
#include "text.h"
#include "util/numbers.h"
#include "util/strings.h"

#include <algorithm>

namespace lumeck {

namespace {

// One field of AT=: "#NAME" the coordinate of a named position; a signed
// number a move by that length; a number a length from the paper's edge.
// An empty field, or one that is no number, leaves the coordinate.
void moveAlongAxis(Interpreter& interp, std::string_view field, int& coordinate, double factor, int physOffset,
                   int Point::*axis) {
    if (field.empty()) return;
    if (field[0] == '#') {
        coordinate = getPosition(interp, field.substr(1)).*axis;
        return;
    }
    if (!isNumber(field)) return;
    const int length = truncDots(toFloat(field) * factor);
    if (field[0] == '+' || field[0] == '-')
        coordinate = addDots(coordinate, length);
    else
        coordinate = addDots(length, -(long long)physOffset);
}

}  // namespace

int frameLineStart(const Interpreter& interp) { return addDots(interp.frame.currentFrame.Left, interp.frame.indent); }

bool flowToNextFrame(Interpreter& interp, FrameFlow& flow) {
    FrameState& fs = interp.frame;
    DrawPosition& pos = interp.position;
    auto drop = [&] {
        flow.dropped_ = true;
        return false;
    };
    const std::string next = fs.currentFrame.Next;
    if (!next.empty()) {
        // Back at a frame this round already passed: the chain is a circle
        // in which no frame holds the text.
        if (!flow.framesPassed_.insert(asciiUpper(next)).second) return drop();
        fs.currentFrame = getFrame(interp, next);
    } else if (fs.autoBreak) {
        // Not even the restart frame of a fresh page held text.
        if (fs.pageWithoutText) return drop();
        fs.pageWithoutText = true;
        flow.framesPassed_.clear();
        newPage(interp);
        fs.inFrame = true;
        fs.currentFrame = getFrame(interp, fs.restartFrame);
    } else {
        return drop();
    }
    pos.currentX = frameLineStart(interp);
    pos.currentY = fs.currentFrame.Top;
    pos.columnTarget = fs.currentFrame.Right;
    if (!interp.canvas) return drop();
    return true;
}

// ---- tag handlers ------------------------------------------------------------------

TagResult doTagDefinePosition(Interpreter& interp, const std::string& tagText) {
    setPosition(interp, std::string_view(tagText).substr(1), interp.position.currentX, interp.position.currentY);
    return TagResult::Accepted;
}

TagResult doTagGoToPosition(Interpreter& interp, const std::string& tagText) {
    std::string_view name = std::string_view(tagText).substr(1);
    if (!name.empty() && name[0] == '#') name.remove_prefix(1);
    const Point p = getPosition(interp, name);
    moveTo(interp, p.x, p.y);
    interp.position.currentX = p.x;
    interp.position.currentY = p.y;
    return TagResult::Accepted;
}

TagResult doTagAtPosition(Interpreter& interp, const std::string& tagText) {
    if (interp.tagName().rfind("AT=", 0) != 0) return TagResult::NotMine;
    if (!interp.frame.inFrame) interp.position.alignMode = AlignMode::None;
    const PageGeometry& g = interp.geometry;
    const bool mm = g.unitsMode == LengthUnit::Millimetres;
    const std::string_view value = std::string_view(tagText).substr(3);
    const std::size_t comma = value.find(',');
    moveAlongAxis(interp, value.substr(0, comma), interp.position.currentY, mm ? g.dotsPerMmY : g.dpiY,
                  g.physOffsetY, &Point::y);
    if (comma != std::string_view::npos) {
        std::string_view second = value.substr(comma + 1);
        second = second.substr(0, second.find(','));
        moveAlongAxis(interp, second, interp.position.currentX, mm ? g.dotsPerMmX : g.dpiX, g.physOffsetX,
                      &Point::x);
    }
    return TagResult::Accepted;
}

TagResult doTagFrame(Interpreter& interp, const std::string& tagText) {
    if (interp.tagName().rfind("FRAME#", 0) != 0) return TagResult::NotMine;
    const std::string_view name = std::string_view(tagText).substr(6);
    // The rectangle between the named position and the current position;
    // the shape tags' rectangle is this one too.
    const Rect rect = getTagRect(interp, tagText);
    interp.pens.shapeRect = rect;
    interp.namedPositions.set("+" + asciiUpper(name), std::to_string(rect.left) + "," + std::to_string(rect.top) +
                                                          "," + std::to_string(rect.right) + "," +
                                                          std::to_string(rect.bottom));
    return TagResult::Accepted;
}

TagResult doTagUse(Interpreter& interp, const std::string& tagText) {
    if (interp.tagName().rfind("USE#", 0) != 0) return TagResult::NotMine;
    FrameState& fs = interp.frame;
    const std::string_view rest = std::string_view(tagText).substr(4);
    interp.position.alignMode = AlignMode::None;
    fs.restartFrame = getField(1, rest, ',');
    fs.currentFrame = getFrame(interp, fs.restartFrame);
    fs.inFrame = true;
    fs.indent = 0;
    fs.pageWithoutText = false;
    interp.position.currentX = fs.currentFrame.Left;
    interp.position.currentY = fs.currentFrame.Top;
    // Without a comma the automatic page break stays as it was.
    if (rest.find(',') != std::string_view::npos) fs.autoBreak = asciiUpper(getField(2, rest, ',')) == "AUTO";
    return TagResult::Accepted;
}

TagResult doTagNextFrame(Interpreter& interp, const std::string&) {
    if (interp.tagName() != "NEXTFRAME") return TagResult::NotMine;
    FrameState& fs = interp.frame;
    if (!fs.inFrame || fs.currentFrame.Next.empty()) return TagResult::Refused;
    // A next frame that is not defined leaves the frame as it is.
    if (interp.namedPositions.find("+" + fs.currentFrame.Next)) fs.currentFrame = getFrame(interp, fs.currentFrame.Next);
    DrawPosition& pos = interp.position;
    pos.currentX = fs.currentFrame.Left;
    pos.currentY = fs.currentFrame.Top;
    pos.columnTarget = fs.currentFrame.Right;
    pos.alignStart = fs.currentFrame.Left;
    return TagResult::Accepted;
}

TagResult doTagChain(Interpreter& interp, const std::string&) {
    if (interp.tagName().rfind("CHAIN=", 0) != 0) return TagResult::NotMine;
    const std::string_view names = interp.tagValue();
    std::size_t comma = names.find(',');
    std::string_view previous = names.substr(0, comma);
    if (previous.empty()) return TagResult::Accepted;  // nothing is chained
    while (comma != std::string_view::npos) {
        const std::size_t start = comma + 1;
        comma = names.find(',', start);
        const std::string_view name =
            names.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (name.empty()) continue;
        // The frame before gets this one as its next frame; a frame that
        // does not exist is passed over.
        const std::string key = "+" + std::string(previous);
        if (const std::string* entry = interp.namedPositions.find(key)) {
            std::string value;
            for (int n = 1; n <= 4; ++n) value += getField(n, *entry, ',') + ",";
            value += name;
            interp.namedPositions.set(key, std::move(value));
        }
        previous = name;
    }
    return TagResult::Accepted;
}

TagResult doTagIndent(Interpreter& interp, const std::string&) {
    const std::string& tag = interp.tagName();
    if (tag.rfind("INDENT", 0) != 0) return TagResult::NotMine;
    FrameState& fs = interp.frame;
    if (!fs.inFrame) return TagResult::Refused;
    DrawPosition& pos = interp.position;
    const Tframe& frame = fs.currentFrame;
    if (tag.find('=') == std::string::npos) {
        // The indent where the position stands, kept for later INDENT tags.
        if (fs.keptIndent <= 0) {
            fs.indent = addDots(pos.currentX, -(long long)frame.Left);
            fs.keptIndent = fs.indent;
        } else {
            fs.indent = fs.keptIndent;
        }
    } else {
        const std::string value = getField(2, tag, '=');
        const PageGeometry& g = interp.geometry;
        if (!value.empty() && value[0] >= '0' && value[0] <= '9')
            fs.indent = truncDots(toFloat(value) * (g.unitsMode == LengthUnit::Millimetres ? g.dotsPerMmX : g.dpiX));
        else if (!value.empty() && value[0] == 'C')
            fs.indent = truncDots((toFloat(std::string_view(value).substr(1)) - 1) * g.charWidth);
        else
            return TagResult::Refused;
        fs.keptIndent = fs.indent;
    }
    pos.currentX = frameLineStart(interp);
    return TagResult::Accepted;
}

TagResult doTagCloseFrame(Interpreter& interp, const std::string&) {
    const std::string& tag = interp.tagName();
    if (tag == "/INDENT") {
        interp.frame.indent = 0;  // the kept indent stays for a later INDENT
        return TagResult::Accepted;
    }
    if (tag.rfind("/USE", 0) != 0) return TagResult::NotMine;
    FrameState& fs = interp.frame;
    fs.inFrame = false;
    fs.indent = 0;
    fs.keptIndent = 0;
    interp.position.alignMode = AlignMode::None;
    // Leaving a frame ends an open table ruler, except for USE=PROGRESS.
    TableRuler& ruler = interp.ruler;
    if (ruler.progressOn && ruler.rulerOpen && interp.tagValue() != "PROGRESS") {
        closeTableGrid(interp);
        ruler.rulerOpen = false;
    }
    return TagResult::Accepted;
}

}  // namespace lumeck
