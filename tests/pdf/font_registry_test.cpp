// The font registry on its own: what it reads from a face and how it keys
// font resources.
#include "pdf/pdf_fonts.h"
#include "pdf/pdf_output.h"
#include "platform/font_metrics.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace lumeck;
using namespace lumeck::pdf;

namespace {

Font arial(bool bold, bool italic) {
    Font f;
    f.name = "Arial";
    f.size = 12;
    f.height = 100;
    f.bold = bold;
    f.italic = italic;
    return f;
}

TEST(FontRegistry, FaceWithoutTheAskedStyleIsEmboldenedAndSlanted) {
    QTemporaryDir dir;
    ObjectFile out((dir.path() + "/fonts.pdf").toStdString());
    FontRegistry reg(out, FontMode::EmbedSubset);
    Font wanted = arial(true, true);
    // The regular face measured for a bold italic request: the style has to
    // be made up by the canvas.
    FontResource& plain = reg.resourceFor(wanted, fontMetrics(arial(false, false)), 1.0);
    EXPECT_TRUE(plain.lacksBold(wanted));
    EXPECT_TRUE(plain.lacksItalic(wanted));
    FontResource& real = reg.resourceFor(wanted, fontMetrics(wanted), 1.0);
    EXPECT_FALSE(real.lacksBold(wanted));
    EXPECT_FALSE(real.lacksItalic(wanted));
    EXPECT_NE(plain.object, real.object);
}

TEST(FontRegistry, OneResourcePerFaceHeightAndAspect) {
    QTemporaryDir dir;
    ObjectFile out((dir.path() + "/fonts.pdf").toStdString());
    FontRegistry reg(out, FontMode::EmbedSubset);
    Font f = arial(false, false);
    const FontMetrics& fm = fontMetrics(f);
    FontResource& a = reg.resourceFor(f, fm, 1.0);
    EXPECT_EQ(&a, &reg.resourceFor(f, fm, 1.0));
    Font colored = f;
    colored.color = rgb(255, 0, 0);
    colored.underline = true;
    EXPECT_EQ(&a, &reg.resourceFor(colored, fm, 1.0));  // drawing attributes share the font
    Font larger = f;
    larger.height = 120;
    EXPECT_NE(&a, &reg.resourceFor(larger, fontMetrics(larger), 1.0));
    EXPECT_NE(&a, &reg.resourceFor(f, fm, 2.0));
    // Widths are the advances in thousandths of the em (scaled by the aspect).
    EXPECT_DOUBLE_EQ(a.width['A'], fm.advance['A'] * 10.0);
    EXPECT_DOUBLE_EQ(reg.resourceFor(f, fm, 2.0).width['A'], fm.advance['A'] * 5.0);
}

TEST(FontRegistry, ControlBytesAreNotDrawn) {
    QTemporaryDir dir;
    ObjectFile out((dir.path() + "/fonts.pdf").toStdString());
    FontRegistry reg(out, FontMode::EmbedSubset);
    Font f = arial(false, false);
    FontResource& r = reg.resourceFor(f, fontMetrics(f), 1.0);
    EXPECT_FALSE(r.drawable('\t'));
    EXPECT_TRUE(r.drawable('A'));
    EXPECT_TRUE(r.drawable(0xE9));
}

}  // namespace
