// The export dialog on the pages of real runs, with its save dialog
// answered through the dialog layer: picture files and their names and
// depths, TIF pages and compressions read back with libtiff, the saved
// report, the PDF's name, the batch export of EXPORT= segments, and the
// preview window's export button.
#include "preview_window_fixture.h"

#include "pageprinter/page_document.h"
#include "preview/export_dialog.h"
#include "preview/tiff_document.h"
#include "report/pdf_export.h"
#include "util/strings.h"

#include <QFileDialog>
#include <QImage>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>

#include <tiffio.h>

#include <map>
#include <set>

using namespace lumeck;
using namespace lumeck::testing;

namespace {

// A page with text and a red and a blue box, so that every colour depth
// has something to lose.
std::string colouredPages(int n, const std::string& tags = "") {
    // The tags stand before the first page only and so apply from the start of the run.
    std::string text = tags;
    for (int p = 1; p <= n; ++p) {
        // The form feed goes between pages, not after the last one, so that no empty page follows.
        if (p > 1) text += "\f";
        text += "Page " + std::to_string(p) + "\r\n<BGCOLOR=RED><FROM>\r\n\r\n\r\n" + std::string(30, ' ') +
                "<FILLRECT><BGCOLOR=BLUE><FROM>\r\n\r\n" + std::string(50, ' ') + "<FILLRECT>\r\n";
    }
    return text;
}

// The flags that start true are claims about the whole picture, and a single dot can disprove
// them. The others start false and need one dot to become true.
struct Colours {
    int distinct = 0;
    bool allGray = true;
    bool blackAndWhiteOnly = true;
    bool red = false;   // a clearly red dot
    bool offSixteenGrays = false;  // a gray that 16 levels do not have
    int dark = 0;       // dots darker than mid-gray
};

Colours coloursOf(const QImage& picture) {
    Colours c;
    std::set<QRgb> seen;
    // The file may have come back with any depth. In this format a scan line can be read as QRgb
    // values directly.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            // The top byte is set so that values compare equal to those of qRgb.
            const QRgb v = row[x] | 0xff000000u;
            seen.insert(v);
            // The second test is reached only for gray dots, where one channel is enough. Sixteen
            // levels from 0 to 255 lie 17 apart, so 136 (8 x 17) is one of them and 128 is not.
            if (qRed(v) != qGreen(v) || qGreen(v) != qBlue(v)) c.allGray = false;
            else if (qRed(v) % 17 != 0) c.offSixteenGrays = true;
            if (v != qRgb(0, 0, 0) && v != qRgb(255, 255, 255)) c.blackAndWhiteOnly = false;
            // The limits leave room for lossy compression, which shifts a pure red a little.
            if (qRed(v) > 200 && qGreen(v) < 60 && qBlue(v) < 60) c.red = true;
            if (qGray(v) < 128) ++c.dark;
        }
    }
    c.distinct = int(seen.size());
    return c;
}

// What libtiff reads of one page of a TIF file.
struct TifPage {
    // libtiff stores a tag's value through an untyped pointer, so the width of each field must
    // match its tag: 32 bits for the sizes, 16 for the depths. A tag that is absent leaves its
    // zero.
    uint32_t width = 0, height = 0;
    uint16_t bits = 0, samples = 0, photometric = 0, compression = 0;
    uint32_t group3 = 0;
    float dpiX = 0, dpiY = 0;
    QImage picture;  // the page decoded
};

// Walks the file's directories, one for each page. A file that cannot be opened gives an empty
// list, which the tests notice by the page count.
std::vector<TifPage> readTif(const std::string& path) {
    std::vector<TifPage> pages;
    TIFF* tif = TIFFOpen(path.c_str(), "r");
    if (!tif) return pages;
    do {
        TifPage p;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &p.width);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &p.height);
        // The defaulted call fills in the standard's value when a writer has left the tag out.
        TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &p.bits);
        TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &p.samples);
        TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &p.photometric);
        TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &p.compression);
        // libtiff knows this tag only while the fax group 3 codec is active. For other
        // compressions the field stays 0.
        if (p.compression == COMPRESSION_CCITTFAX3) TIFFGetField(tif, TIFFTAG_GROUP3OPTIONS, &p.group3);
        TIFFGetField(tif, TIFFTAG_XRESOLUTION, &p.dpiX);
        TIFFGetField(tif, TIFFTAG_YRESOLUTION, &p.dpiY);
        // The cast makes the multiplication use the size type, so that a large page cannot wrap
        // around 32 bits.
        std::vector<uint32_t> raster(std::size_t(p.width) * p.height);
        // Asking for the top left orientation puts the first raster row at the top, as QImage has
        // it. If decoding fails the picture stays null, and the depth test asserts that it is not.
        if (TIFFReadRGBAImageOriented(tif, p.width, p.height, raster.data(), ORIENTATION_TOPLEFT, 0)) {
            p.picture = QImage(int(p.width), int(p.height), QImage::Format_RGB32);
            for (uint32_t y = 0; y < p.height; ++y)
                for (uint32_t x = 0; x < p.width; ++x) {
                    const uint32_t v = raster[std::size_t(y) * p.width + x];
                    // libtiff packs red in the lowest byte, whereas QRgb has blue there, so the
                    // channels are taken out one by one.
                    p.picture.setPixel(int(x), int(y), qRgb(int(TIFFGetR(v)), int(TIFFGetG(v)), int(TIFFGetB(v))));
                }
        }
        pages.push_back(std::move(p));
    } while (TIFFReadDirectory(tif));
    TIFFClose(tif);
    return pages;
}

class ExportDialogTest : public PreviewWindowTest {
protected:
    // Runs the report; where its preview would show, the export dialog on
    // the run's pages is handed to body.
    void exportFrom(const std::string& report, const std::function<void(TExport&)>& body) {
        interp.reportFileName = write("report.txt", report);
        bool shown = false;
        // The dialog is built inside the run and lives only while body executes, so everything a
        // test wants from it must be read or copied there. Files and messages can be checked after
        // exportFrom returns.
        interp.showPreview = [&](Interpreter& i) {
            shown = true;
            ASSERT_NE(i.pageDocument, nullptr);
            TExport dialog(i, *i.pageDocument);
            body(dialog);
        };
        interp.FillFile();
        // If the run never came to its preview, body was not called and its checks did not happen.
        // This keeps such a test from passing.
        ASSERT_TRUE(shown);
    }

    // Answers every save dialog with answer (empty: cancels), relative to
    // the scratch folder; keeps the name each dialog suggested and its
    // filters.
    struct SaveDialogs {
        // The names pile up over several dialogs, while filters holds those of the latest one
        // only.
        explicit SaveDialogs(std::string name = {}) : answer(std::move(name)) {}
        std::string answer;
        std::vector<std::string> suggested;
        QStringList filters;
        int shown = 0;
    };
    ScopedModalHandler answerSaveDialogs(SaveDialogs& save) {
        // The handler keeps a reference to save, so save must outlive it. Tests declare save
        // first, and it is therefore destroyed last.
        return ScopedModalHandler([this, &save](QDialog& d) {
            auto* files = dynamic_cast<QFileDialog*>(&d);
            // Any other dialog is dismissed and not counted.
            if (!files) return int(QDialog::Rejected);
            ++save.shown;
            const QStringList chosen = files->selectedFiles();
            // Only the file name is kept, since the scratch folder differs from run to run.
            save.suggested.push_back(chosen.isEmpty() ? std::string() : QFileInfo(chosen.front()).fileName().toStdString());
            save.filters = files->nameFilters();
            if (save.answer.empty()) return int(QDialog::Rejected);
            files->selectFile(QString::fromStdString(folder + "/" + save.answer));
            return int(QDialog::Accepted);
        });
    }

    bool exists(const std::string& name) const { return std::filesystem::exists(folder + "/" + name); }
    QImage picture(const std::string& name) const { return QImage(QString::fromStdString(folder + "/" + name)); }
    // With the error code, a folder that does not exist gives an empty list instead of an
    // exception. The names are sorted because a directory is listed in no fixed order.
    std::vector<std::string> filesIn(const std::string& sub) const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder + "/" + sub, ec))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// ---- picture files ----------------------------------------------------------------

TEST_F(ExportDialogTest, PicturesAreNumberedFilesOfTheExportWidthInTheChosenDepth) {
    // Each case pairs a depth with a lossless file format and a check on the dots read back, so
    // that a lost or excess colour comes from the depth and not from the file.
    struct Case {
        PictureDepth depth;
        const char* ext;
        std::function<void(const Colours&)> check;
    };
    const Case cases[] = {
        {PictureDepth::BlackWhite, "png", [](const Colours& c) { EXPECT_TRUE(c.blackAndWhiteOnly); }},
        {PictureDepth::Gray16, "png",
         [](const Colours& c) {
             EXPECT_TRUE(c.allGray);
             EXPECT_FALSE(c.offSixteenGrays);
             // More than two grays show that the picture was not reduced to black and white.
             EXPECT_GT(c.distinct, 2);
         }},
        {PictureDepth::Gray256, "bmp",
         [](const Colours& c) {
             EXPECT_TRUE(c.allGray);
             // A gray between the 16 levels must occur, or the picture could have been written at
             // the smaller depth unnoticed.
             EXPECT_TRUE(c.offSixteenGrays);
         }},
        {PictureDepth::Color16, "png",
         [](const Colours& c) {
             EXPECT_LE(c.distinct, 16);
             EXPECT_TRUE(c.red);
         }},
        {PictureDepth::Color256, "bmp",
         [](const Colours& c) {
             EXPECT_LE(c.distinct, 256);
             EXPECT_TRUE(c.red);
         }},
        {PictureDepth::TrueColor, "png",
         [](const Colours& c) {
             EXPECT_TRUE(c.red);
             EXPECT_FALSE(c.allGray);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("depth ") + std::to_string(int(c.depth)) + " ." + c.ext);
        // The folder is emptied for each depth, because the list of files is compared as a whole
        // and earlier rounds would add to it.
        std::filesystem::remove_all(folder + "/shots.d");
        std::filesystem::create_directories(folder + "/shots.d");
        SaveDialogs save{std::string("shots.d/report.") + c.ext};
        const auto handler = answerSaveDialogs(save);
        exportFrom(colouredPages(2), [&](TExport& dialog) {
            // The enum's number is used as the item's index, so the dialog must list the depths in
            // the order of the enum.
            dialog.rFormat->setItemIndex(int(c.depth));
            dialog.btnOKClick();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        });
        // The extension is typed in lower case but written in upper case: report.png gives
        // report0001.PNG.
        const std::string upper = asciiUpper(c.ext);
        // A dot in the folder's name is no extension.
        EXPECT_EQ(filesIn("shots.d"),
                  (std::vector<std::string>{"report0001." + upper, "report0002." + upper}));
        for (const char* file : {"report0001.", "report0002."}) {
            const QImage shot = picture("shots.d/" + std::string(file) + upper);
            ASSERT_FALSE(shot.isNull());
            EXPECT_EQ(shot.width(), 640);
            EXPECT_EQ(shot.height(), 905);  // 640 x 7016 / 4960
            const Colours colours = coloursOf(shot);
            EXPECT_GT(colours.dark, 0);  // the page is drawn
            c.check(colours);
        }
    }
}

TEST_F(ExportDialogTest, TheCurrentPageAloneAtTheRunsExportWidth) {
    ctx.process.exportWidth = 300;
    SaveDialogs save{"one.png"};
    const auto handler = answerSaveDialogs(save);
    exportFrom(colouredPages(3), [&](TExport& dialog) {
        // The dialog works on the run's own page document, so moving that to page 2 decides what
        // the current page is. The number in the file's name is the page's number, not a count of
        // the files written.
        dialog.pages.SetPageNumber(2);
        dialog.RadioGroup1->setItemIndex(1);
        dialog.btnOKClick();
    });
    EXPECT_FALSE(exists("one0001.PNG"));
    EXPECT_FALSE(exists("one0003.PNG"));
    const QImage shot = picture("one0002.PNG");
    EXPECT_EQ(shot.width(), 300);
    EXPECT_EQ(shot.height(), 424);  // 300 x 7016 / 4960
}

TEST_F(ExportDialogTest, AnExportWidthBelowOnePixelIsOnePixel) {
    ctx.process.exportWidth = -5;
    SaveDialogs save{"thin.png"};
    const auto handler = answerSaveDialogs(save);
    exportFrom(colouredPages(1), [&](TExport& dialog) { dialog.btnOKClick(); });
    EXPECT_EQ(picture("thin0001.PNG").width(), 1);
    // The width is corrected rather than refused, and the notice names the value that was set.
    EXPECT_TRUE(messages.sawNotice("the export width -5 is taken as 1 pixels."));
}

TEST_F(ExportDialogTest, JpegPicturesAreGrayOrTrueColour) {
    // The dialog replaces a depth this format is not written in: black and white becomes 256
    // grays, and 16 colours become true colour.
    struct Case {
        PictureDepth chosen;
        PictureDepth written;
    };
    for (const Case& c : {Case{PictureDepth::BlackWhite, PictureDepth::Gray256},
                          Case{PictureDepth::Gray256, PictureDepth::Gray256},
                          Case{PictureDepth::Color16, PictureDepth::TrueColor}}) {
        SCOPED_TRACE(int(c.chosen));
        SaveDialogs save{"a.jpeg"};
        const auto handler = answerSaveDialogs(save);
        exportFrom(colouredPages(1), [&](TExport& dialog) {
            dialog.rFormat->setItemIndex(int(c.chosen));
            dialog.btnOKClick();
            // The replacement is also shown in the dialog, so the choice on screen agrees with the
            // file.
            EXPECT_EQ(dialog.rFormat->itemIndex(), int(c.written));
        });
        const Colours colours = coloursOf(picture("a0001.JPEG"));
        EXPECT_EQ(colours.allGray, c.written == PictureDepth::Gray256);
        // Two grays alone would also pass as all gray, so the number of colours has to be checked
        // as well.
        EXPECT_GT(colours.distinct, 2);  // no black and white picture
    }
}

TEST_F(ExportDialogTest, ANameWithoutExtensionOrAFormatNotWrittenHereWritesNothing) {
    struct Case {
        const char* name;
        const char* said;
        bool warning;
    };
    const Case cases[] = {
        {"shots/report", "Extension must be specifed to set\rthe file format.", true},
        {"shots/report.wmf", "cannot be written", false},
        {"shots/report.emf", "cannot be written", false},
        {"missing/report.png", "cannot be written", false},
    };
    // The folder shots exists, so its names fail for their extension alone; missing is not created
    // and tests the folder instead.
    std::filesystem::create_directories(folder + "/shots");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages of the case before would otherwise satisfy the check below.
        messages.clear();
        SaveDialogs save{c.name};
        const auto handler = answerSaveDialogs(save);
        exportFrom(colouredPages(2), [&](TExport& dialog) {
            dialog.btnOK->click();
            EXPECT_NE(dialog.result(), QDialog::Accepted);  // it stays open for another name
        });
        EXPECT_TRUE(messages.saw(c.said));
        // Only the forgotten extension is a warning here; for the other cases just the text is
        // checked.
        if (c.warning) {
            ASSERT_FALSE(messages.messages().empty());
            EXPECT_EQ(messages.messages().front().icon, MsgIcon::Warning);
        }
        EXPECT_TRUE(filesIn("shots").empty());
        // A folder that does not exist is not created on the way to the error.
        EXPECT_FALSE(exists("missing"));
    }
}

TEST_F(ExportDialogTest, TheMessageFileRenamesTheDialog) {
    std::vector<std::string> lines(46, "");
    // Messages are numbered from 1 and the vector from 0, so message 25 is at index 24. Numbers
    // that are not set stay empty lines, and they keep the later ones in their place.
    auto set = [&](int n, const std::string& text) { lines[std::size_t(n - 1)] = text; };
    set(25, "Exportieren");
    set(31, "Seite");
    set(35, "Alle Seiten");
    set(36, "Diese Seite");
    set(37, "Format");
    set(38, "Bericht \xfc" "bernehmen");  // the run's code page
    for (int n = 40; n <= 45; ++n) set(n, "F" + std::to_string(n));
    set(46, "Ohne Endung#13kein Format.");
    std::string file;
    for (const std::string& l : lines) file += l + "\r\n";
    // The file has to be in place before the run, since the dialog already shows its texts when
    // body receives it.
    write("Lumeck.lng", file);

    SaveDialogs save{"noext"};
    const auto handler = answerSaveDialogs(save);
    exportFrom(colouredPages(2), [&](TExport& dialog) {
        EXPECT_EQ(dialog.Label1->text(), "Exportieren");
        EXPECT_EQ(dialog.btnOK->text(), "Exportieren");  // 39 is empty: 25 stays
        EXPECT_EQ(dialog.RadioGroup1->items(), (QStringList{"Alle Seiten", "Diese Seite"}));
        EXPECT_EQ(dialog.rFormat->items(), (QStringList{"F40", "F41", "F42", "F43", "F44", "F45"}));
        EXPECT_EQ(dialog.rFormat->title(), "Format");
        EXPECT_EQ(dialog.exportReport->text(), QString::fromUtf8("Bericht \u00fcbernehmen"));
        EXPECT_EQ(dialog.statusPanel0->text(), "Seite 1 / 2");
        dialog.btnOKClick();
    });
    // The #13 in the message file comes out as a carriage return.
    EXPECT_TRUE(messages.saw("Ohne Endung\rkein Format."));
}

// ---- TIF -------------------------------------------------------------------------------

TEST_F(ExportDialogTest, TifPagesTakeTheDepthAndTheCompressionTheDepthAllows) {
    // The compression chosen and the one shown after the click differ where the depth rules the
    // choice out. JPEG becomes group 4 for black and white and ZLib for 256 colours, and group 4
    // becomes ZLib for 16 colours. The last columns are the tags the file must then carry.
    struct Case {
        PictureDepth depth;
        TifCompression chosen;
        TifCompression shown;
        uint16_t compression, bits, samples, photometric;
        uint32_t group3;
    };
    using D = PictureDepth;
    using C = TifCompression;
    const Case cases[] = {
        {D::BlackWhite, C::Jpeg, C::Group4, COMPRESSION_CCITTFAX4, 1, 1, PHOTOMETRIC_MINISWHITE, 0},
        {D::BlackWhite, C::Group3OneD, C::Group3OneD, COMPRESSION_CCITTFAX3, 1, 1, PHOTOMETRIC_MINISWHITE, 0},
        {D::BlackWhite, C::Group3TwoD, C::Group3TwoD, COMPRESSION_CCITTFAX3, 1, 1, PHOTOMETRIC_MINISWHITE,
         GROUP3OPT_2DENCODING},
        {D::Gray16, C::None, C::None, COMPRESSION_NONE, 4, 1, PHOTOMETRIC_MINISBLACK, 0},
        {D::Gray256, C::PackBits, C::PackBits, COMPRESSION_PACKBITS, 8, 1, PHOTOMETRIC_MINISBLACK, 0},
        {D::Color16, C::Group4, C::ZLib, COMPRESSION_ADOBE_DEFLATE, 4, 1, PHOTOMETRIC_PALETTE, 0},
        {D::Color256, C::Jpeg, C::ZLib, COMPRESSION_ADOBE_DEFLATE, 8, 1, PHOTOMETRIC_PALETTE, 0},
        {D::TrueColor, C::Jpeg, C::Jpeg, COMPRESSION_JPEG, 8, 3, PHOTOMETRIC_RGB, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.depth)) + "/" + std::to_string(int(c.chosen)));
        SaveDialogs save{"pages.tif"};
        const auto handler = answerSaveDialogs(save);
        exportFrom(colouredPages(2), [&](TExport& dialog) {
            dialog.rFormat->setItemIndex(int(c.depth));
            dialog.rCompression->setItemIndex(int(c.chosen));
            dialog.btnOKClick();
            // As with the depth of a JPEG picture, the dialog shows the compression that was
            // really used.
            EXPECT_EQ(dialog.rCompression->itemIndex(), int(c.shown));
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        });
        const std::vector<TifPage> tif = readTif(folder + "/pages.tif");
        ASSERT_EQ(tif.size(), 2u);
        for (const TifPage& p : tif) {
            // The sizes are rounded to the nearest dot: 4961 x 204 / 600 = 1686.7 and 7016 x 196 /
            // 600 = 2291.9. The resolution differs between the axes, so the dots are not square.
            EXPECT_EQ(p.width, 1687u);   // 4961 dots at 600 dpi, at 204 dpi
            EXPECT_EQ(p.height, 2292u);  // 7016 dots at 600 dpi, at 196 dpi
            EXPECT_FLOAT_EQ(p.dpiX, 204);
            EXPECT_FLOAT_EQ(p.dpiY, 196);
            EXPECT_EQ(p.compression, c.compression);
            EXPECT_EQ(p.bits, c.bits);
            EXPECT_EQ(p.samples, c.samples);
            EXPECT_EQ(p.photometric, c.photometric);
            // The mask leaves just the bit for two-dimensional coding, so other options of the
            // codec may be set freely.
            EXPECT_EQ(p.group3 & GROUP3OPT_2DENCODING, c.group3);
            ASSERT_FALSE(p.picture.isNull());
            const Colours colours = coloursOf(p.picture);
            EXPECT_GT(colours.dark, 1000);
            // Red must survive in every colour depth, compressed or not, and must be gone from
            // gray and black and white pages.
            EXPECT_EQ(colours.red, c.depth == D::Color16 || c.depth == D::Color256 || c.depth == D::TrueColor);
        }
    }
}

// ---- the batch export of EXPORT= segments -----------------------------------------------------

class BatchExportTest : public ExportDialogTest {
protected:
    // The fixture's own setup runs first, so that it cannot undo these settings. With no viewer
    // and no preview, the run writes the files itself through runBatchImageExport, and no dialog
    // is involved.
    void SetUp() override {
        ExportDialogTest::SetUp();
        ctx.host = HostCapabilities::library();
        interp.viewerMode = false;
        interp.forcePreview = false;
        interp.imageExport = runBatchImageExport;
        interp.showPreview = nullptr;
    }
    // A report of n pages; tags[p] stands at the top of page p.
    void runPages(int n, const std::map<int, std::string>& tags) {
        // Builds a report whose pages hold their number, runs it to the end and leaves the results
        // in the scratch folder. An exception from the run passes through to the test.
        std::string text;
        for (int p = 1; p <= n; ++p) {
            if (p > 1) text += "\f";
            // Pages without an entry get no tags, and find leaves the map as it is.
            if (auto t = tags.find(p); t != tags.end()) text += t->second;
            text += "Page " + std::to_string(p) + "\r\n";
        }
        interp.reportFileName = write("report.txt", text);
        interp.FillFile();
    }
};

TEST_F(BatchExportTest, TifSegmentsRunFromTheirTagToTheNextOne) {
    std::filesystem::create_directories(folder + "/seg");
    // The second tag closes the first file and opens the next. As the closing tag stands at the
    // top of page 7, that page belongs to neither file.
    runPages(8, {{2, "<EXPORT=seg/a.tif,BW>"}, {5, "<EXPORT=seg/b.tif,COLOR256>"}, {7, "</EXPORT>"}});
    const std::vector<TifPage> a = readTif(folder + "/seg/a.tif");
    const std::vector<TifPage> b = readTif(folder + "/seg/b.tif");
    ASSERT_EQ(a.size(), 3u);  // pages 2 to 4
    ASSERT_EQ(b.size(), 2u);  // pages 5 and 6
    // No TIF= tag: CCITT group 4 where the depth allows it, else ZLib.
    EXPECT_EQ(a[0].compression, COMPRESSION_CCITTFAX4);
    EXPECT_EQ(b[0].compression, COMPRESSION_ADOBE_DEFLATE);
    EXPECT_EQ(b[0].photometric, PHOTOMETRIC_PALETTE);
    // A batch export that succeeds must say nothing.
    EXPECT_TRUE(messages.messages().empty());
}

TEST_F(BatchExportTest, TheLastSegmentEndsWithTheRunAndTifNamesTheCompression) {
    // The compression is named once, before the first segment, and must hold for the second too.
    // That one names no depth and comes out in true colour.
    runPages(4, {{1, "<TIF=packbits><EXPORT=first.tif,GRAY>"}, {3, "<EXPORT=last.tif>"}});
    const std::vector<TifPage> first = readTif(folder + "/first.tif");
    const std::vector<TifPage> last = readTif(folder + "/last.tif");
    ASSERT_EQ(first.size(), 2u);
    ASSERT_EQ(last.size(), 2u);  // pages 3 and 4, up to the run's end
    EXPECT_EQ(first[0].compression, COMPRESSION_PACKBITS);
    EXPECT_EQ(first[0].photometric, PHOTOMETRIC_MINISBLACK);
    EXPECT_EQ(last[1].compression, COMPRESSION_PACKBITS);
    EXPECT_EQ(last[1].photometric, PHOTOMETRIC_RGB);
}

TEST_F(BatchExportTest, SinglePicturesCoverEveryPageRecordedSoFar) {
    std::filesystem::create_directories(folder + "/shots");
    runPages(4, {{2, "<EXPORT=shots/p.png,GRAY,WIDTH=320>"}, {3, "</EXPORT>"}});
    // The page on which /EXPORT stands is recorded up to the tag.
    EXPECT_EQ(filesIn("shots"), (std::vector<std::string>{"p0001.PNG", "p0002.PNG", "p0003.PNG"}));
    const QImage shot = picture("shots/p0002.PNG");
    EXPECT_EQ(shot.width(), 320);
    EXPECT_TRUE(coloursOf(shot).allGray);
    EXPECT_EQ(ctx.process.exportWidth, 320);  // for the runs after this one
}

TEST_F(BatchExportTest, AFileThatCannotBeWrittenEndsTheRunWithItsReason) {
    // The error reaches the program, which reports it (the library as its
    // result); nothing is left behind.
    try {
        runPages(2, {{1, "<EXPORT=missing/a.tif>"}});
        // Reached only if nothing was thrown, in which case the catch block and its check are
        // skipped.
        ADD_FAILURE() << "the run ended without error";
    } catch (const TiffError& e) {
        EXPECT_NE(std::string(e.what()).find("missing/a.tif cannot be created"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(exists("missing"));
    // The exception must leave the interpreter stopped, or it would still count as running after
    // the failed export.
    EXPECT_FALSE(interp.running());
}

// ---- the saved report and the PDF ------------------------------------------------------

TEST_F(ExportDialogTest, TheSavedReportIsTheReportByteForByte) {
    // The text holds bytes above 127, a tag and a last line without a line end, which a save that
    // recodes or tidies the text would change.
    const std::string report = colouredPages(2, "\xe9t\xe9 <B>\r\n") + "\r\nlast line without end";
    std::filesystem::create_directories(folder + "/sub");
    // The last two names are both the report itself, once spelled by way of another folder. A copy
    // that emptied its target before reading would destroy it, and comparing the names as text
    // would miss the second.
    for (const char* name : {"copy.txt", "copy.lkr", "report.txt", "sub/../report.txt"}) {
        SCOPED_TRACE(name);
        messages.clear();
        SaveDialogs save{name};
        const auto handler = answerSaveDialogs(save);
        exportFrom(report, [&](TExport& dialog) {
            // False is the button that saves the report, true the one for the PDF.
            dialog.exportReportClick(false);
            // Saving the report onto itself leaves it as it is.
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        });
        EXPECT_TRUE(messages.messages().empty());
        EXPECT_EQ(readText(folder + "/" + name), report);
        EXPECT_EQ(readText(folder + "/report.txt"), report);
    }
}

TEST_F(ExportDialogTest, AReportThatCannotBeSavedIsSaidAndTheDialogStaysOpen) {
    SaveDialogs save{"missing/copy.lkr"};
    const auto handler = answerSaveDialogs(save);
    exportFrom(colouredPages(1), [&](TExport& dialog) {
        // The real button is clicked, so its connection to the handler is tested along with the
        // failure.
        dialog.exportReport->click();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    });
    EXPECT_TRUE(messages.saw("The report cannot be saved as " + folder + "/missing/copy.lkr"));
    EXPECT_FALSE(exists("missing"));
}

TEST_F(ExportDialogTest, TheSaveDialogSuggestsTheReportsNameWithTheNewExtension) {
    struct Case {
        const char* report;
        bool pdf;
        const char* suggested;
        QStringList filters;
    };
    const QStringList saveFilters{"Morvane file (*.lkr)", "Adobe PDF (*.pdf)", "Other (*.*)"};
    // What stands before the first dot is kept: report.v2.txt is suggested as report.pdf. The PDF
    // button offers its own filter alone.
    const Case cases[] = {
        {"report.txt", false, "report.lkr", saveFilters},
        {"report.v2.txt", true, "report.pdf", {"Adobe PDF (*.pdf)"}},
        {"REPORT", false, "REPORTlkr", saveFilters},
        {"REPORT", true, "pdf", {"Adobe PDF (*.pdf)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.report) + (c.pdf ? " pdf" : " save"));
        SaveDialogs save;  // cancelled
        const auto handler = answerSaveDialogs(save);
        exportFrom(colouredPages(1), [&](TExport& dialog) {
            // The name is changed after the run, when the dialog already exists, so the suggestion
            // must be read from there at the click.
            interp.ctx.pagePrnt.ReportFileName = write(c.report, "x");
            dialog.exportReportClick(c.pdf);
            EXPECT_NE(dialog.result(), QDialog::Accepted);
        });
        // The count is asserted before the first name is read, since the list is empty if no
        // dialog opened.
        ASSERT_EQ(save.suggested.size(), 1u);
        EXPECT_EQ(save.suggested[0], c.suggested);
        EXPECT_EQ(save.filters, c.filters);
    }
}

TEST_F(ExportDialogTest, APdfNameGetsItsExtensionAndNothingIsCopiedToIt) {
    // A missing extension is added, and one in upper case is accepted as it is rather than
    // doubled. In the third case the save button is used, and the extension alone makes the result
    // a PDF.
    struct Case {
        bool pdfButton;
        const char* chosen;
        const char* written;  // the PDF asked for
    };
    const Case cases[] = {
        {true, "out.d/copy", "out.d/copy.pdf"},  // a dot in the folder's name
        {true, "copy", "copy.pdf"},
        {false, "x.pdf", "x.pdf"},
        {true, "y.PDF", "y.PDF"},
    };
    std::filesystem::create_directories(folder + "/out.d");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        SaveDialogs save{c.chosen};
        const auto handler = answerSaveDialogs(save);
        std::vector<std::string> written;
        exportFrom(colouredPages(2), [&](TExport& dialog) {
            // The writer is replaced by one that only notes the request, so no PDF is made and any
            // file found under the chosen name would be a copy of the report.
            dialog.writePdf = [&](const RecordedPdfRequest& request) {
                written.push_back(request.path);
                EXPECT_EQ(request.firstPage, 1);
                EXPECT_EQ(request.lastPage, 0);  // every page
                EXPECT_FALSE(request.show);
            };
            dialog.exportReportClick(c.pdfButton);
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        });
        EXPECT_EQ(written, std::vector<std::string>{folder + "/" + c.written});
        EXPECT_FALSE(exists(c.chosen) && std::string(c.chosen) != c.written);  // no report copied
    }
}

TEST_F(ExportDialogTest, ThePdfHoldsEveryPageOrTheCurrentOne) {
    for (const bool currentOnly : {false, true}) {
        SCOPED_TRACE(currentOnly ? "current page" : "all pages");
        SaveDialogs save{"pages"};
        const auto handler = answerSaveDialogs(save);
        exportFrom(colouredPages(3), [&](TExport& dialog) {
            // The document stands on page 2 in both rounds. Writing all pages must ignore that
            // position, and writing the current one must follow it.
            dialog.pages.SetPageNumber(2);
            if (currentOnly) dialog.RadioGroup1->setItemIndex(1);
            dialog.pdfButton->click();
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
        });
        // The PDF is written for real here and read back as text. Page 2 has to be there in both
        // rounds, and pages 1 and 3 are missing exactly when only the current page was asked for.
        const std::string text = runProgram("pdftotext", {"-layout", QString::fromStdString(folder + "/pages.pdf"), "-"});
        EXPECT_EQ(text.find("Page 1") == std::string::npos, currentOnly);
        EXPECT_NE(text.find("Page 2"), std::string::npos);
        EXPECT_EQ(text.find("Page 3") == std::string::npos, currentOnly);
        EXPECT_TRUE(messages.messages().empty());
    }
}

TEST_F(ExportDialogTest, TheControlSavesTheReportButWritesNoPdf) {
    // The host is set before the run, since the dialog is built during it and hides its PDF button
    // accordingly.
    ctx.host = HostCapabilities::control();
    SaveDialogs save{"c.pdf"};
    const auto handler = answerSaveDialogs(save);
    bool pdfWritten = false;
    exportFrom(colouredPages(1), [&](TExport& dialog) {
        EXPECT_TRUE(dialog.pdfButton->isHidden());
        dialog.writePdf = [&](const RecordedPdfRequest&) { pdfWritten = true; };
        // The save button is given a PDF name although the filters do not offer it. The dialog
        // still closes as accepted, but it only leaves a message: the writer is not called and no
        // file appears.
        dialog.exportReportClick(false);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    EXPECT_EQ(save.filters, (QStringList{"Morvane file (*.lkr)", "Other (*.*)"}));
    EXPECT_FALSE(pdfWritten);
    EXPECT_FALSE(exists("c.pdf"));
    EXPECT_TRUE(messages.saw("PDF export is not supported by the Morvane ActiveX"));
}

// ---- the preview window's export button ------------------------------------------------------

TEST_F(ExportDialogTest, ThePreviewsExportButtonOpensTheDialogOnItsPages) {
    int exportDialogs = 0;
    std::string status;
    const bool shown = preview(colouredPages(3, "<PDF-OUTPUT=seg.pdf>"), [&](TForm2& w) {
        // The window goes to the last page first, so the dialog must take over the page on view
        // and not start at page 1.
        w.bLastClick();
        settle(w);
        // This handler answers two dialogs, one inside the other. The click on OK below opens the
        // save dialog while the call for the export dialog is still running, and the handler is
        // entered again for it.
        ScopedModalHandler person([&](QDialog& d) {
            if (auto* files = dynamic_cast<QFileDialog*>(&d)) {
                files->selectFile(QString::fromStdString(folder + "/shown.png"));
                return int(QDialog::Accepted);
            }
            auto* dialog = dynamic_cast<TExport*>(&d);
            if (!dialog) return int(QDialog::Rejected);
            ++exportDialogs;
            EXPECT_TRUE(interp.pdf.pdfSegments.empty());  // the dialog makes its own
            status = dialog->statusPanel0->text().toStdString();
            dialog->RadioGroup1->item(1)->click();
            QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
            // The dialog's own result is passed on, so the window sees what the click led to.
            return dialog->result();
        });
        click(w, w.bExport);
    });
    ASSERT_TRUE(shown);
    // The count shows that the button opened the dialog exactly once and that the checks inside
    // the handler ran.
    EXPECT_EQ(exportDialogs, 1);
    EXPECT_EQ(status, "Page 3 / 3");
    // The current page was chosen on page 3, so the file carries that number and page 1 is not
    // written.
    EXPECT_TRUE(exists("shown0003.PNG"));
    EXPECT_FALSE(exists("shown0001.PNG"));
}

}  // namespace
