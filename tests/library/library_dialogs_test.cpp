// What the C program cannot reach: the exports' dialogs and the run's
// preview window answered by a person (a modal handler plays the part), the
// clipboard holding a picture, and the printer description of paper
// numbers no virtual printer reports.
#include "font_dialog.h"
#include "lumeck.h"
#include "printer_description.h"
#include "run_status.h"

#include "platform/dialogs.h"
#include "preview/preview_window.h"
#include "printers/virtual_printers.h"
#include "report/printer_settings_dialogs.h"
#include "support/scratch_folder.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QRadioButton>
#include <QSpinBox>

#include <cstring>

#include <tiffio.h>

namespace lumeck::library {
namespace {

TEST(PrinterDescription, PaperNumbersBinsAndOrientation) {
    struct Case {
        int paper, width, length, orientation, bin;
        const char* expected;
    } cases[] = {
        {9, 0, 0, dm::OrientPortrait, 2, "P,A4,2100,2970,PORTRAIT,BIN=LOWER,COPIES=3"},
        {54, 0, 0, dm::OrientLandscape, 14, "P,LETTER_TRANSVERSE,2101,2794,LANDSCAPE,BIN=CASSETTE,COPIES=3"},
        {256, 1000, 2000, dm::OrientPortrait, 7, "P,CUSTOM,1000,2000,PORTRAIT,BIN=7,COPIES=3"},
        {48, 0, 0, dm::OrientPortrait, 1, "P,RESERVED_48,,,PORTRAIT,BIN=UPPER,COPIES=3"},
        {69, 0, 0, dm::OrientPortrait, 13, "P,CUSTOM,,,PORTRAIT,BIN=13,COPIES=3"},
        {70, 0, 0, dm::OrientPortrait, 11, "P,UNKNOWN,,,PORTRAIT,BIN=LARGECAPACITY,COPIES=3"},
        {0, 0, 0, dm::OrientPortrait, 0, "P,UNKNOWN,,,PORTRAIT,BIN=0,COPIES=3"},
    };
    for (const Case& c : cases) {
        DeviceMode mode;
        mode.paperSize = std::int16_t(c.paper);
        mode.paperWidth = std::int16_t(c.width);
        mode.paperLength = std::int16_t(c.length);
        mode.orientation = std::int16_t(c.orientation);
        mode.defaultSource = std::int16_t(c.bin);
        EXPECT_EQ(describeDeviceMode("P", mode, 3), c.expected);
    }
}

// The mail parts of a run are added to whichever status the run came to;
// an abandoned run outranks a missing printer, which outranks the preview.
TEST(RunStatus, OrderOfTheConditionsAndTheMailParts) {
    struct Case {
        RunOutcome outcome;
        int expected;
    } cases[] = {
        {{false, false, true, 0, 0, false}, 0},          // shown and printed in full
        {{false, false, true, 3, 0, false}, 3},          // shown and closed
        {{false, false, true, 0, 1000, false}, 1000},    // mailed, then printed in full
        {{false, false, false, 3, 0, false}, 0},         // not meant for the preview
        {{false, true, true, 3, 0, false}, 4},           // no printer
        {{true, true, true, 3, 0, false}, 1},            // abandoned
        {{true, false, false, 2, 2000, true}, 1002001},  // abandoned, mail result 2, mail button
        {{false, false, true, 2, 0, true}, 1000002},     // some pages, closed by the mail button
    };
    for (const Case& c : cases) EXPECT_EQ(composeRunStatus(c.outcome), c.expected);
}

// The library's exports on virtual printers of a scratch folder.
class LibraryExportTest : public ScratchFolder {
protected:
    void SetUp() override {
        ScratchFolder::SetUp();
        const std::string ini = write("printers.ini",
                                      "[Laser]\ndpi = 600\npaper = A4\nbins = Upper=1,Lower=2\ndefault = yes\n"
                                      "output = laser\n[Draft]\ndpi = 300\npaper = LETTER\noutput = draft\n");
        setPrinterSystem(std::make_unique<VirtualPrinterSystem>(ini));
    }
    void TearDown() override {
        setPrinterSystem(nullptr);
        ScratchFolder::TearDown();
    }
};

template <typename Box>
Box& dialogAs(QDialog& dialog) {
    Box* box = dynamic_cast<Box*>(&dialog);
    EXPECT_NE(box, nullptr);
    return *box;
}

TEST_F(LibraryExportTest, FontDialogConfirmedWritesTheFontTextAndTheTags) {
    ChosenFont preset;
    ScopedModalHandler person([&](QDialog& dialog) {
        auto& box = dialogAs<FontDialogBox>(dialog);
        preset = box.chosen();
        box.nameBox->setCurrentText("Arial");
        box.sizeBox->setValue(10);
        box.boldBox->setChecked(true);
        box.italicBox->setChecked(false);
        box.colorBox->setCurrentIndex(0);  // black
        return int(QDialog::Accepted);
    });
    char text[256] = "Times,12,I\n<FTimes><P12><I></B><FGCOLOR=0,0,255>";
    unsigned char confirmed = 7;
    ASSERT_EQ(fontDialog(2, text, &confirmed), LUMECK_OK);
    EXPECT_EQ(confirmed, 1);
    EXPECT_STREQ(text, "Arial,10,B\n<FArial><P10><B></U></I></K>");
    // The dialog was preset from the tags of the second line.
    EXPECT_EQ(preset.name, "Times");
    EXPECT_EQ(preset.size, 12);
    EXPECT_TRUE(preset.italic);
    EXPECT_FALSE(preset.bold);
    EXPECT_EQ(preset.color, rgb(0, 0, 255));

    // One line: the dialog's own default font; a colour shows as a tag.
    ScopedModalHandler red([&](QDialog& dialog) {
        auto& box = dialogAs<FontDialogBox>(dialog);
        preset = box.chosen();
        box.colorBox->setCurrentIndex(box.colorBox->findText("Red"));
        box.underlineBox->setChecked(true);
        box.strikeOutBox->setChecked(true);
        return int(QDialog::Accepted);
    });
    std::strcpy(text, "one line");
    ASSERT_EQ(fontDialog(0, text, &confirmed), LUMECK_OK);
    EXPECT_EQ(preset.name, "MS Sans Serif");
    EXPECT_EQ(preset.size, 8);
    EXPECT_STREQ(text, "MS Sans Serif,8,U,K\n<FMS Sans Serif><P8></B><U></I><K><FGCOLOR=255,0,0>");

    // The sized twin keeps the text when the result does not fit.
    std::strcpy(text, "short");
    std::int32_t needed = 0;
    ASSERT_EQ(fontDialogEx(0, text, 16, &needed, &confirmed), LUMECK_OK);
    EXPECT_EQ(confirmed, 1);
    EXPECT_STREQ(text, "short");
    const char* chosen = "MS Sans Serif,8,U,K\n<FMS Sans Serif><P8></B><U></I><K><FGCOLOR=255,0,0>";
    EXPECT_EQ(needed, std::int32_t(std::strlen(chosen) + 1));
}

TEST_F(LibraryExportTest, PrinterDialogConfirmedDescribesTheChoice) {
    ScopedModalHandler person([](QDialog& dialog) {
        auto& box = dialogAs<PrinterSetupBox>(dialog);
        box.printerBox->setCurrentIndex(box.printerBox->findText("Laser"));
        box.paperBox->setCurrentIndex(box.paperBox->findText("A4"));
        box.binBox->setCurrentIndex(box.binBox->findText("Lower"));
        box.landscape->setChecked(true);
        return int(QDialog::Accepted);
    });
    char text[256] = "x";
    ASSERT_EQ(printerDialog(text), LUMECK_OK);
    EXPECT_STREQ(text, "Laser,A4,2100,2970,LANDSCAPE,BIN=LOWER,COPIES=1");
    ASSERT_EQ(getPrinter(text), LUMECK_OK);
    EXPECT_STREQ(text, "Laser,A4,2100,2970,LANDSCAPE,BIN=LOWER,COPIES=1");
}

TEST_F(LibraryExportTest, ThePreviewWindowOfARunGivesThePrintStatus) {
    const std::string report = write("preview.txt", "<PREVIEW>Hello\fPage 2");
    auto jobs = [&] {
        std::error_code ec;
        int n = 0;
        for (const auto& e : std::filesystem::directory_iterator(folder_ / "laser", ec))
            n += e.path().extension() == ".ticket";
        return n;
    };
    struct Case {
        bool print;
        std::int32_t status;
        int jobs;
    };
    for (const Case& c : {Case{false, 3, 0}, Case{true, 0, 1}}) {
        bool shown = false;
        ScopedModalWindowHandler person([&](QWidget& window) {
            auto& preview = dynamic_cast<TForm2&>(window);
            shown = true;
            if (c.print) preview.printButtonClick();
            preview.bExitClick();
        });
        std::int32_t status = -7;
        ASSERT_EQ(printFileStat(report.c_str(), &status), LUMECK_OK);
        EXPECT_TRUE(shown);
        EXPECT_EQ(status, c.status) << (c.print ? "printed" : "closed");
        EXPECT_EQ(jobs(), c.jobs);
    }
    // noPreview shows no window and prints.
    ScopedModalWindowHandler nobody([](QWidget&) { ADD_FAILURE() << "a window was shown"; });
    ASSERT_EQ(noPreview(report.c_str()), LUMECK_OK);
    EXPECT_EQ(jobs(), 2);
}

TEST_F(LibraryExportTest, ARunsExportSegmentsBecomeTifFiles) {
    const std::string tif = (folder_ / "pages.tif").string();
    const std::string report = write("export.txt", "1\f<EXPORT=" + tif + ",BW>2\f3\f4");
    ASSERT_EQ(noPreview(report.c_str()), LUMECK_OK);
    TIFF* file = TIFFOpen(tif.c_str(), "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(TIFFNumberOfDirectories(file), 3);  // pages 2 to 4
    TIFFClose(file);
}

TEST_F(LibraryExportTest, ThePictureOnTheClipboardIsSavedAsABitmap) {
    QImage picture(5, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    if (!QGuiApplication::clipboard()->mimeData()->hasImage()) GTEST_FAIL() << "the clipboard keeps no picture";
    const std::string file = (folder_ / "clip.png").string();
    unsigned char saved = 7;
    ASSERT_EQ(saveFromClipBoard(file.c_str(), &saved), LUMECK_OK);
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(read("clip.png").substr(0, 2), "BM");  // its own format, whatever the name says
    std::int32_t width = 0, height = 0;
    const std::string bmp = write("clip.bmp", read("clip.png"));
    ASSERT_EQ(getImageDim(bmp.c_str(), &width, &height), LUMECK_OK);
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 4);

    // A file that cannot be written fails; the flag stays 0.
    saved = 7;
    EXPECT_EQ(saveFromClipBoard((folder_ / "no folder" / "x.bmp").string().c_str(), &saved), LUMECK_E_UNEXPECTED);
    EXPECT_EQ(saved, 0);
    QGuiApplication::clipboard()->clear();
}

}  // namespace
}  // namespace lumeck::library
