// Page recording, metrics, margins, orientation and the component's state.
#include "page_printer_fixture.h"

#include "pageprinter/mul_div.h"

#include <QScrollBar>

#include <cmath>

namespace lumeck::test {
namespace {

using Recording = PagePrinterTest;

// Draws one line of text, so that a page's metafile has a record.
void scribble(TPagePrinter& pp, const std::string& text) { pp.GetPageCanvas()->textOut(10, 10, text); }

// BeginDoc opens page 1 itself, so the first NewPage already returns 2. EndDoc keeps the three
// pages and moves the page number back from 3 to 1.
TEST_F(Recording, NewPageNumbersFromTwoAndEndDocShowsPageOne) {
    TPagePrinter pp(ctx);
    pp.BeginDoc();
    EXPECT_TRUE(pp.GetPrinting());
    EXPECT_EQ(pp.GetPageNumber(), 1u);
    EXPECT_EQ(pp.NewPage(), 2u);
    EXPECT_EQ(pp.NewPage(), 3u);
    pp.EndDoc();
    EXPECT_FALSE(pp.GetPrinting());
    EXPECT_EQ(pp.GetPageCount(), 3);
    EXPECT_EQ(pp.GetPageNumber(), 1u);
    // Once the document has ended, the canvas belongs to a scratch page outside the page list, so
    // GetPageCount stays at 3.
    EXPECT_TRUE(pp.ScratchPage);
}

TEST_F(Recording, BeginDocFreesEarlierPagesWithTheirAreasAndControls) {
    TPagePrinter pp(ctx);
    pp.BeginDoc();
    pp.NewPage();
    auto area = std::make_unique<TSensitive>();
    // QPointer turns null when its widget is destroyed, which lets the test see the deletion
    // without touching freed memory.
    QPointer<QWidget> control = new QWidget(&pp);
    // The control has to be attached before the area is moved into the page: after the move, area
    // is null and cannot be dereferenced.
    pp.Overlay(*area).Control = control;
    pp.GetPage(2)->Areas.push_back(std::move(area));
    pp.EndDoc();
    // Two pages must exist here, or the count of 1 after the second BeginDoc would not prove that
    // the earlier ones were freed.
    ASSERT_EQ(pp.GetPageCount(), 2);

    pp.BeginDoc();
    EXPECT_TRUE(control.isNull());
    EXPECT_EQ(pp.GetPageCount(), 1);
    EXPECT_EQ(pp.GetPageNumber(), 1u);
    EXPECT_TRUE(pp.GetPage(1)->Areas.empty());
}

TEST_F(Recording, EachPageKeepsWhatWasDrawnOnIt) {
    TPagePrinter pp(ctx);
    pp.BeginDoc();
    scribble(pp, "one");
    pp.NewPage();
    scribble(pp, "two");
    scribble(pp, "more");
    pp.EndDoc();
    EXPECT_EQ(pp.GetPage(1)->Picture.textItems().at(0).bytes, "one");
    // Two items, not three: the text drawn on page 1 has not carried over to page 2.
    EXPECT_EQ(pp.GetPage(2)->Picture.textItems().size(), 2u);
}

TEST_F(Recording, DrawingAfterEndDocChangesNoListedPage) {
    TPagePrinter pp(ctx);
    pp.BeginDoc();
    scribble(pp, "kept");
    pp.EndDoc();
    // The count is taken after EndDoc, so records added by closing the page cannot be mistaken for
    // later drawing.
    const std::size_t before = pp.GetPage(1)->Picture.recordCount();
    scribble(pp, "thrown away");
    pp.GetPageCanvas()->lineTo(100, 100);
    EXPECT_EQ(pp.GetPage(1)->Picture.recordCount(), before);
    // Page 1 is the page shown, but drawing goes to CurrentPage, which is now a different object.
    EXPECT_NE(pp.CurrentPage, pp.GetPage(1));
    // The scratch drawing disappears with the next page cycle.
    pp.ClosePage();
    EXPECT_EQ(pp.CurrentPage, nullptr);
}

// The two ends of the range behave differently. Zero and negative numbers give a null pointer,
// which a caller has to check for, while a number above the count throws std::out_of_range.
TEST_F(Recording, GetPageBelowOneGivesNoPageAndAboveTheCountIsAnError) {
    TPagePrinter pp(ctx);
    pp.BeginDoc();
    pp.EndDoc();
    EXPECT_EQ(pp.GetPage(0), nullptr);
    EXPECT_EQ(pp.GetPage(-3), nullptr);
    EXPECT_NE(pp.GetPage(1), nullptr);
    EXPECT_THROW(pp.GetPage(2), std::out_of_range);
}

TEST_F(Recording, ClearPagesWithoutFirstPageLeavesTheEmptyState) {
    TPagePrinter pp(ctx);
    pp.BeginDoc();
    pp.NewPage();
    pp.EndDoc();
    // With false, no first page is opened in place of the freed ones. The count and the page
    // number both fall to 0, yet a canvas is still there because a scratch page takes over.
    pp.ClearPages(false);
    EXPECT_EQ(pp.GetPageCount(), 0);
    EXPECT_EQ(pp.GetPageNumber(), 0u);
    EXPECT_TRUE(pp.ScratchPage);
    EXPECT_NE(pp.GetPageCanvas(), nullptr);
}

TEST_F(Recording, LoadedStartsEmpty) {
    TPagePrinter pp(ctx);
    pp.BeginDoc();
    pp.NewPage();
    pp.EndDoc();
    // Loaded discards even a finished document here. A widget built on a shared document keeps its
    // pages instead, as AWidgetFollowsTheDocumentItShows checks.
    pp.Loaded();
    EXPECT_EQ(pp.GetPageCount(), 0);
    EXPECT_EQ(pp.GetPageNumber(), 0u);
    EXPECT_NE(pp.GetPageCanvas(), nullptr);
    EXPECT_GT(pp.HorzRange(), 0);
}

TEST_F(Recording, PageSizeIsThePhysicalPageLessOneOffset) {
    select("Laser");
    const PageMetrics m = printer().metrics();
    TPagePrinter pp(ctx);
    pp.BeginDoc();
    const TPrintPage* page = pp.GetPage(1);
    // The offset is taken off once, not once for each side of the paper. Code that places
    // something at the far edge depends on this size.
    EXPECT_EQ(page->Width(), m.physicalWidth - m.offsetX);
    EXPECT_EQ(page->Height(), m.physicalHeight - m.offsetY);
    EXPECT_EQ(page->Picture.dpiX(), 600);
}

TEST_F(Recording, PageAfterALandscapePageIsLandscape) {
    TPagePrinter pp(ctx);
    pp.BeginDoc();
    // Changing the orientation during recording acts on the open page as well as on the printer,
    // where 1 stands for landscape. LastOrientation remembers it, and NewPage then gives page 2
    // the same orientation.
    pp.SetOrientation(poLandscape);
    EXPECT_EQ(pp.GetPage(1)->Orientation, poLandscape);
    EXPECT_EQ(pp.LastOrientation, poLandscape);
    EXPECT_EQ(printer().orientation(), 1);
    pp.NewPage();
    EXPECT_EQ(pp.GetPage(2)->Orientation, poLandscape);
    // A landscape page is recorded at the landscape paper size.
    EXPECT_GT(pp.GetPage(2)->Width(), pp.GetPage(2)->Height());
    pp.SetOrientation(poPortrait);
    pp.NewPage();
    pp.EndDoc();
    EXPECT_EQ(pp.GetPage(3)->Orientation, poPortrait);
    // Page 1 was closed before the switch back to portrait, so it must keep the orientation it was
    // recorded with.
    EXPECT_EQ(pp.GetPage(1)->Orientation, poLandscape);
}

TEST_F(Recording, ConstructionSetsThePrinterToPortrait) {
    // The printer is turned to landscape first, so that the reset done by the constructor can be
    // seen.
    printer().setOrientation(1);
    TPagePrinter pp(ctx);
    EXPECT_EQ(printer().orientation(), 0);
    EXPECT_EQ(pp.GetOrientation(), poPortrait);
}

TEST_F(Recording, PenWidthFollowsThePrinterResolution) {
    struct Case {
        const char* printer;
        int width;
    } cases[] = {{"Laser", 4}, {"Draft", 2}, {"Old", 0}, {"Wide", 4}};
    // Wide has 600 x 300 dots per inch and still gets the width of 4 that Laser gets, not the 2
    // used at 300 dots per inch without a printer. The pen therefore does not follow the vertical
    // resolution, unlike the font height in the next test.
    for (const Case& c : cases) {
        select(c.printer);
        // The component is built after select, so it starts with the metrics of the printer being
        // tested.
        TPagePrinter pp(ctx);
        pp.BeginDoc();
        EXPECT_EQ(pp.GetPageCanvas()->pen().width, c.width) << c.printer;
        // A new page must begin with the same pen width again, whatever state its canvas starts
        // in.
        pp.NewPage();
        EXPECT_EQ(pp.GetPageCanvas()->pen().width, c.width) << c.printer << " page 2";
        EXPECT_EQ(pp.GetPageCanvas()->brush().style, BrushStyle::Clear) << c.printer;
    }
}

TEST_F(Recording, CanvasFontFollowsTheComponentFontAtThePrinterResolution) {
    select("Wide");  // 600 x 300: the vertical resolution counts
    TPagePrinter pp(ctx);
    pp.BeginDoc();
    EXPECT_EQ(pp.GetPageCanvas()->font().name, "Courier New");
    // The default size of 10 points gives 10 * 300 / 72 = 41.67, rounded to 42 dots. With the
    // horizontal 600 it would be 83.
    EXPECT_EQ(pp.GetPageCanvas()->font().height, mulDiv(10, 300, 72));
    EXPECT_EQ(ctx.pagePrnt.CanvasPixelsPerInch, 300);
    Font f = pp.GetFont();
    f.name = "Arial";
    f.size = 12;
    f.bold = true;
    // SetFont reaches the canvas of the page already open, not just later pages. The new height is
    // 12 * 300 / 72 = 50, and NewPage has to apply the same font again.
    pp.SetFont(f);
    EXPECT_EQ(pp.GetPageCanvas()->font().name, "Arial");
    EXPECT_TRUE(pp.GetPageCanvas()->font().bold);
    EXPECT_EQ(pp.GetPageCanvas()->font().height, 50);
    pp.NewPage();
    EXPECT_EQ(pp.GetPageCanvas()->font().name, "Arial");
    EXPECT_EQ(pp.GetPageCanvas()->font().height, 50);
}

TEST_F(Recording, FontHeightRoundsLikeMulDiv) {
    EXPECT_EQ(fontHeightFor(10, 600), 83);  // 83.33
    EXPECT_EQ(fontHeightFor(9, 300), 38);   // 37.5 goes up
    // The size may be fractional and must not be rounded before scaling: 10 points would give 83
    // and 11 would give 92.
    EXPECT_EQ(fontHeightFor(10.5, 600), 88);  // 87.5 goes up
    // Halves go away from zero, so -37.5 becomes -38 and not -37.
    EXPECT_EQ(mulDiv(-9, 300, 72), -38);
    // A zero divisor gives -1 instead of a division error, as the Windows function MulDiv does.
    EXPECT_EQ(mulDiv(5, 7, 0), -1);
}

// This rounding differs from that of mulDiv, where 12.5 would become 13. The inputs are exact
// binary fractions, so the products with 200 are true halves and the choice of the even neighbour
// is really tested.
TEST_F(Recording, UnitConversionsRoundHalvesToEven) {
    select("Old");  // 200 dots per inch
    TPagePrinter pp(ctx);
    EXPECT_EQ(pp.UnitsToDotsX(0.0625), 12);  // 12.5
    EXPECT_EQ(pp.UnitsToDotsX(0.1875), 38);  // 37.5
    EXPECT_EQ(pp.UnitsToDotsY(1), 200);
    EXPECT_DOUBLE_EQ(pp.DotsToUnitsX(100), 0.5);
    pp.SetMeasureUnit(muMillimeters);
    // 25.4 mm is one inch, so the result is the printer's 200 dots per inch.
    EXPECT_EQ(pp.UnitsToDotsX(25.4), 200);
    EXPECT_DOUBLE_EQ(pp.DotsToUnitsY(200), 25.4);
}

TEST_F(Recording, MetricsComeFromThePrinter) {
    select("Laser");
    const PageMetrics m = printer().metrics();
    TPagePrinter pp(ctx);
    EXPECT_DOUBLE_EQ(pp.GetMinTopMargin(), 120.0 / 600);
    EXPECT_DOUBLE_EQ(pp.GetMinBottomMargin(), 120.0 / 600);
    EXPECT_DOUBLE_EQ(pp.GetMinLeftMargin(), 100.0 / 600);
    EXPECT_DOUBLE_EQ(pp.GetMinRightMargin(), 100.0 / 600);
    EXPECT_DOUBLE_EQ(pp.GetPhysicalWidth(), m.physicalWidth / 600.0);
    EXPECT_DOUBLE_EQ(pp.GetPhysicalHeight(), m.physicalHeight / 600.0);
    EXPECT_EQ(pp.GetTitle(), "");
    pp.SetTitle("Invoices");
    EXPECT_EQ(pp.GetTitle(), "Invoices");
    // The handle is the address of the printer object itself. Without a printer it is null, as the
    // next test checks.
    EXPECT_EQ(pp.GetPrinterHandle(), &printer());
    // The margins start at the printer's unprintable minimum.
    EXPECT_DOUBLE_EQ(pp.GetMarginLeft(), 100.0 / 600);
    EXPECT_DOUBLE_EQ(pp.GetMarginTop(), 120.0 / 600);
}

TEST_F(Recording, WithoutPrinterEveryMetricFallsBack) {
    installNoPrinter();
    ASSERT_FALSE(printer().available());
    TPagePrinter pp(ctx);
    struct Case {
        TMeasureUnit unit;
        // The fallbacks are separate values for each unit, not conversions of one another: 0.25 in
        // would be 6.35 mm, not 6, and 8.5 in would be 215.9 mm, not 210. The sizes are those of
        // Letter and A4 paper.
        double minMargin, width, height;
    } cases[] = {{muInches, 0.25, 8.5, 11}, {muMillimeters, 6, 210, 297}};
    for (const Case& c : cases) {
        pp.SetMeasureUnit(c.unit);
        EXPECT_DOUBLE_EQ(pp.GetMinTopMargin(), c.minMargin);
        EXPECT_DOUBLE_EQ(pp.GetMinBottomMargin(), c.minMargin);
        EXPECT_DOUBLE_EQ(pp.GetMinLeftMargin(), c.minMargin);
        EXPECT_DOUBLE_EQ(pp.GetMinRightMargin(), c.minMargin);
        EXPECT_DOUBLE_EQ(pp.GetPhysicalWidth(), c.width);
        EXPECT_DOUBLE_EQ(pp.GetPhysicalHeight(), c.height);
    }
    // The loop leaves millimeters in force, and the dot counts below are meant for inches.
    pp.SetMeasureUnit(muInches);
    EXPECT_EQ(pp.UnitsToDotsX(1), 300);
    EXPECT_EQ(pp.UnitsToDotsY(2), 600);
    EXPECT_DOUBLE_EQ(pp.DotsToUnitsX(150), 0.5);
    EXPECT_DOUBLE_EQ(pp.DotsToUnitsY(600), 2);
    EXPECT_DOUBLE_EQ(pp.GetDeviceRatio(Axis::Horizontal), 1);
    EXPECT_EQ(pp.GetTitle(), "<Unknown>");
    // Without a printer there is nothing to hold a title, so the call is accepted without an error
    // and has no effect.
    pp.SetTitle("ignored");
    EXPECT_EQ(pp.GetTitle(), "<Unknown>");
    EXPECT_EQ(pp.GetOrientation(), poPortrait);
    EXPECT_EQ(pp.GetPrinterHandle(), nullptr);

    // Pages are still recorded, at 300 dots per inch.
    pp.BeginDoc();
    EXPECT_EQ(pp.GetPage(1)->Width(), 2475);   // (8.5 - 0.25) in
    EXPECT_EQ(pp.GetPage(1)->Height(), 3225);  // (11 - 0.25) in
    EXPECT_EQ(pp.GetPageCanvas()->pen().width, 2);
    EXPECT_EQ(ctx.pagePrnt.CanvasPixelsPerInch, 300);
    pp.NewPage();
    pp.EndDoc();
    EXPECT_EQ(pp.GetPageCount(), 2);
}

TEST_F(Recording, MarginsAreClampedToThePrinter) {
    select("Laser");
    TPagePrinter pp(ctx);
    const double minLeft = 100.0 / 600, minTop = 120.0 / 600;
    pp.SetMarginLeft(0);
    EXPECT_DOUBLE_EQ(pp.GetMarginLeft(), minLeft);
    pp.SetMarginLeft(1.5);
    EXPECT_DOUBLE_EQ(pp.GetMarginLeft(), 1.5);
    pp.SetMarginRight(100);
    // A margin that is too large is cut to the paper width less the unprintable minimum. The left
    // margin of 1.5 in set above does not reduce this limit.
    EXPECT_DOUBLE_EQ(pp.GetMarginRight(), pp.GetPhysicalWidth() - minLeft);
    pp.SetMarginTop(-1);
    EXPECT_DOUBLE_EQ(pp.GetMarginTop(), minTop);
    pp.SetMarginBottom(100);
    EXPECT_DOUBLE_EQ(pp.GetMarginBottom(), pp.GetPhysicalHeight() - minTop);
}

TEST_F(Recording, SettingAMarginWhileRecordingIsRefused) {
    TPagePrinter pp(ctx);
    // All four margins start at 1, a value inside the limits, so that a refused change to 2 can be
    // told from one that went through.
    pp.SetMarginLeft(1);
    pp.SetMarginTop(1);
    pp.SetMarginRight(1);
    pp.SetMarginBottom(1);
    pp.BeginDoc();
    struct Case {
        // Pointers to the setter and getter let one loop run the same check on the four margins.
        void (TPagePrinter::*set)(double);
        double (TPagePrinter::*get)() const;
        const char* message;
    } cases[] = {
        {&TPagePrinter::SetMarginTop, &TPagePrinter::GetMarginTop, "Top margin"},
        {&TPagePrinter::SetMarginBottom, &TPagePrinter::GetMarginBottom, "Bottom margin"},
        {&TPagePrinter::SetMarginLeft, &TPagePrinter::GetMarginLeft, "Left margin"},
        {&TPagePrinter::SetMarginRight, &TPagePrinter::GetMarginRight, "Right margin"},
    };
    for (const Case& c : cases) {
        try {
            (pp.*c.set)(2);
            // This line is reached when the setter did not throw. Without it, a setter that
            // accepts the value would pass through the try block unnoticed.
            ADD_FAILURE() << c.message << " accepted while recording";
        } catch (const EPagePrinter& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_DOUBLE_EQ((pp.*c.get)(), 1) << c.message;
    }
    pp.EndDoc();
    pp.SetMarginLeft(2);
    EXPECT_DOUBLE_EQ(pp.GetMarginLeft(), 2);
}

TEST_F(Recording, SwitchingTheUnitConvertsTheMargins) {
    installNoPrinter();
    TPagePrinter pp(ctx);
    ASSERT_DOUBLE_EQ(pp.GetMarginLeft(), 0.25);
    pp.SetMarginTop(1);
    pp.SetMeasureUnit(muMillimeters);
    // 0.25 * 25.4 = 6.35 lies above the 6 mm minimum, so the clamp leaves it alone. The tolerance
    // covers rounding in the floating point conversion.
    EXPECT_NEAR(pp.GetMarginLeft(), 6.35, 1e-12);
    EXPECT_NEAR(pp.GetMarginTop(), 25.4, 1e-12);
    pp.SetMeasureUnit(muMillimeters);  // no change, no second conversion
    EXPECT_NEAR(pp.GetMarginTop(), 25.4, 1e-12);
    pp.SetMeasureUnit(muInches);
    EXPECT_NEAR(pp.GetMarginLeft(), 0.25, 1e-12);
    EXPECT_NEAR(pp.GetMarginTop(), 1, 1e-12);
}

// Conversion comes first, then the clamp with the minimum of the new unit. Switching back and
// forth can therefore change a margin: 6 mm becomes 0.25 in, which is 6.35 mm.
TEST_F(Recording, SwitchingTheUnitClampsTheConvertedMargins) {
    // The minimum is 6 mm but 0.25 in: a 6 mm margin becomes 0.236 in and
    // is raised to 0.25 in.
    installNoPrinter();
    TPagePrinter pp(ctx);
    pp.SetMeasureUnit(muMillimeters);
    pp.SetMarginLeft(6);
    pp.SetMeasureUnit(muInches);
    EXPECT_DOUBLE_EQ(pp.GetMarginLeft(), 0.25);
}

TEST_F(Recording, SwitchingTheUnitWhileRecordingKeepsTheMarginsOnPaper) {
    installNoPrinter();
    TPagePrinter pp(ctx);
    pp.SetMarginTop(1);
    pp.BeginDoc();
    // The margin setters throw while recording, so the unit switch must store converted margins
    // without running into that refusal. One inch stays the same distance on paper as 25.4 mm.
    EXPECT_NO_THROW(pp.SetMeasureUnit(muMillimeters));
    EXPECT_NEAR(pp.GetMarginTop(), 25.4, 1e-12);
}

TEST_F(Recording, UpdateMetricsClampsMarginsToANewPrinter) {
    select("Old");  // no unprintable offset
    TPagePrinter pp(ctx);
    pp.SetMarginLeft(0);
    // Zero is accepted because this printer's minimum is 0. The same value is too small for Laser,
    // and UpdateMetrics raises it to that printer's minimum.
    EXPECT_DOUBLE_EQ(pp.GetMarginLeft(), 0);
    select("Laser");
    pp.UpdateMetrics();
    EXPECT_DOUBLE_EQ(pp.GetMarginLeft(), 100.0 / 600);
}

TEST_F(Recording, CopiesOfZeroStoreOne) {
    TPagePrinter pp(ctx);
    EXPECT_EQ(pp.GetCopies(), 1u);
    pp.SetCopies(0);
    EXPECT_EQ(pp.GetCopies(), 1u);
    pp.SetCopies(4);
    EXPECT_EQ(pp.GetCopies(), 4u);
}

TEST_F(Recording, CopiesAreCappedAtTheDeviceModeLimit) {
    TPageDocument doc(ctx);
    // 32767 is the largest signed 16-bit number and passes unchanged. unsigned(-1) is the largest
    // unsigned value; a limit check done in signed arithmetic would take it for a negative count
    // and let it slip under the cap.
    for (unsigned asked : {32767u, 32768u, 2000000000u, unsigned(-1)}) {
        doc.SetCopies(asked);
        EXPECT_EQ(doc.GetCopies(), 32767u) << asked;
    }
}

// Neither setter refuses a value. The bound set last wins and the other one moves to meet it when
// the two would cross: with 0..2, setting FromPage to 4 gives 4..4. If they do not cross, the
// other bound stays, as in 1..5 with FromPage 3.
TEST_F(Recording, PrintRangeSettersKeepFromNotAboveTo) {
    struct Case {
        unsigned from0, to0;
        bool setFrom;
        unsigned value, from, to;
    } cases[] = {
        {0, 2, true, 4, 4, 4},   // FromPage above ToPage raises ToPage
        {3, 3, false, 1, 1, 1},  // ToPage below FromPage lowers FromPage
        {0, 0, true, 3, 3, 3},   // so only page 3 prints
        {2, 2, false, 0, 0, 0},  // so every page prints
        {1, 5, true, 3, 3, 5},
        {1, 5, false, 4, 1, 4},
    };
    for (const Case& c : cases) {
        TPagePrinter pp(ctx);
        pp.SetToPage(c.to0);
        pp.SetFromPage(c.from0);
        // Each setter may move the other bound, so the starting pair is verified before the call
        // under test.
        ASSERT_EQ(pp.GetFromPage(), c.from0);
        ASSERT_EQ(pp.GetToPage(), c.to0);
        if (c.setFrom)
            pp.SetFromPage(c.value);
        else
            pp.SetToPage(c.value);
        EXPECT_EQ(pp.GetFromPage(), c.from) << c.from0 << ".." << c.to0 << " set " << c.value;
        EXPECT_EQ(pp.GetToPage(), c.to) << c.from0 << ".." << c.to0 << " set " << c.value;
    }
}

TEST_F(Recording, SetPageNumberChecksTheRange) {
    TPagePrinter pp(ctx);
    EXPECT_NO_THROW(pp.SetPageNumber(0));  // no pages: no error
    EXPECT_EQ(pp.GetPageNumber(), 0u);
    // With no pages, any number is ignored instead of stored, so a later document does not begin
    // from a leftover 3.
    pp.SetPageNumber(3);
    EXPECT_EQ(pp.GetPageNumber(), 0u);

    pp.BeginDoc();
    // BeginDoc opens page 1 and the loop adds four more, which gives the upper limit of 5 in the
    // message.
    for (int i = 0; i < 4; ++i) pp.NewPage();
    pp.EndDoc();
    for (unsigned bad : {0u, 6u, unsigned(-1)}) {
        try {
            pp.SetPageNumber(bad);
            ADD_FAILURE() << bad << " accepted";
        } catch (const EPagePrinter& e) {
            EXPECT_STREQ(e.what(), "PageNumber must be between 1 and 5");
        }
        // EndDoc showed page 1, and a refused number must leave it shown.
        EXPECT_EQ(pp.GetPageNumber(), 1u);
    }
    pp.SetPageNumber(5);
    EXPECT_EQ(pp.GetPageNumber(), 5u);
}

TEST_F(Recording, ShowingAnotherPageDropsTheControlsOfTheShownOneAndKeepsValues) {
    TPagePrinter pp(ctx);
    pp.BeginDoc();
    pp.NewPage();
    pp.EndDoc();
    auto area = std::make_unique<TSensitive>();
    // The value is kept in the area, which the page owns, while the control is just a widget laid
    // over it. That is why the text survives when the control is deleted.
    area->Value = "typed";
    QPointer<QWidget> control = new QWidget(&pp);
    pp.Overlay(*area).Control = control;
    // The area goes on page 1 because EndDoc has made that the page shown, and leaving it is what
    // drops the controls.
    pp.GetPage(1)->Areas.push_back(std::move(area));
    pp.SetPageNumber(2);
    EXPECT_TRUE(control.isNull());
    EXPECT_EQ(pp.GetPage(1)->Areas.at(0)->Value, "typed");
}

TEST_F(Recording, AWidgetFollowsTheDocumentItShows) {
    select("Laser");
    // The test holds its own shared pointer, so the document stays alive when the inner block
    // destroys the widget.
    auto doc = std::make_shared<TPageDocument>(ctx);
    {
        TPagePrinter pp(doc);
        pp.resize(400, 300);
        pp.SetShadowOffset(0);
        pp.SetZoomPercent(100);
        EXPECT_EQ(&pp.Document(), doc.get());
        // These calls go to the document, not to the widget. The widget has to learn of them by
        // itself and bring its page number and its Recording flag up to date.
        doc->BeginDoc();
        doc->NewPage();
        doc->EndDoc();
        EXPECT_EQ(pp.GetPageCount(), 2);
        EXPECT_EQ(pp.GetPageNumber(), 1u);
        EXPECT_FALSE(pp.Recording);

        // Showing another page, or clearing the pages, drops the controls
        // laid over the shown one.
        QPointer<QWidget> control = new QWidget(&pp);
        // emplace_back returns the stored unique_ptr, so the page owns the area from the start and
        // Overlay gets a reference that stays valid.
        pp.Overlay(*doc->GetPage(1)->Areas.emplace_back(std::make_unique<TSensitive>())).Control = control;
        doc->SetPageNumber(2);
        EXPECT_TRUE(control.isNull());
        control = new QWidget(&pp);
        pp.Overlay(*doc->GetPage(2)->Areas.emplace_back(std::make_unique<TSensitive>())).Control = control;
        doc->ClearPages(false);
        EXPECT_TRUE(control.isNull());

        // The scroll ranges follow the document's orientation.
        doc->SetOrientation(poLandscape);
        EXPECT_GT(pp.HorzRange(), pp.VertRange());
        doc->SetOrientation(poPortrait);
        EXPECT_LT(pp.HorzRange(), pp.VertRange());

        // The widget's own settings leave a given document as it is.
        doc->BeginDoc();
        doc->EndDoc();
        pp.Loaded();
        EXPECT_EQ(doc->GetPageCount(), 1);
    }
    // The document outlives its widget and goes on without it.
    doc->BeginDoc();
    doc->NewPage();
    doc->EndDoc();
    EXPECT_EQ(doc->GetPageCount(), 2);
}

TEST_F(Recording, ScrollRangesFollowThePageAtTheZoom) {
    select("Laser");
    TPagePrinter pp(ctx);
    pp.resize(400, 300);
    pp.SetShadowOffset(0);
    pp.SetZoomPercent(100);
    const double screen = pp.Surface()->logicalDpiX();
    const int expected = int(std::nearbyint(printer().metrics().physicalWidth * screen / 600.0));
    EXPECT_EQ(pp.GetPageWidthPx(), expected);
    // The range is the page width plus 2 pixels plus twice the shadow offset: expected + 2 with an
    // offset of 0, and expected + 2 + 2 * 5 = expected + 12 with 5.
    EXPECT_EQ(pp.HorzRange(), expected + 2);
    pp.SetShadowOffset(5);
    EXPECT_EQ(pp.HorzRange(), expected + 12);

    // A landscape printer swaps the ranges.
    const int portraitVert = pp.VertRange();
    // The portrait range is stored before this call, since VertRange changes with the orientation.
    pp.SetOrientation(poLandscape);
    EXPECT_LT(pp.VertRange(), portraitVert);
    EXPECT_GT(pp.HorzRange(), pp.VertRange());
}

TEST_F(Recording, PageExtentIsThePaperAtTheScreenResolution) {
    // A4 at 600 dpi (4961 dots) on a 96 dpi screen: 793.76 pixels.
    select("Laser");
    TPagePrinter pp(ctx);
    // The pixel counts below hold for 96 dots per inch, so another screen skips the test instead
    // of failing it.
    if (pp.Surface()->logicalDpiX() != 96) GTEST_SKIP() << "screen is not 96 dpi";
    pp.SetZoomPercent(100);
    EXPECT_EQ(pp.GetPageWidthPx(), 794);
    pp.SetZoomPercent(50);
    EXPECT_EQ(pp.GetPageWidthPx(), 397);  // 396.88
}

TEST_F(Recording, ScrollViewGoesToTheZoomLocation) {
    select("Laser");
    TPagePrinter pp(ctx);
    pp.resize(300, 200);
    pp.SetShadowOffset(0);
    pp.ZoomLocation = zlCenter;
    pp.SetZoomPercent(100);
    // The viewport is measured after zooming, because scroll bars that appear or vanish change its
    // width.
    const int client = pp.viewport()->width();
    EXPECT_EQ(pp.horizontalScrollBar()->value(), (pp.HorzRange() - client) / 2);
    pp.ZoomLocation = zlTopLeft;
    // The zoom is the same as before, but the call still has to scroll: assigning ZoomLocation is
    // a plain field write, and the position follows with SetZoomPercent.
    pp.SetZoomPercent(100);
    EXPECT_EQ(pp.horizontalScrollBar()->value(), 0);
    EXPECT_EQ(pp.verticalScrollBar()->value(), 0);
    // A page narrower than the window: the position stays at 0.
    pp.ZoomLocation = zlCenter;
    // At 5 percent the page is about 40 pixels wide on a 96 dpi screen. Half the difference to the
    // window width is then negative, and the position stops at 0.
    pp.SetZoomPercent(5);
    EXPECT_EQ(pp.horizontalScrollBar()->value(), 0);
}

// The tables cover pages 1 to 10000. Writing outside that range is dropped without an error, and
// reading there gives the same default as a page with no entry, so callers need no range check of
// their own.
TEST(PageTables, PagesAbove10000HaveNoTrayAndNoRawData) {
    EngineContext ctx;
    ctx.pagePrnt.PageEscapes.set(10000, "last");
    ctx.pagePrnt.PageEscapes.set(10001, "beyond");
    ctx.pagePrnt.PageBins.set(10001, 2);
    ctx.pagePrnt.PageBins.set(0, 3);
    EXPECT_EQ(ctx.pagePrnt.PageEscapes[10000], "last");
    EXPECT_EQ(ctx.pagePrnt.PageEscapes[10001], "");
    EXPECT_EQ(ctx.pagePrnt.PageBins[10001], 0);
    EXPECT_EQ(ctx.pagePrnt.PageBins[0], 0);
    EXPECT_EQ(ctx.pagePrnt.PageBins[-1], 0);
    // The reset has to reach the last valid page, 10000, and it leaves the marker and the copy
    // count at their defaults.
    ctx.pagePrnt.resetAll();
    EXPECT_EQ(ctx.pagePrnt.PageEscapes[10000], "");
    EXPECT_EQ(ctx.pagePrnt.FinishMarker, "<FINISH>");
    EXPECT_EQ(ctx.pagePrnt.PrinterCopies, 1);
}

// The break character stays at the end of the result, and text without a break comes back whole.
// The last break counts whatever its kind: in "a b-c" the hyphen wins over the blank. Bytes above
// 127 are negative where char is signed, so a plain comparison with the blank would wrongly take
// them for control characters.
TEST(CutAtLastBreak, CutsAfterTheLastBlankControlCharacterOrHyphen) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"two words", "two "},
        {"well-known", "well-"},
        {"word", "word"},
        {"", ""},
        {"a b-c", "a b-"},
        {"tab\tend", "tab\t"},
        {"trailing ", "trailing "},
        {"x\x01y", "x\x01"},
        {"caf\xe9", "caf\xe9"},  // bytes above 127 are letters
    };
    for (const Case& c : cases) EXPECT_EQ(cutAtLastBreak(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace lumeck::test
