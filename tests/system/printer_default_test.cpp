/*
 * Checks reading, choosing and ensuring the default printer against a printer system held in
 * memory. install() puts a fake system in place, which the functions under test ask for the
 * printers and the default entry and tell to change it. Each change request goes into a log that
 * belongs to the fixture, and messages go to a recorder, so a test can compare the entry, the
 * requests and the warnings. The fake writes through a pointer into the fixture and must not be
 * used after the test ends.
 */
#include "system/printer_default.h"

#include "platform/messages.h"
#include "printers/printers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace lumeck;

namespace {

class FakeDevice : public PrinterDevice {
public:
    explicit FakeDevice(std::string name) {
        caps_.name = std::move(name);
        // Driver and port match the ones defaultPrinterEntry() appends.
        caps_.driver = "fake";
        caps_.port = "port";
    }
    const PrinterCaps& caps() const override { return caps_; }
    std::unique_ptr<PrintJobSink> startJob(const std::string&, const DeviceMode&) override { return nullptr; }

private:
    PrinterCaps caps_;
};

// Installed printers and a default entry, as the printer system keeps them.
class FakeSystem : public PrinterSystem {
public:
    FakeSystem(const std::vector<std::string>& names, std::string defaultName, std::vector<std::string>* log)
        : defaultName_(std::move(defaultName)), log_(log) {
        for (const std::string& n : names) printers_.push_back(std::make_shared<FakeDevice>(n));
    }
    const std::vector<std::shared_ptr<PrinterDevice>>& printers() override { return printers_; }
    std::string defaultPrinterEntry() override {
        // Without a default the whole entry is empty, not ",fake,port".
        return defaultName_.empty() ? std::string() : defaultName_ + ",fake,port";
    }
    bool setDefaultPrinter(const std::string& name) override {
        // Logged before the search, so a refused request leaves an entry too: an empty log proves
        // that no request was made at all.
        log_->push_back(name);
        for (const auto& p : printers_)
            if (p->caps().name == name) {
                defaultName_ = name;
                return true;
            }
        return false;
    }
    void reload() override {}

private:
    std::vector<std::shared_ptr<PrinterDevice>> printers_;
    std::string defaultName_;
    std::vector<std::string>* log_;
};

class DefaultPrinter : public ::testing::Test {
protected:
    void install(const std::vector<std::string>& names, const std::string& defaultName = {}) {
        setPrinterSystem(std::make_unique<FakeSystem>(names, defaultName, &changes_));
    }
    void TearDown() override { setPrinterSystem(nullptr); }
    void expectOneMessage(const std::string& text, const std::string& caption, MsgIcon icon) {
        // Stops here on a wrong count, as the next line reads the first message; the calling test
        // goes on.
        ASSERT_EQ(messages_.messages().size(), 1u);
        const MessageRequest& m = messages_.messages()[0];
        EXPECT_EQ(m.text, text);
        EXPECT_EQ(m.caption, caption);
        EXPECT_EQ(m.icon, icon);
    }
    std::vector<std::string> changes_;  // every setDefaultPrinter call
    MessageRecorder messages_;
    Printer printer_;  // the program's printer object
};

TEST_F(DefaultPrinter, ReadGivesNameDriverAndPort) {
    install({"Laser", "Ink"}, "Ink");
    EXPECT_EQ(readDefaultPrinter(), "Ink,fake,port");
    // The only installed printer is not taken for a default.
    install({"Laser"});
    EXPECT_EQ(readDefaultPrinter(), "");
}

struct SelectCase {
    std::string name;
    std::string selected;
};

TEST_F(DefaultPrinter, SelectTakesTheFirstPrinterEqualToOrBeginningWithTheName) {
    const SelectCase cases[] = {
        {"Office Laser", "Office Laser"},
        {"office", "Office Laser"},        // a prefix of two: the one listed first
        {"OFFICE INK", "Office Ink"},
        {"Label", "Label"},
        {"", "Office Laser"},              // empty: the first installed printer
    };
    for (const SelectCase& c : cases) {
        // Label is the default at the start of each round, so selecting it again still has to send
        // a request.
        install({"Office Laser", "Office Ink", "Label"}, "Label");
        // All rounds share the log, and install() does not empty it.
        changes_.clear();
        EXPECT_TRUE(selectDefaultPrinter(c.name, printer_)) << c.name;
        EXPECT_EQ(changes_, std::vector<std::string>{c.selected}) << c.name;
        EXPECT_EQ(readDefaultPrinter(), c.selected + ",fake,port");
        // The program's printer object follows the new default.
        EXPECT_EQ(printer_.name(), c.selected) << c.name;
    }
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(DefaultPrinter, SelectOfAnUnknownPrinterWarnsAndChangesNothing) {
    install({"Office Laser", "Label"}, "Label");
    EXPECT_FALSE(selectDefaultPrinter("Laser", printer_));  // not a prefix
    EXPECT_TRUE(changes_.empty());
    EXPECT_EQ(readDefaultPrinter(), "Label,fake,port");
    expectOneMessage("Printer 'Laser' not found.", "Morvane (setDefaultPrinter)", MsgIcon::Warning);
}

TEST_F(DefaultPrinter, EnsureKeepsAnExistingDefault) {
    // B is not the first printer, so a fall back to the first would show.
    install({"A", "B"}, "B");
    ensureDefaultPrinter(printer_);
    EXPECT_TRUE(changes_.empty());
    EXPECT_EQ(readDefaultPrinter(), "B,fake,port");
    EXPECT_TRUE(messages_.messages().empty());
}

TEST_F(DefaultPrinter, EnsureMakesTheFirstPrinterTheDefaultWhenNoneIsSet) {
    install({"A", "B"});
    ensureDefaultPrinter(printer_);
    EXPECT_EQ(changes_, std::vector<std::string>{"A"});
    EXPECT_EQ(readDefaultPrinter(), "A,fake,port");
}

TEST_F(DefaultPrinter, EnsureWithoutPrintersSaysAbortAndChangesNothing) {
    install({});
    ensureDefaultPrinter(printer_);
    EXPECT_TRUE(changes_.empty());
    EXPECT_EQ(readDefaultPrinter(), "");
    // No name stands between the quotes. One message carries both lines; unlike the one for a
    // failed selection, it is an error and its caption names no function.
    expectOneMessage("Printer '' not found.\nAbort (No printer).", "Morvane", MsgIcon::Error);
}

}  // namespace
