// Test support for the drawing tags: whole runs on the recording target of
// core_run_fixture.h (600 dots per inch, Courier New 12: 60 dots a
// character, 100 dots a line), the device operations of a recorded page as
// lines of text (platform/recording_canvas.h), and probe tags that place
// things where a test wants them:
//   <QPOS NAME x y>  the named position NAME at (x, y)
//   <QAT x y>        the current point at (x, y)
//   <Q>              records where the run stands (core_run_fixture.h)
#pragma once

#include "core_run_fixture.h"

#include "pageprinter/page_document.h"
#include "platform/recording_canvas.h"

#include <sstream>
#include <string>
#include <vector>

namespace lumeck::testing {

// The operations a canvas received, one line each.
inline std::vector<std::string> operationsOf(const Metafile& page) {
    test::RecordingCanvas canvas;
    page.replay(canvas);
    return canvas.ops;
}

// The operations that are no text.
inline std::vector<std::string> shapesOf(const std::vector<std::string>& ops) {
    std::vector<std::string> out;
    for (const auto& op : ops)
        if (op.rfind("text ", 0) != 0) out.push_back(op);
    return out;
}

class DrawingTest : public ReportRunTest {
protected:
    void SetUp() override {
        ReportRunTest::SetUp();
        onProbe = [](Interpreter& i, const std::string& tag) {
            std::istringstream in(tag);
            std::string word, name;
            int x = 0, y = 0;
            in >> word;
            if (word == "QPOS" && in >> name >> x >> y)
                i.namedPositions.set("#" + name, std::to_string(x) + "," + std::to_string(y));
            else if (word == "QAT" && in >> x >> y) {
                i.position.currentX = x;
                i.position.currentY = y;
            }
        };
    }

    // The shapes drawn on page n of the last run.
    std::vector<std::string> shapes(int page = 1) const {
        return shapesOf(operationsOf(*pages->pages.at(std::size_t(page - 1))));
    }

    // Runs the report on the run's own page document (the target the
    // viewer records on) with the preview on; inspect sees the document
    // when the preview would be shown, before the clean-up.
    void runOnDocument(const std::string& report, const std::function<void(TPageDocument&)>& inspect) {
        interp.targetFactory = nullptr;
        interp.showPreview = [&](Interpreter& i) {
            ASSERT_NE(i.pageDocument, nullptr);
            inspect(*i.pageDocument);
            ++previewsShown;
        };
        previewsShown = 0;
        run("<PREVIEW>" + report);
        ASSERT_EQ(previewsShown, 1);
    }
};

}  // namespace lumeck::testing
