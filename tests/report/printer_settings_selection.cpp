// PRINTER=: choosing among printers that share name prefixes and differ in
// resolution, the dialogs through the dialog layer, and a value that names
// no printer.
#include "output_fixture.h"

#include "platform/dialogs.h"
#include "report/printer_settings_dialogs.h"

#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>

using namespace lumeck;
using namespace lumeck::testing;

namespace {

// Case is ignored, and an exact name wins even where a longer one shares it: "alpha 4" is not
// taken for Alpha 4 PS. "Alpha" begins two names, and the later in the list, Alpha 4 PS, is chosen
// over both Alpha 4 and Office Alpha, which merely contains it. "fice" begins no name and is found
// inside one.
TEST_F(OutputTest, PrinterValueSelectsExactThenLastPrefixThenContainingAndMeasuresIt) {
    struct Case {
        const char* value;
        const char* printer;
        int dpiX, dpiY, offsetX, offsetY;
    };
    for (const Case& c : std::vector<Case>{{"alpha 4", "Alpha 4", 600, 600, 100, 120},
                                           {"Alpha", "Alpha 4 PS", 600, 300, 50, 25},
                                           {"Office", "Office Alpha", 300, 300, 0, 0},
                                           {"fice", "Office Alpha", 300, 300, 0, 0},
                                           {"ALPHA 4 PS", "Alpha 4 PS", 600, 300, 50, 25}}) {
        ASSERT_TRUE(selectPrinter(interp, c.value)) << c.value;
        EXPECT_EQ(printer().name(), c.printer) << c.value;
        EXPECT_EQ(interp.geometry.dpiX, c.dpiX) << c.value;
        EXPECT_EQ(interp.geometry.dpiY, c.dpiY) << c.value;
        EXPECT_EQ(interp.geometry.physOffsetX, c.offsetX) << c.value;
        EXPECT_EQ(interp.geometry.physOffsetY, c.offsetY) << c.value;
        // The pitches are 6 lines and 10 characters an inch, so Alpha 4 PS gets 300 / 6 = 50 dots
        // a line and 600 / 10 = 60 dots a character.
        EXPECT_DOUBLE_EQ(interp.geometry.lineHeight, c.dpiY / 6.0) << c.value;
        EXPECT_DOUBLE_EQ(interp.geometry.charWidth, c.dpiX / 10.0) << c.value;
    }
}

TEST_F(OutputTest, PrinterValueNamingNoPrinterKeepsTheCurrentOneAndAnswersFalse) {
    ASSERT_TRUE(selectPrinter(interp, "Office"));
    // A count of 4 serves as a marker: a return to the driver defaults would wipe it out, so it
    // shows whether the failed selection touched the device mode.
    printer().deviceMode().copies = 4;
    EXPECT_FALSE(selectPrinter(interp, "Gamma"));
    EXPECT_EQ(printer().name(), "Office Alpha");
    EXPECT_EQ(printer().deviceMode().copies, 4);  // not even reset
}

TEST_F(OutputTest, EmptyPrinterValueKeepsTheCurrentPrinter) {
    ASSERT_TRUE(selectPrinter(interp, "Office"));
    // An empty value succeeds, unlike an unknown name, although both leave the printer as it was.
    EXPECT_TRUE(selectPrinter(interp, ""));
    EXPECT_EQ(printer().name(), "Office Alpha");
}

TEST_F(OutputTest, SelectedPrinterStartsFromItsDriverDefaults) {
    setPaperFormat(interp, "A3");
    setDuplex(interp, "V");
    ASSERT_EQ(printer().deviceMode().paperSize, 8);
    // Alpha 4 is already the current printer, yet naming it again resets its device mode. The
    // run's A3 and the vertical duplex are both gone afterwards and are not applied again.
    ASSERT_TRUE(selectPrinter(interp, "Alpha 4"));
    EXPECT_EQ(printer().deviceMode().paperSize, 9);  // A4, the printer's default paper
    EXPECT_EQ(printer().deviceMode().duplex, 1);
}

TEST_F(OutputTest, PrinterChangeClosesTheOpenDocumentAndTheNextDrawingOpensANewOne) {
    interp.output.directPrinting = true;
    startOutput(interp);
    drawOnPage("on Alpha 4");
    // The change ends the document on the old printer first, so its page is written to Alpha 4's
    // folder. With the output marked closed, the next startOutput opens a new document instead of
    // returning at once.
    ASSERT_TRUE(selectPrinter(interp, "Office"));
    EXPECT_FALSE(interp.output.outputOpen);
    EXPECT_FALSE(printer().printing());
    startOutput(interp);
    drawOnPage("on Office Alpha");
    endDocument(interp);
    ASSERT_EQ(jobs("alpha4").size(), 1u);
    ASSERT_EQ(jobs("office").size(), 1u);
    EXPECT_NE(pdfPageText(jobs("office")[0].pdf, 1).find("on Office Alpha"), std::string::npos);
}

TEST_F(OutputTest, CopiesGoToThePagePrinterOrInDirectPrintingToThePrinter) {
    // The count must be set before the selection, because selecting a printer is what hands it on.
    // The directPrinting flag then decides who receives it: the page printer while recording, the
    // printer itself in direct printing.
    ctx.pagePrnt.PrinterCopies = 3;
    ASSERT_TRUE(selectPrinter(interp, "Alpha 4"));
    EXPECT_EQ(interp.pageDocument->GetCopies(), 3u);
    interp.output.directPrinting = true;
    ASSERT_TRUE(selectPrinter(interp, "Office"));
    EXPECT_EQ(printer().copies(), 3);
}

TEST_F(OutputTest, PrinterChangeAtTheTopOfADirectPrintedPageLeavesNoSheet) {
    interp.output.directPrinting = true;
    interp.output.totalPages = 2;
    startOutput(interp);
    drawOnPage("Page 1");
    // This sends page 1 and begins page 2 with nothing drawn on it. Ending the job at that point
    // must not put out the empty page, which is why Alpha 4 is expected to have one page and not
    // two.
    newPage(interp);
    ASSERT_TRUE(selectPrinter(interp, "Office"));
    startOutput(interp);
    drawOnPage("Page 2");
    endDocument(interp);
    // Page 1 alone on Alpha 4, page 2 on Office Alpha.
    ASSERT_EQ(jobs("alpha4").size(), 1u);
    EXPECT_EQ(jobs("alpha4")[0].pages(), 1);
    ASSERT_EQ(jobs("office").size(), 1u);
    EXPECT_EQ(jobs("office")[0].pages(), 1);
    EXPECT_NE(pdfPageText(jobs("office")[0].pdf, 1).find("Page 2"), std::string::npos);
}

TEST_F(OutputTest, PrintDialogOfPrinterKeepsTheCopiesItShowsOrIsGiven) {
    // Answered as it stands, the dialog keeps the report's copies...
    EXPECT_TRUE(interp.doTag("X3"));
    // No handler is installed yet, so the dialog is accepted with the values it was filled with,
    // here the 3 copies from the tag.
    EXPECT_TRUE(interp.doTag("PRINTER=?"));
    EXPECT_EQ(ctx.pagePrnt.PrinterCopies, 3);
    startOutput(interp);
    EXPECT_EQ(interp.pageDocument->GetCopies(), 3u);
    // ... and copies typed into it are the run's copies.
    ScopedModalHandler person([](QDialog& d) {
        // The cast to a reference throws if another kind of dialog is shown, so it also checks
        // that PRINTER=? opens the print dialog.
        dynamic_cast<PrintDialogBox&>(d).copiesBox->setValue(5);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(interp.doTag("PRINTER=?"));
    EXPECT_EQ(ctx.pagePrnt.PrinterCopies, 5);
    startOutput(interp);
    EXPECT_EQ(interp.pageDocument->GetCopies(), 5u);
}

// Without a modal handler both dialogs are accepted unchanged, so a run with nobody to answer goes
// on with its current printer. The word for the setup dialog is accepted in lower case as well.
TEST_F(OutputTest, HeadlessDialogsAnswerOkAndChangeNothing) {
    ASSERT_TRUE(selectPrinter(interp, "Office"));
    EXPECT_TRUE(selectPrinter(interp, "?"));
    EXPECT_TRUE(selectPrinter(interp, "setup"));
    EXPECT_EQ(printer().name(), "Office Alpha");
    EXPECT_EQ(printer().orientation(), 0);
}

TEST_F(OutputTest, CancelledPrintDialogAnswersFalse) {
    // The handler stays in force until the end of the scope and so cancels both dialogs, the print
    // dialog and the setup dialog.
    ScopedModalHandler cancel([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(selectPrinter(interp, "?"));
    EXPECT_FALSE(selectPrinter(interp, "SETUP"));
}

// The handler would reject a dialog, and a rejected dialog answers false. True together with a
// count of 0 therefore shows that the dialogs were skipped and the run may go on.
TEST_F(OutputTest, DialogsAreNotShownWhenNotAllowed) {
    int shown = 0;
    ScopedModalHandler count([&](QDialog&) {
        ++shown;
        return int(QDialog::Rejected);
    });
    interp.output.printDialogAllowed = false;
    EXPECT_TRUE(selectPrinter(interp, "?"));
    EXPECT_TRUE(selectPrinter(interp, "SETUP"));
    EXPECT_EQ(shown, 0);
}

TEST_F(OutputTest, PrintDialogChoosesPrinterCopiesAndPageRange) {
    interp.output.totalPages = 5;
    ScopedModalHandler person([](QDialog& d) {
        auto& box = dynamic_cast<PrintDialogBox&>(d);
        // The index follows the order of the sections in the printers' ini text, counted from 0.
        box.printerBox->setCurrentIndex(1);  // Alpha 4 PS
        box.copiesBox->setValue(2);
        // The range is entered together with this choice, and 2 to 4 lies inside the run's five
        // pages.
        box.pageNumbers->setChecked(true);
        box.fromBox->setValue(2);
        box.toBox->setValue(4);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(printDialog(interp));
    EXPECT_EQ(printer().name(), "Alpha 4 PS");
    EXPECT_EQ(ctx.pagePrnt.PrinterCopies, 2);
    EXPECT_EQ(interp.pageDocument->GetFromPage(), 2u);
    EXPECT_EQ(interp.pageDocument->GetToPage(), 4u);
    // The vertical resolution tells the two printers apart, 300 against 600 on Alpha 4, so it
    // shows that the geometry was measured again after the choice.
    EXPECT_EQ(interp.geometry.dpiY, 300);
}

TEST_F(OutputTest, PrintDialogCopiesAreIgnoredWithCopiesAlways) {
    interp.output.copiesFromDialog = false;
    ctx.pagePrnt.PrinterCopies = 3;
    ScopedModalHandler person([](QDialog& d) {
        auto& box = dynamic_cast<PrintDialogBox&>(d);
        // This check runs while the dialog is open, before the typed 7 replaces the count shown.
        // The 7 is then dropped and the report's 3 stays.
        EXPECT_EQ(box.copies(), 3);  // the dialog shows the report's count
        box.copiesBox->setValue(7);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(printDialog(interp));
    EXPECT_EQ(ctx.pagePrnt.PrinterCopies, 3);
}

TEST_F(OutputTest, SetupDialogChoosesPrinterPaperAndBinButTheRunKeepsItsOrientationAndFormat) {
    setPaperFormat(interp, "A5");  // the run's paper format
    ScopedModalHandler person([](QDialog& d) {
        auto& box = dynamic_cast<PrinterSetupBox&>(d);
        box.printerBox->setCurrentIndex(2);  // Office Alpha
        // findText gives -1 for a missing entry, which would clear the box instead of choosing a
        // paper, so the names must match the entries exactly.
        box.paperBox->setCurrentIndex(box.paperBox->findText("A4"));
        box.binBox->setCurrentIndex(box.binBox->findText("Upper"));
        box.landscape->setChecked(true);
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(printerSetupDialog(interp));
    EXPECT_EQ(printer().name(), "Office Alpha");
    // Upper is bin 1 on Office Alpha, so the dialog's tray is kept.
    EXPECT_EQ(printer().deviceMode().defaultSource, 1);
    // Before the output opens the page printer follows the printer, so the
    // dialog's landscape stays; the run's FORMAT= comes back.
    EXPECT_EQ(printer().orientation(), 1);
    // The dialog asked for A4, which would be 9. The run's format is applied again after the
    // dialog and wins.
    EXPECT_EQ(printer().deviceMode().paperSize, 11);  // A5
}

}  // namespace
