// The text of the content streams: runs written compactly (one text block,
// the font set when it changes, relative moves, one byte a glyph in literal
// strings), every glyph where absolute placement puts it, and text that
// extracts as the characters of its character set.
#include "pdf_writer_fixture.h"

#include "platform/font_metrics.h"
#include "platform/metafile.h"
#include "platform/text_codec.h"

#include <functional>

using namespace lumeck;
using namespace lumeck::pdf;
using namespace pdftest;

namespace {

std::size_t count(const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
    return n;
}

std::string textOf(const std::string& file) { return runTool("pdftotext", {"-layout", q(file), "-"}).out; }

TEST_F(PdfWriterTest, RunsShareOneTextBlockAndSetTheFontOnlyWhenItChanges) {
    const std::pair<const char*, FontMode> modes[] = {{"EmbedSubset", FontMode::EmbedSubset},
                                                      {"EmbedFull", FontMode::EmbedFull},
                                                      {"WinAnsi", FontMode::WinAnsi},
                                                      {"Standard14", FontMode::Standard14}};
    std::string first;
    for (const auto& [label, mode] : modes) {
        SCOPED_TRACE(label);
        std::string file = path("compact.pdf");
        {
            PdfWriter w(file, mode);
            w.setCompress(false);
            Canvas& c = w.beginPage(a4());
            c.setBrush({clWhite, BrushStyle::Clear});
            c.setFont(makeFont("Courier New", 10));
            for (int line = 0; line < 20; ++line)
                c.textOut(300, 300 + 100 * line, "Line " + std::to_string(line) + ": (a) \\ b");
            // Three fonts and two colours on one line.
            int x = 300;
            for (auto [font, colour] : {std::pair{makeFont("Arial", 10), clBlack},
                                        std::pair{makeFont("Arial", 10, true), clBlack},
                                        std::pair{makeFont("Arial", 10), rgb(0, 0, 128)}}) {
                font.color = colour;
                c.setFont(font);
                c.textOut(x, 2400, "Mixed ");
                x += c.textWidth("Mixed ");
            }
            // A clip ends the block; the font is set again after it is cleared.
            c.intersectClip({0, 2500, 4000, 2700});
            c.textOut(300, 2500, "Clipped");
            c.clearClip();
            c.textOut(300, 2700, "Unclipped");
        }
        expectQpdfClean(file);
        std::string content = pageContent(file);
        EXPECT_EQ(count(content, "BT\n"), 3u) << content;
        EXPECT_EQ(count(content, " Tm\n"), 3u) << content;
        EXPECT_EQ(count(content, " Tf\n"), 5u) << content;  // Courier, Arial, bold, Arial, after Q
        EXPECT_EQ(count(content, "0 -100 Td\n"), 19u) << content;
        EXPECT_NE(content.find("(Line 7: \\(a\\) \\\\ b)Tj\n"), std::string::npos) << content;
        EXPECT_EQ(content.find('<'), std::string::npos) << content;  // no hex strings
        // The codes are the report's bytes whatever the kind of font.
        if (first.empty()) first = content;
        EXPECT_EQ(content, first);
        std::string text = textOf(file);
        for (const char* s : {"Line 0: (a) \\ b", "Line 19: (a) \\ b", "Mixed Mixed Mixed", "Clipped", "Unclipped"})
            EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
    }
}

TEST_F(PdfWriterTest, SymbolCharsetKeepsItsOwnTextMapping) {
    // The same glyphs drawn with the symbol set first and then with the
    // ordinary one: each keeps its own characters.
    std::string file = path("symbol.pdf");
    {
        PdfWriter w(file);
        Canvas& c = w.beginPage(a4());
        c.setBrush({clWhite, BrushStyle::Clear});
        Font symbol = makeFont("Arial", 12);
        symbol.charset = charset::Symbol;
        c.setFont(symbol);
        c.textOut(600, 600, "XYZ");
        c.setFont(makeFont("Arial", 12));
        c.textOut(600, 1200, "XYZ");
    }
    expectQpdfClean(file);
    std::string text = textOf(file);
    EXPECT_NE(text.find("XYZ"), std::string::npos) << text;
    EXPECT_NE(text.find(toUtf8("XYZ", charset::Symbol)), std::string::npos) << text;
}

TEST_F(PdfWriterTest, EveryByteOfACharacterSetExtractsAsItsCharacter) {
    // Most bytes of a set in one font: every code keeps its character.
    struct Case {
        const char* label;
        int charset;
        FontMode mode;
    };
    const Case cases[] = {{"Windows-1252 embedded", charset::Default, FontMode::EmbedSubset},
                          {"Windows-1252 simple", charset::Default, FontMode::WinAnsi},
                          {"Cyrillic", charset::Russian, FontMode::EmbedSubset},
                          {"Greek", charset::Greek, FontMode::EmbedSubset},
                          {"Central European", charset::EastEurope, FontMode::EmbedSubset}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        Font f = makeFont("Arial", 10);
        f.charset = k.charset;
        const FontMetrics& fm = fontMetrics(f);
        const auto& table = codePageTable(k.charset);
        std::vector<std::string> lines(1);
        for (int b = 0x21; b < 0x100; ++b) {
            // Bytes the font cannot draw, and the no-break space and soft
            // hyphen, which text extraction turns into other characters.
            if (table[b] == 0xFFFD || fm.glyph[b] == 0 || table[b] == 0xA0 || table[b] == 0xAD) continue;
            if (lines.back().size() == 16) lines.emplace_back();
            lines.back() += char(b);
        }
        ASSERT_GT(lines.size(), 10u);
        std::string file = path("bytes.pdf");
        {
            PdfWriter w(file, k.mode);
            Canvas& c = w.beginPage(a4());
            c.setBrush({clWhite, BrushStyle::Clear});
            c.setFont(f);
            for (std::size_t i = 0; i < lines.size(); ++i) c.textOut(600, 600 + 200 * int(i), lines[i]);
        }
        expectQpdfClean(file);
        std::string text = textOf(file);
        for (const std::string& line : lines) EXPECT_NE(text.find(toUtf8(line, k.charset)), std::string::npos) << toUtf8(line, k.charset) << "\n" << text;
    }
}

// A page of runs that move relative to each other in every way the writer
// knows: lines below lines, fonts changing along a line, rotated and slanted
// text, opaque backgrounds, another character set. With `isolated`, a dot
// drawn before each run gives every run a text block of its own, placed by
// an absolute matrix.
void drawRuns(Canvas& c, bool isolated) {
    auto run = [&](int x, int y, const std::string& text) {
        if (isolated) {
            Brush b = c.brush();
            c.setBrush({clWhite, BrushStyle::Solid});
            c.fillRect({0, 0, 1, 1});
            c.setBrush(b);
        }
        c.textOut(x, y, text);
    };
    c.setBrush({clWhite, BrushStyle::Clear});
    c.setFont(makeFont("Courier New", 10));
    for (int line = 0; line < 40; ++line)
        run(300 + line % 3 * 7, 300 + line * 100, "Courier " + std::to_string(line) + " plain text line");
    int x = 300;
    for (const Font& f : {makeFont("Arial", 11), makeFont("Arial", 11, true), makeFont("Arial", 11, false, true),
                          makeFont("Times New Roman", 12, true, true)}) {
        c.setFont(f);
        run(x, 4400, "Proportional words ");
        x += c.textWidth("Proportional words ");
    }
    Font slanted = makeFont("DejaVu Math TeX Gyre", 11, true, true);  // a face without these styles
    c.setFont(slanted);
    run(300, 4600, "Slanted first");
    run(2300, 4700, "Slanted second");
    c.setTextReference(TextReference::Baseline);
    Font rotated = makeFont("Arial", 12);
    rotated.escapement = 300;
    c.setFont(rotated);
    for (int line = 0; line < 4; ++line) run(400 + line * 90, 6200 + line * 150, "Rotated line " + std::to_string(line));
    c.setTextReference(TextReference::Top);
    Font cyrillic = makeFont("Arial", 12);
    cyrillic.charset = charset::Russian;
    c.setFont(cyrillic);
    run(2600, 5000, "\xCF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0");
    c.setFont(makeFont("Arial", 12));
    c.setBrush({rgb(255, 255, 0), BrushStyle::Solid});
    run(2600, 5200, "Opaque one");
    run(2600, 5400, "Opaque two");
}

TEST_F(PdfWriterTest, RelativeMovesPutEveryWordWhereAbsolutePlacementDoes) {
    struct Case {
        const char* label;
        PageSetup setup;
        double scale;  // of a metafile replay, 0 = drawn directly
    };
    PageSetup aniso = a4(false, 100, 120);
    aniso.dpiY = 300;  // a page twice as tall, for the same dots
    const Case cases[] = {{"direct", a4(false, 100, 120), 0},
                          {"scaled replay", a4(false, 100, 120), 0.93},
                          {"600 x 300 dpi", aniso, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.label);
        std::vector<Word> words[2];
        for (int isolated = 0; isolated < 2; ++isolated) {
            std::string file = path(isolated ? "isolated.pdf" : "composed.pdf");
            {
                PdfWriter w(file);
                Canvas& c = w.beginPage(k.setup);
                if (k.scale > 0) {
                    Metafile mf(kA4W, kA4H, kDpi, kDpi);
                    {
                        MetafileCanvas rec(mf);
                        drawRuns(rec, isolated);
                    }
                    mf.replay(c, {7, 5, 7 + int(kA4W * k.scale), 5 + int(kA4H * k.scale)});
                } else {
                    drawRuns(c, isolated);
                }
            }
            expectQpdfClean(file);
            words[isolated] = wordsOf(file);
        }
        ASSERT_EQ(words[0].size(), words[1].size());
        ASSERT_GT(words[0].size(), 150u);
        for (std::size_t i = 0; i < words[0].size(); ++i) {
            const Word &a = words[0][i], &b = words[1][i];
            ASSERT_EQ(a.text, b.text);
            EXPECT_NEAR(a.xMin, b.xMin, 0.01) << a.text;
            EXPECT_NEAR(a.xMax, b.xMax, 0.01) << a.text;
            EXPECT_NEAR(a.yMin, b.yMin, 0.01) << a.text;
            EXPECT_NEAR(a.yMax, b.yMax, 0.01) << a.text;
        }
    }
    // The Courier lines, each moved from the one before: still on their dots.
    std::string file = path("direct.pdf");
    {
        PdfWriter w(file);
        drawRuns(w.beginPage(a4(false, 100, 120)), false);
    }
    std::vector<Word> lines;
    for (const Word& w : wordsOf(file))
        if (w.text == "Courier") lines.push_back(w);
    ASSERT_EQ(lines.size(), 40u);
    const double pt = 72.0 / kDpi;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_NEAR(lines[i].xMin, (100 + 300 + int(i) % 3 * 7) * pt, 0.01) << i;
        EXPECT_NEAR(lines[i].yMin - lines[0].yMin, int(i) * 100 * pt, 0.01) << i;
    }
}

}  // namespace
