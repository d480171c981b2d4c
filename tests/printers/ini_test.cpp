// The INI file of virtual printers: parsing and the default printer's
// write-back.
#include "printers/virtual_printers.h"

#include <gtest/gtest.h>

using namespace lumeck;

namespace {

const char* kExample =
    "; virtual printers for the tests\n"
    "[Office Laser]            ; section order = list order\n"
    "dpi = 600x300             ; horizontal x vertical\n"
    "paper = A4\n"
    "offset = 100,120\n"
    "bins = Upper=1,Lower=2,Manual=4\n"
    "duplex = yes\n"
    "color = yes\n"
    "copies = yes\n"
    "default = yes\n"
    "output = out\n"
    "\n"
    "[Alpha]\n"
    "dpi = 300\n"
    "paper = 100x150.5\n"
    "output = /abs/alpha\n"
    "[Beta]\n";

}  // namespace

TEST(VirtualPrinterIni, ExampleGivesPrintersInSectionOrder) {
    VirtualPrinterList list = parseVirtualPrinters(kExample, "/etc/lumeck", "printers.ini");
    EXPECT_TRUE(list.warnings.empty()) << list.warnings.front();
    ASSERT_EQ(list.printers.size(), 3u);
    EXPECT_EQ(list.printers[0].caps.name, "Office Laser");
    EXPECT_EQ(list.printers[1].caps.name, "Alpha");
    EXPECT_EQ(list.printers[2].caps.name, "Beta");

    const VirtualPrinterConfig& o = list.printers[0];
    EXPECT_EQ(o.caps.dpiX, 600);
    EXPECT_EQ(o.caps.dpiY, 300);
    EXPECT_EQ(o.caps.defaults.paperSize, 9);
    EXPECT_EQ(o.caps.offsetX, 100);
    EXPECT_EQ(o.caps.offsetY, 120);
    ASSERT_EQ(o.caps.bins.size(), 3u);
    EXPECT_EQ(o.caps.bins[0].name, "Upper");
    EXPECT_EQ(o.caps.bins[0].number, 1);
    EXPECT_EQ(o.caps.bins[2].name, "Manual");
    EXPECT_EQ(o.caps.bins[2].number, 4);
    EXPECT_TRUE(o.caps.duplex);
    EXPECT_TRUE(o.caps.color);
    EXPECT_TRUE(o.caps.copies);
    EXPECT_TRUE(o.isDefault);
    EXPECT_EQ(o.outputFolder, "/etc/lumeck/out");
    EXPECT_EQ(o.caps.port, "/etc/lumeck/out");
    EXPECT_EQ(o.caps.driver, kVirtualDriver);
    EXPECT_EQ(o.caps.defaults.duplex, dm::DuplexSimplex);
    EXPECT_EQ(o.caps.defaults.color, dm::ColorColor);

    const VirtualPrinterConfig& a = list.printers[1];
    EXPECT_EQ(a.caps.dpiX, 300);
    EXPECT_EQ(a.caps.dpiY, 300);
    EXPECT_EQ(a.caps.defaults.paperSize, dm::PaperUser);
    EXPECT_EQ(a.caps.defaults.paperWidth, 1000);
    EXPECT_EQ(a.caps.defaults.paperLength, 1505);
    EXPECT_EQ(a.outputFolder, "/abs/alpha");
    EXPECT_FALSE(a.isDefault);

    // Every key left out: a 600 dpi A4 printer without bins or extras,
    // writing into the INI file's folder.
    const VirtualPrinterConfig& b = list.printers[2];
    EXPECT_EQ(b.caps.dpiX, 600);
    EXPECT_EQ(b.caps.dpiY, 600);
    EXPECT_EQ(b.caps.defaults.paperSize, 9);
    EXPECT_EQ(b.caps.offsetX, 0);
    EXPECT_TRUE(b.caps.bins.empty());
    EXPECT_FALSE(b.caps.duplex);
    EXPECT_FALSE(b.caps.color);
    EXPECT_FALSE(b.caps.copies);
    EXPECT_EQ(b.outputFolder, "/etc/lumeck");
    EXPECT_EQ(b.caps.defaults.copies, 1);
    EXPECT_EQ(b.caps.defaults.defaultSource, 0);
}

TEST(VirtualPrinterIni, BadValuesKeepTheirDefaultsWithAWarning) {
    struct Case {
        const char* line;
        const char* warning;  // part of the message
    } cases[] = {
        {"dpi = fast", "dpi"},           {"dpi = 0", "dpi"},           {"dpi = 600x", "dpi"},
        {"paper = A9", "paper"},         {"paper = CUSTOM", "paper"},  {"paper = RESERVED_48", "paper"},
        {"paper = 0x297", "paper"},      {"paper = 210x99999", "paper"},
        {"offset = 10", "offset"},       {"offset = -1,2", "offset"},  {"bins = Upper", "bins"},
        {"bins = Upper=x", "bins"},      {"bins = =3", "bins"},        {"duplex = maybe", "duplex"},
        {"copies = 1", "copies"},        {"colour = yes", "unknown key"},
        {"just text", "neither"},
    };
    for (const Case& c : cases) {
        std::string text = std::string("[P]\n") + c.line + "\n";
        VirtualPrinterList list = parseVirtualPrinters(text, "/d", "p.ini");
        ASSERT_EQ(list.printers.size(), 1u) << c.line;
        ASSERT_EQ(list.warnings.size(), 1u) << c.line;
        EXPECT_NE(list.warnings[0].find(c.warning), std::string::npos) << list.warnings[0];
        EXPECT_NE(list.warnings[0].find("p.ini:2:"), std::string::npos) << list.warnings[0];
        const PrinterCaps& caps = list.printers[0].caps;
        EXPECT_EQ(caps.dpiX, 600) << c.line;
        EXPECT_EQ(caps.defaults.paperSize, 9) << c.line;
        EXPECT_EQ(caps.offsetX, 0) << c.line;
        EXPECT_TRUE(caps.bins.empty()) << c.line;
        EXPECT_FALSE(caps.duplex || caps.copies || caps.color) << c.line;
    }
}

TEST(VirtualPrinterIni, CommentsCaseAndDuplicates) {
    const char* text =
        "dpi = 300\n"                    // outside a section
        "[ First ] ; the first\n"
        "DPI=1200 ; keys ignore case\n"
        "Duplex = YES\n"
        "default = yes\n"
        "[]\n"
        "dpi = 100\n"
        "[Second]\n"
        "default = yes\n"                // a second default is refused
        "[First]\n"                      // declared twice
        "dpi = 72\n";
    VirtualPrinterList list = parseVirtualPrinters(text, "/d", "p.ini");
    ASSERT_EQ(list.printers.size(), 2u);
    EXPECT_EQ(list.printers[0].caps.name, "First");
    EXPECT_EQ(list.printers[0].caps.dpiX, 1200);
    EXPECT_TRUE(list.printers[0].caps.duplex);
    EXPECT_TRUE(list.printers[0].isDefault);
    EXPECT_EQ(list.printers[1].caps.name, "Second");
    EXPECT_FALSE(list.printers[1].isDefault);
    EXPECT_EQ(list.warnings.size(), 4u);
}

TEST(VirtualPrinterIni, CarriageReturnLineEndsAreRead) {
    VirtualPrinterList list = parseVirtualPrinters("[P]\r\ndpi = 300\r\noutput = o\r\n", "/d", "p");
    ASSERT_EQ(list.printers.size(), 1u);
    EXPECT_EQ(list.printers[0].caps.dpiX, 300);
    EXPECT_EQ(list.printers[0].outputFolder, "/d/o");
    EXPECT_TRUE(list.warnings.empty());
}

TEST(VirtualPrinterIniDefault, MovesTheDefaultAndKeepsEveryOtherLine) {
    const std::string before =
        "; my printers\n"
        "[A]\n"
        "dpi = 600\n"
        "default = yes ; the old one\n"
        "output = a\n"
        "\n"
        "[B]   ; second\n"
        "dpi = 300\n"
        "\n"
        "; trailing comment\n"
        "[C]\n";
    const std::string expected =
        "; my printers\n"
        "[A]\n"
        "dpi = 600\n"
        "output = a\n"
        "\n"
        "[B]   ; second\n"
        "dpi = 300\n"
        "default = yes\n"
        "\n"
        "; trailing comment\n"
        "[C]\n";
    EXPECT_EQ(withDefaultPrinter(before, "B"), expected);
    // Back to A: its line comes back after the section's last entry.
    EXPECT_EQ(withDefaultPrinter(expected, "A"),
              "; my printers\n"
              "[A]\n"
              "dpi = 600\n"
              "output = a\n"
              "default = yes\n"
              "\n"
              "[B]   ; second\n"
              "dpi = 300\n"
              "\n"
              "; trailing comment\n"
              "[C]\n");
}

TEST(VirtualPrinterIniDefault, EdgesOfTheFile) {
    // A section without entries at the end of a file without a final break.
    EXPECT_EQ(withDefaultPrinter("[A]\ndefault = yes\n[B]", "B"), "[A]\n[B]\ndefault = yes");
    // CRLF files stay CRLF.
    EXPECT_EQ(withDefaultPrinter("[A]\r\ndpi = 1\r\n[B]\r\ndefault = yes\r\n", "A"),
              "[A]\r\ndpi = 1\r\ndefault = yes\r\n[B]\r\n");
    // "default = no" of the target becomes yes, keeping its comment.
    EXPECT_EQ(withDefaultPrinter("[A]\ndefault = no ; off\n", "A"), "[A]\ndefault = yes ; off\n");
    // The default already there: nothing changes.
    EXPECT_EQ(withDefaultPrinter("[A]\n  default=yes\n", "A"), "[A]\n  default=yes\n");
    // An empty name removes every default.
    EXPECT_EQ(withDefaultPrinter("[A]\ndefault = yes\n[B]\n", ""), "[A]\n[B]\n");
}
