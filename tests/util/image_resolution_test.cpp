/*
 * Checks how a picture's resolution in dots per inch is read from BMP and JPEG headers, and how
 * the file extension picks the reader. The fixture builds small byte strings that carry a chosen
 * density; the tests store them with the inherited write and hand its result to the reader. A
 * header without a usable density gives 0 from the two readers, while imageResolution turns that
 * into 96 and keeps 0 for a path that is missing or a folder.
 */
#include "util/image_resolution.h"

#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace lumeck;
namespace fs = std::filesystem;

namespace {

class ImageFiles : public ScratchFolder {
protected:
    // A BMP header whose horizontal pixels-per-metre field is perMetre.
    static std::string bmp(unsigned perMetre) {
        std::string bytes(54, '\0');
        bytes[0] = 'B';
        bytes[1] = 'M';
        // The field is stored low byte first from offset 38: 2835 is 0x0B13, so byte 38 holds 0x13
        // and byte 39 holds 0x0B.
        for (int i = 0; i < 4; ++i) bytes[38 + i] = static_cast<char>((perMetre >> (8 * i)) & 0xFF);
        return bytes;
    }

    // A JPEG start with an APP0 JFIF segment after `padding` bytes of other
    // data, horizontal density dx.
    static std::string jpeg(unsigned dx, std::size_t padding = 0, char unit = 1) {
        std::string bytes = "\xFF\xD8";
        bytes += std::string(padding, 'x');
        bytes += "\xFF\xE0";
        // The explicit lengths keep the zero bytes, at which a plain C string would end. The value
        // 0x10 counts itself and the rest of the segment: 2 + 5 + 2 + 1 + 4 + 2 = 16.
        bytes += std::string("\0\x10", 2);
        bytes += std::string("JFIF\0", 5);
        bytes += std::string("\x01\x01", 2);
        bytes += unit;
        // High byte first, unlike the BMP field: 300 is 0x012C and is written as 0x01, 0x2C.
        bytes += static_cast<char>(dx >> 8);
        bytes += static_cast<char>(dx & 0xFF);
        bytes += std::string("\x00\x48\x00\x00", 4);
        bytes += std::string(40, '\0');
        return bytes;
    }

};

TEST_F(ImageFiles, BmpResolutionReadsTheLowHalfOfPixelsPerMetre) {
    EXPECT_EQ(bmpResolution(write("a.bmp", bmp(2835))), 72);   // 72.0 dpi
    EXPECT_EQ(bmpResolution(write("b.bmp", bmp(11811))), 300);
    EXPECT_EQ(bmpResolution(write("c.bmp", bmp(3780))), 96);
    // Only 16 bits are read: 0x10000 + 3780 reads as 3780.
    EXPECT_EQ(bmpResolution(write("d.bmp", bmp(0x10000 + 3780))), 96);
    // 39 bytes end at offset 38, so only the first byte of the field exists.
    EXPECT_EQ(bmpResolution(write("short.bmp", std::string(39, 'B'))), 0);
    EXPECT_EQ(bmpResolution(write("empty.bmp", "")), 0);
}

TEST_F(ImageFiles, BmpResolutionRoundsToTheNearestInteger) {
    // 177 / 39.370079 = 4.4958; 138 / 39.370079 = 3.5052; 59 / 39.370079 = 1.4986
    EXPECT_EQ(bmpResolution(write("r1.bmp", bmp(177))), 4);
    EXPECT_EQ(bmpResolution(write("r2.bmp", bmp(138))), 4);
    EXPECT_EQ(bmpResolution(write("r3.bmp", bmp(59))), 1);  // 1.4986
}

TEST_F(ImageFiles, JpegResolutionReadsTheJfifDensity) {
    EXPECT_EQ(jpegResolution(write("a.jpg", jpeg(300))), 300);
    EXPECT_EQ(jpegResolution(write("b.jpg", jpeg(0x1234))), 0x1234);
    // Dots per centimetre are turned into dots per inch; a density that only
    // gives the pixels' aspect is no resolution.
    EXPECT_EQ(jpegResolution(write("c.jpg", jpeg(200, 0, 2))), 508);
    EXPECT_EQ(jpegResolution(write("c0.jpg", jpeg(1, 0, 0))), 0);
    EXPECT_EQ(jpegResolution(write("c3.jpg", jpeg(300, 0, 3))), 0);
    // The marker must start within the first 50 bytes.
    EXPECT_EQ(jpegResolution(write("d.jpg", jpeg(150, 36))), 150);   // JFIF at 42
    EXPECT_EQ(jpegResolution(write("e.jpg", jpeg(150, 60))), 0);
    EXPECT_EQ(jpegResolution(write("f.jpg", std::string("\xFF\xD8 no header at all"))), 0);
    EXPECT_EQ(jpegResolution(write("g.jpg", "")), 0);
}

TEST_F(ImageFiles, JpegWhoseDensityIsCutOffGivesZero) {
    // The density lies at offsets 50 and 51 here, so the cut keeps its high byte only; half a
    // value must not pass as a result.
    std::string bytes = jpeg(300, 36).substr(0, 51);  // ends inside the density
    EXPECT_EQ(jpegResolution(write("cut.jpg", bytes)), 0);
}

TEST_F(ImageFiles, ImageResolutionChoosesByExtension) {
    write("pic.jpg", jpeg(300));
    write("PIC2.JPG", jpeg(200));
    write("pic.jpeg", jpeg(300));
    write("plain.jpg", "\xFF\xD8 nothing");
    write("pic.bmp", bmp(11811));
    write("zero.bmp", bmp(0));
    // BMP bytes under another extension give 96, since the name decides and not the content.
    write("pic.png", bmp(11811));
    write("noext", jpeg(300));
    // std::filesystem reports no extension for a name that is only ".jpg", so a choice resting on
    // path::extension() would miss this case.
    write(".jpg", jpeg(150));
    fs::create_directory(folder_ / "folder.jpg");
    const std::pair<const char*, int> cases[] = {
        {"pic.jpg", 300},  {"PIC2.JPG", 200}, {"pic.jpeg", 96}, {"plain.jpg", 96}, {"pic.bmp", 300},
        {"zero.bmp", 96},  {"pic.png", 96},   {"noext", 96},    {"missing.jpg", 0},
        {".jpg", 150},     {"folder.jpg", 0},
    };
    for (const auto& [name, dpi] : cases) EXPECT_EQ(imageResolution((folder_ / name).string()), dpi) << name;
}

TEST_F(ImageFiles, UnreadableFilesRaiseAnError) {
    EXPECT_THROW(bmpResolution((folder_ / "missing.bmp").string()), std::runtime_error);
    EXPECT_THROW(jpegResolution((folder_ / "missing.jpg").string()), std::runtime_error);
}

}  // namespace
