// Multi-page TIF files through libtiff.
#include "tiff_document.h"

#include <tiffio.h>

#include <cstdio>
#include <vector>

namespace lumeck {

namespace {

// How one pixel is stored: the bits of a sample, the samples per pixel, and what their values
// mean.
struct Layout {
    int bitsPerSample = 8;
    int samples = 1;
    int photometric = PHOTOMETRIC_MINISBLACK;
};

// packRow and the colour map in addPage follow this choice, so a new depth needs a matching branch
// there.
Layout layoutOf(PictureDepth depth) {
    switch (depth) {
    case PictureDepth::BlackWhite: return {1, 1, PHOTOMETRIC_MINISWHITE};
    case PictureDepth::Gray16: return {4, 1, PHOTOMETRIC_MINISBLACK};
    case PictureDepth::Gray256: return {8, 1, PHOTOMETRIC_MINISBLACK};
    case PictureDepth::Color16: return {4, 1, PHOTOMETRIC_PALETTE};
    case PictureDepth::Color256: return {8, 1, PHOTOMETRIC_PALETTE};
    case PictureDepth::TrueColor: break;
    }
    return {8, 3, PHOTOMETRIC_RGB};
}

// Both Group 3 kinds share one tag; the options addPage sets afterwards tell them apart.
uint16_t compressionTag(TifCompression c) {
    switch (c) {
    case TifCompression::None: return COMPRESSION_NONE;
    case TifCompression::PackBits: return COMPRESSION_PACKBITS;
    case TifCompression::Group3OneD:
    case TifCompression::Group3TwoD: return COMPRESSION_CCITTFAX3;
    case TifCompression::Group4: return COMPRESSION_CCITTFAX4;
    case TifCompression::ZLib: return COMPRESSION_ADOBE_DEFLATE;
    case TifCompression::Jpeg: break;
    }
    return COMPRESSION_JPEG;
}

// One row of the converted picture in the file's sample layout.
void packRow(const QImage& image, int y, const Layout& layout, std::vector<uint8_t>& row) {
    const int w = image.width();
    // The 1-bit and 4-bit branches only OR bits in, so dots of the row before would otherwise
    // remain.
    std::fill(row.begin(), row.end(), 0);
    // The cast needs 32-bit pixels, and the palette and grey branches below read one byte per
    // pixel; exportPicture has to deliver the format that goes with the depth.
    if (layout.samples == 3) {
        const auto* in = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            row[std::size_t(3 * x)] = uint8_t(qRed(in[x]));
            row[std::size_t(3 * x + 1)] = uint8_t(qGreen(in[x]));
            row[std::size_t(3 * x + 2)] = uint8_t(qBlue(in[x]));
        }
        return;
    }
    // The leftmost dot is the highest bit: a black dot at x = 10 sets 0x20 in byte 1.
    if (layout.bitsPerSample == 1) {
        // Min-is-white: a set bit is a black dot.
        for (int x = 0; x < w; ++x)
            if (qGray(image.pixel(x, y)) < 128) row[std::size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        return;
    }
    const uchar* in = image.constScanLine(y);
    if (layout.bitsPerSample == 4) {
        // The even pixel takes the high half of the byte: values 3 and 10 become 0x3a.
        for (int x = 0; x < w; ++x) row[std::size_t(x / 2)] |= uint8_t((in[x] & 0x0f) << (x % 2 ? 0 : 4));
        return;
    }
    // Copies w bytes and not the whole scan line, because QImage pads its lines to four bytes: a
    // width of 10 takes 12.
    std::copy(in, in + w, row.begin());
}

}  // namespace

// libtiff calls this with the document given at opening. The text is cut to the buffer and
// replaces the one before, and fail adds it to its exception.
int TiffDocument::onError(tiff*, void* self, const char* module, const char* format, va_list args) {
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    auto* doc = static_cast<TiffDocument*>(self);
    doc->lastError_ = module && *module ? std::string(module) + ": " + text : std::string(text);
    return 1;  // said through the error the document raises
}

namespace {
int ignoreWarning(tiff*, void*, const char*, const char*, va_list) { return 1; }
}  // namespace

// The handlers are set for this file alone, not for the whole process. They hold this object's
// address, so it must not move while the file is open.
TiffDocument::TiffDocument(const std::string& path) : path_(path) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, &TiffDocument::onError, this);
    TIFFOpenOptionsSetWarningHandlerExtR(options, &ignoreWarning, nullptr);
    tif_ = TIFFOpenExt(path.c_str(), "w", options);
    // libtiff has taken over the handlers by now, and freeing comes before the check because fail
    // throws.
    TIFFOpenOptionsFree(options);
    if (!tif_) fail("cannot be created");
}

// Closes without reporting an error; a caller who needs to know whether the data was written calls
// close() first.
TiffDocument::~TiffDocument() {
    if (tif_) TIFFClose(tif_);
}

// Does not return: the checks that call it rely on the exception to stop them from going on.
void TiffDocument::fail(const std::string& what) {
    std::string text = "The TIF file " + path_ + " " + what;
    if (!lastError_.empty()) text += " (" + lastError_ + ")";
    throw TiffError(text + ".");
}

// Adds one page as a TIFF directory of its own: first the tags, then the colour map if there is
// one, then the rows from top to bottom. Any failure leaves by exception before the page is
// counted.
void TiffDocument::addPage(const QImage& picture, PictureDepth depth, TifCompression compression, int dpiX, int dpiY) {
    if (!tif_) fail("is closed");
    const QImage image = exportPicture(picture, depth);
    if (image.isNull()) fail("gets an empty page");
    const Layout layout = layoutOf(depth);
    const uint16_t method = compressionTag(compression);
    const uint32_t width = uint32_t(image.width());
    const uint32_t height = uint32_t(image.height());

    TIFFSetField(tif_, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
    TIFFSetField(tif_, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif_, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif_, TIFFTAG_BITSPERSAMPLE, uint16_t(layout.bitsPerSample));
    TIFFSetField(tif_, TIFFTAG_SAMPLESPERPIXEL, uint16_t(layout.samples));
    TIFFSetField(tif_, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif_, TIFFTAG_PHOTOMETRIC, uint16_t(layout.photometric));
    TIFFSetField(tif_, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(tif_, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // Must come before the options below, since libtiff knows the tags of a codec only once that
    // compression is set.
    if (!TIFFSetField(tif_, TIFFTAG_COMPRESSION, method)) fail("cannot take the compression asked for");
    if (compression == TifCompression::Group3OneD) TIFFSetField(tif_, TIFFTAG_GROUP3OPTIONS, uint32_t(0));
    if (compression == TifCompression::Group3TwoD)
        TIFFSetField(tif_, TIFFTAG_GROUP3OPTIONS, uint32_t(GROUP3OPT_2DENCODING));
    if (compression == TifCompression::Jpeg) TIFFSetField(tif_, TIFFTAG_JPEGQUALITY, 75);
    if (compression == TifCompression::ZLib) TIFFSetField(tif_, TIFFTAG_PREDICTOR, PREDICTOR_NONE);
    TIFFSetField(tif_, TIFFTAG_XRESOLUTION, float(dpiX));
    TIFFSetField(tif_, TIFFTAG_YRESOLUTION, float(dpiY));
    TIFFSetField(tif_, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    // Pages count from 0, and a total of 0 means unknown, as pages are added one at a time.
    TIFFSetField(tif_, TIFFTAG_PAGENUMBER, uint16_t(pages_), uint16_t(0));
    // The default strip size depends on the row size and the compression, so those tags are set
    // earlier.
    TIFFSetField(tif_, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif_, 0));

    std::vector<uint16_t> red, green, blue;
    if (layout.photometric == PHOTOMETRIC_PALETTE) {
        // 16 entries for 4 bits and 256 for 8. A shorter colour table leaves the rest black.
        const std::size_t entries = std::size_t(1) << layout.bitsPerSample;
        red.assign(entries, 0);
        green.assign(entries, 0);
        blue.assign(entries, 0);
        const QList<QRgb> table = image.colorTable();
        for (std::size_t i = 0; i < entries && i < std::size_t(table.size()); ++i) {
            // The map holds 16-bit values; times 257 spreads the range exactly, so 255 becomes
            // 65535 and 128 becomes 32896.
            red[i] = uint16_t(qRed(table[qsizetype(i)]) * 257);
            green[i] = uint16_t(qGreen(table[qsizetype(i)]) * 257);
            blue[i] = uint16_t(qBlue(table[qsizetype(i)]) * 257);
        }
        TIFFSetField(tif_, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
    }

    // The size follows from the tags set above: 10 pixels take 2 bytes at 1 bit and 30 bytes in
    // RGB.
    std::vector<uint8_t> row(std::size_t(TIFFScanlineSize(tif_)));
    for (uint32_t y = 0; y < height; ++y) {
        packRow(image, int(y), layout, row);
        if (TIFFWriteScanline(tif_, row.data(), y, 0) < 0) fail("cannot be written");
    }
    // Finishes this page and starts an empty directory, so the next page sets its tags afresh.
    if (!TIFFWriteDirectory(tif_)) fail("cannot be written");
    ++pages_;
}

void TiffDocument::close() {
    if (!tif_) return;
    // TIFFClose returns nothing, so the flush before it is what shows a failed write.
    const bool flushed = TIFFFlush(tif_) != 0;
    TIFFClose(tif_);
    // Cleared before fail can throw, so the destructor does not close the file twice and a later
    // addPage reports it as closed.
    tif_ = nullptr;
    if (!flushed) fail("cannot be written");
}

}  // namespace lumeck
