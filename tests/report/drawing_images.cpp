// The IMAGE tag on generated picture files: where a picture goes and how
// large, which part of it and which colour is left out, the turns of
// ROTATE, where the file is looked for, files that cannot be drawn, and one
// picture drawn on many pages kept once: on the recorded pages, on the
// screen and in a printed PDF.
#include "drawing_fixture.h"
#include "output_fixture.h"

#include "report/images.h"

#include "platform/qt_canvas.h"

#include <QImage>
#include <QPainter>
#include <QProcess>

#include <cmath>
#include <iterator>
#include <set>

namespace lumeck::testing {
namespace {

// A picture as a canvas received it.
struct Drawn {
    Rect rect;
    QImage image;
    Color transparent = clNone;
    std::uint64_t id = 0;
};

class PictureCapture : public NullCanvas {
public:
    PictureCapture() : NullCanvas(600, 600) {}
    std::vector<Drawn> drawn;

protected:
    void doPicture(const Rect& r, const Picture& pic, Color transparent) override {
        drawn.push_back({r, *pic.image, transparent, pic.id});
    }
};

// A picture of w x h pixels in one colour with the top-left pixel red, so
// that a turn can be followed.
QImage markedPicture(int w, int h, QRgb fill = qRgb(0, 0, 255)) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(fill);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    return image;
}

class ImageTest : public DrawingTest {
protected:
    // Saves the picture as a file of the scratch folder (the format from the
    // name's extension) with the resolution dpi stored in it.
    std::string picture(const std::string& name, QImage image, int dpi = 96) {
        image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
        const std::string path = folder + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(image.save(QString::fromStdString(path))) << name;
        return path;
    }

    // The pictures drawn on page n of the last run.
    std::vector<Drawn> drawn(int page = 1) const {
        PictureCapture canvas;
        pages->pages.at(std::size_t(page - 1))->replay(canvas);
        return canvas.drawn;
    }

    // The rectangle of the only picture drawn on page 1.
    Rect onlyRect() const {
        const auto pictures = drawn();
        EXPECT_EQ(pictures.size(), 1u);
        return pictures.empty() ? Rect{} : pictures.front().rect;
    }
};

TEST_F(ImageTest, AtTheCurrentPointThePictureHasTheSizeItsFileStores) {
    // 600 dots per inch; the aspect step works with the spans (size - 1).
    picture("bmp96.bmp", markedPicture(96, 48), 96);    // 600 x 300, spans 95 x 47
    picture("bmp300.bmp", markedPicture(30, 60), 300);  // 60 x 120, spans 29 x 59
    picture("jpeg150.jpg", markedPicture(40, 20), 150); // 160 x 80, spans 39 x 19
    picture("png.png", markedPicture(96, 48), 300);     // no resolution read: 96
    picture("tiff.tif", markedPicture(96, 48), 300);
    const struct {
        const char* tag;
        Rect rect;
    } cases[] = {
        {"IMAGE=bmp96.bmp", {100, 200, 700, 496}},
        {"IMAGE=bmp300.bmp", {100, 200, 158, 320}},
        {"image=jpeg150.jpg", {100, 200, 260, 277}},
        {"IMAGE=png.png", {100, 200, 700, 496}},
        {"IMAGE=tiff.tif", {100, 200, 700, 496}},
        // Without "=" the whole rest names the file.
        {"IMAGEbmp96.bmp", {100, 200, 700, 496}},
    };
    for (const auto& c : cases) {
        run(std::string("<QAT 100 200><") + c.tag + ">");
        EXPECT_EQ(onlyRect(), c.rect) << c.tag;
    }
}

TEST_F(ImageTest, IntoANamedRectangleThePictureKeepsItsProportions) {
    picture("square.bmp", markedPicture(101, 101));
    // 1000 x 200: the height limits, 200 x 200 from the top-left corner,
    // whichever corner the named position is.
    run("<QPOS BOX 100 100><QAT 1100 300><IMAGE#BOX=square.bmp>");
    EXPECT_EQ(onlyRect(), (Rect{100, 100, 300, 300}));
    run("<QPOS BOX 1100 300><QAT 100 100><IMAGE#box=square.bmp>");
    EXPECT_EQ(onlyRect(), (Rect{100, 100, 300, 300}));
    // The named form without "=" draws nothing, and the tag is consumed.
    run("<QPOS BOX 100 100><QAT 1100 300><IMAGE#BOX>after");
    EXPECT_TRUE(drawn().empty());
    EXPECT_EQ(pages->textOf(1), "after");
}

TEST_F(ImageTest, UnequalPrinterResolutionsKeepThePictureSquareOnPaper) {
    // 100 x 100 spans; the scale comes from the smaller side.
    const struct {
        int dpiX, dpiY;
        Rect dest;
        Rect drawn;
    } cases[] = {
        {600, 300, {0, 0, 1000, 100}, {0, 0, 200, 100}},  // vertical scale: width doubled
        {300, 600, {0, 0, 100, 1000}, {0, 0, 100, 200}},  // horizontal scale: height doubled
        // A scale of exactly 1 still shrinks the other side.
        {600, 600, {0, 0, 300, 100}, {0, 0, 100, 100}},
    };
    for (const auto& c : cases) {
        PicturePlacement p;
        p.dest = c.dest;
        p.natural = false;
        p.width = p.height = 101;
        p.source = {0, 0, 100, 100};
        p.dpiX = c.dpiX;
        p.dpiY = c.dpiY;
        EXPECT_EQ(placePicture(p), c.drawn) << c.dpiX << "x" << c.dpiY;
    }
    // A source of no width or height places nothing.
    PicturePlacement flat;
    flat.width = 1;
    flat.height = 50;
    flat.source = {0, 0, 0, 49};
    EXPECT_EQ(placePicture(flat), std::nullopt);
}

// A picture of four quarters (white, green; blue, yellow) whose
// bottom-left pixel is black.
QImage quarters() {
    QImage image(200, 100, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, 100, 50, Qt::white);
    p.fillRect(100, 0, 100, 50, Qt::green);
    p.fillRect(0, 50, 100, 50, Qt::blue);
    p.fillRect(100, 50, 100, 50, Qt::yellow);
    p.end();
    image.setPixel(0, 99, qRgb(0, 0, 0));
    return image;
}

TEST_F(ImageTest, TransparencyCutsTheSourceRectangleAndKeysTheBottomLeftColour) {
    picture("q.bmp", quarters());
    // Transparent: the source area, (right - left) x (bottom - top) pixels,
    // with the bottom-left pixel's colour left out.
    run("<TRANSPARENT=TRUE><IMAGE(100,0,199,49)=q.bmp>");
    auto pictures = drawn();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].image.size(), QSize(99, 49));
    EXPECT_EQ(pictures[0].image.pixel(50, 25), qRgb(0, 255, 0));
    EXPECT_EQ(pictures[0].transparent, rgb(0, 0, 0));
    // The natural size is the whole picture's; the spans set the proportions.
    EXPECT_EQ(pictures[0].rect, (Rect{0, 0, 1250, 618}));

    // Without transparency the source rectangle only sets the size: the
    // whole picture is drawn, nothing left out.
    run("<IMAGE(100,0,199,49)=q.bmp>");
    pictures = drawn();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].image.size(), QSize(200, 100));
    EXPECT_EQ(pictures[0].transparent, clNone);

    // A source rectangle that is not four whole numbers is not used; sides
    // beyond the picture end at its last pixel.
    for (const char* tag : {"IMAGE(1,2,3)=q.bmp", "IMAGE(0,0,a,9)=q.bmp", "IMAGE(0,0,500,500)=q.bmp"}) {
        run(std::string("<TRANSPARENT=TRUE><") + tag + ">");
        pictures = drawn();
        ASSERT_EQ(pictures.size(), 1u) << tag;
        EXPECT_EQ(pictures[0].image.size(), QSize(199, 99)) << tag;
    }
    // A source area that begins before the picture is not drawn.
    for (const char* tag : {"IMAGE(-1,0,99,49)=q.bmp", "IMAGE(0,-2000000000,99,49)=q.bmp"}) {
        run(std::string("<TRANSPARENT=TRUE><") + tag + ">");
        EXPECT_TRUE(drawn().empty()) << tag;
    }
    // Without ")" the rectangle ends at the "="; then the file follows it.
    run("<TRANSPARENT=TRUE><IMAGE(0,0,99,49=q.bmp>");
    pictures = drawn();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].image.size(), QSize(99, 49));
}

// Page 1 of the last run as the screen shows it, at its own size.
QImage onScreen(const Metafile& page) {
    QImage image(page.width(), page.height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    {
        QtCanvas canvas(painter, 600, 600);
        page.replay(canvas);
    }
    painter.end();
    return image;
}

// A grey stripe under a picture whose white dots are keyed out: on the
// screen and in the printed PDF the stripe shows through the white and the
// picture's black stays.
constexpr const char* keyedOverStripe =
    "<TRANSPARENT=TRUE><BGCOLOR=GRAY><QPOS A 0 0><QAT 1200 600><FILLRECT#A><QAT 0 0><IMAGE=key.bmp>";

QImage blackOnWhite() {
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter(&image).fillRect(50, 0, 50, 100, Qt::black);
    return image;
}

TEST_F(ImageTest, TheKeyColourIsLeftOutOnTheScreen) {
    picture("key.bmp", blackOnWhite(), 100);  // 600 x 600 dots
    run(keyedOverStripe);
    const QImage screen = onScreen(*pages->pages.at(0));
    EXPECT_EQ(screen.pixel(100, 300), qRgb(128, 128, 128));
    EXPECT_EQ(screen.pixel(450, 300), qRgb(0, 0, 0));
    EXPECT_EQ(screen.pixel(900, 300), qRgb(128, 128, 128));  // the stripe beyond the picture
}

// The report printed on the test printer, from its recorded pages (the run
// without a preview prints them at its end) or directly (PRINT=DIRECT): the
// PDF of the job.
class PrintedImageTest : public ImageTest {
protected:
    static constexpr const char* ways[] = {"", "<PRINT=DIRECT>"};
    std::string print(const std::string& report) {
        interp.targetFactory = nullptr;
        run(report);
        const auto jobs = jobsIn(folder + "/out");
        EXPECT_FALSE(jobs.empty());
        return jobs.empty() ? std::string() : jobs.back().pdf;
    }
};

std::string runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput().toStdString();
}

TEST_F(PrintedImageTest, TheKeyColourIsLeftOutInThePrintedPdf) {
    picture("key.bmp", blackOnWhite(), 100);
    for (const std::string way : ways) {
        const std::string pdf = print(way + keyedOverStripe);
        // Rendered at 100 dots per inch: the picture is 100 x 100 dots.
        std::filesystem::remove(folder + "/page.ppm");
        runTool("pdftoppm", {"-r", "100", "-f", "1", "-l", "1", "-singlefile", QString::fromStdString(pdf),
                             QString::fromStdString(folder + "/page")});
        const QImage page(QString::fromStdString(folder + "/page.ppm"));
        ASSERT_FALSE(page.isNull()) << way;
        EXPECT_EQ(page.pixel(15, 50), qRgb(128, 128, 128)) << way;
        EXPECT_EQ(page.pixel(75, 50), qRgb(0, 0, 0)) << way;
    }
}

TEST_F(PrintedImageTest, APictureOnManyPagesIsOneImageOfThePdf) {
    picture("logo.png", markedPicture(64, 32));
    for (const std::string way : ways) {
        const std::string pdf =
            print(way + "<IMAGE=logo.png>one\f<IMAGE=logo.png>two\f<IMAGE=logo.png><IMAGE=logo.png>");
        // pdfimages -list: two header lines, then a line per image drawn,
        // each naming its object.
        const std::string list = runTool("pdfimages", {"-list", QString::fromStdString(pdf)});
        std::istringstream lines(list);
        std::string line;
        std::set<std::string> objects;
        int drawnImages = 0;
        for (int n = 0; std::getline(lines, line); ++n) {
            if (n < 2 || line.empty()) continue;
            std::istringstream fields(line);
            std::vector<std::string> f{std::istream_iterator<std::string>(fields), {}};
            ASSERT_GE(f.size(), 12u) << line;
            EXPECT_EQ(f[3], "64");
            EXPECT_EQ(f[4], "32");
            objects.insert(f[10]);
            ++drawnImages;
        }
        EXPECT_EQ(drawnImages, 4) << way;
        EXPECT_EQ(objects.size(), 1u) << way << list;
    }
}

TEST_F(ImageTest, APictureOnManyPagesIsReadOnceAndDrawnAsOnePicture) {
    picture("logo.png", markedPicture(64, 32));
    run("<IMAGE=logo.png>\f<IMAGE=logo.png><IMAGE=logo.png>");
    const auto first = drawn(1), second = drawn(2);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[0].id, first[0].id);
    EXPECT_EQ(second[1].id, first[0].id);
    // One image in memory for all of them.
    EXPECT_EQ(second[1].image.constBits(), first[0].image.constBits());
}

TEST_F(ImageTest, RotateTurnsTheNextPictureOnly) {
    picture("mark.bmp", markedPicture(40, 20), 600);  // natural size: 40 x 20 dots
    run("<ROTATE=90><IMAGE=mark.bmp><IMAGE=mark.bmp>");
    const auto pictures = drawn();
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].image.size(), QSize(20, 40));
    EXPECT_EQ(pictures[0].rect, (Rect{0, 0, 19, 40}));  // spans 19 x 39
    EXPECT_EQ(pictures[1].image.size(), QSize(40, 20));
    // A file that is not found leaves the angle for the next picture.
    run("<ROTATE=180><IMAGE=missing.bmp><IMAGE=mark.bmp>");
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_EQ(drawn()[0].image.pixel(39, 19), qRgb(255, 0, 0));
}

TEST(RotateImage, QuarterTurnsMoveEveryPixelAndOtherAnglesWidenTheBox) {
    const QImage mark = markedPicture(40, 20);
    // Positive angles turn counter-clockwise: the top-left corner goes
    // to the bottom-left at 90, the bottom-right at 180, the top-right at 270.
    const struct {
        int degrees;
        QSize size;
        QPoint red;
    } turns[] = {
        {90, {20, 40}, {0, 39}}, {180, {40, 20}, {39, 19}}, {270, {20, 40}, {19, 0}},
        {-90, {20, 40}, {19, 0}}, {450, {20, 40}, {0, 39}}, {360, {40, 20}, {0, 0}},
    };
    for (const auto& t : turns) {
        const QImage turned = rotateImage(mark, t.degrees);
        ASSERT_EQ(turned.size(), t.size) << t.degrees;
        int red = 0, blue = 0;
        for (int y = 0; y < turned.height(); ++y)
            for (int x = 0; x < turned.width(); ++x) {
                const QRgb px = turned.pixel(x, y);
                red += px == qRgb(255, 0, 0);
                blue += px == qRgb(0, 0, 255);
            }
        EXPECT_EQ(red, 1) << t.degrees;
        EXPECT_EQ(blue, 40 * 20 - 1) << t.degrees;
        EXPECT_EQ(turned.pixel(t.red), qRgb(255, 0, 0)) << t.degrees;
    }
    // 30 degrees: the bounding box of the turned picture, its uncovered
    // corners white, its middle the picture's colour, no other colours.
    const QImage odd = rotateImage(markedPicture(100, 50), 30);
    EXPECT_NEAR(odd.width(), 100 * std::cos(M_PI / 6) + 50 * std::sin(M_PI / 6), 2);
    EXPECT_NEAR(odd.height(), 100 * std::sin(M_PI / 6) + 50 * std::cos(M_PI / 6), 2);
    EXPECT_FALSE(odd.hasAlphaChannel());
    EXPECT_EQ(odd.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(odd.pixel(0, odd.height() - 1), qRgb(255, 255, 255));
    EXPECT_EQ(odd.pixel(odd.width() / 2, odd.height() / 2), qRgb(0, 0, 255));
    for (int y = 0; y < odd.height(); ++y)
        for (int x = 0; x < odd.width(); ++x) {
            const QRgb px = odd.pixel(x, y);
            ASSERT_TRUE(px == qRgb(255, 255, 255) || px == qRgb(0, 0, 255) || px == qRgb(255, 0, 0)) << x << "," << y;
        }
}

TEST_F(ImageTest, TheFileIsLookedForAsNamedThenInTheCurrentFolderThenBesideTheReport) {
    picture("pics/logo.bmp", markedPicture(10, 10), 600);  // 10 x 10 dots
    picture("here.bmp", markedPicture(20, 20), 600);
    picture("report/here.bmp", markedPicture(30, 30), 600);
    picture("report/beside.bmp", markedPicture(40, 40), 600);
    const auto runIn = [&](const std::string& report) {
        interp.reportFileName = write("report/report.txt", report);
        interp.FillFile();
    };
    const struct {
        const char* tag;
        int size;  // the picture's side in dots; 0: nothing drawn
    } cases[] = {
        {"IMAGE=pics/logo.bmp", 10},
        {"IMAGE=elsewhere/here.bmp", 20},        // the name alone, in the current folder
        {"IMAGE=C:\\Reports\\here.bmp", 20},     // a Windows path: its name
        {"IMAGE=elsewhere\\beside.bmp", 40},     // beside the report
        {"IMAGE=nowhere.bmp", 0},
        {"IMAGE=pics", 0},                       // a folder is no picture
    };
    for (const auto& c : cases) {
        messages.clear();
        runIn(std::string("<") + c.tag + ">after");
        const auto pictures = drawn();
        if (c.size == 0) {
            EXPECT_TRUE(pictures.empty()) << c.tag;
            EXPECT_TRUE(messages.messages().empty() && messages.notices().empty()) << c.tag;
        } else {
            ASSERT_EQ(pictures.size(), 1u) << c.tag;
            EXPECT_EQ(pictures[0].image.width(), c.size) << c.tag;
        }
        EXPECT_EQ(pages->textOf(1), "after") << c.tag;
    }
}

TEST_F(ImageTest, APictureThatCannotBeReadIsLeftOutWithANotice) {
    std::string jpeg;
    {
        picture("whole.jpg", markedPicture(50, 50));
        std::ifstream in(folder + "/whole.jpg", std::ios::binary);
        jpeg.assign(std::istreambuf_iterator<char>(in), {});
    }
    write("cut.jpg", jpeg.substr(0, 20));
    write("noise.png", std::string(300, '\x5A'));
    write("empty.bmp", "");
    write("unknown.xyz", "GIF8 this is no picture");
    // Headers of pictures too large to be read: refused before any pixel
    // is decoded, by Qt's reader (a BMP of 100000 x 100000) or by the
    // engine's bound (a BMP of 8000 x 8000, a GIF of 65535 x 65535).
    const auto bmpHeader = [](std::uint32_t side) {
        std::string h = "BM" + std::string(52, '\0');
        const auto put32 = [&](int at, std::uint32_t v) {
            for (int i = 0; i < 4; ++i) h[std::size_t(at + i)] = char((v >> (8 * i)) & 0xFF);
        };
        put32(2, 154);
        put32(10, 54);
        put32(14, 40);
        put32(18, side);
        put32(22, side);
        h[26] = 1;
        h[28] = 24;
        return h + std::string(100, '\0');
    };
    write("huge.bmp", bmpHeader(100000));
    write("large.bmp", bmpHeader(8000));
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, ',', 0, 0, 0, 0,
                                 0xFF, 0xFF, 0xFF, 0xFF, 0, 2, 2, 0x44, 1, 0, ';'};
    write("large.gif", std::string(reinterpret_cast<const char*>(gif), sizeof gif));
    for (const char* name : {"cut.jpg", "noise.png", "empty.bmp", "unknown.xyz", "huge.bmp", "large.bmp", "large.gif"}) {
        messages.clear();
        run(std::string("before<IMAGE=") + name + ">after\f<IMAGE=" + name + ">");
        EXPECT_TRUE(drawn().empty()) << name;
        EXPECT_EQ(pages->textOf(1), "beforeafter") << name;
        // Told once, not for every page that names it.
        ASSERT_EQ(messages.notices().size(), 1u) << name;
        EXPECT_NE(messages.notices()[0].text.find(name), std::string::npos) << name;
        EXPECT_TRUE(messages.messages().empty()) << name;
    }
    EXPECT_TRUE(messages.sawNotice("large.gif is 65535 x 65535 pixels"));
}

TEST_F(ImageTest, APdfFileIsHandedOnAsPdfImage) {
    write("scan.pdf", "%PDF-1.4\n");
    run("<IMAGE=scan.pdf,page=2>after");
    EXPECT_TRUE(drawn().empty());
    EXPECT_TRUE(messages.sawNotice("PDF-IMAGE=scan.pdf,page=2"));
    EXPECT_EQ(pages->textOf(1), "after");
}

}  // namespace
}  // namespace lumeck::testing
