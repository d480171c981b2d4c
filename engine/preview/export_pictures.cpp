// The picture export's rules: conversions, compressions, names, filter.
#include "export_pictures.h"

#include "util/strings.h"

#include <QImageWriter>

#include <algorithm>
#include <cstdio>

namespace lumeck {

namespace {

// The 16 colours of the standard palette.
QList<QRgb> standardColors16() {
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// Spreads count levels evenly from black to white. count must be at least 2, because the step
// divides by count - 1; with 16 the levels lie 17 apart: 0, 17, 34 up to 255.
QList<QRgb> grayLevels(int count) {
    QList<QRgb> table;
    for (int i = 0; i < count; ++i) {
        const int v = i * 255 / (count - 1);
        table.push_back(qRgb(v, v, v));
    }
    return table;
}

// The 256-level gray picture in 16 levels, as an indexed picture whose
// index is the level (0 black to 15 white).
QImage gray16(const QImage& picture) {
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    QImage out(gray.size(), QImage::Format_Indexed8);
    out.setColorTable(grayLevels(16));
    // A new QImage does not take over the resolution of its source, so it is copied here;
    // otherwise the 16-level picture would have another physical size than the page.
    out.setDotsPerMeterX(picture.dotsPerMeterX());
    out.setDotsPerMeterY(picture.dotsPerMeterY());
    for (int y = 0; y < gray.height(); ++y) {
        const uchar* in = gray.constScanLine(y);
        uchar* row = out.scanLine(y);
        // Adding 127 before the division rounds to the nearest level: gray 8 gives 247 / 255 = 0,
        // gray 9 gives 262 / 255 = 1 and gray 255 gives 15, so the index stays inside the 16-entry
        // table.
        for (int x = 0; x < gray.width(); ++x) row[x] = uchar((in[x] * 15 + 127) / 255);
    }
    return out;
}

}  // namespace

// Converts a copy and leaves the caller's picture as it was; a null picture comes back null.
QImage exportPicture(const QImage& picture, PictureDepth depth) {
    if (picture.isNull()) return picture;
    switch (depth) {
    case PictureDepth::BlackWhite:
        // A threshold keeps the edges of text sharp where a dither would
        // scatter dots around them.
        return picture.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::ThresholdDither);
    case PictureDepth::Gray16: return gray16(picture);
    case PictureDepth::Gray256: return picture.convertToFormat(QImage::Format_Grayscale8);
    case PictureDepth::Color16:
        // The palette is fixed, and the threshold mode takes the nearest colour for a pixel
        // instead of spreading the error over its neighbours. The 256-colour case passes no table,
        // so Qt supplies the palette.
        return picture.convertToFormat(QImage::Format_Indexed8, standardColors16(), Qt::ThresholdDither);
    case PictureDepth::Color256: return picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);
    case PictureDepth::TrueColor: break;
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

// Keeps the wanted compression where the depth allows it and otherwise substitutes a lossless one.
// The Group 3 and Group 4 codes exist only for two-level pictures, so Group4 with Gray256 becomes
// ZLib, while Jpeg with BlackWhite becomes Group4.
TifCompression fitTifCompression(TifCompression wanted, PictureDepth depth) {
    using C = TifCompression;
    switch (depth) {
    case PictureDepth::BlackWhite: return wanted == C::Jpeg ? C::Group4 : wanted;
    case PictureDepth::Gray256:
    case PictureDepth::TrueColor:
        return wanted == C::None || wanted == C::PackBits || wanted == C::ZLib || wanted == C::Jpeg ? wanted : C::ZLib;
    case PictureDepth::Gray16:
    case PictureDepth::Color16:
    case PictureDepth::Color256: break;
    }
    // These depths hold palette indexes, where a lossy change would select an unrelated colour, so
    // Jpeg also falls to ZLib here.
    return wanted == C::None || wanted == C::PackBits || wanted == C::ZLib ? wanted : C::ZLib;
}

// Case does not matter, and an empty or unknown word gives Group4. The depth is not considered:
// for a TrueColor picture fitTifCompression turns that default into ZLib.
TifCompression tifCompressionFromWord(const std::string& word) {
    const std::string w = asciiUpper(word);
    if (w == "NONE") return TifCompression::None;
    if (w == "PACKBITS") return TifCompression::PackBits;
    if (w == "GROUP3_1D") return TifCompression::Group3OneD;
    if (w == "GROUP3_2D") return TifCompression::Group3TwoD;
    if (w == "ZLIB") return TifCompression::ZLib;
    if (w == "JPEG") return TifCompression::Jpeg;
    return TifCompression::Group4;
}

// JPEG stores neither palettes nor single-bit pixels, so a depth is raised to 256 grays or to true
// colour.
PictureDepth jpegDepth(PictureDepth depth) {
    switch (depth) {
    case PictureDepth::BlackWhite:
    case PictureDepth::Gray16:
    case PictureDepth::Gray256: return PictureDepth::Gray256;
    case PictureDepth::Color16:
    case PictureDepth::Color256:
    case PictureDepth::TrueColor: break;
    }
    return PictureDepth::TrueColor;
}

namespace {

// Where the extension of the file name of path starts (its dot), or npos.
std::size_t extensionStart(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a folder: "out.d/page" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string::npos;
    return dot;
}

}  // namespace

std::string upperExtension(const std::string& path) {
    const std::size_t dot = extensionStart(path);
    return dot == std::string::npos ? std::string() : asciiUpper(path.substr(dot));
}

// Puts the page number before the extension, padded to four digits, and upper-cases the extension:
// "out/page.bmp" with page 7 gives "out/page0007.BMP". Page 12345 keeps its five digits. Without
// an extension dot is npos, so substr takes the whole path and the number ends the name.
std::string numberedPictureName(const std::string& path, int page) {
    const std::size_t dot = extensionStart(path);
    char number[16];
    std::snprintf(number, sizeof number, "%.4d", page);
    return path.substr(0, dot) + number + upperExtension(path);
}

std::vector<std::string> writablePictureFormats() {
    std::vector<std::string> formats;
    for (const QByteArray& f : QImageWriter::supportedImageFormats()) formats.push_back(f.toLower().toStdString());
    // Qt lists TIFF only when its plugin is present, so both spellings are added if absent; the
    // names are already lower case, which lets the search prevent duplicates.
    for (const char* own : {"tif", "tiff"})
        if (std::find(formats.begin(), formats.end(), own) == formats.end()) formats.emplace_back(own);
    std::sort(formats.begin(), formats.end());
    return formats;
}

// Builds the description|pattern pairs that wDialog takes, the combined entry first. With only bmp
// and tif the result is "All pictures (*.bmp;*.tif)|*.bmp;*.tif|BMP picture (*.bmp)|*.bmp|TIF
// picture (*.tif)|*.tif".
std::string pictureFilter() {
    const std::vector<std::string> formats = writablePictureFormats();
    std::string all;
    for (const std::string& f : formats) all += (all.empty() ? "*." : ";*.") + f;
    std::string filter = "All pictures (" + all + ")|" + all;
    for (const std::string& f : formats) filter += "|" + asciiUpper(f) + " picture (*." + f + ")|*." + f;
    return filter;
}

}  // namespace lumeck
