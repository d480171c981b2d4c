// SAVE= and RESTORE= round trips: the measures, the unit and the font for a
// run, the position for the process.
#include "drawing_fixture.h"

#include "report/fonts.h"

namespace lumeck::testing {
namespace {

TEST_F(DrawingTest, RestoreBringsBackWhatSaveKept) {
    onProbe = [](Interpreter& i, const std::string&) {
        const Font f = currentFont(i);
        EXPECT_EQ(i.geometry.lpi, 6.0);
        EXPECT_EQ(i.geometry.cpi, 10.0);
        EXPECT_EQ(i.geometry.lineHeight, 100.0);
        EXPECT_EQ(i.geometry.charWidth, 60.0);
        EXPECT_EQ(i.geometry.unitsMode, LengthUnit::Inches);
        EXPECT_EQ(f.name, "Courier New");
        EXPECT_EQ(f.size, 12);
        EXPECT_TRUE(f.bold);
    };
    run("\nXX<B><SAVE=LPI,CPI,FONT,POS,UNITS></B><LPI=8><CPI=12><FArial><P20><UNITS=MM>\n\nYYY"
        "<RESTORE=UNITS,FONT,POS,CPI,LPI><Q>after");
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].x, 120);
    EXPECT_EQ(probes[0].y, 100);
    // The text goes on where SAVE= stood, in the kept font.
    const auto items = pages->pages.at(0)->textItems();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.back().bytes, "after");
    EXPECT_EQ(items.back().x, 120);
    EXPECT_EQ(items.back().font.name, "Courier New");
}

TEST_F(DrawingTest, RestoredMeasuresAreNotTruncatedToWholeDots) {
    // LPI=7 gives whole dots (85); measured again after RESTORE=, 600 / 7.
    run("<LPI=7><SAVE=LPI><LPI=8><RESTORE=LPI>");
    EXPECT_DOUBLE_EQ(interp.geometry.lineHeight, 600.0 / 7);
    run("<CPI=7><SAVE=CPI><CPI=12><RESTORE=CPI,NONSENSE>");
    EXPECT_DOUBLE_EQ(interp.geometry.charWidth, 600.0 / 7);
}

TEST_F(DrawingTest, SavedPositionLastsForTheProcessAndIsNotJumpedToBeforeASave) {
    // Before any SAVE=POS of the process, RESTORE=POS leaves the position.
    run("XX<RESTORE=POS><Q>");
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].x, 120);
    run("\nXXX<SAVE=POS>");
    probes.clear();
    run("<RESTORE=POS><Q>");
    ASSERT_EQ(probes.size(), 1u);
    EXPECT_EQ(probes[0].x, 180);
    EXPECT_EQ(probes[0].y, 100);
}

}  // namespace
}  // namespace lumeck::testing
