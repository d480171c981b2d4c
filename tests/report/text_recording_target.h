// Test support for the text tests: an interpreter with its output open on
// a target that records every page as a metafile at 600 dots per inch,
// Courier New 12 as the current font.
#pragma once

#include "core_run_fixture.h"
#include "report/fonts.h"
#include "report/interpreter.h"
#include "report/output.h"
#include "report/text.h"
#include "platform/metafile.h"
#include "printers/printers.h"
#include "report/printer_settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace lumeck::testing {

// An interpreter drawing on a PageRecorder, as after the output opened,
// for a virtual printer of 600 dpi without offsets: 10 characters and 6
// lines per inch, Courier New 12 (60 dots a character, 100 dots em height).
class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        std::string ini = dir.path().toStdString() + "/printers.ini";
        std::ofstream(ini) << "[Text Printer]\ndpi = 600\npaper = A4\noffset = 0,0\ndefault = yes\noutput = out\n";
        ::setenv("LUMECK_PRINTERS", ini.c_str(), 1);
        setPrinterSystem(nullptr);
        getPrinterMetrics(interp);
        ASSERT_EQ(interp.geometry.dpiX, 600);
        ASSERT_EQ(interp.geometry.lineHeight, 100);
        interp.targetFactory = [this](Interpreter&) {
            auto t = std::make_unique<PageRecorder>();
            target = t.get();
            return t;
        };
        startOutput(interp);
        ASSERT_NE(interp.canvas, nullptr);
        setFontName(interp, "Courier New");
        setFontSize(interp, 12);
    }

    void TearDown() override {
        interp.target.reset();
        interp.canvas = nullptr;
        ::unsetenv("LUMECK_PRINTERS");
        setPrinterSystem(nullptr);
    }

    // Text items of page n (1-based).
    std::vector<Metafile::TextItem> items(int page = 1) const {
        return target->pages.at(std::size_t(page - 1))->textItems();
    }
    // The last text item drawn on the last page.
    Metafile::TextItem last() const {
        auto all = target->pages.back()->textItems();
        EXPECT_FALSE(all.empty());
        return all.empty() ? Metafile::TextItem{} : all.back();
    }
    bool tag(const std::string& text) { return interp.doTag(text); }
    void run(const std::string& text, bool more = false) { printLine(interp, text, more); }

    QTemporaryDir dir;
    // The engine context of the test's program (the viewer's, unless a test
    // changes its host capabilities before the run).
    EngineContext ctx;
    Interpreter interp{ctx};

    Printer& printer() { return ctx.printer; }
    PageRecorder* target = nullptr;
};

}  // namespace lumeck::testing
