// Definitions of drawing_hooks.h until the HTML pages take them over: the
// drawing is not mirrored anywhere.
#include "drawing_hooks.h"

namespace lumeck {

void htmlLine(Interpreter&, Point, Point) {}
void htmlBox(Interpreter&, const Rect&, bool) {}
void htmlRoundRect(Interpreter&, const Rect&, int, int) {}
void htmlEllipse(Interpreter&, const Rect&) {}
void htmlImage(Interpreter&, const Rect&, const std::string&) {}
std::string htmlEncode(std::string_view text) { return std::string(text); }

}  // namespace lumeck
