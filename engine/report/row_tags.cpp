// The R tags of the drawing layer: ROTATE, RECT and the row moves.
#include "row_tags.h"

#include "frames.h"

#include "interpreter.h"
#include "lines_boxes.h"
#include "text.h"
#include "util/numbers.h"
#include "util/strings.h"

#include <climits>
#include <optional>
#include <string_view>

namespace lumeck {

TagResult flushRunsBeforeRTag(Interpreter& interp, const std::string&) {
    if (!interp.partLines.empty()) printJLines(interp);
    recordTagRectCorner(interp);
    return TagResult::NotMine;
}

TagResult doTagRotate(Interpreter& interp, const std::string&) {
    if (!startsStr(interp.tagName(), "ROTATE")) return TagResult::NotMine;
    const std::optional<long long> degrees = parseInteger(interp.tagValue());
    if (!degrees || *degrees < INT_MIN || *degrees > INT_MAX) return TagResult::Refused;
    interp.pens.rotateAngle = int(*degrees);
    return TagResult::Accepted;
}

TagResult doTagRectOrRowMove(Interpreter& interp, const std::string& tagText) {
    interp.position.alignMode = AlignMode::None;
    if (startsStr(interp.tagName(), "RECT")) {
        interp.pens.shapeRect = getTagRect(interp, tagText);
        drawFrameLines(interp, interp.pens.shapeRect);
        return TagResult::Accepted;
    }
    // Rows of the line height: R+n and R-n move by n rows, R#NAME to the
    // named position's row, Rn to row n below the top margin.
    const double lineHeight = interp.geometry.lineHeight;
    int& y = interp.position.currentY;
    const std::string_view rest = std::string_view(tagText).substr(1);
    const char second = rest.empty() ? '\0' : rest[0];
    if (second == '+' || second == '-')
        y = saturatedDots((long long)y + truncDots(toFloat(rest) * lineHeight));
    else if (second == '#')
        y = getPosition(interp, rest.substr(1)).y;
    else
        y = saturatedDots((long long)interp.geometry.topOffset + truncDots((toFloat(rest) - 1) * lineHeight));
    return TagResult::Accepted;
}

}  // namespace lumeck
