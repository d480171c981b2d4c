// Test support for the text tests: an output target that records every
// page as a metafile at 600 dots per inch, and an interpreter with its
// output open on it, Courier New 12 as the current font.
#pragma once

#include "report/fonts.h"
#include "report/interpreter.h"
#include "report/output.h"
#include "report/text.h"
#include "platform/metafile.h"
#include "platform/printers/printers.h"
#include "report/printer_settings.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <vector>

namespace lumeck::testing {

class RecordingTarget : public OutputTarget {
public:
    std::vector<std::unique_ptr<Metafile>> pages;

    void beginDocument(Interpreter&) override { addPage(); }
    void switchPage(Interpreter&) override { addPage(); }
    void endDocument(Interpreter&) override { canvas_.reset(); }
    Canvas* canvas() override { return canvas_.get(); }
    int pageCount() const override { return int(pages.size()); }

private:
    void addPage() {
        canvas_.reset();
        pages.push_back(std::make_unique<Metafile>(5100, 6600, 600, 600));
        canvas_ = std::make_unique<MetafileCanvas>(*pages.back());
    }
    std::unique_ptr<MetafileCanvas> canvas_;
};

// An interpreter drawing on a RecordingTarget, as after the output opened,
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
            auto t = std::make_unique<RecordingTarget>();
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
    Interpreter interp;
    RecordingTarget* target = nullptr;
};

}  // namespace lumeck::testing
