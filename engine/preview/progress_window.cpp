/*
 * Shows how far a run has got in a small tool window of fixed size. Each page number passed to
 * setPage goes with the total and the clock's reading through renderProgressTexts, which touches
 * no widget, and the results go into the labels and bars with their updates off. Painting is a
 * separate step, paintNow, which setPage takes only when enough time has gone. unpainted_ marks
 * texts still waiting for it, and show and the destructor catch up on them. Times count from the
 * start of the clock, which the caller may supply.
 */
#include "progress_window.h"

#include "platform/text_codec.h"
#include "util/numbers.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace lumeck {

namespace {

// "m:ss" with the minutes only when there are any, else "ss".
std::string minutesAndSeconds(long long seconds) {
    char buffer[48];
    // The precision pads the seconds with a zero: 65 gives "1:05" and 5 gives "05". Hours are not
    // split off, so 3600 gives "60:00".
    if (seconds / 60 > 0) std::snprintf(buffer, sizeof buffer, "%lld:%.2lld", seconds / 60, seconds % 60);
    else std::snprintf(buffer, sizeof buffer, "%.2lld", seconds % 60);
    return buffer;
}

// Colours of the form as the original platform writes them ($00BBGGRR).
QColor bgr(unsigned value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

// The translucent background lets the window's gradient show behind the text. The parent owns the
// label, and the fixed geometry relies on the window keeping its size.
QLabel* label(QWidget* parent, const char* name, int x, int y, int w, int h) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setGeometry(x, y, w, h);
    return l;
}

// Changes only the role a label draws its text with; the other colours of its palette stay.
void setColour(QLabel* l, const QColor& colour) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
}

}  // namespace

// The page is taken as it comes: info shows it unchanged even beyond the total, while the bar, the
// percentage and the time left are held within their limits.
RenderProgressTexts renderProgressTexts(int page, int totalPages, std::int64_t elapsedMs) {
    RenderProgressTexts t;
    // The inner max keeps the upper bound from falling below 0, as std::clamp needs its bounds in
    // order.
    t.barPosition = std::clamp(page, 0, std::max(totalPages, 0));
    t.info = std::to_string(page) + "/" + std::to_string(totalPages);
    // A last blank page that the page count left out must not read above
    // 100%, nor give a negative time left.
    const long long percent = totalPages > 0 ? roundHalfEven(static_cast<double>(page) / totalPages * 100.0) : 0;
    t.percent = std::to_string(std::clamp(percent, 0LL, 100LL)) + "%";
    // 400 ms counts as 0 seconds and 1400 ms as 1. The test below also keeps the rate from
    // dividing by zero.
    const long long s = roundHalfEven(static_cast<double>(std::max<std::int64_t>(elapsedMs, 0)) / 1000.0);
    t.duration = "Time: " + minutesAndSeconds(s);
    if (s > 0) {
        t.hasRate = true;
        const long long rate = roundHalfEven(static_cast<double>(page) / static_cast<double>(s));
        t.perf = std::to_string(rate) + " /s.";
        // Only the gauge is capped: 250 pages in one second fill it at 100 while the text reads
        // "250 /s.".
        t.gauge = static_cast<int>(std::clamp(rate, 0LL, 100LL));
        // The time per page so far, times the pages to go: page 30 of 100 after 90 s gives 90 / 30
        // * 70 = 210 s, shown as "3:30".
        const long long left =
            page > 0 ? roundHalfEven(static_cast<double>(s) / page * (totalPages - page)) : 0;
        t.timeLeft = "Time left: " + minutesAndSeconds(std::max(left, 0LL));
    }
    return t;
}

TlRender::TlRender(const RunProgressSetup& setup, Clock clock)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), totalPages_(setup.totalPages) {
    setObjectName(QStringLiteral("lRender"));
    // The window belongs to the holder of the pointer that makeRenderProgress returns, so closing
    // it must not delete it as well.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(280, 93);
    setWindowTitle(toQString(setup.caption));
    QFont base(QStringLiteral("MS Sans Serif"));
    base.setPixelSize(11);
    setFont(base);

    QFont bold(QStringLiteral("Arial"));
    bold.setPixelSize(13);
    bold.setBold(true);
    const QColor light = bgr(15921906);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(16, 16, 257, 17);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: 1px solid black; }"
                                               "QProgressBar::chunk { background: %2; }")
                                    .arg(bgr(8404992).name(), bgr(12615808).name()));

    Percent = label(this, "Percent", 16, 0, 60, 16);
    Percent->setFont(bold);
    setColour(Percent, light);
    INFO = label(this, "INFO", 200, 0, 73, 16);
    INFO->setFont(bold);
    setColour(INFO, light);
    Duration = label(this, "Duration", 43, 39, 102, 17);
    TimeLeft = label(this, "TimeLeft", 43, 56, 110, 17);
    Perf = label(this, "Perf", 43, 72, 38, 17);
    for (QLabel* l : {Duration, TimeLeft, Perf}) setColour(l, Qt::white);

    Gauge1 = new QProgressBar(this);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setOrientation(Qt::Vertical);
    Gauge1->setGeometry(16, 40, 17, 41);
    Gauge1->setRange(0, 100);
    Gauge1->setValue(0);
    Gauge1->setTextVisible(false);
    Gauge1->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: 1px solid black; }"
                                         "QProgressBar::chunk { background: %2; }")
                              .arg(bgr(14876397).name(), bgr(8454016).name()));

    QFont underlined(QStringLiteral("Arial"));
    underlined.setPixelSize(11);
    underlined.setUnderline(true);
    Info1 = label(this, "Info1", 160, 40, 113, 15);
    Info2 = label(this, "Info2", 160, 56, 113, 15);
    for (QLabel* l : {Info1, Info2}) {
        l->setFont(underlined);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setColour(l, Qt::white);
    }

    // A total of 0 or less gives the range 0 to 0, which Qt shows as a busy bar without a
    // position.
    ProgressBar1->setRange(0, std::max(totalPages_, 0));
    ProgressBar1->setValue(std::clamp(setup.page, 0, std::max(totalPages_, 0)));
    INFO->setText(QString::number(setup.page) + QLatin1Char('/') + QString::number(totalPages_));
    if (!setup.info1.empty()) Info1->setText(toQString(setup.info1));

    if (clock) {
        clock_ = std::move(clock);
    } else {
        // The lambda shares the timer's ownership, so the timer lives as long as clock_ or any
        // copy of it.
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        clock_ = [started] { return static_cast<std::int64_t>(started->elapsed()); };
    }

    // For 280 by 93 pixels the centre of rect() is (139, 46), so the corner goes that far left of
    // and above the screen's centre. Without a screen the position is left alone.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    processMessages();
}

// Runs before the QWidget base deletes the labels and bars, so they can still be painted here.
TlRender::~TlRender() {
    // The last page the run reached is seen before the window closes.
    if (unpainted_) paintNow(clock_());
}

// After a setPage whose paint was held back the parts still have their updates off and would not
// be drawn with the window, so paintNow turns them on first.
void TlRender::show() {
    if (unpainted_) paintNow(clock_());
    QWidget::show();
}

// The class name is needed: a plain isVisible() would call this function again without end.
bool TlRender::isVisible() const { return QWidget::isVisible(); }

void TlRender::setPage(int page) {
    const std::int64_t now = clock_();
    const RenderProgressTexts t = renderProgressTexts(page, totalPages_, now);
    // The labels and bars take the texts without asking to be painted: with
    // their updates off, a change queues no paint for the run's next message
    // pump. The window itself keeps painting when the desktop asks it to.
    setPartsUpdating(false);
    ProgressBar1->setValue(t.barPosition);
    INFO->setText(QString::fromStdString(t.info));
    Percent->setText(QString::fromStdString(t.percent));
    Percent->adjustSize();
    Duration->setText(QString::fromStdString(t.duration));
    if (t.hasRate) {
        Perf->setText(QString::fromStdString(t.perf));
        Gauge1->setValue(t.gauge);
        TimeLeft->setText(QString::fromStdString(t.timeLeft));
    }
    unpainted_ = true;
    // After a paint at 1000 ms, a page at 1060 waits and one at 1100 is painted. painted_ lets the
    // first page through even when the clock is still below the interval.
    if (!painted_ || now - paintedAt_ >= repaintIntervalMs) paintNow(now);
}

void TlRender::setPartsUpdating(bool on) {
    for (QWidget* part : std::initializer_list<QWidget*>{ProgressBar1, Percent, INFO, Duration, TimeLeft, Perf, Gauge1,
                                                         Info1, Info2})
        part->setUpdatesEnabled(on);
}

// Updates must be on before repaint, or the parts would be left out. repaint draws at once instead
// of queueing an event, and the next interval counts from the reading the caller took.
void TlRender::paintNow(std::int64_t now) {
    setPartsUpdating(true);
    repaint();
    painted_ = true;
    paintedAt_ = now;
    unpainted_ = false;
}

void TlRender::processMessages() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

// Qt paints the window before its children, so the gradient lies behind the labels and bars.
void TlRender::paintEvent(QPaintEvent*) {
    // The background runs from silver at the top to black at the bottom.
    QPainter painter(this);
    QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
    gradient.setColorAt(0, QColor(192, 192, 192));
    gradient.setColorAt(1, Qt::black);
    painter.fillRect(rect(), gradient);
}

// The window comes back hidden, with the default clock already running.
std::unique_ptr<RunProgress> makeRenderProgress(const RunProgressSetup& setup) {
    return std::make_unique<TlRender>(setup);
}

}  // namespace lumeck
