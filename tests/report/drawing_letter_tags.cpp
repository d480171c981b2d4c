// The letter tags that set state for other features, the closing tags by
// their first letter, and the title of a run.
#include "drawing_fixture.h"

#include "report/fonts.h"

namespace lumeck::testing {
namespace {

TEST_F(DrawingTest, TransparencyTiffCompressionAndFaxFieldsAreKept) {
    run("<TRANSPARENT=true><TIF=lzw><FAX-NUMBER=+49 Abc><fax-recipname=Ann=B><FAX-SUBJECT=Hi>"
        "<FAX-PRINTER=Fax><FAX-RECIPCOMPANY=Firm>");
    EXPECT_EQ(pages->textOf(1), "");
    EXPECT_TRUE(interp.pens.transparent);
    EXPECT_EQ(interp.exportBatch.tifCompression, "LZW");
    // The text up to a further "=", as written; a number asks for the fax button.
    EXPECT_EQ(interp.fax.number, "+49 Abc");
    EXPECT_EQ(interp.fax.recipName, "Ann");
    EXPECT_EQ(interp.fax.subject, "Hi");
    EXPECT_EQ(interp.fax.printer, "Fax");
    EXPECT_EQ(interp.fax.recipCompany, "Firm");
    EXPECT_EQ(interp.fax.mode, "P");
    run("<TRANSPARENT=true><TRANSPARENT=YES>");
    EXPECT_FALSE(interp.pens.transparent);
}

TEST_F(DrawingTest, TitleIsTheTextUpToASecondEquals) {
    run("<TITLE=Sales=2024>");
    EXPECT_EQ(interp.output.windowTitle, "Sales");
    EXPECT_EQ(printer().title, "Sales");
    EXPECT_EQ(interp.pdf.pdfTitle, "Sales");
    EXPECT_EQ(interp.html.title, "Morvane");  // a title of its own is kept
    // The control's title reaches only its window.
    ctx.host = HostCapabilities::control();
    run("<TITLE=Control>");
    EXPECT_EQ(interp.output.windowTitle, "Control");
    EXPECT_EQ(interp.pdf.pdfTitle, "");
}

TEST_F(DrawingTest, ClosingTagsByTheFirstLetterAfterTheSlash) {
    struct Case {
        std::string tag;
        bool drawn;  // refused: drawn as text
    };
    const Case cases[] = {
        {"/HTMLX", false}, {"/PAUSE", false}, {"/AB", false}, {"/BACKUP", false}, {"/B", false},
        {"/U", false},     {"/K", false},     {"/UX", true},  {"/X", true},       {"/", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        run("<" + c.tag + ">");
        EXPECT_EQ(pages->textOf(1), c.drawn ? "<" + c.tag + ">" : "");
    }
}

TEST_F(DrawingTest, ClosingHtmlStopsTheHtmlPagesExceptInTheControl) {
    run("</HTML>");
    EXPECT_TRUE(interp.html.stopped);
    ctx.host = HostCapabilities::control();
    run("</HTML>");
    EXPECT_FALSE(interp.html.stopped);
}

TEST_F(DrawingTest, ClosingProgressEndsTheTableRuler) {
    run("<PROGRESS></PROGRESS>");
    EXPECT_FALSE(interp.ruler.progressOn);
    EXPECT_FALSE(interp.ruler.rulerOpen);
}

TEST_F(DrawingTest, LetterChainsTestTheirTagsInOrder) {
    // FROM comes before the font names, so a font beginning with ROM is FROM.
    probes.clear();
    run("XX<FROMAN>");
    EXPECT_EQ(ctx.process.fromPoint.x, 120);
    EXPECT_EQ(interp.pageDocument->GetFont().name, "Courier New");
    // A FAX tag that is no fax field goes on to the font names.
    onProbe = [](Interpreter& i, const std::string&) { EXPECT_EQ(currentFont(i).name, "AX-OTHER=1"); };
    run("<FAX-OTHER=1><Q>");
    ASSERT_EQ(probes.size(), 1u);
    // ESCAPE= takes the data up to a further "=".
    runOnDocument("<ESCAPE=#027E=x>", [this](TPageDocument&) { EXPECT_EQ(ctx.pagePrnt.PageEscapes[1], "\x1b" "E"); });
}

}  // namespace
}  // namespace lumeck::testing
