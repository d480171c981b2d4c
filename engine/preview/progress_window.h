// The rendering progress window: while a long report is drawn it shows the
// page out of the total, the percentage, the elapsed time, the rate in
// pages per second, the time left, and whether the pages go straight to
// the printer or to a PDF. The run makes it (through the factory below),
// shows it at a form feed of a long report and updates it at every page
// change.
#pragma once

#include "report/interpreter.h"

#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QLabel;
class QProgressBar;

namespace lumeck {

// The texts of the window for page `page` of `totalPages` after
// `elapsedMs` milliseconds.
struct RenderProgressTexts {
    int barPosition = 0;     // ProgressBar1
    std::string info;        // "30/100"
    std::string percent;     // "30%"
    std::string duration;    // "Time: 1:30"
    // The rate and time left exist once a whole second (rounded) has gone;
    // before that the window keeps what it showed.
    bool hasRate = false;
    std::string perf;        // "0 /s."
    int gauge = 0;           // pages per second, at most 100
    std::string timeLeft;    // "Time left: 3:30"
};
RenderProgressTexts renderProgressTexts(int page, int totalPages, std::int64_t elapsedMs);

// The form. Its parts carry the names the rest of the system knows them by.
//
// A run can pass thousands of pages a second, so the window is not painted
// for every page: the labels take the texts of every page, but the window
// is painted again only when a tenth of a second has gone on its clock
// since it was last painted. The first page change is painted at once, and
// a page not painted yet is painted before the window goes away.
class TlRender : public QWidget, public RunProgress {
    Q_OBJECT
public:
    // Milliseconds since the window was made; the default is a monotonic
    // clock, so a run that spans midnight keeps counting.
    using Clock = std::function<std::int64_t()>;

    explicit TlRender(const RunProgressSetup& setup, Clock clock = {});
    ~TlRender() override;

    // RunProgress
    void show() override;
    bool isVisible() const override;
    void setPage(int page) override;
    void processMessages() override;

    int totalPages() const { return totalPages_; }

    // The least time between two paints while pages go by.
    static constexpr std::int64_t repaintIntervalMs = 100;

    QProgressBar* ProgressBar1;
    QLabel* Percent;
    QLabel* INFO;
    QLabel* Duration;
    QLabel* TimeLeft;
    QLabel* Perf;
    QProgressBar* Gauge1;
    QLabel* Info1;
    QLabel* Info2;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Turns the updates of the labels and bars on or off.
    void setPartsUpdating(bool on);
    // Lets the labels and bars paint again and paints the window now.
    void paintNow(std::int64_t now);

    int totalPages_ = 0;
    Clock clock_;
    bool painted_ = false;      // a page change has been painted
    std::int64_t paintedAt_ = 0;
    bool unpainted_ = false;    // the labels hold texts not painted yet
};

// The factory the viewer program and the print library install for their
// runs.
std::unique_ptr<RunProgress> makeRenderProgress(const RunProgressSetup& setup);

}  // namespace lumeck
