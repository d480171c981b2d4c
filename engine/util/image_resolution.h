// The resolution stored in image files, for drawing them at their size.
#pragma once

#include <string>

namespace lumeck {

// Horizontal dots per inch from a BMP header; 0 when the file is too short.
// Throws std::runtime_error when the file cannot be opened.
int bmpResolution(const std::string& path);

// Horizontal density from the JFIF header among a JPEG's first 50 bytes; 0
// without one. Throws std::runtime_error when the file cannot be opened.
int jpegResolution(const std::string& path);

// Dots per inch for drawing an image file: 0 when it does not exist; from
// the header of a .BMP or .JPG file; 96 when nothing is known.
int imageResolution(const std::string& path);

}  // namespace lumeck
