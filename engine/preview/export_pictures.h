// The rules of the picture export that need no window: the colour depths
// and TIF compressions the export dialog offers, the conversion of a page
// picture into a depth, the compressions each depth can be stored with,
// the TIF= words, the numbered names of single pictures and the filter of
// the picture formats this program writes.
#pragma once

#include "report/state.h"

#include <QImage>

#include <string>
#include <vector>

namespace lumeck {

// The colour depths of the exported pictures are the run's ExportFormat,
// in the order the dialog offers them.
using PictureDepth = ExportFormat;

// The TIF compressions, in the order the dialog offers them.
enum class TifCompression { None, PackBits, Group3OneD, Group3TwoD, Group4, ZLib, Jpeg };

// The picture in the depth: black and white (one bit, threshold), 16 or 256
// levels of gray, 16 colours (the standard palette) or 256 colours (an
// indexed picture) as indexed or gray pictures, true colour as 32-bit RGB.
QImage exportPicture(const QImage& picture, PictureDepth depth);

// The compression a TIF page of the depth is stored with: black and white
// keeps every compression but JPEG (which becomes CCITT group 4); 16 gray
// levels, 16 and 256 colours keep none, PackBits and ZLib; 256 gray levels
// and true colour also JPEG. Any other becomes ZLib.
TifCompression fitTifCompression(TifCompression wanted, PictureDepth depth);

// The compression a TIF= word names ("NONE", "PACKBITS", "GROUP3_1D",
// "GROUP3_2D", "GROUP4", "ZLIB", "JPEG"); CCITT group 4 for any other word,
// the empty one included.
TifCompression tifCompressionFromWord(const std::string& word);

// The depth single JPEG pictures are written in: black and white and 16
// gray levels become 256 gray levels, the colour depths true colour.
PictureDepth jpegDepth(PictureDepth depth);

// The file of page `page` of a picture export to path: the path less its
// extension, the page number with at least four digits, then the extension
// upper-cased ("report.png", page 1: "report0001.PNG"). Only the file name
// counts: a dot in a folder's name is no extension.
std::string numberedPictureName(const std::string& path, int page);

// The extension of the file name of path with its dot, upper-cased
// (".PNG"); empty when the file name has none. A dot in a folder's name
// is no extension.
std::string upperExtension(const std::string& path);

// The lower-case extensions (without dot) of every picture format this
// program writes: those Qt's writers take here, and TIF through libtiff.
std::vector<std::string> writablePictureFormats();

// The save dialog's filter for pictures: "All pictures (*.bmp *.jpg ...)"
// first, then one pair a format ("BMP picture (*.bmp)|*.bmp|..."), in the
// form "description|pattern|description|pattern".
std::string pictureFilter();

}  // namespace lumeck
