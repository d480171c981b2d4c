/*
 * Walks the page's areas, skips those of another kind or without text, and draws the rest with a
 * copy of the area's font, so the stored font keeps its own height.
 */
#include "fill_in_values.h"

#include "mul_div.h"
#include "pages.h"

namespace lumeck {

void drawFillInValues(const TPrintPage& page, Canvas& canvas, const std::function<Rect(const Rect&)>& place) {
    for (const auto& area : page.Areas) {
        if (area->Kind != TSensitive::FillIn || area->Value.empty()) continue;
        Font f = area->Font;
        f.height = fontHeightFor(f.size, canvas.dpiY());
        canvas.setFont(f);
        canvas.drawTextInRect(place ? place(area->Rect) : area->Rect, area->Value,
                              dt::WordBreak | dt::NoPrefix | dt::EditControl);
    }
}

}  // namespace lumeck
