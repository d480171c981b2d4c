// The files of a run's PDF: another PDF before or beneath the pages, the
// offsets, the segments, the merge, and the PDF that PREVIEW=PDF shows.
#include "pdf_output_fixture.h"

#include <cstdlib>

namespace lumeck::testing {
namespace {

// The first word of each page.
std::vector<std::string> firstWords(const std::string& pdf) {
    std::vector<std::string> words;
    const int pages = pdfPageCount(pdf);
    for (int p = 1; p <= pages; ++p) {
        std::istringstream in(pdfPageText(pdf, p));
        std::string w;
        in >> w;
        words.push_back(w);
    }
    return words;
}

class PdfFilesTest : public PdfOutputTest {
protected:
    // A PDF of pages whose first words are prefix1, prefix2, ...
    std::string makePdf(const std::string& name, const std::string& prefix, int pages) {
        std::string report = "<PDF-OUTPUT=" + file(name) + ">";
        for (int p = 1; p <= pages; ++p) report += (p > 1 ? "\f" : "") + prefix + std::to_string(p) + "\r\n";
        run(report);
        return file(name);
    }
};

TEST_F(PdfFilesTest, AnInputPdfGoesBeforeOrBeneathThePages) {
    const std::string cover = makePdf("cover.pdf", "Cover", 1);
    const std::string out = file("out.pdf");
    run("<PDF-BEFORE=" + cover + "><PDF-OUTPUT=" + out + ">Own1\r\n\fOwn2\r\n");
    EXPECT_EQ(firstWords(out), (std::vector<std::string>{"Cover1", "Own1", "Own2"}));

    // Beneath: the input's page lies under every page (its last page under
    // the pages after it).
    run("<PDF-BACK=" + cover + "><PDF-OUTPUT=" + out + ">Own1\r\n\fOwn2\r\n");
    ASSERT_EQ(pdfPageCount(out), 2);
    for (int p = 1; p <= 2; ++p) {
        const std::string text = pdfPageText(out, p);
        EXPECT_NE(text.find("Cover1"), std::string::npos) << p;
        EXPECT_NE(text.find("Own" + std::to_string(p)), std::string::npos) << p;
    }

    // A missing input is ignored; a damaged one is said and left out.
    run("<PDF-BEFORE=" + file("none.pdf") + "><PDF-OUTPUT=" + out + ">Own1\r\n");
    EXPECT_EQ(firstWords(out), (std::vector<std::string>{"Own1"}));
    writeText(file("broken.pdf"), "%PDF-1.4 not really");
    MessageRecorder recorder;
    run("<PDF-BACK=" + file("broken.pdf") + "><PDF-OUTPUT=" + out + ">Own1\r\n");
    EXPECT_TRUE(recorder.saw("broken.pdf"));
    EXPECT_EQ(firstWords(out), (std::vector<std::string>{"Own1"}));
}

// PDF-LEFT= and PDF-TOP= move every page, the last one included, on both
// ways of writing, together with its form fields.
TEST_F(PdfFilesTest, OffsetsMoveEveryPageAndItsFields) {
    const std::string report = "Page1\r\n\fPage2\r\n\fPage3<#F>\r\n\r\nAAAA<PDF-INPUT#F,NAME=f>\r\n";
    for (const char* direct : {"", "<PDF=DIRECT>"}) {
        SCOPED_TRACE(direct);
        run(std::string(direct) + "<PDF-OUTPUT=" + file("plain.pdf") + ">" + report);
        run(std::string(direct) + "<PDF-LEFT=10MM><PDF-TOP=0.5I><PDF-OUTPUT=" + file("moved.pdf") + ">" + report);
        const auto plain = pdftest::wordsOf(file("plain.pdf"));
        const auto moved = pdftest::wordsOf(file("moved.pdf"));
        for (int p = 1; p <= 3; ++p) {
            const std::string word = "Page" + std::to_string(p);
            const pdftest::Word* a = pdftest::findWord(plain, word);
            const pdftest::Word* b = pdftest::findWord(moved, word);
            ASSERT_TRUE(a && b) << word;
            EXPECT_EQ(b->page, p);
            // 10 mm and half an inch, whole dots at 600 dpi.
            EXPECT_NEAR(b->xMin - a->xMin, 236 * 72.0 / 600, 0.2) << word;
            EXPECT_NEAR(b->yMin - a->yMin, 36, 0.2) << word;
        }
        auto rectOf = [](const std::string& pdf) {
            const QJsonObject json = qpdfJson(pdf);
            const QJsonObject f = json["acroform"].toObject()["fields"].toArray()[0].toObject();
            return objectOf(json, "obj:" + f["object"].toString().toStdString())["/Rect"].toArray();
        };
        const QJsonArray a = rectOf(file("plain.pdf")), b = rectOf(file("moved.pdf"));
        ASSERT_EQ(a.size(), 4);
        ASSERT_EQ(b.size(), 4);
        EXPECT_NEAR(b[0].toDouble() - a[0].toDouble(), 236 * 72.0 / 600, 0.05);
        EXPECT_NEAR(b[3].toDouble() - a[3].toDouble(), -36, 0.05);
    }
}

TEST_F(PdfFilesTest, OffsetTagsReadMillimetresAndInchesAtThePrinterResolution) {
    struct Case {
        const char* tag;
        int left;  // from 7 dots
    };
    // No unit, or a number that does not read, leaves the offset.
    const Case cases[] = {{"PDF-LEFT=0.5I", 300}, {"PDF-LEFT=10mm", 236}, {"PDF-LEFT=10", 7},
                          {"PDF-LEFT=xMM", 7}, {"PDF-LEFT=-1I", -600}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        interp.pdf.pdfLeftOffset = 7;
        EXPECT_TRUE(interp.doTag(c.tag));
        EXPECT_EQ(interp.pdf.pdfLeftOffset, c.left);
    }
}

// Each PDF-OUTPUT= starts a file at the page where it stands; bookmarks of
// an earlier file are no parents in a later one.
TEST_F(PdfFilesTest, SegmentsSplitTheRecordedPagesByStartPage) {
    const std::string a = file("a.pdf"), b = file("b.pdf");
    run("<PDF-OUTPUT=" + a + "><PDF-OUTLINE=one,TITLE=One>One\r\n\fTwo\r\n\f<PDF-OUTPUT=" + b +
        "><PDF-OUTLINE=bfirst,TITLE=B first><PDF-OUTLINE=three,TITLE=Three,PARENT=one>Three\r\n\fFour\r\n");
    EXPECT_EQ(firstWords(a), (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(firstWords(b), (std::vector<std::string>{"Three", "Four"}));
    const QJsonArray outlines = qpdfJson(b)["outlines"].toArray();
    ASSERT_EQ(outlines.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(outlines[i].toObject()["title"].toString(), i == 0 ? "B first" : "Three");
        EXPECT_TRUE(outlines[i].toObject()["kids"].toArray().isEmpty());
    }

    // The same name twice in a row is one segment; direct output writes the first file only.
    run("<PDF=DIRECT><PDF-OUTPUT=" + a + "><PDF-OUTPUT=" + a + ">One\r\n\f<PDF-OUTPUT=" + b + ">Two\r\n");
    EXPECT_EQ(firstWords(a), (std::vector<std::string>{"One", "Two"}));
}

TEST_F(PdfFilesTest, MergeJoinsTheSelectedPagesOfItsInputs) {
    const std::string other = makePdf("other.pdf", "Other", 3);
    const std::string merged = file("merged.pdf");
    struct Case {
        std::string tags;
        std::vector<std::string> pages;  // empty: no merged file
    };
    const Case cases[] = {
        {"<PDF-SEGMENT=" + other + ",2-3><PDF-SEGMENT=SELF>", {"Other2", "Other3", "Self1", "Self2"}},
        {"<PDF-SEGMENT=self,2><PDF-SEGMENT=" + other + ">", {"Self2", "Other1", "Other2", "Other3"}},
        {"<PDF-SEGMENT=" + other + ",3,1>", {"Other3", "Other1"}},
        // One input of all its pages: the merge copies it.
        {"<PDF-SEGMENT=" + other + ">", {"Other1", "Other2", "Other3"}},
        // The run's own pages alone are written straight under the target's name.
        {"<PDF-SEGMENT=SELF>", {"Self1", "Self2"}},
        {"<PDF-SEGMENT=SELF><PDF-SEGMENT=" + other + ",2>", {"Self1", "Self2", "Other2"}},
        // DIALOG has no window: the merge is the same.
        {"<PDF-SEGMENT=" + other + ",1><PDF-SEGMENT=SELF,1>", {"Other1", "Self1"}},
        // A selection beyond the input's pages writes nothing.
        {"<PDF-SEGMENT=" + other + ",4>", {}},
    };
    for (const bool dialog : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.tags + (dialog ? " DIALOG" : ""));
            std::filesystem::remove(merged);
            MessageRecorder recorder;
            run("<PDF-MERGE=" + merged + (dialog ? ",dialog" : "") + ">" + c.tags + "Self1\r\n\fSelf2\r\n");
            if (c.pages.empty()) {
                EXPECT_FALSE(std::filesystem::exists(merged));
                EXPECT_TRUE(recorder.saw("is not written"));
            } else {
                EXPECT_EQ(firstWords(merged), c.pages);
                EXPECT_EQ(pdftest::runTool("qpdf", {"--check", QString::fromStdString(merged)}).exitCode, 0);
            }
        }
    }
}

TEST_F(PdfFilesTest, SegmentTagsCollectTheMergeInputs) {
    std::filesystem::create_directory(folder + "/x y");
    writeText(folder + "/x y/b.pdf", "%PDF");
    MessageRecorder recorder;
    EXPECT_TRUE(interp.doTag("PDF-SEGMENT=SELF,1-3"));
    EXPECT_TRUE(interp.doTag("PDF-SEGMENT=" + folder + "/x y/b.pdf"));
    EXPECT_TRUE(interp.doTag("PDF-SEGMENT=" + folder + "/missing.pdf"));
    EXPECT_EQ(interp.pdf.mergeInputs, " -f %SELF% -f \"" + folder + "/x y/b.pdf\"");
    EXPECT_EQ(interp.pdf.mergeSelections, ":1-3:All");
    ASSERT_EQ(recorder.messages().size(), 1u);
    EXPECT_EQ(recorder.messages()[0].text,
              "File \"" + folder + "/missing.pdf\" does not exist.\n\n(Error in the <PDF-SEGMENT> tag)");
}

// PREVIEW=PDF writes the PDF (to a temporary file without PDF-OUTPUT=) and
// opens it instead of the preview; without a display it says so.
TEST_F(PdfFilesTest, PreviewPdfShowsTheWrittenFileInsteadOfThePreview) {
    const std::string tmp = folder + "/tmp";
    std::filesystem::create_directory(tmp);
    ::setenv("TMPDIR", tmp.c_str(), 1);
    struct Case {
        const char* what;
        std::function<void()> host;
        std::string tags;
        bool named;  // the file is out.pdf, else a temporary ~lPDF*.pdf
    };
    const std::string out = file("out.pdf");
    const Case cases[] = {
        {"recorded, named", [this] { ctx.host = HostCapabilities::library(); }, "<PREVIEW=PDF><PDF-OUTPUT=" + out + ">",
         true},
        {"recorded, unnamed", [this] { ctx.host = HostCapabilities::library(); }, "<PREVIEW=PDF>", false},
        {"direct, named", [this] { ctx.host = HostCapabilities::library(); },
         "<PREVIEW=PDF><PDF=DIRECT><PDF-OUTPUT=" + out + ">", true},
        // The viewer names no PDF files: direct output goes to a temporary
        // file that is shown.
        {"viewer, direct", [this] { ctx.host = HostCapabilities::viewer(); }, "<PDF=DIRECT><PDF-OUTPUT=" + out + ">",
         false},
        {"viewer, recorded", [this] { ctx.host = HostCapabilities::viewer(); },
         "<PREVIEW=PDF><PDF-OUTPUT=" + out + ">", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(out);
        c.host();
        previewsShown = 0;
        MessageRecorder recorder;
        run(c.tags + "Shown\r\n");
        ASSERT_EQ(recorder.notices().size(), 1u);
        const std::string& notice = recorder.notices()[0].text;
        const auto open = notice.find('"'), close = notice.rfind('"');
        ASSERT_NE(open, close) << notice;
        const std::string shown = notice.substr(open + 1, close - open - 1);
        if (c.named) {
            EXPECT_EQ(shown, out);
        } else {
            EXPECT_EQ(std::filesystem::path(shown).parent_path(), std::filesystem::path(tmp));
            EXPECT_EQ(std::filesystem::path(shown).extension(), ".pdf");
            EXPECT_FALSE(std::filesystem::exists(out));
        }
        EXPECT_EQ(firstWords(shown), std::vector<std::string>{"Shown"});
        EXPECT_EQ(previewsShown, 0);
        std::filesystem::remove(shown);
    }
    ::unsetenv("TMPDIR");
}

}  // namespace
}  // namespace lumeck::testing
