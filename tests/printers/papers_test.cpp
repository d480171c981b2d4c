// The device-mode paper table and the page geometry of a device mode.
#include "printers/papers.h"

#include <gtest/gtest.h>

using namespace lumeck;

// Codes index the table directly: entry i holds code i + 1, so the reserved codes 48 and 49 need
// entries as well, with size 0 by 0, or each later code would slip. Sizes are in tenths of a
// millimetre, so A4 is 2100 by 2970.
TEST(Papers, TableHoldsTheSixtyEightNamesInDeviceModeOrder) {
    auto papers = standardPapers();
    ASSERT_EQ(papers.size(), 68u);
    for (std::size_t i = 0; i < papers.size(); ++i) EXPECT_EQ(papers[i].code, int(i) + 1);
    struct { int code; const char* name; int w, h; } cases[] = {
        {1, "LETTER", 2159, 2794},  {5, "LEGAL", 2159, 3556},       {8, "A3", 2970, 4200},
        {9, "A4", 2100, 2970},      {11, "A5", 1480, 2100},         {16, "10X14", 2540, 3556},
        {20, "ENV_10", 1048, 2413}, {27, "ENV_DL", 1100, 2200},     {47, "ENV_INVITE", 2200, 2200},
        {48, "RESERVED_48", 0, 0},  {49, "RESERVED_49", 0, 0},      {50, "LETTER_EXTRA", 2413, 3048},
        {66, "A2", 4200, 5940},     {68, "A3_EXTRA_TRANSVERSE", 3220, 4450},
    };
    for (const auto& c : cases) {
        const PaperInfo* p = standardPaper(c.code);
        // The loop stops here on null because the next lines read through the pointer.
        ASSERT_NE(p, nullptr) << c.code;
        EXPECT_EQ(p->name, c.name);
        EXPECT_EQ(p->width, c.w) << c.name;
        EXPECT_EQ(p->height, c.h) << c.name;
    }
    // 0 and 69 lie just outside the codes 1 to 68. Both give null rather than a nearby entry.
    EXPECT_EQ(standardPaper(0), nullptr);
    EXPECT_EQ(standardPaper(69), nullptr);
}

TEST(Papers, LookupByNameIgnoresCaseAndKnowsCustom) {
    EXPECT_EQ(paperCodeByName("A4"), 9);
    EXPECT_EQ(paperCodeByName("a4"), 9);
    EXPECT_EQ(paperCodeByName("Env_C5"), 28);
    EXPECT_EQ(paperCodeByName("CUSTOM"), dm::PaperUser);
    // Case is ignored but blanks are not trimmed. A name that is not found gives 0, which cannot
    // be mistaken for a paper because the codes start at 1.
    EXPECT_EQ(paperCodeByName("A4 "), 0);
    EXPECT_EQ(paperCodeByName(""), 0);
    EXPECT_EQ(paperNameOf(9), "A4");
    EXPECT_EQ(paperNameOf(dm::PaperUser), "CUSTOM");
    // A code without a name comes back as its decimal digits, so the text still tells which paper
    // was meant.
    EXPECT_EQ(paperNameOf(300), "300");
}

namespace {

PrinterCaps printer600(int offsetX = 0, int offsetY = 0) {
    PrinterCaps c;
    c.name = "P";
    c.dpiX = c.dpiY = 600;
    c.offsetX = offsetX;
    c.offsetY = offsetY;
    return c;
}

}  // namespace

// Dots are tenths of a millimetre times dpi over 254, rounded: 2100 * 600 / 254 = 4960.6 gives
// 4961, and 2970 gives 7016.
TEST(PageMetrics, A4At600DpiPortraitAndLandscape) {
    PrinterCaps caps = printer600(100, 120);
    DeviceMode mode;
    mode.paperSize = 9;
    PageMetrics p = pageMetricsFor(caps, mode);
    EXPECT_EQ(p.dpiX, 600);
    EXPECT_EQ(p.physicalWidth, 4961);   // 210 mm
    EXPECT_EQ(p.physicalHeight, 7016);  // 297 mm
    EXPECT_EQ(p.offsetX, 100);
    EXPECT_EQ(p.offsetY, 120);
    // The offset is taken off both opposite edges, hence twice 100 across and twice 120 down.
    EXPECT_EQ(p.printableWidth, 4961 - 200);
    EXPECT_EQ(p.printableHeight, 7016 - 240);

    // Turning the page exchanges width with height and also the two offsets, so each margin stays
    // with its own paper edge.
    mode.orientation = dm::OrientLandscape;
    PageMetrics l = pageMetricsFor(caps, mode);
    EXPECT_EQ(l.physicalWidth, 7016);
    EXPECT_EQ(l.physicalHeight, 4961);
    EXPECT_EQ(l.offsetX, 120);
    EXPECT_EQ(l.offsetY, 100);
    EXPECT_EQ(l.printableWidth, 7016 - 240);
    EXPECT_EQ(l.printableHeight, 4961 - 200);
}

TEST(PageMetrics, UnequalResolutionsChangePlacesInLandscape) {
    PrinterCaps caps = printer600();
    caps.dpiY = 300;
    DeviceMode mode;  // A4
    PageMetrics p = pageMetricsFor(caps, mode);
    EXPECT_EQ(p.physicalWidth, 4961);
    EXPECT_EQ(p.physicalHeight, 3508);
    mode.orientation = dm::OrientLandscape;
    PageMetrics l = pageMetricsFor(caps, mode);
    // The resolutions turn with the paper: the long side now runs across at 300 dpi, 2970 * 300 /
    // 254 = 3507.9, so 3508 dots.
    EXPECT_EQ(l.dpiX, 300);
    EXPECT_EQ(l.dpiY, 600);
    EXPECT_EQ(l.physicalWidth, 3508);  // 297 mm at 300 dpi
    EXPECT_EQ(l.physicalHeight, 4961);
}

TEST(PageMetrics, UserPaperAndUnknownCodes) {
    PrinterCaps caps = printer600();
    caps.defaults.paperSize = 1;  // the driver's default: Letter
    DeviceMode mode;
    mode.paperSize = dm::PaperUser;
    mode.paperWidth = 1000;   // 100 mm
    mode.paperLength = 1500;  // 150 mm
    PageMetrics u = pageMetricsFor(caps, mode);
    EXPECT_EQ(u.physicalWidth, 2362);
    EXPECT_EQ(u.physicalHeight, 3543);

    // A user paper without a size, a reserved code or an unknown code: the
    // driver's default paper.
    for (int code : {int(dm::PaperUser), 48, 0, 500}) {
        // A fresh device mode each round keeps the 100 by 150 mm set above out of the user paper
        // case.
        DeviceMode bad;
        bad.paperSize = std::int16_t(code);
        PageMetrics m = pageMetricsFor(caps, bad);
        // Letter from the printer's defaults: 2159 * 600 / 254 is exactly 5100 dots.
        EXPECT_EQ(m.physicalWidth, 5100) << code;  // 8.5 in
        EXPECT_EQ(m.physicalHeight, 6600) << code;
    }
}

TEST(PageMetrics, PrintersOwnPaperCodesComeFirst) {
    PrinterCaps caps = printer600();
    // Code 257 is not in the standard table, so its size can only come from the printer's own
    // list: 1000 * 600 / 254 gives 2362.
    caps.papers.push_back({257, "PHOTO", 1000, 1500});
    DeviceMode mode;
    mode.paperSize = 257;
    EXPECT_EQ(pageMetricsFor(caps, mode).physicalWidth, 2362);
    EXPECT_EQ(effectivePaper(caps, mode).name, "PHOTO");
}

TEST(PageMetrics, OffsetsLargerThanHalfThePageAreCut) {
    PrinterCaps caps = printer600(4000, 10);
    PageMetrics m = pageMetricsFor(caps, DeviceMode{});
    EXPECT_GE(m.printableWidth, 0);
    // Half of 4961 in whole dots is 2480. Taking the full 4000 off both sides would leave a
    // negative width, 4961 - 8000.
    EXPECT_EQ(m.offsetX, 4961 / 2);
}
