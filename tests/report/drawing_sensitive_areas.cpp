// SENSITIVE: the areas a report lays over its recorded pages, with their
// kind, name, value, rectangle and the rest of their items.
#include "drawing_fixture.h"

#include "pageprinter/pages.h"

namespace lumeck::testing {
namespace {

using SensitiveTags = DrawingTest;

TEST_F(SensitiveTags, AnAreaSpansFromItsNamedPositionToTheCurrentPoint) {
    runOnDocument("<QPOS F1 600 1200><QAT 1800 1500><SENSITIVE#F1,TYPE=EDITOR,NAME=city,VALUE=a\\,b>"
                  "<QAT 900 300><ALIGN=BASE><P14><SENSITIVE#NONE,TYPE=button,VALUE=Go,ACTION=NEXT>",
                  [](TPageDocument& doc) {
                      ASSERT_EQ(doc.SensitiveCount(1), 2);
                      const TSensitive& city = *doc.GetPageSensitive(1, 1);
                      EXPECT_EQ(city.Kind, TSensitive::FillIn);
                      EXPECT_EQ(city.Name, "CITY");
                      EXPECT_EQ(city.Lines, 2);
                      EXPECT_EQ(city.Value, "a,b");
                      EXPECT_EQ(city.Rect, (Rect{600, 1200, 1800, 1500}));
                      EXPECT_EQ(city.Format, "256");
                      EXPECT_EQ(city.Action, "MOUSEOVER");
                      EXPECT_EQ(city.Font.size, 12);
                      EXPECT_FALSE(city.Flag);
                      // An unknown position spans from (-1, -1); the font and
                      // the baseline alignment are those where the tag stands.
                      const TSensitive& go = *doc.GetPageSensitive(1, 2);
                      EXPECT_EQ(go.Kind, TSensitive::Button);
                      EXPECT_EQ(go.Name, "#NONE");
                      EXPECT_EQ(go.Value, "Go");
                      EXPECT_EQ(go.Action, "NEXT");
                      EXPECT_EQ(go.Rect, (Rect{-1, -1, 900, 300}));
                      EXPECT_EQ(go.Font.size, 14);
                      EXPECT_TRUE(go.Flag);
                  });
}

TEST_F(SensitiveTags, ItemsSetTheKindNameLinesFormatHintAndAction) {
    const struct Case {
        const char* tag;
        std::uint8_t kind;
        const char* name;
        int lines;
        const char* value;
        const char* format;
        const char* hint;
        const char* action;
    } cases[] = {
        {"SENSITIVE", TSensitive::FillIn, "", 1, "", "256", "", "MOUSEOVER"},
        {"SENSITIVE#A1", TSensitive::FillIn, "#A1", 1, "", "256", "", "MOUSEOVER"},
        {"sensitive#A1,name=zip", TSensitive::FillIn, "ZIP", 1, "", "256", "", "MOUSEOVER"},
        {"SENSITIVE,TYPE=link,VALUE=Home,ACTION=http://x.example/a=b,HINT=Go home",
         TSensitive::Link, "", 1, "Home", "256", "Go home", "http://x.example/a=b"},
        // Only DEFAULT= and VALUE= turn an escaped comma back into one.
        {"SENSITIVE,DEFAULT=1\\,5,HINT=a\\,b,FORMAT=dd\\,mm", TSensitive::FillIn, "", 1, "1,5", "DD\x13MM",
         "a\x13" "b", "MOUSEOVER"},
        // EDITOR gives two lines and keeps the kind; RADIO is no kind of the tag.
        {"SENSITIVE,TYPE=BUTTON,TYPE=EDITOR", TSensitive::Button, "", 2, "", "256", "", "MOUSEOVER"},
        {"SENSITIVE,TYPE=BUTTON,TYPE=RADIO", TSensitive::FillIn, "", 1, "", "256", "", "MOUSEOVER"},
        {"SENSITIVE,LINES=4", TSensitive::FillIn, "", 4, "", "256", "", "MOUSEOVER"},
        {"SENSITIVE,LINES=2.7", TSensitive::FillIn, "", 2, "", "256", "", "MOUSEOVER"},
        {"SENSITIVE,LINES=3,LINES=", TSensitive::FillIn, "", 1, "", "256", "", "MOUSEOVER"},
        {"SENSITIVE,LINES=many", TSensitive::FillIn, "", 1, "", "256", "", "MOUSEOVER"},
        // A key without "=" is taken as written, so "type" is no TYPE.
        {"SENSITIVE,TYPE=BUTTON,type", TSensitive::Button, "", 1, "", "256", "", "MOUSEOVER"},
        {"SENSITIVE,VALUE=x=y,UNKNOWN=1", TSensitive::FillIn, "", 1, "x=y", "256", "", "MOUSEOVER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        runOnDocument(std::string("<") + c.tag + ">", [&](TPageDocument& doc) {
            ASSERT_EQ(doc.SensitiveCount(1), 1);
            const TSensitive& a = *doc.GetPageSensitive(1, 1);
            EXPECT_EQ(a.Kind, c.kind);
            EXPECT_EQ(a.Name, c.name);
            EXPECT_EQ(a.Lines, c.lines);
            EXPECT_EQ(a.Value, c.value);
            EXPECT_EQ(a.Format, c.format);
            EXPECT_EQ(a.Hint, c.hint);
            EXPECT_EQ(a.Action, c.action);
            EXPECT_EQ(doc.GetPage(1)->Picture.textItems().size(), 0u);  // nothing drawn
        });
    }
    // A value keeps at most 9999 characters.
    runOnDocument("<SENSITIVE,VALUE=" + std::string(10005, 'v') + ">", [](TPageDocument& doc) {
        EXPECT_EQ(doc.GetPageSensitive(1, 1)->Value.size(), 9999u);
    });
}

TEST_F(SensitiveTags, AnAreaBelongsToThePageItsTagStandsOn) {
    runOnDocument("<SENSITIVE,NAME=ONE>\f\f<SENSITIVE,NAME=THREE><SENSITIVE,NAME=MORE>", [](TPageDocument& doc) {
        ASSERT_EQ(doc.GetPageCount(), 3);
        EXPECT_EQ(doc.SensitiveCount(1), 1);
        EXPECT_EQ(doc.SensitiveCount(2), 0);
        ASSERT_EQ(doc.SensitiveCount(3), 2);
        EXPECT_EQ(doc.GetPageSensitive(3, 1)->Name, "THREE");
        EXPECT_EQ(doc.GetPageSensitive(3, 2)->Name, "MORE");
    });
}

TEST_F(SensitiveTags, PagesSentStraightToThePrinterCarryNoAreas) {
    interp.targetFactory = nullptr;
    ensurePageDocument(interp);  // the document of the run's form, as the viewer makes it
    run("<PRINT=DIRECT>text<SENSITIVE,NAME=LOST>");
    EXPECT_EQ(interp.pageDocument->GetPageCount(), 0);
    EXPECT_EQ(interp.pageDocument->SensitiveCount(1), -1);
}

}  // namespace
}  // namespace lumeck::testing
