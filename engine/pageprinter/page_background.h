// A recorded page as the screen, the thumbnails and the exports show it:
// the document's background picture (the report's BACK drawing) beneath the
// page. Printing draws the page alone, so a background that stands for a
// preprinted form is seen on screen and in files, never printed over the
// form itself.
#pragma once

#include "platform/geometry.h"

namespace lumeck {

class Canvas;
class TPageDocument;

// Draws page n (1-based) of the document stretched into dst, with the
// document's background beneath it. The background is drawn at the page's
// scale (a dot of the background lies on the same dot of the page, whatever
// the two pictures' sizes) and cut to dst. Nothing for a page that does not
// exist.
void drawPageOnBackground(const TPageDocument& document, int n, Canvas& canvas, const Rect& dst);

}  // namespace lumeck
