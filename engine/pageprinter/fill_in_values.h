// The values typed into the fill-in fields as the printed page and the
// files written from the pages show them: drawn over the page, each into
// its area's rectangle. The values themselves live in the document's areas
// (TPageDocument::GetPageSensitive(page, index)->Value), where every change
// of a field in the preview goes at once.
#pragma once

#include "platform/geometry.h"

#include <functional>

namespace lumeck {

class Canvas;
class TPrintPage;

// Draws the value of every fill-in area of the page that has one, in the
// order the areas were added: in the area's font (its height for the
// canvas's resolution), word-wrapped into place(area rectangle), without
// "&" prefixes, its lines laid out as an edit control lays them out.
// `place` maps a rectangle in the page's recording dots to the canvas;
// nullptr draws the rectangles as they are.
void drawFillInValues(const TPrintPage& page, Canvas& canvas,
                      const std::function<Rect(const Rect&)>& place = nullptr);

}  // namespace lumeck
