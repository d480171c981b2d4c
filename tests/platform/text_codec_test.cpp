/*
 * Checks the conversion between bytes in a Windows or DOS code page and Unicode. The first tests
 * look up single bytes in the table a character set selects, and the later ones send whole strings
 * to QString or UTF-8 and back. The expected values are written out as code points, and no state
 * is shared between tests.
 */
#include "platform/canvas.h"
#include "platform/text_codec.h"

#include <QString>
#include <gtest/gtest.h>

using namespace lumeck;

TEST(TextCodec, Windows1252IsTheDefaultTable) {
    const auto& t = codePageTable(charset::Default);
    EXPECT_EQ(t[0x41], U'A');
    EXPECT_EQ(t[0x80], U'\u20AC');
    EXPECT_EQ(t[0x84], U'\u201E');
    EXPECT_EQ(t[0x9F], U'\u0178');
    EXPECT_EQ(t[0xE4], U'\u00E4');
    EXPECT_EQ(t[0x81], U'\uFFFD');  // no character in 1252
    EXPECT_EQ(t[0x0A], U'\n');
    // The addresses are compared, not the contents: the default, ANSI and unknown character sets
    // must all share one table.
    EXPECT_EQ(&t, &codePageTable(charset::Ansi));
    EXPECT_EQ(&t, &codePageTable(99));  // unknown character set
    EXPECT_EQ(codePageOf(99), 1252);
}

TEST(TextCodec, OtherCodePagesFollowTheCharacterSet) {
    struct Case {
        int charset, codePage, byte;
        char32_t expected;
    } cases[] = {
        {charset::Russian, 1251, 0xC0, U'\u0410'},     // А
        {charset::Russian, 1251, 0xFF, U'\u044F'},     // я
        {charset::EastEurope, 1250, 0x8A, U'\u0160'},  // Š
        {charset::Greek, 1253, 0xC1, U'\u0391'},       // Α
        {charset::Turkish, 1254, 0xD0, U'\u011E'},     // Ğ
        {charset::Baltic, 1257, 0xC0, U'\u0104'},      // Ą
        {charset::Hebrew, 1255, 0xE0, U'\u05D0'},      // א
        {charset::Oem, 437, 0xC4, U'\u2500'},          // ─
        {charset::Thai, 874, 0xA1, U'\u0E01'},         // ก
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codePageOf(c.charset), c.codePage);
        EXPECT_EQ(codePageTable(c.charset)[c.byte], c.expected) << c.codePage;
    }
}

TEST(TextCodec, SymbolMapsEveryByteIntoThePrivateArea) {
    const auto& t = codePageTable(charset::Symbol);
    // Byte 0x41, for example, becomes U+F041.
    for (int b = 0; b < 256; ++b) EXPECT_EQ(t[b], char32_t(0xF000 + b));
}

TEST(TextCodec, ConvertsBothWays) {
    // The literal is split because a hex escape takes every hex digit that follows, and the "e"
    // would become part of \xDF.
    std::string bytes = "Gr\xFC\xDF" "e \x80 5";
    QString q = toQString(bytes);
    EXPECT_EQ(q, QString::fromUtf8("Grüße € 5"));
    EXPECT_EQ(toUtf8(bytes), "Grüße € 5");
    EXPECT_EQ(fromQString(q), bytes);
    EXPECT_EQ(fromUtf8("Grüße € 5"), bytes);
    // Characters the code page does not have become '?'.
    EXPECT_EQ(fromUtf8("a\u0410b"), "a?b");
    EXPECT_EQ(fromUtf8("a\u0410b", charset::Russian), "a\xC0" "b");
    EXPECT_EQ(toUtf8("\xC0\xFF", charset::Russian), "Ая");
    // The explicit length keeps the zero byte in the string, and the conversion must not stop at
    // it.
    EXPECT_EQ(toQString(std::string("a\0b", 3)).size(), 3);
}

TEST(TextCodec, DoubleByteCodePagesConvertWholeStrings) {
    // "日本" in Shift-JIS, then a stray lead byte at the end.
    std::string sjis = "\x93\xFA\x96\x7B";
    EXPECT_EQ(toUtf8(sjis, charset::ShiftJis), "日本");
    EXPECT_EQ(fromUtf8("日本", charset::ShiftJis), sjis);
    EXPECT_EQ(toUtf8(sjis + "\x93", charset::ShiftJis), "日本\uFFFD");
}
