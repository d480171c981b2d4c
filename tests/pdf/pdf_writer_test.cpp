// The PDF writer end to end: documents are written through the page canvas
// and checked with qpdf and poppler's tools (structure, text positions,
// page sizes, fonts, pictures, rendering).
#include "pdf_writer_fixture.h"

#include "pdf/pdf_canvas.h"
#include "pdf/pdf_writer.h"
#include "platform/font_metrics.h"
#include "platform/metafile.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

using namespace lumeck;
using namespace lumeck::pdf;
using namespace pdftest;

namespace {

// Cells are four pixels square and the top-left one gets `b`, since (0 + 0) % 2 is 0; at the
// default size of 16 that makes a 4 x 4 board. Two strong colours let a caller key one of them out
// as the transparent colour and still have the other to draw.
Picture checkerPicture(QColor a, QColor b, int size = 16) {
    QImage img(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) img.setPixelColor(x, y, ((x / 4 + y / 4) % 2) ? a : b);
    return Picture::fromImage(img);
}

// ---- structure -----------------------------------------------------------------

TEST_F(PdfWriterTest, MultiPageDocumentWithFontsShapesAndPicturePassesQpdfCheck) {
    // The writer gets a scope of its own so that it is destroyed before the tools open the file.
    // This test also calls endPage() and finish() itself; many tests below leave both out and rely
    // on the destructor to end the last page and complete the file.
    std::string file = path("doc.pdf");
    {
        PdfWriter w(file);
        Picture pic = checkerPicture(Qt::red, Qt::blue);
        // The middle page is landscape, so it is only 4960 dots high. With the origin of 120 dots
        // added, the first picture reaches down to dot 5520 there, so the structure check also
        // covers drawing that runs over the page's edge.
        for (int p = 0; p < 3; ++p) {
            Canvas& c = w.beginPage(a4(p == 1, 100, 120));
            // Text is drawn with a clear brush because a solid one paints an opaque cell behind
            // each run, as OpaqueTextBackgroundAndUnderline shows. The brush is set to clear again
            // at the top of each page, after the solid and hatched ones used further down.
            c.setBrush({clWhite, BrushStyle::Clear});
            c.setFont(makeFont("Courier New", 12));
            c.textOut(600, 600, "Courier line on page " + std::to_string(p + 1));
            c.setFont(makeFont("Arial", 12, true));
            c.textOut(600, 800, "Arial bold line");
            c.setFont(makeFont("Times New Roman", 14, false, true));
            c.textOut(600, 1000, "Times italic line");
            c.setPen({rgb(200, 0, 0), 5, PenStyle::Solid});
            c.setBrush({rgb(0, 200, 0), BrushStyle::Solid});
            c.rectangle({600, 1200, 1800, 1800});
            c.roundRect({2000, 1200, 3000, 1800}, 200, 200);
            c.ellipse({600, 2000, 1800, 2600});
            // The two points give the directions of the start and end radii as seen from the
            // centre (2500, 2500): three o'clock, then twelve o'clock. The arc runs
            // counter-clockwise, so this is the upper right quarter.
            c.pie({2000, 2000, 3000, 3000}, {3000, 2500}, {2500, 2000});
            c.setBrush({rgb(0, 0, 200), BrushStyle::DiagCross});
            c.polygon({{600, 3200}, {1800, 3200}, {1200, 4000}});
            c.setPen({clBlack, 1, PenStyle::DashDot});
            c.moveTo(600, 4200);
            c.lineTo(3000, 4200);
            c.polyline({{600, 4300}, {1000, 4500}, {1400, 4300}});
            // The clip is smaller than the picture drawn through it: of 1200 x 800 dots, 600 x 400
            // stay visible. It has to be cleared before the next picture, which lies wholly
            // outside it and would otherwise vanish.
            c.intersectClip({600, 4600, 1200, 5000});
            c.drawPicture({600, 4600, 1800, 5400}, pic);
            c.clearClip();
            // The same picture as above, now with red as its transparent colour, so one document
            // holds both a plain and a colour-keyed use of it.
            c.drawPicture({2000, 4600, 2400, 5000}, pic, rgb(255, 0, 0));
            w.endPage();
        }
        w.finish();
        // The count is read after finish(), so it has to outlive the closing of the document. The
        // destructor then runs on a writer that is already finished.
        EXPECT_EQ(w.pageCount(), 3);
    }
    expectQpdfClean(file);
    ToolResult info = runTool("pdfinfo", {q(file)});
    EXPECT_EQ(infoField(info.out, "Pages"), "3");
    ToolResult text = runTool("pdftotext", {q(file), "-"});
    // "page 3" appears only in the last page's first line, so finding it shows that the text of
    // all pages up to the third was reached.
    for (const char* s : {"Courier line on page 1", "Arial bold line", "Times italic line", "page 3"})
        EXPECT_NE(text.out.find(s), std::string::npos) << s << "\n" << text.out;
    ToolResult fonts = runTool("pdffonts", {q(file)});
    // The embedded faces are named here, not the requested ones: Courier New, Arial and Times New
    // Roman resolve to the Liberation families. The test therefore depends on those fonts being
    // installed where it runs.
    for (const char* s : {"LiberationMono", "LiberationSans-Bold", "LiberationSerif-Italic"})
        EXPECT_NE(fonts.out.find(s), std::string::npos) << s << "\n" << fonts.out;
}

// No page is ever begun, so the constructor and destructor alone must produce a complete file that
// qpdf can parse.
TEST_F(PdfWriterTest, EmptyDocumentIsStillAValidFile) {
    std::string file = path("empty.pdf");
    { PdfWriter w(file); }
    ToolResult r = runTool("qpdf", {"--check", q(file)});
    EXPECT_NE(r.out.find("No syntax or stream encoding errors"), std::string::npos) << r.out;
}

// The folder `missing` does not exist in the scratch directory, so the file cannot be opened. The
// error must come from the constructor, before a caller has drawn anything.
TEST_F(PdfWriterTest, FileThatCannotBeCreatedThrows) {
    EXPECT_THROW(PdfWriter(path("missing/folder/x.pdf")), std::runtime_error);
}

TEST_F(PdfWriterTest, WriteFailureIsReportedByFinish) {
    // /dev/full is a Linux device. Where it is absent there is no simple way to provoke the
    // failure, so the test is skipped rather than failed.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    PdfWriter w("/dev/full");  // every write fails with "no space left"
    Canvas& c = w.beginPage(a4());
    c.setBrush({clWhite, BrushStyle::Clear});
    c.setFont(makeFont("Arial", 12));
    c.textOut(100, 100, "Lost");
    // Either call may be the one that throws: output can sit in a buffer, so the failed write may
    // show up when the page ends or not until the file is closed. The test accepts both, as long
    // as the loss does not pass silently.
    bool threw = false;
    try {
        w.endPage();
        w.finish();
    } catch (const std::runtime_error&) {
        threw = true;
    }
    EXPECT_TRUE(threw);
    EXPECT_NO_THROW(w.finish());  // idempotent, also after a failure
}

TEST_F(PdfWriterTest, DocumentInformationIsWrittenAsUnicode) {
    std::string file = path("info.pdf");
    {
        PdfWriter w(file);
        DocumentInfo info;
        // Byte E9 is é in Windows-1252. The expectation below has it as C3 A9, its UTF-8 form, so
        // the title must have been converted to Unicode on the way into the file and not copied
        // byte for byte.
        info.title = "Caf\xE9 report";  // Windows-1252 bytes
        info.author = "A. Writer";
        info.subject = "Tests";
        w.setInfo(info);
        w.beginPage(a4());
    }
    ToolResult r = runTool("pdfinfo", {q(file)});
    EXPECT_EQ(infoField(r.out, "Title"), "Caf\xC3\xA9 report");
    EXPECT_EQ(infoField(r.out, "Author"), "A. Writer");
    EXPECT_EQ(infoField(r.out, "Subject"), "Tests");
}

// Page sizes in points are dots * 72 / dpi, taken for each axis separately: 4960 * 72 / 600 =
// 595.2 and 7016 * 72 / 600 = 841.92. For the letter page, 2550 * 72 / 300 = 612 and 1650 * 72 /
// 150 = 792.
TEST_F(PdfWriterTest, EachPageKeepsItsOwnSizeAndOrientation) {
    std::string file = path("sizes.pdf");
    {
        PdfWriter w(file);
        w.beginPage(a4(false));
        w.beginPage(a4(true));  // ends the first page
        PageSetup letter;       // Letter at 300 x 150 dpi
        letter.dpiX = 300;
        letter.dpiY = 150;
        letter.widthDots = 2550;
        letter.heightDots = 1650;
        w.beginPage(letter);
    }
    ToolResult r = runTool("pdfinfo", {"-f", "1", "-l", "3", q(file)});
    // infoField matches a key from the start of a line up to the colon, so the padding that
    // pdfinfo puts before the page number is part of the key and must be kept exactly.
    EXPECT_EQ(infoField(r.out, "Page    1 size"), "595.2 x 841.92 pts (A4)");
    EXPECT_EQ(infoField(r.out, "Page    2 size"), "841.92 x 595.2 pts (A4)");
    EXPECT_EQ(infoField(r.out, "Page    3 size"), "612 x 792 pts (letter)");
}

// ---- text ------------------------------------------------------------------------

TEST_F(PdfWriterTest, WordsLieWhereTheDotsSay) {
    std::string file = path("words.pdf");
    // The page origin is added to each drawn coordinate. Leaving it non-zero catches a writer that
    // ignores it: with x = 600 the word starts at (600 + 100) * 0.12 = 84 points, not at 72.
    const int ox = 100, oy = 120;
    struct Case {
        Font font;
        int x, y;
        TextReference ref;
        std::string word;
    };
    // The cases mix faces, styles and sizes with both text references, and the last one lies near
    // the bottom right corner, where an error in the scale would show up largest.
    std::vector<Case> cases = {
        {makeFont("Courier New", 12), 600, 600, TextReference::Top, "Courier"},
        {makeFont("Arial", 12, true), 2400, 600, TextReference::Baseline, "ArialBold"},
        {makeFont("Times New Roman", 14, false, true), 600, 2000, TextReference::Top, "TimesItalic"},
        {makeFont("Arial", 8), 3700, 6500, TextReference::Top, "Small"},
    };
    {
        PdfWriter w(file);
        Canvas& c = w.beginPage(a4(false, ox, oy));
        c.setBrush({clWhite, BrushStyle::Clear});
        for (const auto& k : cases) {
            c.setFont(k.font);
            c.setTextReference(k.ref);
            c.textOut(k.x, k.y, k.word);
        }
    }
    auto words = wordsOf(file);
    const double pt = 72.0 / kDpi;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.word);
        const Word* wd = findWord(words, k.word);
        ASSERT_NE(wd, nullptr);
        const FontMetrics& fm = fontMetrics(k.font);
        double width = fm.width(k.word);
        // With the Top reference y is the top of the character cell, so the base line lies the
        // font's ascent further down; with Baseline y already is the base line.
        double baseline = k.y + oy + (k.ref == TextReference::Top ? fm.ascent : 0);
        EXPECT_NEAR(wd->xMin, (k.x + ox) * pt, 0.05);
        EXPECT_NEAR(wd->xMax, (k.x + ox + width) * pt, 0.05);
        // The box's top and bottom come from the font's own vertical extents, not from the metrics
        // used here, so they are not compared exactly. They must enclose the base line, and the
        // box may reach less than half the font height below it: under 6 points for the 100-dot
        // Courier.
        EXPECT_LT(wd->yMin, baseline * pt);
        EXPECT_GT(wd->yMax, baseline * pt);
        EXPECT_LT(wd->yMax - baseline * pt, k.font.height * pt * 0.5);
    }
}

TEST_F(PdfWriterTest, CourierAtSixHundredDotsNeedsNoPositionAdjustments) {
    // W holds the metrics' advances, so text drawn at them needs no TJ
    // numbers: the content stream has plain glyph strings.
    std::string file = path("plain.pdf");
    {
        PdfWriter w(file);
        w.setCompress(false);
        Canvas& c = w.beginPage(a4());
        c.setBrush({clWhite, BrushStyle::Clear});
        c.setFont(makeFont("Courier New", 12));
        c.textOut(100, 100, "Hello, world");
    }
    // The /W array belongs to the font object, not to the page, so the whole file is needed in
    // readable form as well as the page content taken below.
    ToolResult r = runTool("qpdf", {"--qdf", "--object-streams=disable", q(file), "-"});
    // One string, no numbers: the run needs no TJ array.
    std::string content = pageContent(file);
    // The single string also shows that the space between the words is drawn as an ordinary glyph
    // of the run and not as a jump.
    EXPECT_NE(content.find("(Hello, world)Tj"), std::string::npos) << content;
    EXPECT_EQ(content.find("TJ"), std::string::npos) << content;
    EXPECT_NE(r.out.find("/W ["), std::string::npos);
    EXPECT_NE(r.out.find(" 600"), std::string::npos);  // 60 dots at a 100-dot em
}

TEST_F(PdfWriterTest, StretchedReplayPlacesGlyphsAtTheScaledAdvances) {
    Font f = makeFont("Arial", 10);
    Metafile mf(kA4W, kA4H, kDpi, kDpi);
    {
        // The recording canvas lives in its own scope, so it is gone before the metafile is
        // replayed onto the PDF page.
        MetafileCanvas rec(mf);
        rec.setBrush({clWhite, BrushStyle::Clear});
        rec.setFont(f);
        rec.textOut(600, 600, "Stretched");
        rec.textOut(600, 1200, "Normal");
    }
    std::string file = path("stretch.pdf");
    {
        PdfWriter w(file);
        Canvas& c = w.beginPage(a4());
        // Twice as wide, same height: glyphs keep their font size but
        // stand at doubled distances.
        mf.replay(c, {0, 0, 2 * kA4W, kA4H});
    }
    auto words = wordsOf(file);
    const double pt = 72.0 / kDpi;
    double width = fontMetrics(f).width("Stretched");
    // The glyphs stand apart, so the word may be split by pdftotext: take
    // the extent of everything on the first line.
    double xMin = 1e9, xMax = 0;
    // The limit of 1000 dots (120 points) separates the two recorded lines, whose tops are at 600
    // and 1200 dots; the replay leaves heights unchanged. The starting values are chosen so that
    // the first matching word replaces both of them.
    for (const auto& w : words)
        if (w.yMin < 1000 * pt) xMin = std::min(xMin, w.xMin), xMax = std::max(xMax, w.xMax);
    // The start of the run is scaled like any other coordinate: 600 dots become 1200, which is 144
    // points.
    EXPECT_NEAR(xMin, 1200 * pt, 0.05);
    // The last glyph starts at 2 * (width - its advance) and keeps its own width.
    double lastAdvance = fontMetrics(f).advance['d'];
    EXPECT_NEAR(xMax, (1200 + 2 * (width - lastAdvance) + lastAdvance) * pt, 0.3);
}

TEST_F(PdfWriterTest, UnequalResolutionsScaleEachAxisOnItsOwn) {
    std::string file = path("aniso.pdf");
    PageSetup s;
    s.dpiX = 600;
    s.dpiY = 300;
    s.widthDots = 4800;  // 8 x 10 inches
    s.heightDots = 3000;
    // The font's height is counted in vertical dots, so it is made for 300 dpi: 12 points are 50
    // dots here, not 100.
    Font f = makeFont("Courier New", 12, false, false, 300);
    {
        PdfWriter w(file);
        Canvas& c = w.beginPage(s);
        c.setBrush({clWhite, BrushStyle::Clear});
        c.setFont(f);
        c.setTextReference(TextReference::Baseline);
        c.textOut(1200, 1500, "Aniso");
    }
    ToolResult info = runTool("pdfinfo", {q(file)});
    EXPECT_EQ(infoField(info.out, "Page size"), "576 x 720 pts");
    // `words` must stay alive as long as `wd` is used, because findWord returns a pointer into the
    // vector.
    const Word* wd = nullptr;
    auto words = wordsOf(file);
    wd = findWord(words, "Aniso");
    ASSERT_NE(wd, nullptr);
    EXPECT_NEAR(wd->xMin, 1200 * 72.0 / 600, 0.05);
    // Courier New 12 pt is 7.2 pt a character on paper whatever the dots are.
    EXPECT_NEAR(wd->xMax - wd->xMin, 5 * 7.2, 0.05);
    // Text widths are horizontal dots, so the metrics are asked for with both resolutions. At 600
    // dpi across, a 7.2 point character is 60 dots, and the five letters take 300 dots or 36
    // points.
    EXPECT_NEAR(wd->xMax, (1200 + fontMetrics(f, 600, 300).width("Aniso")) * 72.0 / 600, 0.05);
    // Vertical positions use the other resolution: dot 1500 at 300 dpi is 360 points down, while
    // the horizontal scale would give 180.
    EXPECT_LT(wd->yMin, 1500 * 72.0 / 300);
    EXPECT_GT(wd->yMax, 1500 * 72.0 / 300);
}

TEST_F(PdfWriterTest, RotatedTextRunsUpThePage) {
    std::string file = path("rotated.pdf");
    {
        PdfWriter w(file);
        Canvas& c = w.beginPage(a4());
        c.setBrush({clWhite, BrushStyle::Clear});
        Font f = makeFont("Arial", 12);
        // The escapement is in tenths of a degree, counter-clockwise, so 900 is a quarter turn and
        // the text reads from bottom to top.
        f.escapement = 900;
        c.setFont(f);
        c.setTextReference(TextReference::Baseline);
        c.textOut(2000, 4000, "Upwards");
    }
    auto words = wordsOf(file);
    const Word* wd = findWord(words, "Upwards");
    ASSERT_NE(wd, nullptr);
    const double pt = 72.0 / kDpi;
    // The width comes from the same font without rotation: turning the text must not change its
    // advances, only the direction they run in.
    double width = fontMetrics(makeFont("Arial", 12)).width("Upwards");
    // The run starts at its lower end, so the anchor's y of 4000 dots (480 points) is the bottom
    // of the box and the text's width extends upwards from there.
    EXPECT_NEAR(wd->yMax, 4000 * pt, 0.3);
    EXPECT_NEAR(wd->yMin, (4000 - width) * pt, 0.3);
    // The glyphs stand left of the base line (their tops point left).
    EXPECT_LT(wd->xMin, 2000 * pt - 6);
    // The descending side lies to the right of the vertical base line at 240 points, so the box
    // must cross that line, but by less than 4 points for a 12 point font.
    EXPECT_GT(wd->xMax, 2000 * pt);
    EXPECT_LT(wd->xMax, 2000 * pt + 4);
}

// One font mode together with what the finished file must show. The strings are looked for in
// pdffonts' row for the single font, and the sizes bound the file in bytes.
struct FontModeCase {
    const char* label;
    FontMode mode;
    const char* type;      // pdffonts' type column
    const char* embedded;  // "yes" or "no" in the emb column
    const char* name;      // expected in the name column
    std::uintmax_t minSize, maxSize;  // of the whole file
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// FontModeCase. Without it, a failing case would be printed as raw bytes.
void PrintTo(const FontModeCase& c, std::ostream* os) { *os << c.label; }

// Joins the scratch folder and qpdf check of the writer's fixture with the parameter interface
// that TEST_P needs.
class PdfFontModeTest : public PdfWriterTest, public ::testing::WithParamInterface<FontModeCase> {};

TEST_P(PdfFontModeTest, FontsAreWrittenAsTheModeSaysAndTextExtracts) {
    const FontModeCase& k = GetParam();
    std::string file = path("mode.pdf");
    {
        PdfWriter w(file, k.mode);
        Canvas& c = w.beginPage(a4());
        c.setBrush({clWhite, BrushStyle::Clear});
        c.setFont(makeFont("Arial", 12));
        // These bytes are Windows-1252: E9 is é, 80 the euro sign, 93 and 94 the curly quotes. The
        // last three lie where Latin-1 has control codes, so text extraction fails if the two
        // encodings are confused.
        c.textOut(600, 600, "Caf\xE9 \x80 100 \x93quoted\x94");
    }
    expectQpdfClean(file);
    ToolResult fonts = runTool("pdffonts", {q(file)});
    // The single font line: name, type, encoding, emb, sub, uni, object.
    size_t line = fonts.out.find('\n', fonts.out.find("----"));
    // Everything after the dashed line below the column titles. The document uses one font, so
    // this is that font's row.
    std::string row = fonts.out.substr(line + 1);
    EXPECT_NE(row.find(k.name), std::string::npos) << fonts.out;
    EXPECT_NE(row.find(k.type), std::string::npos) << fonts.out;
    std::string emb = std::string(" ") + k.embedded + " ";
    EXPECT_NE(row.find(emb), std::string::npos) << fonts.out;
    ToolResult text = runTool("pdftotext", {q(file), "-"});
    EXPECT_NE(text.out.find("Caf\xC3\xA9 \xE2\x82\xAC 100 \xE2\x80\x9Cquoted\xE2\x80\x9D"), std::string::npos)
        << text.out;
    // A subset holds the few glyphs used; the whole face is far larger.
    EXPECT_GE(std::filesystem::file_size(file), k.minSize);
    EXPECT_LE(std::filesystem::file_size(file), k.maxSize);
}

// The label of each case becomes the end of its test name, so labels must be unique and made of
// letters, digits or underscores. The "+" before the subset's name is the end of the tag that PDF
// puts in front of subset fonts; the modes that do not embed expect the name of the requested font
// or of its standard equivalent.
INSTANTIATE_TEST_SUITE_P(
    Modes, PdfFontModeTest,
    ::testing::Values(
        FontModeCase{"EmbedSubset", FontMode::EmbedSubset, "CID TrueType", "yes", "+LiberationSans", 1000, 40000},
        FontModeCase{"EmbedFull", FontMode::EmbedFull, "CID TrueType", "yes", "LiberationSans", 150000, 2000000},
        FontModeCase{"WinAnsi", FontMode::WinAnsi, "TrueType", "no", "Arial", 500, 10000},
        FontModeCase{"EmbedSymbol", FontMode::EmbedSymbol, "TrueType", "no", "Arial", 500, 10000},
        FontModeCase{"Standard14", FontMode::Standard14, "Type 1", "no", "Helvetica", 500, 10000}),
    [](const ::testing::TestParamInfo<FontModeCase>& info) { return std::string(info.param.label); });

// A viewer finds a font that is not embedded by its name alone. WinAnsi keeps the requested family
// without its spaces and adds the style after a comma; Standard14 uses the fixed names of the
// standard PDF fonts.
TEST_F(PdfWriterTest, FontsNotEmbeddedKeepTheNamesAndStylesAViewerLooksFor) {
    struct Case {
        FontMode mode;
        Font font;
        const char* name;
    };
    std::vector<Case> cases = {
        {FontMode::WinAnsi, makeFont("Arial", 10, true), "Arial,Bold"},
        {FontMode::WinAnsi, makeFont("Times New Roman", 10, false, true), "TimesNewRoman,Italic"},
        {FontMode::WinAnsi, makeFont("Courier New", 10, true, true), "CourierNew,BoldItalic"},
        {FontMode::WinAnsi, makeFont("DejaVu Sans", 10), "DejaVuSans"},
        {FontMode::Standard14, makeFont("Arial", 10, true), "Helvetica-Bold"},
        {FontMode::Standard14, makeFont("Times New Roman", 10, false, true), "Times-Italic"},
        {FontMode::Standard14, makeFont("Courier New", 10), "Courier"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        std::string file = path("names.pdf");
        {
            PdfWriter w(file, k.mode);
            Canvas& c = w.beginPage(a4());
            c.setBrush({clWhite, BrushStyle::Clear});
            c.setFont(k.font);
            c.textOut(600, 600, "Named");
        }
        ToolResult fonts = runTool("pdffonts", {q(file)});
        // The line break before the name and the space after it pin the whole column: "Arial"
        // alone would not pass for "Arial,Bold", nor would a name with a subset tag in front.
        EXPECT_NE(fonts.out.find(std::string("\n") + k.name + " "), std::string::npos) << fonts.out;
        EXPECT_NE(runTool("pdftotext", {q(file), "-"}).out.find("Named"), std::string::npos);
    }
}

TEST_F(PdfWriterTest, TextOutsideWindows1252IsEmbeddedEvenInWinAnsiMode) {
    std::string file = path("cyrillic.pdf");
    {
        PdfWriter w(file, FontMode::WinAnsi);
        Canvas& c = w.beginPage(a4());
        c.setBrush({clWhite, BrushStyle::Clear});
        Font f = makeFont("Arial", 12);
        // The character set decides what the bytes mean. As Windows-1251 they are Cyrillic
        // letters, which the WinAnsi encoding has no codes for, so the writer has to embed the
        // font despite the mode it was given.
        f.charset = charset::Russian;
        c.setFont(f);
        c.textOut(600, 600, "\xCF\xF0\xE8\xE2\xE5\xF2");  // "Привет" in Windows-1251
    }
    expectQpdfClean(file);
    ToolResult text = runTool("pdftotext", {q(file), "-"});
    EXPECT_NE(text.out.find("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"), std::string::npos) << text.out;
    ToolResult fonts = runTool("pdffonts", {q(file)});
    EXPECT_NE(fonts.out.find("CID TrueType"), std::string::npos) << fonts.out;
}

TEST_F(PdfWriterTest, ExcludedFontIsNotEmbedded) {
    std::string file = path("excluded.pdf");
    {
        PdfWriter w(file);
        // The list is set before any text is drawn. The name is in lower case while the font is
        // called "Arial", so the match must ignore case.
        w.setExcludedFonts({"arial"});
        Canvas& c = w.beginPage(a4());
        c.setBrush({clWhite, BrushStyle::Clear});
        c.setFont(makeFont("Arial", 12));
        c.textOut(600, 600, "Plain");
        c.setFont(makeFont("Courier New", 12));
        c.textOut(600, 800, "Embedded");
    }
    ToolResult fonts = runTool("pdffonts", {q(file)});
    std::istringstream rows(fonts.out);
    std::string row;
    int checked = 0;
    while (std::getline(rows, row)) {
        // An excluded font keeps its requested name at the start of the row, while an embedded one
        // appears under its Liberation name, possibly after a subset tag; that is why the second
        // check searches the whole row.
        if (row.compare(0, 6, "Arial ") == 0) {
            EXPECT_NE(row.find(" no "), std::string::npos) << row;
            ++checked;
        }
        if (row.find("LiberationMono") != std::string::npos) {
            EXPECT_NE(row.find("CID TrueType"), std::string::npos) << row;
            ++checked;
        }
    }
    // The loop's checks run only on rows that match, so a missing font would go unnoticed without
    // this count of one excluded and one embedded row.
    EXPECT_EQ(checked, 2) << fonts.out;
}

// ---- pictures --------------------------------------------------------------------

TEST_F(PdfWriterTest, SamePictureOnTwoPagesIsOneObject) {
    std::string file = path("pictures.pdf");
    {
        PdfWriter w(file);
        // The same Picture is passed to all four draws, twice on each page. The writer has to
        // recognise it across pages and refer to one image object, while `other` must get an
        // object of its own.
        Picture shared = checkerPicture(Qt::red, Qt::white);
        Picture other = checkerPicture(Qt::green, Qt::white);
        for (int p = 0; p < 2; ++p) {
            Canvas& c = w.beginPage(a4());
            c.drawPicture({100, 100, 600, 600}, shared);
            c.drawPicture({700, 100, 1200, 600}, shared);
            if (p == 1) c.drawPicture({100, 700, 600, 1200}, other);
        }
    }
    expectQpdfClean(file);
    ToolResult r = runTool("pdfimages", {"-list", q(file)});
    // page num type width height color comp bpc enc interp object ID ...
    std::istringstream rows(r.out);
    std::string row;
    // Sets of object numbers drop repeats, so the result does not depend on how often pdfimages
    // lists an image that is drawn twice on a page.
    std::map<int, std::set<int>> objectsByPage;
    std::set<int> all;
    while (std::getline(rows, row)) {
        std::istringstream cols(row);
        int page, num, w, h, comp, bpc, object, gen;
        std::string type, color, enc, interp;
        // The title and dash rows do not begin with a number, so the first extraction fails and
        // they are skipped. All twelve columns must parse for a row to count.
        if (cols >> page >> num >> type >> w >> h >> color >> comp >> bpc >> enc >> interp >> object >> gen) {
            objectsByPage[page].insert(object);
            all.insert(object);
        }
    }
    ASSERT_EQ(objectsByPage.size(), 2u) << r.out;
    EXPECT_EQ(objectsByPage[1].size(), 1u) << r.out;
    EXPECT_EQ(objectsByPage[2].size(), 2u) << r.out;
    // Page 1 has one object and page 2 has two. A total of two is possible only if the shared
    // picture has the same object number on both pages; separate copies would give three.
    EXPECT_EQ(all.size(), 2u) << r.out;
}

TEST_F(PdfWriterTest, TransparentColourAndAlphaLetTheBackgroundShowThrough) {
    // 72 dpi pages rendered at 144 dpi: dot (x, y) is pixel (2x+1, 2y+1).
    std::string file = path("transparent.pdf");
    PageSetup s;
    s.widthDots = 200;
    s.heightDots = 100;
    {
        PdfWriter w(file);
        Canvas& c = w.beginPage(s);
        c.setPen({clBlack, 0, PenStyle::Clear});
        c.setBrush({rgb(0, 0, 255), BrushStyle::Solid});
        // The blue background covers the whole page first, so a spot that comes out blue
        // afterwards was left transparent by the picture above it.
        c.fillRect({0, 0, 200, 100});
        // Left: red and green halves, red transparent.
        QImage keyed(2, 1, QImage::Format_RGB32);
        keyed.setPixelColor(0, 0, Qt::red);
        keyed.setPixelColor(1, 0, Qt::green);
        // The two source pixels are stretched to 80 x 40 dots, 40 dots for each half. The samples
        // below are taken at dots 20 and 60, the middle of the halves, away from the border
        // between them.
        c.drawPicture({0, 0, 80, 40}, Picture::fromImage(keyed), rgb(255, 0, 0));
        // Right: an alpha picture, left half clear, right half opaque yellow.
        QImage alpha(2, 1, QImage::Format_ARGB32);
        // The clear pixel is yellow as well, so a writer that drops the alpha channel would paint
        // it yellow instead of letting the blue through.
        alpha.setPixelColor(0, 0, QColor(255, 255, 0, 0));
        alpha.setPixelColor(1, 0, QColor(255, 255, 0, 255));
        c.drawPicture({100, 0, 180, 40}, Picture::fromImage(alpha));
    }
    expectQpdfClean(file);
    QImage img = renderPage(file, 1, 144, dir.path());
    ASSERT_FALSE(img.isNull());
    auto at = [&](int x, int y) { return img.pixelColor(2 * x + 1, 2 * y + 1); };
    EXPECT_EQ(at(20, 20), QColor(0, 0, 255));    // red keyed out
    EXPECT_EQ(at(60, 20), QColor(0, 255, 0));    // green kept
    EXPECT_EQ(at(120, 20), QColor(0, 0, 255));   // alpha 0
    EXPECT_EQ(at(160, 20), QColor(255, 255, 0)); // opaque
    EXPECT_EQ(at(60, 60), QColor(0, 0, 255));    // below the pictures
}

// ---- shapes, rendered ----------------------------------------------------------------

class PdfRenderTest : public PdfWriterTest {
protected:
    // A 72 dpi page (a dot is a point) rendered at 144 dpi: dot (x, y) is
    // the four pixels (2x..2x+1, 2y..2y+1).
    QImage draw(const std::function<void(Canvas&)>& paint, int w = 200, int h = 200) {
        // Each call writes the same file name, so a second draw in one test replaces the first
        // file; the returned image is already loaded by then.
        std::string file = path("render.pdf");
        {
            PdfWriter wr(file);
            PageSetup s;
            s.widthDots = w;
            s.heightDots = h;
            Canvas& c = wr.beginPage(s);
            paint(c);
        }
        // The check and the rendering come after the inner scope, when the destructor has
        // completed the file. `paint` may use its canvas only during the call.
        expectQpdfClean(file);
        return renderPage(file, 1, 144, dir.path());
    }
    // How many of the dot's four pixels are not white.
    static int coverage(const QImage& img, int x, int y) {
        // Four means the dot is fully inked, zero that it is untouched. Values in between show an
        // edge that does not fall on the dot grid.
        int n = 0;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) n += img.pixelColor(2 * x + dx, 2 * y + dy) != QColor(Qt::white);
        return n;
    }
    static bool ink(const QImage& img, int x, int y) { return coverage(img, x, y) == 4; }
    struct Dot {
        int x, y;
        bool inked;
        const char* what;
    };
    static void expectDots(const QImage& img, std::initializer_list<Dot> dots) {
        // A dot is drawn whole or not at all.
        for (const Dot& d : dots)
            EXPECT_EQ(coverage(img, d.x, d.y), d.inked ? 4 : 0) << d.what << " at " << d.x << "," << d.y;
    }
    // Reads one of the dot's four pixels, the lower right one, so it suits the inside of filled
    // areas and not edges, where coverage() looks at all four.
    static QColor colour(const QImage& img, int x, int y) { return img.pixelColor(2 * x + 1, 2 * y + 1); }
};

// Rectangles include their left and top edge and leave out the right and bottom one: {10, 10, 20,
// 20} covers dots 10 to 19. Lines likewise leave out their end point, so each shape is tested at
// its last dot and at the one just after it.
TEST_F(PdfRenderTest, ShapesLeaveOutTheRightAndBottomEdge) {
    QImage img = draw([](Canvas& c) {
        c.setPen({clBlack, 1, PenStyle::Solid});
        c.setBrush({clBlack, BrushStyle::Solid});
        c.fillRect({10, 10, 20, 20});
        c.setBrush({clWhite, BrushStyle::Clear});
        c.rectangle({40, 10, 50, 20});
        c.moveTo(10, 40);
        c.lineTo(20, 40);       // horizontal: dots 10..19
        c.moveTo(40, 40);
        c.lineTo(40, 50);       // vertical: dots 40..49
        // A pen of width 0 is still drawn, one dot wide. Only the Clear style draws nothing.
        c.setPen({clBlack, 0, PenStyle::Solid});  // width 0 draws one dot wide
        c.moveTo(60, 40);
        c.lineTo(70, 40);
    });
    ASSERT_FALSE(img.isNull());
    expectDots(img, {
        {10, 10, true, "fillRect's first dot"},       {19, 19, true, "fillRect's last dot"},
        {20, 15, false, "fillRect's right edge"},     {15, 20, false, "fillRect's bottom edge"},
        {9, 15, false, "left of fillRect"},           {40, 15, true, "outline's left column"},
        {49, 15, true, "outline's right column"},     {45, 10, true, "outline's top row"},
        {45, 19, true, "outline's bottom row"},       {50, 15, false, "right of the outline"},
        {45, 20, false, "below the outline"},         {45, 15, false, "inside the hollow outline"},
        {10, 40, true, "line start"},                 {19, 40, true, "line's last dot"},
        {20, 40, false, "line end point"},            {15, 41, false, "below the one-dot line"},
        {40, 49, true, "vertical line's last dot"},   {40, 50, false, "vertical line end point"},
        {60, 40, true, "width-0 line start"},         {69, 40, true, "width-0 line's last dot"},
        {65, 41, false, "below the width-0 line"},
    });
}

TEST_F(PdfRenderTest, PieRunsCounterClockwiseFromStartToEnd) {
    // Quarter from three o'clock to twelve o'clock, and its complement.
    QImage img = draw([](Canvas& c) {
        c.setPen({clBlack, 0, PenStyle::Clear});
        c.setBrush({clBlack, BrushStyle::Solid});
        // Both pies use the same two directions in opposite order. From three to twelve o'clock
        // counter-clockwise is a quarter; from twelve to three it goes round by nine and six and
        // fills the other three quarters. A writer turning the wrong way would swap the two
        // results.
        c.pie({0, 0, 100, 100}, {100, 50}, {50, 0});
        c.pie({100, 100, 200, 200}, {150, 100}, {200, 150});
    });
    ASSERT_FALSE(img.isNull());
    expectDots(img, {
        {75, 25, true, "quarter: upper right"},      {25, 25, false, "quarter: upper left"},
        {25, 75, false, "quarter: lower left"},      {75, 75, false, "quarter: lower right"},
        {175, 125, false, "complement: upper right"}, {125, 125, true, "complement: upper left"},
        {125, 175, true, "complement: lower left"},  {175, 175, true, "complement: lower right"},
    });
}

TEST_F(PdfRenderTest, EllipseAndRoundRectStayInsideTheirRectangle) {
    QImage img = draw([](Canvas& c) {
        c.setPen({clBlack, 1, PenStyle::Solid});
        c.setBrush({rgb(255, 0, 0), BrushStyle::Solid});
        c.ellipse({10, 10, 90, 50});
        c.roundRect({10, 100, 90, 150}, 20, 20);
    });
    ASSERT_FALSE(img.isNull());
    // The centre must have the brush's colour. The dot checks that follow count any colour but
    // white as ink, so they could not tell fill from outline.
    EXPECT_EQ(colour(img, 50, 30), QColor(255, 0, 0));
    expectDots(img, {
        {10, 30, true, "ellipse's leftmost dot"}, {89, 30, true, "ellipse's rightmost dot"},
        {91, 30, false, "right of the ellipse"},  {8, 30, false, "left of the ellipse"},
        {50, 10, true, "ellipse's top dot"},      {50, 49, true, "ellipse's bottom dot"},
        {50, 51, false, "below the ellipse"},     {12, 12, false, "outside the curve"},
        {50, 100, true, "round rect's top row"},  {50, 149, true, "round rect's bottom row"},
        {50, 151, false, "below the round rect"}, {89, 125, true, "round rect's right column"},
        {91, 125, false, "right of the round rect"}, {10, 100, false, "rounded-off corner"},
    });
    // The rasteriser smears curved outlines at their edges a little; the
    // right and bottom edge dots are still mostly left out.
    for (auto [x, y] : {std::pair{90, 30}, {50, 50}, {50, 150}, {90, 125}}) EXPECT_LE(coverage(img, x, y), 2) << x << "," << y;
    EXPECT_EQ(colour(img, 50, 125), QColor(255, 0, 0));
}

TEST_F(PdfRenderTest, ClippingIntersectsAndClears) {
    QImage img = draw([](Canvas& c) {
        c.setPen({clBlack, 0, PenStyle::Clear});
        c.setBrush({clBlack, BrushStyle::Solid});
        c.intersectClip({0, 0, 100, 100});
        // Clips combine by intersection: 0..99 and 50..149 leave 50..99 on both axes. The test
        // also samples dots that lie in one clip but not in the other, which would be inked if the
        // second clip replaced the first.
        c.intersectClip({50, 50, 150, 150});  // now 50..99
        c.fillRect({0, 0, 200, 200});
        // Clearing removes both clips at once, not just the last one. The rectangle drawn next
        // lies outside each of them and would be lost otherwise.
        c.clearClip();
        c.fillRect({150, 0, 160, 10});
    });
    ASSERT_FALSE(img.isNull());
    expectDots(img, {
        {50, 50, true, "first dot of both clips"}, {99, 99, true, "last dot of both clips"},
        {100, 75, false, "outside the first clip"}, {49, 75, false, "outside the second clip"},
        {120, 120, false, "inside the second clip only"}, {155, 5, true, "drawn after clearing"},
    });
}

TEST_F(PdfRenderTest, HatchedBrushesAndDashedPensLeaveGaps) {
    QImage img = draw([](Canvas& c) {
        c.setPen({clBlack, 0, PenStyle::Clear});
        c.setBrush({rgb(0, 0, 255), BrushStyle::Cross});
        c.fillRect({0, 0, 100, 100});
        c.setPen({clBlack, 1, PenStyle::Dash});
        c.moveTo(0, 150);
        c.lineTo(200, 150);
    });
    ASSERT_FALSE(img.isNull());
    // Exact blue and exact white are counted over the 10000 dots of the square; blended colours
    // count as neither. The limits are loose because the test asks for hatch lines with background
    // between them, not for a given spacing.
    int blue = 0, white = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            QColor px = colour(img, x, y);
            if (px == QColor(0, 0, 255)) ++blue;
            else if (px == QColor(Qt::white)) ++white;
        }
    EXPECT_GT(blue, 500);
    EXPECT_GT(white, 5000);
    // With 18 dots on and 6 off, the 200-dot line holds eight full periods and an 8-dot rest: 8 *
    // 18 + 8 = 152 inked dots. A solid line would give 200, and the upper limit of 190 rules it
    // out.
    int inked = 0;
    for (int x = 0; x < 200; ++x) inked += ink(img, x, 150);
    EXPECT_GT(inked, 100);  // dashes of 18 with gaps of 6
    EXPECT_LT(inked, 190);
}

TEST_F(PdfRenderTest, OpaqueTextBackgroundAndUnderline) {
    Font f = makeFont("Arial", 20, false, false, 72);
    f.underline = true;
    QImage img = draw(
        [&](Canvas& c) {
            c.setBrush({rgb(255, 255, 0), BrushStyle::Solid});
            c.setFont(f);
            c.textOut(10, 10, "Mm");
        },
        200, 100);
    ASSERT_FALSE(img.isNull());
    const FontMetrics& fm = fontMetrics(f);
    // This is the last column of the cell, one dot below its top and above the letter m, so it
    // shows that the background spans the full width of the text and not only the glyphs.
    EXPECT_EQ(colour(img, 10 + fm.width("Mm") - 1, 11), QColor(255, 255, 0));  // cell background
    // The underline runs below the base line across the whole run.
    int base = 10 + fm.ascent;
    // The column is two dots into the "m". Neither letter reaches below the base line, so black
    // found between there and the bottom of the cell comes from the underline.
    int underlined = 0;
    for (int y = base; y < 10 + fm.height; ++y) underlined += colour(img, 10 + fm.width("M") + 2, y) == QColor(Qt::black);
    EXPECT_GT(underlined, 0);
}

TEST_F(PdfWriterTest, FilledRectanglesAreOnePathOfTheRectanglesFillRectWrites) {
    const std::vector<Rect> bars = {{10, 10, 12, 30}, {14, 10, 15, 30}, {20, 20, 40, 25}};
    // The page content of both ways: the rectangle operators, and how
    // often the path is filled.
    struct Content {
        std::vector<std::string> rects;
        int fills = 0;
    };
    // Draws the bars one way and collects what reached the content stream. The operators are
    // matched line by line, which relies on the writer ending each one with a line break;
    // compression is off so that they stay readable.
    auto write = [&](const char* name, const std::function<void(Canvas&)>& paint) {
        std::string file = path(name);
        {
            PdfWriter w(file);
            w.setCompress(false);
            PageSetup s;
            s.widthDots = s.heightDots = 60;
            Canvas& c = w.beginPage(s);
            c.setBrush({rgb(0, 0, 255), BrushStyle::Solid});
            paint(c);
        }
        expectQpdfClean(file);
        ToolResult r = runTool("qpdf", {"--qdf", "--object-streams=disable", q(file), "-"});
        Content content;
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) {
            if (line.size() > 3 && line.compare(line.size() - 3, 3, " re") == 0) content.rects.push_back(line);
            if (line == "f") ++content.fills;
        }
        return content;
    };
    Content one = write("bars.pdf", [&](Canvas& c) { c.fillRects(bars); });
    Content each = write("each.pdf", [&](Canvas& c) {
        for (const Rect& r : bars) c.fillRect(r);
    });
    EXPECT_EQ(one.rects.size(), bars.size());
    // Compares the operator lines as text and in order, so fillRects must produce the same numbers
    // as fillRect, with the same rounding, and keep the order of the bars. The one difference
    // allowed is a single fill at the end instead of three.
    EXPECT_EQ(one.rects, each.rects);
    EXPECT_EQ(one.fills, 1);
    EXPECT_EQ(each.fills, 3);
    // Rendered, the bars are there and the gaps between them stay white.
    QImage img = renderPage(path("bars.pdf"), 1, 144, dir.path());
    ASSERT_FALSE(img.isNull());
    auto dot = [&](int x, int y) { return img.pixelColor(2 * x + 1, 2 * y + 1); };
    EXPECT_EQ(dot(10, 10), QColor(0, 0, 255));
    EXPECT_EQ(dot(14, 29), QColor(0, 0, 255));
    EXPECT_EQ(dot(39, 24), QColor(0, 0, 255));
    // The gaps follow from the excluded right and bottom edges: the bars cover columns 10..11, 14
    // and 20..39, which leaves 13 and 17 white, and row 26 lies below the third bar.
    EXPECT_EQ(dot(13, 20), QColor(Qt::white));
    EXPECT_EQ(dot(17, 20), QColor(Qt::white));
    EXPECT_EQ(dot(30, 26), QColor(Qt::white));
}

TEST_F(PdfWriterTest, PageCanvasKeepsTheAnnotationsOfItsPage) {
    // A recorded page replayed onto a PDF page, stretched: the page canvas
    // keeps its links and fields in its own dots for the writer.
    Metafile mf(1000, 1000, 600, 600);
    Annotation link, field;
    link.target = "https://example.com/";
    link.rect = {100, 100, 300, 150};
    field.kind = Annotation::Kind::Field;
    field.name = "AMOUNT";
    field.value = "0.00";
    field.rect = {500, 500, 600, 550};
    {
        MetafileCanvas rec(mf);
        rec.annotate(link);
        rec.annotate(field);
    }
    PdfWriter w(path("annotations.pdf"));
    Canvas& c = w.beginPage(a4());
    // A 1000 x 1000 recording shown at 2000 x 2000 doubles each coordinate, so the link's {100,
    // 100, 300, 150} must arrive as {200, 200, 600, 300}. Names and targets must come through
    // unchanged.
    mf.replay(c, {0, 0, 2000, 2000});
    // The annotations are read while the page is still open, since `c` belongs to the current
    // page. The cast to a reference throws if beginPage ever returns another kind of canvas, which
    // fails the test.
    const auto& page = dynamic_cast<const PageCanvas&>(c);
    ASSERT_EQ(page.annotations().size(), 2u);
    EXPECT_EQ(page.annotations()[0].target, link.target);
    EXPECT_EQ(page.annotations()[0].rect, (Rect{200, 200, 600, 300}));
    EXPECT_EQ(page.annotations()[1].kind, Annotation::Kind::Field);
    EXPECT_EQ(page.annotations()[1].name, "AMOUNT");
    EXPECT_EQ(page.annotations()[1].rect, (Rect{1000, 1000, 1200, 1100}));
}

// ---- streaming -----------------------------------------------------------------------

TEST_F(PdfWriterTest, ThousandPagesAreWrittenToDiskAsEachPageEnds) {
    std::string file = path("thousand.pdf");
    std::uintmax_t halfway = 0;
    {
        PdfWriter w(file);
        Font f = makeFont("Courier New", 10);
        for (int p = 0; p < 1000; ++p) {
            Canvas& c = w.beginPage(a4());
            c.setBrush({clWhite, BrushStyle::Clear});
            c.setFont(f);
            for (int line = 0; line < 60; ++line)
                c.textOut(300, 300 + line * 100, "Page " + std::to_string(p) + " line " + std::to_string(line) +
                                                     " the quick brown fox jumps over the lazy dog");
            w.endPage();
            // After page index 499 exactly 500 pages have ended. The size is read from the file
            // system, so output still held in a buffer does not count; the limit of 40 percent,
            // not 50, leaves room for that and for the fonts and page tree written at the end.
            if (p == 499) halfway = std::filesystem::file_size(file);
        }
        w.finish();
    }
    std::uintmax_t total = std::filesystem::file_size(file);
    // Half the pages are on disk when half the pages are done: nothing is
    // held back for the end but the fonts and the page tree.
    EXPECT_GT(halfway, total * 4 / 10);
    ToolResult info = runTool("pdfinfo", {q(file)});
    EXPECT_EQ(infoField(info.out, "Pages"), "1000");
    expectQpdfClean(file);
}

}  // namespace
