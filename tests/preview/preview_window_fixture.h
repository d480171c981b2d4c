// Whole runs that end in the preview window: the report-run tests' scratch
// folder, which is the current folder while a test runs (the settings file
// "mrv.ini" is read and written there), their virtual printer writing into
// out/, and a run of a report whose window is shown (offscreen, not modal)
// and driven by the test before it is closed.
#pragma once

#include "preview/preview_window.h"
#include "preview/thumbnail_list.h"

#include "pageprinter/page_printer.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "printers/printer_fixture.h"
#include "report/core_run_fixture.h"
#include "report/interpreter.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace lumeck::testing {

// The scratch folder, the virtual printer (writing into out/) and the
// interpreter of the report-run tests, with the run's own recorded pages.
class PreviewWindowTest : public ReportRunTest {
protected:
    void SetUp() override {
        ReportRunTest::SetUp();
        interp.targetFactory = nullptr;
        interp.viewerMode = true;
        interp.forcePreview = true;
    }

    std::string read(const std::string& name) const { return readText(folder + "/" + name); }

    // Runs the report; its window is shown, its first activation waited
    // for, then body drives it, and the window is closed (unless body closed
    // it). False when the run showed no window.
    bool preview(const std::string& report, const std::function<void(TForm2&)>& body) {
        interp.reportFileName = write("report.txt", report);
        bool shown = false;
        interp.showPreview = [&](Interpreter& i) {
            shown = true;
            TForm2 window(i);
            window.show();
            if (!QTest::qWaitForWindowExposed(&window)) {
                ADD_FAILURE() << "the preview window was not exposed";
                return;
            }
            QTRY_VERIFY(!i.previewOptions.firstActivation);
            settle(window);
            body(window);
            if (window.isVisible()) window.close();
        };
        interp.FillFile();
        return shown;
    }

    // A report of n pages, "Page 1" to "Page n", after the given tags.
    static std::string pages(int n, const std::string& tags = "") {
        std::string text = tags;
        for (int p = 1; p <= n; ++p) text += (p > 1 ? "\f" : "") + std::string("Page ") + std::to_string(p) + "\r\n";
        return text;
    }

    // Clicks a tool-bar button as a person does.
    static void click(TForm2& window, QAction* action) {
        for (QToolBar* bar : window.toolBars()) {
            if (!bar->actions().contains(action)) continue;
            QWidget* button = bar->widgetForAction(action);
            ASSERT_NE(button, nullptr);
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        ADD_FAILURE() << "no tool bar holds " << action->objectName().toStdString();
    }

    // Waits until the display refresh has run (its timer is one-shot).
    static void settle(TForm2& window) {
        QTRY_VERIFY(!window.ZoomTimer->isActive() && !window.PageTimer->isActive());
        QCoreApplication::processEvents();
    }

    static std::string pageLabel(TForm2& window) { return window.lblPage->text().toStdString(); }

    std::string jobFile(int job, const std::string& ext) const {
        char name[16];
        std::snprintf(name, sizeof name, "%04d.", job);
        return folder + "/out/" + name + ext;
    }
    std::string ticket(int job = 1) const { return readText(jobFile(job, "ticket")); }
    int jobCount() const {
        int n = 0;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder + "/out", ec))
            n += entry.path().extension() == ".ticket";
        return n;
    }
    std::string pdfText(int job = 1) const {
        return runProgram("pdftotext", {"-layout", QString::fromStdString(jobFile(job, "pdf")), "-"});
    }
};

}  // namespace lumeck::testing
