// What the PDF writer's tests share: A4 pages at 600 dpi, fonts sized for
// them, and a fixture with a scratch folder and qpdf's structure check.
#pragma once

#include "pdf_tools.h"

#include "pdf/pdf_writer.h"
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace pdftest {

constexpr int kDpi = 600;
// A4 at 600 dpi.
constexpr int kA4W = 4960, kA4H = 7016;

inline lumeck::Font makeFont(const std::string& name, double size, bool bold = false, bool italic = false,
                             int dpi = kDpi) {
    lumeck::Font f;
    f.name = name;
    f.size = size;
    f.height = static_cast<int>(std::lround(size * dpi / 72.0));
    f.bold = bold;
    f.italic = italic;
    return f;
}

inline lumeck::pdf::PageSetup a4(bool landscape = false, int originX = 0, int originY = 0) {
    lumeck::pdf::PageSetup s;
    s.widthDots = landscape ? kA4H : kA4W;
    s.heightDots = landscape ? kA4W : kA4H;
    s.dpiX = s.dpiY = kDpi;
    s.originX = originX;
    s.originY = originY;
    return s;
}

class PdfWriterTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string path(const char* name) const { return (dir.path() + "/" + name).toStdString(); }

    static void expectQpdfClean(const std::string& file) {
        ToolResult r = runTool("qpdf", {"--check", q(file)});
        EXPECT_EQ(r.exitCode, 0) << r.out;
        EXPECT_NE(r.out.find("No syntax or stream encoding errors"), std::string::npos) << r.out;
    }
};

}  // namespace pdftest
