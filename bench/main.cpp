// lumeck_bench [PAGES] [--phase record|print|direct]
//
// Renders a generated report of PAGES pages (default 1000; 60 lines of text
// in three fonts with a few tags per line) and prints how many pages per
// second each way of output reaches, the peak memory per page and what a
// recorded page holds:
//   record  the pages recorded by the page printer only (PRINT=NO)
//   print   recorded, then printed at the end of the run to a virtual printer
//   direct  straight to the virtual printer (PRINT=DIRECT)
// Without --phase every phase runs in a process of its own, so that each
// peak memory is its own.
#include "report_generator.h"

#include "pageprinter/page_printer.h"
#include "platform/process.h"
#include "util/numbers.h"
#include "report/interpreter.h"
#include "report/output.h"

#include <QApplication>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Phase {
    const char* name;
    const char* options;
};

constexpr Phase phases[] = {
    {"record", "<PRINT=NO>"},
    {"print", ""},
    {"direct", "<PRINT=DIRECT>"},
};

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

long peakKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

int runPhase(const Phase& phase, int pages, int argc, char** argv) {
    const fs::path folder = fs::temp_directory_path() / ("lumeck-bench-" + std::to_string(getpid()));
    fs::create_directories(folder / "out");
    writeFile(folder / "printers.ini",
              "[Bench Printer]\ndpi = 600\npaper = A4\noffset = 100,100\nbins = Upper=1,Lower=2\n"
              "duplex = no\ncolor = yes\ncopies = yes\ndefault = yes\noutput = out\n");
    const fs::path report = folder / "bench.txt";
    writeFile(report, lumeck::bench::generateReport(pages, phase.options));
    setenv("LUMECK_PRINTERS", (folder / "printers.ini").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LUMECK_HEADLESS", "1", 1);

    QApplication app(argc, argv);
    const long before = peakKiB();
    const auto start = std::chrono::steady_clock::now();
    std::size_t recordedBytes = 0;  // what the recorded pages hold
    int recordedPages = 0;
    {
        lumeck::Interpreter interp;
        interp.reportFileName = report.string();
        lumeck::PagePrnt::ReportFileName = report.string();
        interp.viewerMode = true;
        lumeck::ensurePagePrinter(interp);
        interp.pagePrinter->ShowProgress = false;
        interp.FillFile();
        recordedPages = interp.pagePrinter->GetPageCount();
        for (int n = 1; n <= recordedPages; ++n) recordedBytes += interp.pagePrinter->GetPage(n)->Picture.byteSize();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long peak = peakKiB();
    std::error_code ec;
    fs::remove_all(folder, ec);

    // Memory per page: what the run added to the peak, shared by its pages.
    std::printf("%-7s %6d pages  %8.2f s  %9.1f pages/s  peak %8ld KiB  %7.2f KiB/page (%ld KiB before the run)\n",
                phase.name, pages, seconds, seconds > 0 ? pages / seconds : 0.0, peak,
                double(peak - before) / pages, before);
    if (recordedPages > 0)
        std::printf("        %d pages recorded, %.2f KiB a page\n", recordedPages,
                    double(recordedBytes) / recordedPages / 1024);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int pages = 1000;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--phase" && i + 1 < argc) {
            only = argv[++i];
        } else if (auto n = lumeck::parseInteger(a); n && *n > 0 && *n <= 1000000) {
            pages = int(*n);
        } else {
            std::cerr << "usage: lumeck_bench [PAGES] [--phase record|print|direct]\n";
            return 2;
        }
    }
    try {
        if (!only.empty()) {
            for (const Phase& phase : phases)
                if (only == phase.name) return runPhase(phase, pages, argc, argv);
            std::cerr << "lumeck_bench: unknown phase " << only << "\n";
            return 2;
        }
        // Each phase in a process of its own.
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        int failures = 0;
        for (const Phase& phase : phases) {
            auto result = lumeck::runAndWait(self, {std::to_string(pages), "--phase", phase.name});
            if (!result.started || result.exitCode != 0) {
                std::cerr << "lumeck_bench: phase " << phase.name << " failed" << (result.error.empty() ? "" : ": ")
                          << result.error << "\n";
                ++failures;
            }
        }
        return failures ? 1 : 0;
    } catch (const std::exception& e) {
        std::cerr << "lumeck_bench: " << e.what() << "\n";
        return 1;
    }
}
