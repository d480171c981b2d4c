// Test support for barcodes as a user gets them: a report run by the
// interpreter prints on a virtual printer (300 or 600 dots per inch, no
// offsets), the job's PDF is rendered by pdftoppm at the printer's
// resolution, and the page is read back by real decoders (zxing-cpp and
// zbar) or measured dot by dot.
#pragma once

#include "printers/printers.h"
#include "report/interpreter.h"

#include <gtest/gtest.h>

#include <QProcess>
#include "support/working_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace lumeck::testing {

// A grey page as pdftoppm renders it: 0 black, 255 white.
struct GrayImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    bool dark(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] < 128; }
    // The part of the page inside r (clipped to the page).
    GrayImage crop(int left, int top, int right, int bottom) const {
        left = std::max(0, left);
        top = std::max(0, top);
        right = std::min(width, right);
        bottom = std::min(height, bottom);
        GrayImage out;
        out.width = std::max(0, right - left);
        out.height = std::max(0, bottom - top);
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                out.pixels.push_back(pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]);
        return out;
    }
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Page `page` of a PDF at dpi dots per inch (pdftoppm, grey); an empty
// image when pdftoppm fails.
inline GrayImage renderPdfPage(const std::string& pdf, int page, int dpi, const std::string& scratch) {
    const std::string prefix = scratch + "/page";
    QProcess p;
    p.start("pdftoppm", {"-gray", "-r", QString::number(dpi), "-f", QString::number(page), "-l", QString::number(page),
                         "-singlefile", QString::fromStdString(pdf), QString::fromStdString(prefix)});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    const std::string bytes = readFile(prefix + ".pgm");
    // P5 header: magic, width, height, maximum, one blank, then the pixels.
    std::istringstream header(bytes);
    std::string magic;
    GrayImage image;
    int maximum = 0;
    header >> magic >> image.width >> image.height >> maximum;
    if (magic != "P5" || maximum != 255) return {};
    const std::size_t start = std::size_t(header.tellg()) + 1;
    image.pixels.assign(bytes.begin() + std::ptrdiff_t(start), bytes.end());
    if (image.pixels.size() != std::size_t(image.width) * std::size_t(image.height)) return {};
    return image;
}

// The formats zxing-cpp is asked for.
enum class ZxingFormat {
    Ean13,
    Ean8,
    UpcA,
    UpcE,
    Code39,
    Code93,
    Code128,
    Itf,
    Codabar,
    DataMatrix,
    QrCode,
    Pdf417,
    MaxiCode
};
// What zxing-cpp reads in the image (pure: the symbol alone, upright): its
// bytes, or "<none>".
std::string zxingRead(const GrayImage& image, ZxingFormat format, bool pure = false);

// The symbologies zbar is asked for.
enum class ZbarFormat { Ean2, Ean5 };
// What zbar reads in the image (that symbology alone): the data of the
// first symbol, or "<none>".
std::string zbarRead(const GrayImage& image, ZbarFormat format);

// Runs reports on one virtual printer at a resolution and hands back the
// pages of the job they printed.
class PrintedReportTest : public ::testing::Test, protected WorkingFolder {
protected:
    EngineContext ctx;
    Interpreter interp{ctx};

    void SetUp() override {
        enter();
    }
    void TearDown() override {
        leave();
        ::unsetenv("LUMECK_PRINTERS");
        setPrinterSystem(nullptr);
    }

    // Prints the report on a printer of dpi dots per inch; the PDF of its
    // job (empty when none was written).
    std::string print(const std::string& report, int dpi) {
        const std::string out = "out" + std::to_string(dpi) + "-" + std::to_string(++runs_);
        std::ofstream(folder + "/printers.ini")
            << "[Barcode Printer]\ndpi = " << dpi << "\npaper = A4\noffset = 0,0\ndefault = yes\noutput = " << out
            << "\n";
        ::setenv("LUMECK_PRINTERS", (folder + "/printers.ini").c_str(), 1);
        setPrinterSystem(nullptr);
        std::ofstream(folder + "/report.txt", std::ios::binary) << report;
        interp.reportFileName = folder + "/report.txt";
        interp.FillFile();
        const std::string pdf = folder + "/" + out + "/0001.pdf";
        return std::filesystem::exists(pdf) ? pdf : std::string();
    }

    // The first page of the report as printed at dpi.
    GrayImage printedPage(const std::string& report, int dpi) {
        const std::string pdf = print(report, dpi);
        EXPECT_FALSE(pdf.empty()) << "no job was printed";
        if (pdf.empty()) return {};
        return renderPdfPage(pdf, 1, dpi, folder);
    }

private:
    int runs_ = 0;
};

}  // namespace lumeck::testing
