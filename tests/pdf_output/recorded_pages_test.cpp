// The PDF written from the recorded pages at the end of a run: the
// document's information, page mode, bookmark tree, form fields and text
// positions, read back with qpdf and poppler.
#include "pdf_output_fixture.h"

#include "pageprinter/page_document.h"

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

TEST_F(PdfOutputTest, RecordedPagesCarryInformationPageModeAndTheBookmarkTree) {
    const std::string out = file("out.pdf");
    run("<PDF-OUTPUT=" + out + "><PDF-TITLE=The title><PDF-AUTHOR=Ann Author><PDF-SUBJECT=A subject>"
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
    run("<PREVIEW><PDF-OUTPUT=" + out + ">First words\r\n\fCity:<#F1>\r\n\r\nABCDEFGHIJ<PDF-INPUT#F1,NAME=city,HINT=Your city,"
        "DEFAULT=Paris>\r\n");
    const QJsonArray fields = qpdfJson(out)["acroform"].toObject()["fields"].toArray();
    ASSERT_EQ(fields.size(), 1);
    const QJsonObject field = fields[0].toObject();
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
