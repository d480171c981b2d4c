// lumeck_bench [PAGES] [--phase record|print|progress|direct] [--level 1-9] [--report mixed|text]
//
// Renders a generated report of PAGES pages (default 1000; 60 lines of text:
// "mixed" in three fonts with a few tags per line, the default, or "text",
// plain Courier of 80 characters a line) and prints how many pages per
// second each way of output reaches and the peak memory per page:
//   record  the pages recorded by the page printer only (PRINT=NO)
//   print   recorded, then printed at the end of the run to a virtual printer
//   progress  as print, with the print progress dialog shown
//   direct  straight to the virtual printer (PRINT=DIRECT)
// The printing phases also print the size of the PDF the virtual printer
// wrote, with the zlib level of its streams (--level, else the writer's
// default). Without --phase every phase runs in a process of its own, so
// that each peak memory is its own, the printing ones at levels 1 and 6.
#include "report_generator.h"

#include "pageprinter/page_document.h"
#include "pdf/pdf_writer.h"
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
    bool progress = false;  // the print progress dialog is shown
};

constexpr Phase phases[] = {
    {"record", "<PRINT=NO>"},
    {"print", ""},
    {"progress", "", true},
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

// The size of the PDF files in the folder, in bytes.
std::uintmax_t pdfBytes(const fs::path& folder) {
    std::uintmax_t total = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".pdf") total += entry.file_size();
    return total;
}

int runPhase(const Phase& phase, int pages, bool textReport, int argc, char** argv) {
    const fs::path folder = fs::temp_directory_path() / ("lumeck-bench-" + std::to_string(getpid()));
    fs::create_directories(folder / "out");
    writeFile(folder / "printers.ini",
              "[Bench Printer]\ndpi = 600\npaper = A4\noffset = 100,100\nbins = Upper=1,Lower=2\n"
              "duplex = no\ncolor = yes\ncopies = yes\ndefault = yes\noutput = out\n");
    const fs::path report = folder / "bench.txt";
    writeFile(report, textReport ? lumeck::bench::generateTextReport(pages, phase.options)
                                 : lumeck::bench::generateReport(pages, phase.options));
    setenv("LUMECK_PRINTERS", (folder / "printers.ini").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("LUMECK_HEADLESS", "1", 1);

    QApplication app(argc, argv);
    const long before = peakKiB();
    const auto start = std::chrono::steady_clock::now();
    {
        lumeck::Interpreter interp;
        interp.reportFileName = report.string();
        lumeck::PagePrnt::ReportFileName = report.string();
        interp.viewerMode = true;
        lumeck::ensurePageDocument(interp).ShowProgress = phase.progress;
        interp.FillFile();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const long peak = peakKiB();
    const std::uintmax_t pdf = pdfBytes(folder / "out");
    std::error_code ec;
    fs::remove_all(folder, ec);

    // Memory per page: what the run added to the peak, shared by its pages.
    std::printf("%-7s %6d pages  %8.3f s  %9.1f pages/s  peak %8ld KiB  %7.2f KiB/page (%ld KiB before the run)",
                phase.name, pages, seconds, seconds > 0 ? pages / seconds : 0.0, peak,
                double(peak - before) / pages, before);
    if (pdf > 0)
        std::printf("  pdf %7.2f KiB/page at zlib level %d", double(pdf) / 1024 / pages,
                    lumeck::pdf::compressionLevel());
    std::printf("\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int pages = 1000;
    int level = 0;  // the writer's default
    bool textReport = false;
    std::string only;
    auto usage = [] {
        std::cerr << "usage: lumeck_bench [PAGES] [--phase record|print|progress|direct] [--level 1-9] [--report mixed|text]\n";
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const std::string value = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--phase" && i + 1 < argc) {
            only = argv[++i];
        } else if (a == "--level" && i + 1 < argc) {
            auto n = lumeck::parseInteger(argv[++i]);
            if (!n || *n < 1 || *n > 9) return usage();
            level = int(*n);
        } else if (a == "--report" && (value == "mixed" || value == "text")) {
            textReport = argv[++i] == std::string("text");
        } else if (auto n = lumeck::parseInteger(a); n && *n > 0 && *n <= 1000000) {
            pages = int(*n);
        } else {
            return usage();
        }
    }
    if (level > 0) lumeck::pdf::setCompressionLevel(level);
    try {
        if (!only.empty()) {
            for (const Phase& phase : phases)
                if (only == phase.name) return runPhase(phase, pages, textReport, argc, argv);
            std::cerr << "lumeck_bench: unknown phase " << only << "\n";
            return 2;
        }
        // Each phase in a process of its own; the printing ones at both levels
        // unless one was asked for.
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        int failures = 0;
        for (const Phase& phase : phases) {
            const bool printing = std::string(phase.name) != "record";
            std::vector<int> levels = {level};
            if (printing && level == 0) levels = {1, 6};
            for (int l : levels) {
                std::vector<std::string> args = {std::to_string(pages), "--phase", phase.name, "--report",
                                                 textReport ? "text" : "mixed"};
                if (printing && l > 0) args.insert(args.end(), {"--level", std::to_string(l)});
                auto result = lumeck::runAndWait(self, args);
                if (!result.started || result.exitCode != 0) {
                    std::cerr << "lumeck_bench: phase " << phase.name << " failed" << (result.error.empty() ? "" : ": ")
                              << result.error << "\n";
                    ++failures;
                }
            }
        }
        return failures ? 1 : 0;
    } catch (const std::exception& e) {
        std::cerr << "lumeck_bench: " << e.what() << "\n";
        return 1;
    }
}
