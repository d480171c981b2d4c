// A page of a PDF file drawn as a picture, in process through poppler.
#pragma once

#include <QImage>

#include <string>

namespace lumeck::pdf {

// Page `page` (1-based) of the PDF file drawn at dpi dots per inch on
// white, at most maxPixels pixels large (the resolution is lowered to fit).
// A null image, and the reason in *error, when the file cannot be read, is
// protected by a password or has no such page.
QImage renderPdfPage(const std::string& file, int page, double dpi, long long maxPixels, std::string* error);

}  // namespace lumeck::pdf
