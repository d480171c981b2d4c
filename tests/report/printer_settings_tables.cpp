// The paper name list, the bin table, ESCAPE= raw data and the matching of
// PRINTER= values: pure tables of the printer tags.
#include "report/printer_settings_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace lumeck;

// Checks how the text of a printer tag becomes a number, raw bytes or an index into a printer
// list. The functions take plain values and the tests share no state, so their order is free. A
// miss is reported differently by each lookup: an unknown paper gives 0, an unknown bin name falls
// back to 7, an out-of-range bin number gives an empty optional, and an unmatched printer gives
// -1.
TEST(PaperNames, ListHoldsSixtyEightDeviceModeNamesThenCustom) {
    const auto& names = paperNames();
    ASSERT_EQ(names.size(), 69u);
    EXPECT_EQ(names[0], "LETTER");
    EXPECT_EQ(names[8], "A4");
    EXPECT_EQ(names[47], "RESERVED_48");
    EXPECT_EQ(names[67], "A3_EXTRA_TRANSVERSE");
    EXPECT_EQ(names[68], "CUSTOM");
    EXPECT_EQ(paperNameList().substr(0, 28), "LETTER,LETTERSMALL,TABLOID,L");
    EXPECT_EQ(paperNameList().substr(paperNameList().size() - 26), "A3_EXTRA_TRANSVERSE,CUSTOM");
}

// The position is the list index plus one, which leaves 0 free for "not found": A4 is names[8] and
// gives 9. Case and trailing blanks count.
TEST(PaperNames, PositionIsTheDeviceModePaperSizeAndComparesExactly) {
    struct Case { const char* name; int position; };
    for (const Case& c : std::vector<Case>{{"LETTER", 1}, {"A3", 8}, {"A4", 9}, {"A5", 11},
                                           {"ENV_DL", 27}, {"A2", 66}, {"CUSTOM", 69},
                                           {"a4", 0}, {"A4 ", 0}, {"", 0}, {"A6", 0}}) {
        EXPECT_EQ(paperPosition(c.name), c.position) << c.name;
    }
}

TEST(BinNumbers, NamesNumbersAndEverythingElse) {
    struct Case { const char* name; int bin; };
    // An unknown name falls back to AUTO, 7. So does "1.5", which is no whole number, while "0" is
    // one and stays 0.
    for (const Case& c : std::vector<Case>{
             {"UPPER", 1}, {"ONLYONE", 1}, {"LOWER", 2}, {"MIDDLE", 3}, {"MANUAL", 4},
             {"ENVELOPE", 5}, {"ENVMANUAL", 6}, {"AUTO", 7}, {"TRACTOR", 8}, {"SMALLFMT", 9},
             {"LARGEFMT", 10}, {"LARGECAPACITY", 11}, {"CASSETTE", 14}, {"260", 260},
             {"0", 0}, {"32767", 32767}, {"TOP", 7}, {"upper", 7}, {"1.5", 7}, {"", 0}}) {
        auto bin = getBinNumber(c.name);
        ASSERT_TRUE(bin.has_value()) << c.name;
        EXPECT_EQ(*bin, c.bin) << c.name;
    }
}

TEST(BinNumbers, NumbersThatWouldWrapTheDeviceModeFieldAreRefused) {
    // In a signed 16-bit field 32768 would become -32768 and 70000 would become 4464. The last
    // value exceeds 64 bits too, so an overflowing parse must end in a refusal, not in the AUTO
    // fallback.
    for (const char* name : {"32768", "65536", "70000", "-1", "99999999999999999999999"})
        EXPECT_FALSE(getBinNumber(name).has_value()) << name;
}

TEST(EscapeData, SignsWithThreeCharactersBecomeBytesOrABackslash) {
    struct Case { std::string value; std::string bytes; };
    // The three characters are taken as one group: in "##0655" the group "#06" is no number, so it
    // is kept behind a backslash and its own "#" starts no new sign. Numbers are reduced modulo
    // 256.
    for (const Case& c : std::vector<Case>{
             {"#027E#AB1", std::string("\x1b") + "E\\AB1"},
             {"\\027E", "\x1b" "E"},
             {"#000", std::string(1, '\0')},
             {"A#000B", std::string("A") + '\0' + "B"},
             {"#256#257", std::string(1, '\0') + "\x01"},
             {"#999", std::string(1, char(999 % 256))},
             {"#1.5", "\\1.5"},
             {"abc", "abc"},
             {"#12", "#12"},
             {"x#", "x#"},
             {"##0655", "\\#06" "55"},
             {"", ""}}) {
        EXPECT_EQ(parseEscape(c.value), c.bytes) << c.value;
    }
}

TEST(PrinterMatching, ExactThenLastPrefixThenFirstContaining) {
    const std::vector<std::string> printers = {"Alpha 4", "Alpha 4 PS", "Office Alpha",
                                               "Office Beta"};
    struct Case { const char* value; int index; };
    // "Alpha" begins entries 0 and 1 and the later wins; "fice" lies inside entries 2 and 3 and
    // the earlier wins. An empty value matches nothing, although it is a prefix of every name.
    for (const Case& c : std::vector<Case>{{"alpha 4", 0},
                                           {"ALPHA 4 ps", 1},
                                           {"Alpha", 1},
                                           {"Office", 3},
                                           {"fice", 2},
                                           {"lpha 4 P", 1},
                                           {"Beta", 3},
                                           {"Gamma", -1},
                                           {"", -1}}) {
        EXPECT_EQ(matchPrinter(printers, c.value), c.index) << c.value;
    }
}

TEST(PrinterMatching, PrefixMatchReplacesAnEarlierContainingMatch) {
    const std::vector<std::string> printers = {"Big Laser", "Laser Jet", "Color Laser"};
    EXPECT_EQ(matchPrinter(printers, "laser"), 1);
}

TEST(PrinterMatching, ReportTextIsWindows1252AndNamesAreUtf8) {
    const std::vector<std::string> printers = {"Drucker B\xC3\xBC" "ro"};  // "Büro" in UTF-8
    EXPECT_EQ(matchPrinter(printers, "drucker b\xFC" "ro"), 0);        // "bü" in Windows-1252
    // Folding must reach beyond ASCII here, and the match is by containment, since the value
    // starts in mid-name.
    EXPECT_EQ(matchPrinter(printers, "B\xDC" "RO"), 0);                 // "BÜRO": case folded
}
