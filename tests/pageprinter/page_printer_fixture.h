// Virtual printers for the page-printer tests: an INI file in a temporary
// folder installed as the printer system, and helpers to read what a job
// wrote (its ticket, and its PDF through poppler's pdfinfo and pdftotext).
// The file and program helpers are those of the printer tests.
#pragma once

#include "pageprinter/page_printer.h"
#include "printers/printers.h"
#include "printers/virtual_printers.h"
#include "printers/printer_fixture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace lumeck::test {

// Printers of every resolution the tests need. "Laser" is the default.
inline const char* const kPrinters =
    "[Laser]\n"
    "dpi = 600\n"
    "paper = A4\n"
    "offset = 100,120\n"
    "bins = Upper=1,Lower=2\n"
    "duplex = yes\n"
    "copies = yes\n"
    "default = yes\n"
    "output = laser\n"
    "[Draft]\n"
    "dpi = 300\n"
    "paper = A4\n"
    "offset = 50,60\n"
    "output = draft\n"
    "[Uneven]\n"  // offsets that differ by orientation
    "dpi = 300\n"
    "paper = A4\n"
    "offset = 50,90\n"
    "bins = Upper=1,Lower=2\n"
    "output = uneven\n"
    "[Old]\n"
    "dpi = 200\n"
    "paper = A4\n"
    "output = old\n"
    "[Wide]\n"
    "dpi = 600x300\n"
    "paper = A4\n"
    "output = wide\n";

using lumeck::testing::readText;
using lumeck::testing::runProgram;
using lumeck::testing::writeText;

class PagePrinterTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The engine context of the documents and widgets of a test.
    EngineContext ctx;

    Printer& printer() { return ctx.printer; }

    std::string folder() const { return dir.path().toStdString(); }

    void SetUp() override {
        install(kPrinters);
    }
    void TearDown() override {
        // Leave no printers behind for the next test (it installs its own).
        install("");
    }

    void install(const std::string& iniText) {
        const std::string path = folder() + "/printers.ini";
        writeText(path, iniText);
        setPrinterSystem(std::make_unique<VirtualPrinterSystem>(path));
    }
    void installNoPrinter() { install(""); }
    void select(const std::string& name) { ASSERT_TRUE(printer().selectPrinter(name)) << name; }

    std::string jobFile(const std::string& printerFolder, int job, const std::string& ext) const {
        char name[16];
        std::snprintf(name, sizeof name, "%04d.", job);
        return folder() + "/" + printerFolder + "/" + name + ext;
    }
    std::string ticket(const std::string& printerFolder, int job = 1) const {
        return readText(jobFile(printerFolder, job, "ticket"));
    }
    // The text of every PDF page, pages separated by form feeds.
    std::string pdfText(const std::string& printerFolder, int job = 1) const {
        return runProgram("pdftotext", {"-layout", QString::fromStdString(jobFile(printerFolder, job, "pdf")), "-"});
    }
    // Lets every paint that is asked for happen, and every control dropped
    // meanwhile go.
    static void settleEvents() {
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Shows the widget (offscreen) and waits until it is painted.
    static void showExposed(QWidget& widget) {
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        settleEvents();
    }
    // The lines of a ticket that begin with prefix.
    static std::vector<std::string> linesStarting(const std::string& text, const std::string& prefix) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
};

}  // namespace lumeck::test
