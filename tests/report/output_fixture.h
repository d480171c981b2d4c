// Test support for the output targets and the printer settings: virtual
// printers in a scratch folder installed as the printer system, an
// interpreter whose output is driven directly, and readers for the jobs
// the printers wrote (tickets, PDF pages and their text).
#pragma once

#include "pageprinter/page_printer.h"
#include "pageprinter/page_printer_state.h"
#include "printers/printers.h"
#include "printers/virtual_printers.h"
#include "printers/printer_fixture.h"
#include "report/interpreter.h"
#include "report/output.h"
#include "report/printer_settings.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace lumeck::testing {

// The printers of most tests: names that share prefixes, different
// horizontal and vertical resolutions, offsets and bins.
inline const char* const outputTestPrinters =
    "[Alpha 4]\ndpi = 600\npaper = A4\noffset = 100,120\nbins = Upper=1,Lower=2,Manual=4\n"
    "duplex = yes\ncolor = yes\ncopies = yes\ndefault = yes\noutput = alpha4\n"
    "[Alpha 4 PS]\ndpi = 600x300\npaper = LETTER\noffset = 50,25\nbins = Tray 1=1\n"
    "duplex = no\ncolor = no\ncopies = no\noutput = alpha4ps\n"
    "[Office Alpha]\ndpi = 300\npaper = A4\nbins = Upper=1\nduplex = no\ncolor = yes\n"
    "copies = no\noutput = office\n";

// One job a virtual printer wrote: its ticket lines and its PDF.
struct Job {
    std::string pdf;
    std::map<std::string, std::string> fields;  // printer=, pages=, ...
    std::vector<std::string> pageLines;         // "page=1 orientation=... bin=... paper=..."
    std::vector<std::string> rawLines;          // "raw=1 HEX"
    bool aborted() const { return fields.count("aborted") > 0; }
    int pages() const { return fields.count("pages") ? std::stoi(fields.at("pages")) : -1; }
};

// The jobs in a printer's output folder, in number order.
inline std::vector<Job> jobsIn(const std::string& folder) {
    std::vector<std::string> tickets;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".ticket") tickets.push_back(entry.path().string());
    std::sort(tickets.begin(), tickets.end());
    std::vector<Job> jobs;
    for (const std::string& ticket : tickets) {
        Job job;
        job.pdf = ticket.substr(0, ticket.size() - 7) + ".pdf";
        std::istringstream lines(readText(ticket));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("page=", 0) == 0 && line.find(' ') != std::string::npos)
                job.pageLines.push_back(line);
            else if (line.rfind("raw=", 0) == 0)
                job.rawLines.push_back(line);
            else if (auto eq = line.find('='); eq != std::string::npos)
                job.fields[line.substr(0, eq)] = line.substr(eq + 1);
        }
        jobs.push_back(std::move(job));
    }
    return jobs;
}

// The text of one PDF page (pdftotext -layout).
inline std::string pdfPageText(const std::string& pdf, int page) {
    const QString n = QString::number(page);
    return runProgram("pdftotext", {"-f", n, "-l", n, "-layout", QString::fromStdString(pdf), "-"});
}

inline int pdfPageCount(const std::string& pdf) {
    const std::string info = runProgram("pdfinfo", {QString::fromStdString(pdf)});
    auto pos = info.find("Pages:");
    return pos == std::string::npos ? -1 : std::stoi(info.substr(pos + 6));
}

class OutputTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    std::string folder;
    // The engine context of the test's program (the viewer's, unless a test
    // changes its host capabilities before the run).
    EngineContext ctx;
    Interpreter interp{ctx};

    Printer& printer() { return ctx.printer; }

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path().toStdString();
        install(outputTestPrinters);
        ctx.pagePrnt.resetAll();
        interp.reportFileName = folder + "/report.txt";
        interp.output.totalPages = 1;
        // The run's form and its page printer exist before the run, as the
        // entries make them.
        ensurePagePrinter(interp);
    }

    void TearDown() override {
        abortOutput(interp);
        setPrinterSystem(nullptr);
        ctx.pagePrnt.resetAll();
    }

    void install(const std::string& ini) {
        writeText(folder + "/printers.ini", ini);
        setPrinterSystem(std::make_unique<VirtualPrinterSystem>(folder + "/printers.ini"));
        getPrinterMetrics(interp);
    }

    std::vector<Job> jobs(const std::string& output = "alpha4") const { return jobsIn(folder + "/" + output); }

    // Draws a line of text at the top of the page being drawn.
    void drawOnPage(const std::string& text) {
        ASSERT_NE(interp.canvas, nullptr);
        interp.canvas->textOut(0, 0, text);
    }

    // A report of `pages` pages in direct printing, each page naming
    // itself; the output is closed at the end.
    void printDirectly(int pages, const std::string& pageList) {
        interp.output.directPrinting = true;
        interp.output.totalPages = pages;
        interp.output.pageList = pageList;
        startOutput(interp);
        for (int p = 1; p <= pages; ++p) {
            if (p > 1) newPage(interp);
            drawOnPage("Page " + std::to_string(p));
        }
        endPage(interp);
        endDocument(interp);
    }
};

}  // namespace lumeck::testing
