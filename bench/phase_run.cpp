#include "phase_run.h"

#include "pageprinter/page_document.h"
#include "pdf/pdf_writer.h"
#include "pageprinter/page_printer.h"
#include "preview/preview_window.h"
#include "preview/progress_window.h"
#include "report/interpreter.h"
#include "report/output.h"
#include "util/numbers.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <malloc.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace lumeck::bench {

namespace {

// The peak resident set of this program since it started (getrusage would
// also count the bench's, from before the exec).
long peakKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    throw std::runtime_error("no VmHWM in /proc/self/status");
}

double cpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

std::size_t heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

template <class Page>
concept TellsItsSize = requires(const Page& page) { page.byteSize(); };

// The memory a recorded page takes: Metafile::byteSize() where the engine
// has it, otherwise what a copy of the page takes on the heap (a copy holds
// its buffers without spare capacity, as a finished page does).
template <class Page>
double recordedBytes(const Page& page) {
    if constexpr (TellsItsSize<Page>) {
        return double(page.byteSize());
    } else {
        const std::size_t before = heapInUse();
        const Page copy(page);
        return double(heapInUse() - before + sizeof copy);
    }
}

double meanRecordedBytes(const TPageDocument& pages) {
    const int count = pages.PageList.Count();
    if (count == 0) return 0;
    double sum = 0;
    for (int i = 0; i < count; ++i) sum += recordedBytes(pages.PageList.Items(i)->Picture);
    return sum / count;
}

// The interpreter of a phase, set up as the viewer sets up its run.
void runAsViewer(Interpreter& interp, EngineContext& context, const std::string& report) {
    interp.reportFileName = report;
    context.pagePrnt.ReportFileName = report;
    interp.viewerMode = true;
    interp.progressFactory = makeRenderProgress;
}

}  // namespace

const char* recordedPageMeasure() {
    return TellsItsSize<Metafile> ? "Metafile::byteSize()" : "the heap a copy of the page takes";
}

int runPhase(const std::string& report, int zlibLevel, int argc, char** argv) {
    QApplication app(argc, argv);
    if (zlibLevel > 0) pdf::setCompressionLevel(zlibLevel);
    const long before = peakKiB();
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const double cpuStart = cpuSeconds();
    EngineContext context(HostCapabilities::viewer());
    Interpreter interp(context);
    runAsViewer(interp, context, report);
    TPageDocument& pages = ensurePageDocument(interp);
    pages.ShowProgress = true;
    interp.FillFile();
    const auto end = Clock::now();
    const double cpu = cpuSeconds() - cpuStart;
    const long peak = peakKiB();  // before the pages are measured: a copy of one must not count
    const double pageBytes = meanRecordedBytes(pages);
    const double measuring = std::chrono::duration<double>(Clock::now() - end).count();
    // The numbers are written locale-free: QApplication has set the user's locale.
    std::cout << "seconds=" << formatDouble(std::chrono::duration<double>(end - start).count())
              << " cpu_seconds=" << formatDouble(cpu) << " measuring_seconds=" << formatDouble(measuring) << " peak_kib=" << formatInteger(peak)
              << " before_kib=" << formatInteger(before) << " pages=" << formatInteger(pages.PageList.Count())
              << " page_bytes=" << formatDouble(pageBytes) << "\n";
    return 0;
}

namespace {

// Counts the paints of a widget; a paint counted has been handled once the
// event loop's turn that delivered it is over.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// Turns the event loop until done() or a minute has gone; false on the latter.
template <class Done>
bool turnUntil(Done done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

}  // namespace

int runPreviewPhase(const std::string& report, int argc, char** argv) {
    QApplication app(argc, argv);
    EngineContext context(HostCapabilities::viewer());
    Interpreter interp(context);
    runAsViewer(interp, context, report);
    interp.forcePreview = true;
    using Clock = std::chrono::steady_clock;
    double openSeconds = -1, changeSeconds = -1;
    std::size_t heapBefore = 0, heapAfter = 0;
    long peak = 0;
    int pages = 0;
    interp.showPreview = [&](Interpreter& run) {
        heapBefore = heapInUse();
        const auto start = Clock::now();
        TForm2 window(run);
        PaintCounter counter(window.Preview->Surface());
        window.show();
        if (!turnUntil([&] { return counter.paints > 0; })) return;
        openSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        // Let the window settle: its first refresh and the zoom it shows.
        turnUntil([&] { return !window.ZoomTimer->isActive() && !run.previewOptions.firstActivation; });
        QTimer pause;
        pause.setSingleShot(true);
        pause.start(200);
        turnUntil([&] { return !pause.isActive(); });
        counter.paints = 0;
        const auto pressed = Clock::now();
        window.btnNextPageClick();
        if (!turnUntil([&] { return counter.paints > 0 && window.Preview->GetPageNumber() == 2; })) return;
        changeSeconds = std::chrono::duration<double>(Clock::now() - pressed).count();
        pages = window.Preview->GetPageCount();
        heapAfter = heapInUse();
        peak = peakKiB();
        window.close();
    };
    interp.FillFile();
    if (openSeconds < 0 || changeSeconds < 0) {
        std::cerr << "the preview window painted no page within a minute\n";
        return 1;
    }
    std::cout << "open_seconds=" << formatDouble(openSeconds) << " change_seconds=" << formatDouble(changeSeconds)
              << " window_kib=" << formatDouble((double(heapAfter) - double(heapBefore)) / 1024)
              << " peak_kib=" << formatInteger(peak) << " pages=" << formatInteger(pages) << "\n";
    return 0;
}

std::map<std::string, double> parseFigures(const std::string& line) {
    std::map<std::string, double> figures;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        const auto eq = word.find('=');
        if (eq == std::string::npos) continue;
        if (auto value = parseDouble(std::string_view(word).substr(eq + 1))) figures[word.substr(0, eq)] = *value;
    }
    return figures;
}

}  // namespace lumeck::bench
