// What the PDF tags keep for the run, and in which program they change
// nothing.
#include "pdf_output_fixture.h"

namespace lumeck::testing {
namespace {

// A table of tag lists and checks: the tags of a case go to doTag of a new interpreter, without
// angle brackets, and the check then reads the settings that interpreter holds. The bare PDF-A and
// PDF-A=a both select level A, whatever the case of the letter, while PDF-A=B and an empty value
// turn PDF/A on without it.
TEST_F(PdfOutputTest, TagsKeepTheirSettings) {
    struct Case {
        std::vector<std::string> tags;
        std::function<void(const PdfSettings&)> check;
    };
    const std::string a = folder + "/a.pdf", b = folder + "/b.pdf";
    const Case cases[] = {
        {{"PDF-OUTPUT=" + a, "PDF-OUTPUT=" + a},
         [&](const PdfSettings& p) {
             // Naming the same file twice in a row leaves one segment; the next case goes a, b, a
             // and gets three, so returning to an earlier name opens a new segment.
             ASSERT_EQ(p.pdfSegments.size(), 1u);
             EXPECT_EQ(p.pdfSegments[0].StartPage, 1);
             EXPECT_EQ(p.pdfOutputName, a);
         }},
        {{"PDF-OUTPUT=" + a, "PDF-OUTPUT=" + b, "PDF-OUTPUT=" + a},
         [&](const PdfSettings& p) { EXPECT_EQ(p.pdfSegments.size(), 3u); }},
        {{"PDF-A"}, [](const PdfSettings& p) { EXPECT_TRUE(p.pdfA && p.pdfALevelA); }},
        {{"PDF-A=a"}, [](const PdfSettings& p) { EXPECT_TRUE(p.pdfA && p.pdfALevelA); }},
        {{"PDF-A=B"}, [](const PdfSettings& p) { EXPECT_TRUE(p.pdfA && !p.pdfALevelA); }},
        {{"PDF-A="}, [](const PdfSettings& p) { EXPECT_TRUE(p.pdfA && !p.pdfALevelA); }},
        {{"PDF-FONTS= embed "}, [](const PdfSettings& p) { EXPECT_EQ(p.pdfFontMode, "EMBED"); }},
        {{"PDF-ENABLE=print, copy"}, [](const PdfSettings& p) { EXPECT_EQ(p.pdfPermissions, "PRINT, COPY"); }},
        {{"PDF-OUTLINE=ch1,TITLE=Chapter one,PARENT=top"},
         [](const PdfSettings& p) {
             // The size is asserted first because a failure leaves the lambda before element 0 is
             // read. Name and parent are stored in capitals, so CH1 matches however it was typed;
             // the title keeps its case.
             ASSERT_EQ(p.pdfOutlines.size(), 1u);
             EXPECT_EQ(p.pdfOutlines[0].Name, "CH1");
             EXPECT_EQ(p.pdfOutlines[0].Title, "Chapter one");
             EXPECT_EQ(p.pdfOutlines[0].Parent, "TOP");
             EXPECT_EQ(p.pdfOutlines[0].Page, 1);
         }},
        {{"PDF-MERGE=" + a + ",Dialog"},
         [&](const PdfSettings& p) {
             EXPECT_EQ(p.mergeTarget, a);
             EXPECT_TRUE(p.mergeDialog);
         }},
        {{"PDF-BACK=" + folder + "/none.pdf"}, [](const PdfSettings& p) { EXPECT_EQ(p.inputMode, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tags.front());
        // A new interpreter for each case, because settings pile up in pdf and would otherwise
        // reach the next check.
        Interpreter fresh{ctx};
        // True means the tag was recognised, not that it had an effect: PDF-BACK with none.pdf
        // also returns true, yet inputMode is 0.
        for (const std::string& tag : c.tags) EXPECT_TRUE(fresh.doTag(tag)) << tag;
        c.check(fresh.pdf);
    }
}

// The viewer accepts the tags that name PDF files and does nothing with them.
TEST_F(PdfOutputTest, TheViewerNamesNoPdfFilesAndMergesNothing) {
    ctx.host = HostCapabilities::viewer();
    const std::string other = file("other.pdf");
    // The file has to exist, so that an empty mergeInputs below comes from the viewer's
    // capabilities and not from a missing input.
    writeText(other, "%PDF");
    for (const std::string& tag : {"PDF-OUTPUT=" + file("a.pdf"), "PDF-MERGE=" + file("m.pdf"), "PDF-SEGMENT=" + other})
        EXPECT_TRUE(interp.doTag(tag));
    EXPECT_TRUE(interp.pdf.pdfSegments.empty());
    EXPECT_TRUE(interp.pdf.pdfOutputName.empty());
    EXPECT_TRUE(interp.pdf.mergeTarget.empty());
    EXPECT_TRUE(interp.pdf.mergeInputs.empty());

    // The same tags in a whole report: the checks above cover the settings, these the files on
    // disk.
    run("<PDF-OUTPUT=" + file("a.pdf") + "><PDF-MERGE=" + file("m.pdf") + "><PDF-SEGMENT=SELF>Text\r\n");
    EXPECT_FALSE(std::filesystem::exists(file("a.pdf")));
    EXPECT_FALSE(std::filesystem::exists(file("m.pdf")));
}

// A printer chosen in the middle of direct PDF output goes on in the same
// file (the page that was open when the printer changed ends there).
TEST_F(PdfOutputTest, DirectPdfGoesOnInTheSameFileAfterAPrinterChange) {
    const std::string out = file("direct.pdf");
    run("<PDF=DIRECT><PDF-OUTPUT=" + out + "><PDF-OUTLINE=one,TITLE=One>One\r\n<PRINTER=Office Alpha>\f"
        "<PDF-OUTLINE=two,TITLE=Two,PARENT=one>Two\r\n");
    // The printer change and the form feed can both end a page, so the count is a lower bound and
    // the second text is looked for on the last page.
    const int pages = pdfPageCount(out);
    ASSERT_GE(pages, 2);
    EXPECT_NE(pdfPageText(out, 1).find("One"), std::string::npos);
    EXPECT_NE(pdfPageText(out, pages).find("Two"), std::string::npos);
    const QJsonArray outlines = qpdfJson(out)["outlines"].toArray();
    ASSERT_EQ(outlines.size(), 1);
    // The child names a parent recorded before the printer change, so the bookmarks gathered until
    // then must outlive it.
    EXPECT_EQ(outlines[0].toObject()["kids"].toArray().size(), 1);
}

// A PDF that cannot be written is said in a box; the run goes on and
// leaves no file.
TEST_F(PdfOutputTest, APdfThatCannotBeWrittenIsSaidAndLeavesNothing) {
    // A plain file stands where a folder is needed, so creating plain/sub fails whatever rights
    // the user running the test has.
    writeText(file("plain"), "not a folder");
    for (const char* way : {"", "<PDF=DIRECT>"}) {
        SCOPED_TRACE(way);
        const std::string out = file("plain/sub/out.pdf");
        // Created anew on each pass, before the run, so a message from one way of writing cannot
        // satisfy the other.
        MessageRecorder recorder;
        if (*way) {
            // Direct output ends the run with an exception; the recorded pages, written at the
            // end, report messages instead and run returns normally.
            EXPECT_THROW(run(std::string(way) + "<PDF-OUTPUT=" + out + ">Text\r\n"), std::runtime_error);
        } else {
            run("<PDF-OUTPUT=" + out + ">Text\r\n");
            EXPECT_TRUE(recorder.saw("Access denied to directory " + file("plain/sub")));
            EXPECT_TRUE(recorder.saw(out));
        }
        EXPECT_FALSE(std::filesystem::exists(out));
    }
}

}  // namespace
}  // namespace lumeck::testing
