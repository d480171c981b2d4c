/*
 * Turns pictures and hatch brushes into PDF objects, writing each distinct one once and returning
 * its resource name and object number on later use. Both stores look up a key first and write on a
 * miss, through the shared object file. Images become 8-bit gray or RGB streams with transparency
 * as a soft mask or a colour key, and hatches become small tiling patterns.
 */
#include "pdf_resources.h"

#include "pdf_output.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace lumeck::pdf {

namespace {

// An alpha channel alone isn't enough: an image whose pixels are all opaque counts as opaque and
// is spared a soft mask.
bool hasTransparentPixels(const QImage& img) {
    if (!img.hasAlphaChannel()) return false;
    QImage a = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        auto* row = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (qAlpha(row[x]) != 255) return true;
    }
    return false;
}

// The rows of an image without their padding.
std::string packedRows(const QImage& img, int bytesPerPixel) {
    std::string data;
    size_t rowBytes = size_t(img.width()) * bytesPerPixel;
    data.reserve(rowBytes * img.height());
    for (int y = 0; y < img.height(); ++y)
        data.append(reinterpret_cast<const char*>(img.constScanLine(y)), rowBytes);
    return data;
}

// A colour-key mask takes a lowest and a highest value per component; the same number twice
// matches exactly that value, so 255 gives "255 255".
std::string colorKey(int v) {
    std::string s;
    appendInteger(s, v);
    s += ' ';
    appendInteger(s, v);
    return s;
}

}  // namespace

const ResourceRef& ImageStore::use(const Picture& pic, Color transparent) {
    // Bits above the 24 of the colour are dropped, so colours that differ just there share one
    // entry. clNone is left as it is, since it means no transparent colour.
    if (transparent != clNone) transparent &= 0xFFFFFF;
    auto key = std::make_pair(pic.id, transparent);
    // On a hit the pixels aren't looked at, so an id must stand for the same picture for as long
    // as the store is used.
    auto it = images_.find(key);
    if (it != images_.end()) return it->second;
    ResourceRef ref;
    ref.name = "Im" + std::to_string(images_.size() + 1);
    ref.object = write(*pic.image, transparent);
    return images_.emplace(key, ref).first->second;
}

int ImageStore::write(const QImage& image, Color transparent) {
    const int w = image.width(), h = image.height();
    bool alpha = hasTransparentPixels(image);
    bool gray = image.isGrayscale();
    int tr = redOf(transparent), tg = greenOf(transparent), tb = blueOf(transparent);

    std::string dict = "/Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " +
                       std::to_string(h) + " /BitsPerComponent 8 /ColorSpace ";
    std::string pixels;
    if (alpha) {
        // The alpha channel becomes a soft mask; the transparent colour, if
        // any, is folded into it.
        QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
        std::string mask;
        mask.reserve(size_t(w) * h);
        pixels.reserve(size_t(w) * h * (gray ? 1 : 3));
        for (int y = 0; y < h; ++y) {
            const uchar* row = rgba.constScanLine(y);
            for (int x = 0; x < w; ++x) {
                const uchar* p = row + 4 * x;
                // The match is exact; a pixel one step away from the transparent colour keeps its
                // own alpha. Folding the key in is needed because a soft mask overrides a /Mask
                // entry in the same image.
                bool keyed = transparent != clNone && p[0] == tr && p[1] == tg && p[2] == tb;
                mask += char(keyed ? 0 : p[3]);
                if (gray) {
                    // In a gray image red, green and blue are equal, so the first byte is the gray
                    // value.
                    pixels += char(p[0]);
                } else {
                    pixels.append(reinterpret_cast<const char*>(p), 3);
                }
            }
        }
        // The mask is an object of its own, and its number must be known before the image's
        // dictionary can refer to it.
        int smask = out_.allocate();
        out_.writeStream(smask,
                         "/Type /XObject /Subtype /Image /Width " + std::to_string(w) + " /Height " +
                             std::to_string(h) + " /BitsPerComponent 8 /ColorSpace /DeviceGray",
                         mask, true);
        dict += gray ? "/DeviceGray" : "/DeviceRGB";
        dict += " /SMask " + std::to_string(smask) + " 0 R";
    } else if (gray) {
        pixels = packedRows(image.convertToFormat(QImage::Format_Grayscale8), 1);
        dict += "/DeviceGray";
        // A transparent colour that isn't gray can't occur in a gray image, so no mask is written
        // for it.
        if (transparent != clNone && tr == tg && tg == tb) dict += " /Mask [" + colorKey(tr) + "]";
    } else {
        pixels = packedRows(image.convertToFormat(QImage::Format_RGB888), 3);
        dict += "/DeviceRGB";
        // Magenta gives /Mask [255 255 0 0 255 255].
        if (transparent != clNone)
            dict += " /Mask [" + colorKey(tr) + ' ' + colorKey(tg) + ' ' + colorKey(tb) + "]";
    }
    int obj = out_.allocate();
    out_.writeStream(obj, dict, pixels, true);
    return obj;
}

const ResourceRef& HatchStore::use(BrushStyle style, int dpiX, int dpiY) {
    // The resolution is part of the key because tile size, line width and matrix all depend on it.
    auto key = std::make_tuple(int(style), dpiX, dpiY);
    auto it = patterns_.find(key);
    if (it != patterns_.end()) return it->second;

    // Pattern space: device dots, y up (the pattern matrix maps to the
    // default page space, not to the page's flipped dot space).
    int dpi = std::max(dpiX, dpiY);
    // The tile is 8 dots at 96 dpi and grows with the resolution: 600 dpi gives a period of 50 and
    // a line width of 6. The lower bounds keep the tile at 8 dots and the line at 1 on coarser
    // devices.
    double period = std::max(8L, std::lround(8.0 * dpi / 96.0));
    double width = std::max(1L, std::lround(dpi / 96.0));
    std::string s;
    auto line = [&](double x0, double y0, double x1, double y1) {
        appendNumber(s, x0);
        s += ' ';
        appendNumber(s, y0);
        s += " m ";
        appendNumber(s, x1);
        s += ' ';
        appendNumber(s, y1);
        s += " l\n";
    };
    double p = period, mid = period / 2;
    bool horizontal = style == BrushStyle::Horizontal || style == BrushStyle::Cross;
    bool vertical = style == BrushStyle::Vertical || style == BrushStyle::Cross;
    bool falling = style == BrushStyle::FDiagonal || style == BrushStyle::DiagCross;  // "\" on the page
    bool rising = style == BrushStyle::BDiagonal || style == BrushStyle::DiagCross;   // "/" on the page
    if (horizontal) line(0, mid, p, mid);
    if (vertical) line(mid, 0, mid, p);
    // With period 8 the falling lines run (-8,8)-(0,0), (0,8)-(8,0) and (8,8)-(16,0). The middle
    // one crosses the tile; the outer two touch its corners and add the part of their stroke width
    // that falls inside.
    for (double k : {-p, 0.0, p}) {
        if (falling) line(k, p, k + p, 0);
        if (rising) line(k, 0, k + p, p);
    }
    std::string content;
    appendNumber(content, width);
    content += " w 0 J\n" + s + "S\n";

    // PaintType 2 is an uncoloured pattern: the content sets no colour, and the page supplies one
    // when it selects the pattern, so one object serves brushes of different colours. The matrix
    // scales dots to points, 0.12 at 600 dpi, so neither resolution may be 0.
    std::string dict = "/Type /Pattern /PatternType 1 /PaintType 2 /TilingType 1 /BBox [0 0 " + number(p) + ' ' +
                       number(p) + "] /XStep " + number(p) + " /YStep " + number(p) + " /Matrix [" +
                       number(72.0 / dpiX, 6) + " 0 0 " + number(72.0 / dpiY, 6) + " 0 0] /Resources <<>>";
    ResourceRef ref;
    ref.name = "P" + std::to_string(patterns_.size() + 1);
    ref.object = out_.allocate();
    out_.writeStream(ref.object, dict, content, true);
    return patterns_.emplace(key, ref).first->second;
}

}  // namespace lumeck::pdf
