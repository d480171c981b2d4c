// The IMAGE tag: a picture file drawn at the current point in its natural
// size, or stretched into the rectangle from a named position to the
// current point; optionally cut to a source rectangle, with the colour of
// its bottom-left pixel left out (TRANSPARENT=), and rotated first by the
// angle of ROTATE. A PDF file is handed on as PDF-IMAGE.
//
// Pictures are read with Qt's image readers and kept in the run's picture
// store, so a picture drawn on page after page is one image in memory, one
// entry of each recorded page and one image object of a PDF.
#pragma once

#include "dispatcher.h"
#include "platform/canvas.h"
#include "platform/geometry.h"

#include <QImage>

#include <optional>
#include <string>
#include <string_view>

namespace lumeck {

class Interpreter;

// The largest picture that is read, in pixels (a page of A4 at 600 dots per
// inch is about 35 million); a larger one is refused with a notice before
// any of it is decoded.
inline constexpr long long maxPicturePixels = 40'000'000;

// IMAGE... of the I handler: drawImage with the text after "IMAGE".
TagResult doTagImage(Interpreter& interp, const std::string& tagText);

// The tag with the text after "IMAGE" (case as written).
void drawImage(Interpreter& interp, const std::string& text);

// The picture file a specification names: the specification itself, its
// file name alone in the current folder, the file name in the report's
// folder; empty when none of them is a file.
std::string findPictureFile(const Interpreter& interp, const std::string& spec);

// The picture turned by degrees counter-clockwise on the page, in memory. A
// quarter turn moves the pixels exactly; another angle gives the bounding
// box of the turned picture, its uncovered corners white. Null when the
// turned picture would exceed maxPicturePixels.
QImage rotateImage(const QImage& image, int degrees);

// The part of the picture that is drawn, in picture pixels: left, top,
// right, bottom, inclusive as the tag gives them.
struct SourceRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Where a picture of width x height pixels goes: from the destination's
// top-left corner (left, top), and for the named form its right and bottom
// corner too (natural = false); the natural size comes from the file's
// resolution and the printer's dots per inch. The spans are those of the
// source rectangle, which also sets the proportions. None when a span is
// not positive.
struct PicturePlacement {
    Rect dest;
    bool natural = true;
    int width = 0, height = 0;  // the whole picture
    SourceRect source;
    int fileDpi = 96;           // the file's resolution
    int dpiX = 300, dpiY = 300; // the printer's
};
std::optional<Rect> placePicture(const PicturePlacement& p);

}  // namespace lumeck
