// The font tags: style, name, size, colour, character set and rotation, as
// the text drawn after them shows.
#include "text_recording_target.h"

#include "platform/font_metrics.h"

#include <functional>

namespace lumeck::testing {
namespace {

class FontTags : public TextTest {};

TEST_F(FontTags, TagsChooseTheFontOfTheTextDrawnAfterThem) {
    struct Case {
        std::vector<const char*> tags;
        std::function<bool(const Font&)> check;
        const char* what;
    } cases[] = {
        {{"B"}, [](const Font& f) { return f.bold; }, "B: bold"},
        {{"b"}, [](const Font& f) { return f.bold; }, "b: bold (any case)"},
        {{"B", "/B"}, [](const Font& f) { return !f.bold; }, "/B: bold off"},
        {{"B", "/BOLD"}, [](const Font& f) { return !f.bold; }, "any /B...: bold off"},
        {{"I"}, [](const Font& f) { return f.italic; }, "I: italic"},
        {{"I", "/ITALIC"}, [](const Font& f) { return !f.italic; }, "any /I...: italic off"},
        {{"U"}, [](const Font& f) { return f.underline; }, "U: underline"},
        {{"U", "/U"}, [](const Font& f) { return !f.underline; }, "/U: underline off"},
        {{"K"}, [](const Font& f) { return f.strikeOut; }, "K: strike-out"},
        {{"K", "/KX"}, [](const Font& f) { return !f.strikeOut; }, "any /K...: strike-out off"},
        {{"B", "I", "U", "K"},
         [](const Font& f) { return f.bold && f.italic && f.underline && f.strikeOut; }, "styles add up"},
        {{"FArial"}, [](const Font& f) { return f.name == "Arial"; }, "F<name>"},
        {{"Ftimes New roman"}, [](const Font& f) { return f.name == "times New roman"; }, "name keeps its case"},
        {{"B", "FArial"}, [](const Font& f) { return f.bold && f.name == "Arial"; }, "a name keeps the style"},
        {{"P14"}, [](const Font& f) { return f.size == 14 && f.height == 117; }, "P14: 14 pt, MulDiv(14,600,72)"},
        {{"p8"}, [](const Font& f) { return f.size == 8 && f.height == 67; }, "p8"},
        {{"FGCOLOR=RED"}, [](const Font& f) { return f.color == 0x0000FF; }, "FGCOLOR= name"},
        {{"FGCOLOR=0,128,255"}, [](const Font& f) { return f.color == 0xFF8000; }, "FGCOLOR= r,g,b"},
        {{"FGCOLOR=RED", "FGCOLOR=ORANGE"}, [](const Font& f) { return f.color == clBlack; }, "unknown: black"},
        {{"CHARSET=GREEK"}, [](const Font& f) { return f.charset == charset::Greek; }, "CHARSET= name"},
        {{"CHARSET=204"}, [](const Font& f) { return f.charset == charset::Russian; }, "CHARSET= number"},
        {{"CHARSET=SYMBOL", "CHARSET=KLINGON"}, [](const Font& f) { return f.charset == charset::Symbol; },
         "unknown set: no change"},
        {{"CHARSET=RUSSIAN", "P20"}, [](const Font& f) { return f.charset == charset::Russian; },
         "a size keeps the set"},
    };
    for (const auto& c : cases) {
        setFontName(interp, "Courier New");
        setCurrentFont(interp, Font{});
        setFontSize(interp, 12);
        for (const char* t : c.tags) EXPECT_TRUE(tag(t)) << c.what << ": <" << t << ">";
        run("x");
        EXPECT_TRUE(c.check(last().font)) << c.what;
    }
}

TEST_F(FontTags, MalformedAndForeignTagsAreRefusedAndChangeNothing) {
    const char* refused[] = {
        "P",      "P1.5", "P0",   "P-4",  "Pabc", "P 12",  // a size must be a whole number above 0
        "/UX",                                             // only exactly /U closes underline
        "BX", "IX", "UX", "KX",                            // the style letters stand alone
        "ADJUST=FOO",
    };
    for (const char* t : refused) {
        Font before = currentFont(interp);
        EXPECT_FALSE(tag(t)) << "<" << t << ">";
        EXPECT_EQ(currentFont(interp), before) << "<" << t << ">";
    }
}

TEST_F(FontTags, TheOtherFTagsAreNoFontNames) {
    // FROMAN is the FROM tag (a font name beginning with ROM cannot be
    // given); whatever their own handlers answer, the font stays.
    for (const char* t : {"FROMAN", "FRAME#BOX", "FILLRECT#A", "FAX-NUMBER=1", "FAX-PRINTER=x", "fgcolor=red"}) {
        Font before = currentFont(interp);
        tag(t);
        Font after = currentFont(interp);
        EXPECT_EQ(after.name, before.name) << "<" << t << ">";
    }
}

TEST_F(FontTags, OtherClosingANamesAreConsumedWithoutEffect) {
    EXPECT_TRUE(tag("/ALIGNX"));
    EXPECT_TRUE(tag("/A"));
}

TEST_F(FontTags, AngleRotatesTheFollowingTextUntilClosed) {
    ASSERT_TRUE(tag("ANGLE=90"));
    run("up");
    EXPECT_EQ(last().font.escapement, 900);
    EXPECT_EQ(currentFont(interp).escapement, 0);  // the current font itself is not rotated

    ASSERT_TRUE(tag("ANGLE=30.7"));  // a second ANGLE= replaces the first; whole degrees
    run("slant");
    EXPECT_EQ(last().font.escapement, 300);

    ASSERT_TRUE(tag("/ANGLE"));
    run("flat");
    EXPECT_EQ(last().font.escapement, 0);

    ASSERT_TRUE(tag("ANGLE=-45"));
    run("down");
    EXPECT_EQ(last().font.escapement, -450);
    ASSERT_TRUE(tag("ANGLE=abc"));  // no number: the rotation simply ends
    run("flat");
    EXPECT_EQ(last().font.escapement, 0);

    ASSERT_TRUE(tag("ANGLE=450"));  // beyond a full turn
    run("up");
    EXPECT_EQ(last().font.escapement, 900);
}

TEST_F(FontTags, AngleClearsAPendingAlignment) {
    interp.position.alignMode = AlignMode::Right;
    interp.position.columnTarget = 3000;
    ASSERT_TRUE(tag("ANGLE=10"));
    EXPECT_EQ(interp.position.alignMode, AlignMode::None);
}

TEST_F(FontTags, AFontChangeEndsTheRotationsEffect) {
    ASSERT_TRUE(tag("ANGLE=90"));
    ASSERT_TRUE(tag("B"));
    run("bold");
    EXPECT_EQ(last().font.escapement, 0);
    EXPECT_TRUE(last().font.bold);
    ASSERT_TRUE(tag("/ANGLE"));  // brings back the unrotated current font
    run("still bold");
    EXPECT_EQ(last().font.escapement, 0);
    EXPECT_TRUE(last().font.bold);
}

TEST_F(FontTags, SymbolCharsetDrawsTheBytesAsTheyAre) {
    ASSERT_TRUE(tag("CHARSET=SYMBOL"));
    run("\xB7");
    EXPECT_EQ(last().bytes, "\xB7");
    EXPECT_EQ(last().font.charset, charset::Symbol);
}

}  // namespace
}  // namespace lumeck::testing
