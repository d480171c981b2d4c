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

TEST(FontRegistry, ResourcesStayTheSameAcrossManyFontsAndFollowExcludedFonts) {
    QTemporaryDir dir;
    ObjectFile out((dir.path() + "/fonts.pdf").toStdString());
    FontRegistry reg(out, FontMode::EmbedSubset);
    // More fonts than are kept at hand: each comes back as its own resource.
    std::vector<FontResource*> first;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 40; ++i) {
            Font f = arial(i % 2 == 1, false);
            f.height = 60 + i;
            FontResource* r = &reg.resourceFor(f, fontMetrics(f), 1.0);
            if (round == 0) first.push_back(r);
            else EXPECT_EQ(r, first[std::size_t(i)]) << i;
        }
    }
    Font f = arial(false, false);
    ASSERT_EQ(reg.resourceFor(f, fontMetrics(f), 1.0).kind, FontResource::Kind::Composite);
    // A family excluded from embedding now: the same font gets a simple resource.
    reg.setExcludedFonts({"arial"});
    EXPECT_EQ(reg.resourceFor(f, fontMetrics(f), 1.0).kind, FontResource::Kind::Simple);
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
