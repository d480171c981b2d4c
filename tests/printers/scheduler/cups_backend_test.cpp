// The CUPS backend against a scheduler with the queues of
// tests/e2e/cups_print.sh, which starts a private one, runs these cases
// (LUMECK_CUPS_E2E=1) and checks what the scheduler received. The program
// is not part of the plain test run: without that scheduler it fails.
#include "printers/cups_printers.h"
#include "printers/papers.h"

#include "../printer_fixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

using namespace lumeck;
using lumeck::testing::readText;

namespace {

bool e2e() {
    const char* v = std::getenv("LUMECK_CUPS_E2E");
    return v && std::string(v) == "1";
}

std::string queueName() {
    const char* v = std::getenv("LUMECK_CUPS_PRINTER");
    return v && *v ? v : "lumeck-e2e";
}

class CupsBackend : public ::testing::Test {
protected:
    Printer printerObject;
    Printer& printer() { return printerObject; }

    void SetUp() override {
        // Never against the machine's own scheduler and the user's files.
        ASSERT_TRUE(e2e()) << "run by tests/e2e/cups_print.sh, which starts a private scheduler";
        setPrinterSystem(std::make_unique<CupsPrinterSystem>());
        ASSERT_TRUE(printer().selectPrinter(queueName())) << "no queue " << queueName();
    }
    void TearDown() override { setPrinterSystem(nullptr); }
};

}  // namespace

TEST_F(CupsBackend, DestinationCapsComeFromItsAttributes) {
    const PrinterCaps* caps = printer().caps();
    ASSERT_NE(caps, nullptr);
    EXPECT_EQ(caps->name, queueName());
    EXPECT_EQ(caps->dpiX, 600);
    EXPECT_EQ(caps->dpiY, 600);
    EXPECT_TRUE(caps->duplex);
    EXPECT_TRUE(caps->copies);
    EXPECT_NE(caps->port.find("file://"), std::string::npos);
    bool letter = false, a4 = false;
    for (const PaperInfo& p : caps->papers) {
        letter = letter || p.code == 1;
        a4 = a4 || p.code == 9;
    }
    EXPECT_TRUE(letter);
    EXPECT_TRUE(a4);
    EXPECT_EQ(caps->defaults.duplex, dm::DuplexSimplex);
    EXPECT_GT(printer().metrics().offsetX, 0);  // the queue's margins
}

TEST_F(CupsBackend, PrintsAJobWithCopiesAndDuplex) {
    Printer& p = printer();
    p.title = "Lumeck e2e copies";
    p.setCopies(2);
    p.deviceMode().duplex = dm::DuplexVertical;
    p.deviceMode().paperSize = 9;
    p.deviceMode().fields |= dm::Duplex | dm::PaperSize;
    p.applyDeviceMode();
    p.beginDoc();
    p.canvas().textOut(0, 0, "First page");
    p.setOrientation(1);
    p.newPage();
    p.canvas().textOut(0, 0, "Second page, landscape");
    p.endDoc();
    EXPECT_FALSE(p.printing());
}

TEST_F(CupsBackend, RawDataTravelsInTheSameJob) {
    Printer& p = printer();
    p.title = "Lumeck e2e raw";
    p.beginDoc();
    p.passThrough("\x1B" "E");  // before the first page's drawing
    p.canvas().textOut(0, 0, "Between raw data");
    p.newPage();
    p.passThrough("page two");
    p.canvas().textOut(0, 0, "Last page");
    p.passThrough("again");  // after the drawing: follows the page
    p.endDoc();
}

TEST_F(CupsBackend, AbortedJobSendsNothing) {
    Printer& p = printer();
    p.title = "Lumeck e2e aborted";
    p.beginDoc();
    p.canvas().textOut(0, 0, "never printed");
    p.abort();
    EXPECT_TRUE(p.aborted());
}

TEST_F(CupsBackend, BinsComeFromTheMediaSourcesAndTravelAsInputSlot) {
    const char* v = std::getenv("LUMECK_CUPS_TRAY_PRINTER");
    ASSERT_TRUE(printer().selectPrinter(v && *v ? v : "lumeck-e2e-trays"));
    const PrinterCaps* caps = printer().caps();
    ASSERT_NE(caps, nullptr);
    std::vector<std::pair<std::string, int>> bins;
    for (const BinInfo& b : caps->bins) bins.push_back({b.name, b.number});
    EXPECT_EQ(bins, (std::vector<std::pair<std::string, int>>{{"auto", 7}, {"top", 1}, {"bottom", 2}, {"manual", 4}}));
    Printer& p = printer();
    p.title = "Lumeck e2e tray";
    p.deviceMode().defaultSource = 2;
    p.deviceMode().fields |= dm::DefaultSource;
    p.applyDeviceMode();
    p.beginDoc();
    p.canvas().textOut(0, 0, "From the lower tray");
    p.endDoc();
}

TEST_F(CupsBackend, UserVirtualPrintersFollowTheDestinations) {
    QTemporaryDir dir;
    const std::string config = dir.path().toStdString();
    std::filesystem::create_directories(config + "/lumeck");
    const std::string ini = config + "/lumeck/printers.ini";
    lumeck::testing::writeText(ini, "[Desk]\n[Shelf]\ndefault = yes\n");
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = oldConfig ? oldConfig : "";
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    auto system = makePrinterSystemFromEnvironment();
    if (oldConfig) ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_CONFIG_HOME");

    std::vector<std::string> names;
    for (const auto& p : system->printers()) names.push_back(p->caps().name);
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[names.size() - 2], "Desk");
    EXPECT_EQ(names.back(), "Shelf");
    EXPECT_NE(std::find(names.begin(), names.end(), queueName()), names.end());
    // The user's own file names the default while it has one.
    EXPECT_EQ(system->defaultPrinterEntry().rfind("Shelf,", 0), 0u);
    ASSERT_TRUE(system->setDefaultPrinter("Desk"));
    EXPECT_EQ(system->defaultPrinterEntry().rfind("Desk,", 0), 0u);
    // Choosing a destination takes the default out of the file.
    ASSERT_TRUE(system->setDefaultPrinter(queueName()));
    EXPECT_EQ(system->defaultPrinterEntry().rfind(queueName() + ",", 0), 0u);
    EXPECT_EQ(readText(ini), "[Desk]\n[Shelf]\n");
}

TEST_F(CupsBackend, DefaultGoesToTheUsersLpoptions) {
    // The script points HOME into its temporary folder.
    ASSERT_TRUE(printerSystem().setDefaultPrinter(queueName()));
    const std::string text = readText(userLpoptionsPath());
    EXPECT_NE(text.find("Default " + queueName() + "\n"), std::string::npos) << text;
    EXPECT_EQ(printerSystem().defaultPrinterEntry().rfind(queueName() + ",", 0), 0u);
    EXPECT_FALSE(printerSystem().setDefaultPrinter("no-such-queue"));
}

// Three pages of a two-sided job with raw data before and after drawing:
// the script checks that the pages reach the queue as one document.
TEST_F(CupsBackend, DuplexJobWithRawDataKeepsItsSheets) {
    Printer& p = printer();
    p.title = "Lumeck e2e duplex raw";
    p.deviceMode().duplex = dm::DuplexVertical;
    p.deviceMode().fields |= dm::Duplex;
    p.applyDeviceMode();
    p.beginDoc();
    p.passThrough("@first");
    p.canvas().textOut(0, 0, "Sheet one front");
    p.newPage();
    p.passThrough("@second");
    p.canvas().textOut(0, 0, "Sheet one back");
    p.newPage();
    p.passThrough("@third");
    p.canvas().textOut(0, 0, "Sheet two front");
    p.passThrough("@third");
    p.endDoc();
}
