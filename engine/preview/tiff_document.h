// A multi-page TIF file written page by page through libtiff: each page is
// a picture of one of the export's colour depths, stored with one of the
// TIF compressions and a resolution of its own. The file is created (or
// emptied) when the document opens and every page is appended to it as it
// comes, so a document of thousands of pages never holds more than one.
#pragma once

#include "export_pictures.h"

#include <QImage>

#include <cstdarg>
#include <stdexcept>
#include <string>

struct tiff;

namespace lumeck {

// A TIF file that cannot be created or written: the text names the file and
// what libtiff said.
class TiffError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TiffDocument {
public:
    // Creates the file at path, or empties it when it exists; TiffError
    // when it cannot.
    explicit TiffDocument(const std::string& path);
    ~TiffDocument();  // closes the file; never throws
    TiffDocument(const TiffDocument&) = delete;
    TiffDocument& operator=(const TiffDocument&) = delete;

    // Appends the picture as the next page, in the depth and compression
    // given, at dpiX x dpiY dots per inch. The picture may be of any
    // format: it is turned into the depth first (exportPicture). The CCITT
    // compressions take only black and white pages; the caller fits the
    // compression to the depth (fitTifCompression). TiffError when the page
    // cannot be written.
    void addPage(const QImage& picture, PictureDepth depth, TifCompression compression, int dpiX, int dpiY);

    // Closes the file; TiffError when its last directory cannot be written.
    void close();

    int pageCount() const { return pages_; }

private:
    [[noreturn]] void fail(const std::string& what);

    std::string path_;
    tiff* tif_ = nullptr;
    int pages_ = 0;
    std::string lastError_;  // what libtiff said last
    static int onError(tiff*, void* self, const char* module, const char* format, va_list args);
};

}  // namespace lumeck
