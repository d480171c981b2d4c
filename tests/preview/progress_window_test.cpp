#include "preview/progress_window.h"

#include <QEvent>
#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace lumeck;

namespace {

struct TextCase {
    int page, total;
    std::int64_t ms;
    std::string percent, duration, perf, timeLeft;  // perf empty: no rate yet
    int gauge;
};

TEST(RenderProgressTexts, LabelsFollowPageTotalAndElapsedTime) {
    const TextCase cases[] = {
        // After 90 seconds on page 30 of 100.
        {30, 100, 90'000, "30%", "Time: 1:30", "0 /s.", "Time left: 3:30", 0},
        // Within the first half second: no rate, no time left.
        {1, 100, 0, "1%", "Time: 00", "", "", 0},
        {2, 100, 499, "2%", "Time: 00", "", "", 0},
        {2, 100, 500, "2%", "Time: 00", "", "", 0},            // 0.5 s rounds to 0
        {2, 100, 1'500, "2%", "Time: 02", "1 /s.", "Time left: 1:38", 1},
        {10, 20, 1'000, "50%", "Time: 01", "10 /s.", "Time left: 01", 10},
        {500, 1000, 2'000, "50%", "Time: 02", "250 /s.", "Time left: 02", 100},  // gauge at most 100
        {20, 20, 61'000, "100%", "Time: 1:01", "0 /s.", "Time left: 00", 0},
        {1, 8, 0, "12%", "Time: 00", "", "", 0},               // 12.5 rounds to even
        {3, 8, 0, "38%", "Time: 00", "", "", 0},               // 37.5 rounds to even
        {10, 10, 3'600'000, "100%", "Time: 60:00", "0 /s.", "Time left: 00", 0},
    };
    for (const TextCase& c : cases) {
        const RenderProgressTexts t = renderProgressTexts(c.page, c.total, c.ms);
        const std::string where = std::to_string(c.page) + "/" + std::to_string(c.total) + " at " + std::to_string(c.ms);
        EXPECT_EQ(t.info, std::to_string(c.page) + "/" + std::to_string(c.total)) << where;
        EXPECT_EQ(t.barPosition, c.page) << where;
        EXPECT_EQ(t.percent, c.percent) << where;
        EXPECT_EQ(t.duration, c.duration) << where;
        EXPECT_EQ(t.hasRate, !c.perf.empty()) << where;
        EXPECT_EQ(t.perf, c.perf) << where;
        EXPECT_EQ(t.timeLeft, c.timeLeft) << where;
        EXPECT_EQ(t.gauge, c.gauge) << where;
    }
}

TEST(RenderProgressTexts, APageBeyondTheCountNeitherOverflowsNorGoesNegative) {
    // A blank last page that the page count does not count.
    const RenderProgressTexts t = renderProgressTexts(11, 10, 11'000);
    EXPECT_EQ(t.info, "11/10");
    EXPECT_EQ(t.barPosition, 10);
    EXPECT_EQ(t.percent, "100%");
    EXPECT_EQ(t.timeLeft, "Time left: 00");
    // No total at all.
    const RenderProgressTexts none = renderProgressTexts(1, 0, 2'000);
    EXPECT_EQ(none.percent, "0%");
    EXPECT_EQ(none.barPosition, 0);
    EXPECT_EQ(none.timeLeft, "Time left: 00");
}

class RenderWindow : public ::testing::Test {
protected:
    static RunProgressSetup setup(std::string info1 = {}) {
        RunProgressSetup s;
        s.caption = "Morvane version 9.39g - Rendering...";
        s.totalPages = 100;
        s.page = 1;
        s.info1 = std::move(info1);
        return s;
    }
    std::int64_t now_ = 0;
    TlRender::Clock clock() {
        return [this] { return now_; };
    }
};

TEST_F(RenderWindow, IsMadeHiddenWithItsCaptionRangeAndFirstPage) {
    TlRender w(setup("Direct printing..."), clock());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Morvane version 9.39g - Rendering...");
    EXPECT_EQ(w.size(), QSize(280, 93));
    EXPECT_EQ(w.ProgressBar1->minimum(), 0);
    EXPECT_EQ(w.ProgressBar1->maximum(), 100);
    EXPECT_EQ(w.ProgressBar1->value(), 1);
    EXPECT_EQ(w.INFO->text(), "1/100");
    EXPECT_EQ(w.Info1->text(), "Direct printing...");
    EXPECT_TRUE(w.Info2->text().isEmpty());
    EXPECT_TRUE(w.TimeLeft->text().isEmpty());
    EXPECT_EQ(w.findChild<QLabel*>("Percent"), w.Percent);
    EXPECT_EQ(w.findChild<QProgressBar*>("Gauge1"), w.Gauge1);
    w.show();
    EXPECT_TRUE(w.isVisible());
}

TEST_F(RenderWindow, PageChangesUpdateTheLabelsAndKeepTheRateUntilASecondHasGone) {
    TlRender w(setup(), clock());
    now_ = 90'000;
    w.setPage(30);
    EXPECT_EQ(w.ProgressBar1->value(), 30);
    EXPECT_EQ(w.INFO->text(), "30/100");
    EXPECT_EQ(w.Percent->text(), "30%");
    EXPECT_EQ(w.Duration->text(), "Time: 1:30");
    EXPECT_EQ(w.Perf->text(), "0 /s.");
    EXPECT_EQ(w.Gauge1->value(), 0);
    EXPECT_EQ(w.TimeLeft->text(), "Time left: 3:30");

    TlRender fresh(setup(), clock());
    now_ = 200;
    fresh.setPage(2);
    EXPECT_EQ(fresh.Duration->text(), "Time: 00");
    EXPECT_TRUE(fresh.Perf->text().isEmpty());
    EXPECT_TRUE(fresh.TimeLeft->text().isEmpty());
}

// The page numbers the window painted: the text of INFO each time the
// label was painted.
class PaintedPages : public QObject {
public:
    explicit PaintedPages(QLabel* info) : info_(info) { info->installEventFilter(this); }
    std::vector<std::string> pages;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == info_ && event->type() == QEvent::Paint) pages.push_back(info_->text().toStdString());
        return false;
    }

private:
    QLabel* info_;
};

TEST_F(RenderWindow, PaintsAtMostTenTimesASecondWhileItsLabelsTakeEveryPage) {
    // The pages painted while a shown window goes through 1000 pages at
    // msPerPage, with the run's message pump at every tenth page, until the
    // window goes.
    auto paintedPages = [this](int msPerPage) {
        RunProgressSetup s = setup();
        s.totalPages = 1000;
        auto w = std::make_unique<TlRender>(s, clock());
        PaintedPages painted(w->INFO);
        w->show();
        w->processMessages();
        painted.pages.clear();
        for (int p = 2; p <= 1000; ++p) {
            now_ += msPerPage;
            w->setPage(p);
            const std::string expected = std::to_string(p) + "/1000";
            if (w->INFO->text().toStdString() != expected) {
                ADD_FAILURE() << "INFO reads " << w->INFO->text().toStdString() << " at page " << p;
                break;
            }
            if (p % 10 == 0) w->processMessages();
        }
        w.reset();
        return painted.pages;
    };

    // A page a millisecond: one second of pages, painted at the first page
    // change, about ten times in that second, and at its last page before
    // the window goes.
    const std::vector<std::string> fast = paintedPages(1);
    ASSERT_GE(fast.size(), 2u);
    EXPECT_LE(fast.size(), 12u);
    EXPECT_EQ(fast.front(), "2/1000");
    EXPECT_EQ(fast.back(), "1000/1000");

    // A page every 150 ms: every page is painted, once.
    std::vector<std::string> everyPage;
    for (int p = 2; p <= 1000; ++p) everyPage.push_back(std::to_string(p) + "/1000");
    EXPECT_EQ(paintedPages(150), everyPage);
}

TEST_F(RenderWindow, TheFactoryMakesAWindowOnAMonotonicClock) {
    const std::unique_ptr<RunProgress> p = makeRenderProgress(setup("PDF direct export..."));
    auto* w = dynamic_cast<TlRender*>(p.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Info1->text(), "PDF direct export...");
    p->setPage(5);
    EXPECT_EQ(w->Duration->text(), "Time: 00");
    EXPECT_FALSE(p->isVisible());
    p->processMessages();
}

}  // namespace
