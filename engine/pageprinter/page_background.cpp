// Drawing a recorded page over the document's background picture.
#include "page_background.h"

#include "page_document.h"

#include "platform/canvas.h"
#include "platform/metafile.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace lumeck {

namespace {

// The extent of `length` dots of a picture recorded at pictureDpi, drawn at
// the scale that maps pageLength dots of a page recorded at pageDpi onto
// drawnLength dots.
int scaledExtent(int length, int pictureDpi, int pageDpi, int drawnLength, int pageLength) {
    if (pictureDpi <= 0 || pageDpi <= 0 || pageLength <= 0) return drawnLength;
    const double extent = double(length) * pageDpi / pictureDpi * drawnLength / pageLength;
    return saturatedDots(std::llround(std::clamp(extent, -9e18, 9e18)));
}

}  // namespace

void drawPageOnBackground(const TPageDocument& document, int n, Canvas& canvas, const Rect& dst) {
    if (n < 1 || n > document.GetPageCount()) return;
    const Metafile& page = document.GetPage(n)->Picture;
    if (const Metafile* back = document.Background.get(); back && !back->isEmpty()) {
        const Rect area{dst.left, dst.top,
                        dst.left + scaledExtent(back->width(), back->dpiX(), page.dpiX(), dst.width(), page.width()),
                        dst.top + scaledExtent(back->height(), back->dpiY(), page.dpiY(), dst.height(), page.height())};
        // The background stays inside the page, under a clip of its own.
        const std::optional<Rect> clip = canvas.clipRect();
        canvas.intersectClip(dst);
        back->replay(canvas, area);
        canvas.clearClip();
        if (clip) canvas.intersectClip(*clip);
    }
    page.replay(canvas, dst);
}

}  // namespace lumeck
