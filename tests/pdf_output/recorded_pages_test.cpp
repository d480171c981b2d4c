// The document a run writes: its information, page mode, bookmark tree,
// form fields and text positions, read back with qpdf and poppler.
#include "pdf_output_fixture.h"

#include "pageprinter/page_document.h"
#include "report/pdf_export.h"

#include <functional>

namespace lumeck::testing {
namespace {

// The bookmark tree as "Title@page[children]" items separated by commas.
std::string treeOf(const QJsonArray& outlines) {
    std::string out;
    for (const auto& v : outlines) {
        const QJsonObject o = v.toObject();
        if (!out.empty()) out += ",";
        out += o["title"].toString().toStdString() + "@" + std::to_string(o["destpageposfrom1"].toInt());
        const QJsonArray kids = o["kids"].toArray();
        if (!kids.isEmpty()) out += "[" + treeOf(kids) + "]";
    }
    return out;
}

// A value of the document catalog, as qpdf writes it in JSON.
std::string catalogValue(const std::string& pdf, const std::string& key) {
    const QJsonObject json = qpdfJson(pdf);
    const std::string root = objectOf(json, "trailer")["/Root"].toString().toStdString();
    return objectOf(json, "obj:" + root)[QString::fromStdString(key)].toString().toStdString();
}

// Both ways of writing: from the recorded pages and directly.
TEST_F(PdfOutputTest, ThePdfCarriesInformationPageModeAndTheBookmarkTree) {
  for (const char* way : {"", "<PDF=DIRECT>"}) {
    SCOPED_TRACE(way);
    const std::string out = file("out.pdf");
    run(std::string(way) + "<PDF-OUTPUT=" + out + "><PDF-TITLE=The title><PDF-AUTHOR=Ann Author><PDF-SUBJECT=A subject>"
        "<PDF-KEYWORDS=k1 k2><PDF-VIEW=outlines>"
        "<PDF-OUTLINE=top,TITLE=Top>One\r\n\f"
        "<PDF-OUTLINE=ch1,TITLE=Chapter one,PARENT=top>"
        "<PDF-OUTLINE=ch2,TITLE=Chapter two,PREVIOUS=ch1>"
        "<PDF-OUTLINE=early,TITLE=Early,PARENT=late>"
        "<PDF-OUTLINE=lost,TITLE=Lost,PARENT=nobody>Two\r\n\f"
        "<PDF-OUTLINE=late,TITLE=Late>Three\r\n");
    const std::string info = pdfInfo(out);
    EXPECT_EQ(pdftest::infoField(info, "Pages"), "3");
    EXPECT_EQ(pdftest::infoField(info, "Page size"), "595.32 x 841.92 pts (A4)");
    EXPECT_EQ(pdftest::infoField(info, "Title"), "The title");
    EXPECT_EQ(pdftest::infoField(info, "Author"), "Ann Author");
    EXPECT_EQ(pdftest::infoField(info, "Subject"), "A subject");
    EXPECT_EQ(pdftest::infoField(info, "Keywords"), "k1 k2");
    EXPECT_EQ(pdftest::infoField(info, "Producer"), Interpreter::interpreterCaption());
    EXPECT_EQ(catalogValue(out, "/PageMode"), "/UseOutlines");
    // A previous entry makes a sibling under the same parent; a parent of a
    // later page or of no entry leaves the bookmark at the top level.
    EXPECT_EQ(treeOf(qpdfJson(out)["outlines"].toArray()),
              "Top@1[Chapter one@2,Chapter two@2],Early@2,Lost@2,Late@3");
  }
}

TEST_F(PdfOutputTest, PagesTakeThePaperInTheirOrientation) {
    for (const char* way : {"", "<PDF=DIRECT>"}) {
        SCOPED_TRACE(way);
        const std::string out = file("turned.pdf");
        run(std::string(way) + "<PDF-OUTPUT=" + out + ">Upright\r\n\f<OLANDSCAPE>Turned\r\n");
        const int pages = pdfPageCount(out);
        const std::string sizes = runProgram("pdfinfo", {"-f", "1", "-l", "9", QString::fromStdString(out)});
        EXPECT_EQ(pdftest::infoField(sizes, "Page    1 size"), "595.32 x 841.92 pts (A4)");
        EXPECT_EQ(pdftest::infoField(sizes, "Page    " + std::to_string(pages) + " size"), "841.92 x 595.32 pts (A4)");
        EXPECT_NE(pdfPageText(out, pages).find("Turned"), std::string::npos);
    }
}

TEST_F(PdfOutputTest, PageModeFollowsTheViewWord) {
    struct Case {
        const char* tag;
        const char* mode;  // empty: the catalog names none
    };
    const Case cases[] = {{"<PDF-VIEW=THUMBNAILS>", "/UseThumbs"},
                          {"<PDF-VIEW=Full screen>", "/FullScreen"},
                          {"<PDF-VIEW=OUT>", "/UseOutlines"},
                          {"<PDF-VIEW=OUT><PDF-VIEW=other>", "/UseOutlines"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        const std::string out = file("mode.pdf");
        run("<PDF-OUTPUT=" + out + ">" + c.tag + "Text\r\n");
        EXPECT_EQ(catalogValue(out, "/PageMode"), c.mode);
    }
}

// A text form field takes the rectangle of its tag, its name, hint and
// default value, on the page where the tag stands; the text stands where
// the recorded page has it.
TEST_F(PdfOutputTest, FormFieldsAndTextStandWhereTheRecordedPageHasThem) {
    const std::string out = file("form.pdf");
    Rect fieldRect;
    std::vector<Metafile::TextItem> texts;
    interp.showPreview = [&](Interpreter& i) {
        TPrintPage& page = *i.pageDocument->GetPage(2);
        ASSERT_EQ(page.PdfInputs.size(), 1u);
        fieldRect = page.PdfInputs[0]->Rect;
        texts = i.pageDocument->GetPage(1)->Picture.textItems();
    };
    // A field given before anything is drawn joins page 1.
    run("<PREVIEW><PDF-INPUT#E,NAME=early><PDF-OUTPUT=" + out + ">First words\r\n\fCity:<#F1>\r\n\r\nABCDEFGHIJ<PDF-INPUT#F1,NAME=city,HINT=Your city,"
        "DEFAULT=Paris>\r\n");
    const QJsonArray fields = qpdfJson(out)["acroform"].toObject()["fields"].toArray();
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0].toObject()["fullname"].toString(), "EARLY");
    EXPECT_EQ(fields[0].toObject()["pageposfrom1"].toInt(), 1);
    const QJsonObject field = fields[1].toObject();
    EXPECT_EQ(field["fullname"].toString(), "CITY");
    EXPECT_EQ(field["value"].toString(), "u:Paris");
    EXPECT_EQ(field["defaultvalue"].toString(), "u:Paris");
    EXPECT_EQ(field["pageposfrom1"].toInt(), 2);
    const QJsonObject json = qpdfJson(out);
    const QJsonObject widget = objectOf(json, "obj:" + field["object"].toString().toStdString());
    const QJsonObject parent = objectOf(json, "obj:" + field["parent"].toString().toStdString());
    EXPECT_EQ(parent["/TU"].toString(), "u:Your city");
    EXPECT_TRUE(widget["/AP"].isObject()) << "an appearance";
    // Points from dots of the Alpha 4 (600 dpi, printable corner at 100,120).
    const QJsonArray r = widget["/Rect"].toArray();
    ASSERT_EQ(r.size(), 4);
    auto px = [](int dots) { return (dots + 100) * 72.0 / 600; };
    auto py = [](int dots) { return 841.92 - (dots + 120) * 72.0 / 600; };
    EXPECT_GT(fieldRect.width(), 100);
    EXPECT_GT(fieldRect.height(), 100);
    EXPECT_NEAR(r[0].toDouble(), px(fieldRect.left), 0.5);
    EXPECT_NEAR(r[1].toDouble(), py(fieldRect.bottom), 0.5);
    EXPECT_NEAR(r[2].toDouble(), px(fieldRect.right), 0.5);
    EXPECT_NEAR(r[3].toDouble(), py(fieldRect.top), 0.5);

    ASSERT_FALSE(texts.empty());
    const auto words = pdftest::wordsOf(out);
    const pdftest::Word* first = pdftest::findWord(words, "First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->page, 1);
    EXPECT_NEAR(first->xMin, px(int(texts[0].x)), 0.5);
}

}  // namespace
}  // namespace lumeck::testing

namespace lumeck::testing {
namespace {

// The routine the export dialog calls: the pages asked for, with the
// values typed into the fill-in areas where the page lies.
TEST_F(PdfOutputTest, WriteRecordedPdfWritesThePagesAskedWithTheirFillInValues) {
    std::vector<std::vector<std::string>> written;
    interp.showPreview = [&](Interpreter& i) {
        TPageDocument& doc = *i.pageDocument;
        auto area = std::make_unique<TSensitive>();
        area->Kind = TSensitive::FillIn;
        area->Value = "Typed value";
        area->Rect = Rect{600, 600, 3000, 700};
        area->Font.name = "Courier New";
        area->Font.size = 12;
        doc.GetPage(2)->Areas.push_back(std::move(area));
        for (int left : {0, 600}) {
            i.pdf.pdfLeftOffset = left;
            i.pdf.pdfSegments.clear();
            RecordedPdfRequest request;
            request.path = file("export" + std::to_string(left));
            request.firstPage = request.lastPage = 2;
            written.push_back(writeRecordedPdf(doc, i.pdf, request));
        }
    };
    run("<PREVIEW>One\r\n\fTwo\r\n\fThree\r\n");
    ASSERT_EQ(written.size(), 2u);
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        ASSERT_EQ(written[k], std::vector<std::string>{file("export" + std::to_string(k * 600) + ".pdf")});
        const std::string pdf = written[k][0];
        EXPECT_EQ(pdfPageCount(pdf), 1);
        const auto words = pdftest::wordsOf(pdf);
        ASSERT_NE(pdftest::findWord(words, "Two"), nullptr);
        const pdftest::Word* typed = pdftest::findWord(words, "Typed");
        ASSERT_NE(typed, nullptr);
        // The area's left edge, on the paper of the Alpha 4, moved with the page.
        EXPECT_NEAR(typed->xMin, (600 + 100 + k * 600) * 72.0 / 600, 0.5);
    }
}

}  // namespace
}  // namespace lumeck::testing
