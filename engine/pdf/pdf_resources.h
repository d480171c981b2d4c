// Page resources shared by the whole document and written once: pictures
// as image XObjects (one per distinct picture and transparent colour,
// written when first drawn) and the tiling patterns of hatched brushes.
#pragma once

#include "platform/canvas.h"

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

namespace lumeck::pdf {

class ObjectFile;

struct ResourceRef {
    std::string name;  // "Im1", "P1"
    int object = 0;
};

class ImageStore {
public:
    explicit ImageStore(ObjectFile& out) : out_(out) {}
    // The image XObject for the picture with the transparent colour
    // (clNone: none); written to the file on first use.
    const ResourceRef& use(const Picture& pic, Color transparent);
    std::size_t size() const { return images_.size(); }

private:
    int write(const QImage& image, Color transparent);
    ObjectFile& out_;
    std::map<std::pair<std::uint64_t, Color>, ResourceRef> images_;
};

// Hatch patterns are uncoloured tiling patterns in device dots, sized like
// a screen hatch (8 pixels at 96 dpi) at the page's resolution.
class HatchStore {
public:
    explicit HatchStore(ObjectFile& out) : out_(out) {}
    const ResourceRef& use(BrushStyle style, int dpiX, int dpiY);

private:
    ObjectFile& out_;
    std::map<std::tuple<int, int, int>, ResourceRef> patterns_;
};

}  // namespace lumeck::pdf
