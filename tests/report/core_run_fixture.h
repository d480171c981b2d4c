// Test support for whole runs: a scratch folder that is the current folder
// while a test runs (the options, ignore and message files are looked up
// there), one virtual printer at 600 dots per inch, a target that records
// the pages as metafiles, and a probe tag "<Q...>" that records where the
// run stands each time it is met.
#pragma once

#include "report/dispatcher.h"
#include "report/interpreter.h"
#include "report/output.h"
#include "platform/messages.h"
#include "platform/metafile.h"
#include "printers/printers.h"

#include <gtest/gtest.h>

#include "support/working_folder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumeck::testing {

class PageRecorder : public OutputTarget {
public:
    std::vector<std::unique_ptr<Metafile>> pages;

    void beginDocument(Interpreter&) override { addPage(); }
    void switchPage(Interpreter&) override { addPage(); }
    void endDocument(Interpreter&) override { canvas_.reset(); }
    Canvas* canvas() override { return canvas_.get(); }
    int pageCount() const override { return int(pages.size()); }

    // Every text drawn on page n (1-based), in drawing order, joined.
    std::string textOf(int page) const {
        std::string all;
        for (const auto& item : pages.at(std::size_t(page - 1))->textItems()) all += item.bytes;
        return all;
    }

private:
    void addPage() {
        canvas_.reset();
        pages.push_back(std::make_unique<Metafile>(4960, 7016, 600, 600));
        canvas_ = std::make_unique<MetafileCanvas>(*pages.back());
    }
    std::unique_ptr<MetafileCanvas> canvas_;
};

// Where the run stood at a probe tag.
struct Probe {
    std::string tag;  // the tag text as the handler got it
    int page = 0;     // output.pageCounter
    int x = 0;
    int y = 0;
    bool outputOpen = false;
};

class ReportRunTest : public ::testing::Test, protected WorkingFolder {
protected:
    void SetUp() override {
        enter();
        if (HasFatalFailure()) return;
        write("printers.ini",
              "[Test Printer]\ndpi = 600\npaper = A4\noffset = 0,0\nbins = Upper=1,Lower=2\n"
              "duplex = yes\ncolor = yes\ncopies = yes\ndefault = yes\noutput = out\n");
        ::setenv("LUMECK_PRINTERS", (folder + "/printers.ini").c_str(), 1);
        setPrinterSystem(nullptr);
        interp.targetFactory = [this](Interpreter&) {
            auto t = std::make_unique<PageRecorder>();
            pages = t.get();
            return t;
        };
        interp.showPreview = [this](Interpreter&) { ++previewsShown; };
        probeId = registerHandler({'Q', 0, &ReportRunTest::probeHandler, "test probe"});
        current = this;
    }

    void TearDown() override {
        unregisterHandler(probeId);
        current = nullptr;
        leave();
        ::unsetenv("LUMECK_PRINTERS");
        setPrinterSystem(nullptr);
    }

    std::string write(const std::string& name, const std::string& content) {
        std::string path = folder + "/" + name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // Runs a report of the given content.
    void run(const std::string& content) {
        interp.reportFileName = write("report.txt", content);
        interp.FillFile();
    }

    int pageCount() const { return pages ? pages->pageCount() : 0; }

    static TagResult probeHandler(Interpreter& i, const std::string& tagText) {
        if (!current) return TagResult::NotMine;
        current->probes.push_back({tagText, i.output.pageCounter, i.position.currentX, i.position.currentY,
                                   i.output.outputOpen});
        if (current->onProbe) current->onProbe(i, tagText);
        return TagResult::Accepted;
    }

    // The engine context of the test's program (the viewer's, unless a test
    // changes its host capabilities before the run).
    EngineContext ctx;
    Interpreter interp{ctx};

    Printer& printer() { return ctx.printer; }
    PageRecorder* pages = nullptr;
    std::vector<Probe> probes;
    std::function<void(Interpreter&, const std::string&)> onProbe;
    int previewsShown = 0;
    int probeId = 0;
    MessageRecorder messages;
    static inline ReportRunTest* current = nullptr;
};

// The name other test files derive from.
using RunTest = ReportRunTest;

}  // namespace lumeck::testing
