#include "page_printer.h"

#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace lumeck {

// The zoom of the client area: what is left of it after the system's scroll
// bar (taken whether or not one shows) and the shadow allowance, over the
// physical page. At least 1 percent when the client area is too small.

void TPagePrinter::ZoomToWidth() {
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const double room = double(viewport()->width()) - bar -
                        (2.0 * shadowOffset_ + 2);
    const int dots = UnitsToDotsX(GetPhysicalWidth());
    const double percent = dots > 0 ? 100.0 * room * GetDeviceRatio(Axis::Horizontal) / dots : 100;
    SetZoomPercent(percent > 1 ? unsigned(percent) : 1);
    ZoomType = zZoomToWidth;
}

void TPagePrinter::ZoomToHeight() {
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const double room = double(viewport()->height()) - bar -
                        (2.0 * shadowOffset_ + 2);
    const int dots = UnitsToDotsY(GetPhysicalHeight());
    const double percent = dots > 0 ? 100.0 * room * GetDeviceRatio(Axis::Vertical) / dots : 100;
    SetZoomPercent(percent > 1 ? unsigned(percent) : 1);
    ZoomType = zZoomToHeight;
}

void TPagePrinter::ZoomToFit() {
    const double client = double(viewport()->width()) / std::max(1, viewport()->height());
    const double page = double(GetPageWidthPx()) / std::max(1, GetPageHeightPx());
    if (page > client)
        ZoomToWidth();
    else
        ZoomToHeight();
    ZoomType = zZoomToFit;
}

}  // namespace lumeck
