// The printer system from the environment and the current printer object.
#include "printer_fixture.h"

#include "platform/messages.h"
#include "printers/papers.h"

#include <cstdlib>
#include <filesystem>

using namespace lumeck;
using lumeck::testing::readText;
using lumeck::testing::writeText;

namespace {

// The default is the second entry, so a test can tell "the default" from "the first". One name is
// the beginning of another, which a lookup by prefix would confuse, and the last printer has
// unequal resolutions. "Alpha 4 PS" has no output key.
const char* kThree =
    "[Alpha 4]\n"
    "dpi = 600\n"
    "paper = A4\n"
    "offset = 100,120\n"
    "output = alpha\n"
    "\n"
    "[Alpha 4 PS]\n"
    "dpi = 300\n"
    "paper = LETTER\n"
    "default = yes   ; the office default\n"
    "\n"
    "[Office Alpha]\n"
    "dpi = 1200x600\n"
    "bins = Upper=1,Lower=2\n";

std::vector<std::string> namesOf(PrinterSystem& s) {
    std::vector<std::string> names;
    for (const auto& p : s.printers()) names.push_back(p->caps().name);
    return names;
}

// Sets environment variables for one test and puts them back afterwards.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is copied into a string before the change,
    // because the pointer from getenv may no longer be valid after setenv or unsetenv.
    void set(const char* name, const std::string* value) {
        const char* old = std::getenv(name);
        // An empty optional stands for "was not set", which differs from a variable that was set
        // to an empty text and has to be put back as such.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~ScopedEnv() {
        // Goes backwards because one name may be set several times. The entry saved first holds
        // the value from before the test, so it has to be written last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else ::unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace

class PrinterObject : public lumeck::testing::VirtualPrintersTest {};

TEST_F(PrinterObject, StartsOnTheDefaultPrinterWithItsDriverDefaults) {
    install(kThree);
    Printer& p = printer();
    // The index is asked before anything else has made the printer object choose, so the question
    // itself must lead to the default printer, entry 1, and not to -1.
    EXPECT_EQ(p.printerIndex(), 1);  // chosen on first use, whatever is asked first
    ASSERT_TRUE(p.available());
    EXPECT_EQ(p.name(), "Alpha 4 PS");
    EXPECT_EQ(p.printerIndex(), 1);
    EXPECT_EQ(p.deviceMode().paperSize, 1);
    EXPECT_EQ(p.deviceMode().duplex, dm::DuplexSimplex);
    EXPECT_EQ(p.dpiX(), 300);
    // The entry reads name, driver and port, parted by commas. This printer has no output key, so
    // its port is the folder of the INI file.
    EXPECT_EQ(printerSystem().defaultPrinterEntry(),
              "Alpha 4 PS," + std::string(kVirtualDriver) + "," + folder());

    EXPECT_TRUE(p.selectPrinter("Office Alpha"));
    EXPECT_EQ(p.printerIndex(), 2);
    EXPECT_EQ(p.dpiX(), 1200);
    EXPECT_EQ(p.dpiY(), 600);
    // A failed selection returns false and leaves the current printer as it was, which the index 2
    // on the next line shows.
    EXPECT_FALSE(p.selectPrinter("office alpha"));  // exact names only
    EXPECT_EQ(p.printerIndex(), 2);
    // -1 goes back to the default printer. After 99, which is past the end of the list, the
    // default is in use too, so no invalid index is left behind.
    p.setPrinterIndex(-1);
    EXPECT_EQ(p.name(), "Alpha 4 PS");
    p.setPrinterIndex(99);
    EXPECT_EQ(p.name(), "Alpha 4 PS");
}

TEST_F(PrinterObject, MetricsFollowTheDeviceMode) {
    install(kThree);
    Printer& p = printer();
    ASSERT_TRUE(p.selectPrinter("Alpha 4"));
    PageMetrics m = p.metrics();
    EXPECT_EQ(m.physicalWidth, 4961);
    EXPECT_EQ(m.offsetX, 100);
    EXPECT_EQ(p.pageWidth(), 4961 - 200);
    EXPECT_EQ(p.orientation(), 0);

    // The setter also marks the orientation in the fields, and the new metrics hold without a call
    // of applyDeviceMode.
    p.setOrientation(1);
    EXPECT_EQ(p.deviceMode().orientation, dm::OrientLandscape);
    EXPECT_TRUE(p.deviceMode().fields & dm::Orientation);
    // The metrics are a copy taken at the time of the call, so they have to be fetched again after
    // a change.
    m = p.metrics();
    EXPECT_EQ(m.physicalWidth, 7016);
    EXPECT_EQ(m.offsetX, 120);
    EXPECT_EQ(p.pageHeight(), 4961 - 200);

    // Direct edits go through the reference that deviceMode returns. The pattern is to set the
    // values, mark them in the fields and then apply.
    p.deviceMode().paperSize = dm::PaperUser;
    p.deviceMode().paperWidth = 1000;
    p.deviceMode().paperLength = 1500;
    p.deviceMode().fields |= dm::PaperSize | dm::PaperWidth | dm::PaperLength;
    p.applyDeviceMode();
    // The orientation set above still holds, so the length runs across: 1500 * 600 / 254 = 3543.3.
    EXPECT_EQ(p.metrics().physicalWidth, 3543);  // landscape: the 150 mm side

    // Both the orientation and the user paper are dropped for the printer's own defaults, here
    // portrait and A4.
    p.resetDeviceMode();
    EXPECT_EQ(p.orientation(), 0);
    EXPECT_EQ(p.deviceMode().paperSize, 9);
}

TEST_F(PrinterObject, AChangeMadeBeforeAnythingElseIsKept) {
    install(kThree);
    // Asking for the device mode has to choose the printer and load its defaults first. If that
    // happened only at a later call, the defaults would overwrite the 8 with Letter.
    printer().deviceMode().paperSize = 8;  // the first call of all
    printer().deviceMode().fields |= dm::PaperSize;
    printer().applyDeviceMode();
    EXPECT_EQ(printer().deviceMode().paperSize, 8);
    EXPECT_EQ(printer().metrics().physicalWidth, 3508);  // A3 at 300 dpi
}

// Values that cannot be used are replaced without an error. Each one falls back by itself: the
// paper to the driver's default, the copies to 1, the orientation to portrait and duplex to
// simplex.
TEST_F(PrinterObject, ApplyingADeviceModePutsRightWhatTheDriverCannotUse) {
    install(kThree);
    Printer& p = printer();
    // This is a reference to the printer's own device mode, so the corrections made by
    // applyDeviceMode show up in it, as does the field set later by setCopies.
    DeviceMode& m = p.deviceMode();
    m.paperSize = 48;  // reserved, no size
    m.copies = 0;
    m.orientation = 7;
    m.duplex = 9;
    p.applyDeviceMode();
    EXPECT_EQ(m.paperSize, 1);  // the driver's default paper (Letter)
    EXPECT_EQ(m.copies, 1);
    EXPECT_EQ(m.orientation, dm::OrientPortrait);
    EXPECT_EQ(m.duplex, dm::DuplexSimplex);
    // The setter corrects the count itself; no applyDeviceMode is needed to get from -4 to 1.
    p.setCopies(-4);
    EXPECT_EQ(p.copies(), 1);
    p.setCopies(3);
    EXPECT_EQ(p.copies(), 3);
    EXPECT_TRUE(m.fields & dm::Copies);
}

// The duplex value is checked against the printer's caps when the mode is applied. A printer
// without duplex falls back to simplex, and the ticket shows that the job took the corrected value
// and not the one asked for.
TEST_F(PrinterObject, DuplexStaysOnlyOnAPrinterThatHasIt) {
    install("[Simplex]\noutput = simplex\n[Duplex]\nduplex = yes\noutput = duplex\n");
    Printer& p = printer();
    struct Case {
        const char* printer;
        int asked, kept;
        const char* ticket;
    } cases[] = {
        {"Simplex", dm::DuplexVertical, dm::DuplexSimplex, "duplex=none\n"},
        {"Simplex", dm::DuplexHorizontal, dm::DuplexSimplex, "duplex=none\n"},
        {"Simplex", 0, dm::DuplexSimplex, "duplex=none\n"},
        {"Duplex", dm::DuplexVertical, dm::DuplexVertical, "duplex=long\n"},
        {"Duplex", dm::DuplexHorizontal, dm::DuplexHorizontal, "duplex=short\n"},
        {"Duplex", dm::DuplexSimplex, dm::DuplexSimplex, "duplex=none\n"},
    };
    // Each printer writes to its own output folder and numbering starts at 0001 in each, so the
    // jobs are counted separately.
    int simplexJobs = 0, duplexJobs = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.printer) + " asked " + std::to_string(c.asked));
        ASSERT_TRUE(p.selectPrinter(c.printer));
        p.deviceMode().duplex = std::int16_t(c.asked);
        p.deviceMode().fields |= dm::Duplex;
        p.applyDeviceMode();
        EXPECT_EQ(p.deviceMode().duplex, c.kept);
        // A job without any drawing still leaves a ticket, which is all that is read here.
        p.beginDoc();
        p.endDoc();
        const bool simplex = std::string(c.printer) == "Simplex";
        char name[32];
        std::snprintf(name, sizeof name, "/%s/%04d.ticket", simplex ? "simplex" : "duplex",
                      simplex ? ++simplexJobs : ++duplexJobs);
        const std::string ticket = readText(folder() + name);
        EXPECT_NE(ticket.find(c.ticket), std::string::npos) << ticket;
    }
}

// The default is a line in one printer's section. Changing it removes that line, with its trailing
// comment, from the old section and adds one at the end of the new. Blank lines, order and the
// other keys stay as the user wrote them.
TEST_F(PrinterObject, ChangingTheDefaultWritesTheIniFile) {
    VirtualPrinterSystem& system = install(kThree);
    ASSERT_TRUE(system.setDefaultPrinter("Office Alpha"));
    // An unknown name is refused. The file is read only after this call, so the comparison also
    // covers that the refusal changed nothing.
    EXPECT_FALSE(system.setDefaultPrinter("Nobody"));
    const std::string text = readText(iniPath);
    EXPECT_EQ(text,
              "[Alpha 4]\n"
              "dpi = 600\n"
              "paper = A4\n"
              "offset = 100,120\n"
              "output = alpha\n"
              "\n"
              "[Alpha 4 PS]\n"
              "dpi = 300\n"
              "paper = LETTER\n"
              "\n"
              "[Office Alpha]\n"
              "dpi = 1200x600\n"
              "bins = Upper=1,Lower=2\n"
              "default = yes\n");
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // entry begins with the name and a comma.
    EXPECT_EQ(printerSystem().defaultPrinterEntry().rfind("Office Alpha,", 0), 0u);
    // Read again from the file, the list keeps its order.
    VirtualPrinterSystem fresh(iniPath);
    EXPECT_EQ(namesOf(fresh), (std::vector<std::string>{"Alpha 4", "Alpha 4 PS", "Office Alpha"}));
    EXPECT_EQ(fresh.defaultPrinterEntry().rfind("Office Alpha,", 0), 0u);
}

// Having no printer is a normal state for queries: index -1, null caps, an empty name and zero
// metrics. Only starting a job throws, and it must not leave the object in the printing state.
// Callers of caps have to allow for the null.
TEST_F(PrinterObject, WithoutPrintersNothingPrints) {
    install("; no printers yet\n");
    Printer& p = printer();
    EXPECT_EQ(p.printerIndex(), -1);
    EXPECT_FALSE(p.available());
    EXPECT_EQ(p.caps(), nullptr);
    EXPECT_EQ(p.name(), "");
    EXPECT_EQ(p.metrics().physicalWidth, 0);
    EXPECT_THROW(p.beginDoc(), PrinterError);
    EXPECT_FALSE(p.printing());
    EXPECT_EQ(p.canvas().dpiX(), 96);  // a measuring canvas all the same
    EXPECT_EQ(printerSystem().defaultPrinterEntry(), "");
}

TEST_F(PrinterObject, AMissingIniFileGivesNoPrintersAndAWarning) {
    VirtualPrinterSystem system(folder() + "/nothing.ini");
    EXPECT_TRUE(system.printers().empty());
    ASSERT_EQ(system.warnings().size(), 1u);
    EXPECT_FALSE(system.setDefaultPrinter("A"));
}

TEST_F(PrinterObject, EveryWarningOfAPrinterFileIsANotice) {
    // The recorder has to exist before the two printer systems, or their notices would not be
    // caught.
    MessageRecorder recorder;
    VirtualPrinterSystem missing(folder() + "/nothing.ini");
    // The list is asked for so that the file has been read by the time the notices are counted.
    missing.printers();
    install("[A]\ncolour = yes\n");
    printerSystem().printers();
    ASSERT_EQ(recorder.notices().size(), 2u);
    EXPECT_EQ(recorder.notices()[0].caption, "lumeck");
    EXPECT_EQ(recorder.notices()[0].text, folder() + "/nothing.ini: cannot read the printer file; no virtual printers");
    EXPECT_EQ(recorder.notices()[1].caption, "lumeck");
    // The unknown key stands on the second line of the file, hence ":2:". It costs a notice, not
    // the printer or an exception.
    EXPECT_EQ(recorder.notices()[1].text, iniPath + ":2: unknown key 'colour' ignored");
    EXPECT_TRUE(recorder.messages().empty());
}

TEST_F(PrinterObject, ListIsReadAgainOnReload) {
    VirtualPrinterSystem& system = install("[A]\n");
    EXPECT_EQ(printer().name(), "A");
    writeText(iniPath, "[B]\n[C]\ndefault = yes\n");
    // The system already holds a list from the old file; reload makes it take the rewritten one.
    system.reload();
    EXPECT_EQ(namesOf(system), (std::vector<std::string>{"B", "C"}));
    // The printer object chose index 0 of the old list; that index still
    // exists, so the choice stays on it.
    EXPECT_EQ(printer().name(), "B");
    // Only now is the default looked up again, and in the new list that is the second entry, C.
    printer().setPrinterIndex(-1);
    EXPECT_EQ(printer().name(), "C");
}

class PrinterEnvironment : public lumeck::testing::VirtualPrintersTest {};

// LUMECK_PRINTERS replaces all other sources. Without it the printers come from the user's file
// below XDG_CONFIG_HOME, joined with the CUPS destinations. Each step changes one variable and
// builds a new system.
TEST_F(PrinterEnvironment, LumeckPrintersNamesTheOnlyPrinters) {
    const std::string own = folder() + "/own.ini";
    writeText(own, "[Test One]\n[Test Two]\n");
    const std::string config = folder() + "/config";
    // The folders have to be made first, since opening a file for writing does not create them.
    std::filesystem::create_directories(config + "/lumeck");
    writeText(config + "/lumeck/printers.ini", "[User Printer]\ndefault = yes\n");
    // A scheduler that does not answer, so the CUPS list is empty here.
    const std::string deadServer = "127.0.0.1:1";

    ScopedEnv env;
    env.set("LUMECK_PRINTERS", &own);
    env.set("XDG_CONFIG_HOME", &config);
    env.set("CUPS_SERVER", &deadServer);
    auto exclusive = makePrinterSystemFromEnvironment();
    EXPECT_EQ(namesOf(*exclusive), (std::vector<std::string>{"Test One", "Test Two"}));
    // Neither printer in the named file is marked as default, and the default in the user's file
    // must not leak in.
    EXPECT_EQ(exclusive->defaultPrinterEntry(), "");

    env.set("LUMECK_PRINTERS", nullptr);
    auto combined = makePrinterSystemFromEnvironment();
    EXPECT_EQ(namesOf(*combined), (std::vector<std::string>{"User Printer"}));
    EXPECT_EQ(combined->defaultPrinterEntry().rfind("User Printer,", 0), 0u);

    const std::string empty;
    env.set("LUMECK_PRINTERS", &empty);  // set but empty counts as unset
    EXPECT_EQ(namesOf(*makePrinterSystemFromEnvironment()), (std::vector<std::string>{"User Printer"}));

    const std::string elsewhere = folder() + "/elsewhere";
    env.set("XDG_CONFIG_HOME", &elsewhere);
    // The folder named here was never created. A missing user file simply means no printers.
    EXPECT_TRUE(makePrinterSystemFromEnvironment()->printers().empty());
}
