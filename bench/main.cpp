// lumeck_bench [PAGES] [--runs K]
//
// Measures, in one run, the speed and memory figures Lumeck's goals are
// stated in, beside enscript+ps2pdf on the same input, and prints them as
// one table with a goal column (PASS or MISS).
//
// The input is the plain report: PAGES pages (default 1000) of 60 lines of
// 80 printable ASCII characters with form feeds between them. enscript
// reads the same text and sets the same pages (Courier 12 at 6 lines an
// inch on A4, the columns where ours stand); ps2pdf turns its PostScript
// into PDF, the two as one pipeline. Each of our phases runs in a process
// of its own, so that its peak memory is its own, and runs the report as the
// viewer does (the rendering progress window and the print progress dialog
// shown, offscreen) to a virtual printer in a temporary folder:
//   record                   the pages recorded only (PRINT=NO)
//   record, style change     the same words, each inside a style, colour or
//                            size tag, recorded only
//   record and print         recorded, then printed at the end of the run,
//                            at zlib level 1 and 6 (and the default, if other)
//   direct                   straight to the printer (PRINT=DIRECT), at PAGES
//                            and at 4 x PAGES pages: memory must stay flat
//   three fonts with tags    lines in three fonts with style, colour and size
//                            tags, recorded and printed
//   preview                  the plain report of 100 and of 10,000 pages shown
//                            in the preview window (-PREVIEW): the time from
//                            the end of the run to the first painted page, and
//                            of one page change
//   layout                   pages of a title, a table in character columns
//                            with a band, rules and a box, and a justified
//                            paragraph flowing through chained frames and
//                            over the page break (AUTO); recorded only, and
//                            recorded and printed
//   justified paragraphs     each page's words as one justified paragraph in
//                            a frame, recorded only
// Every PDF is checked to hold the pages it should.
//
// The goals: opening the preview of 10,000 pages takes no longer than twice
// that of 100 pages and a tenth of a second (the window draws no page and
// no thumbnail it does not show), and adds no memory a page; recording and printing (at the default zlib level) takes at
// most 0.125 of enscript+ps2pdf's wall time and writes a PDF no larger a
// page than theirs; direct printing stays flat in memory; a recorded plain
// page takes at most 6 KB and a page with a style change on every word at
// most 20 KB. They may not be met yet: a MISS leaves the exit code 0; a
// phase that fails makes it 1.
//
// How each figure is measured is in the notes printed under the table
// (`notes` below).
//
// --runs K runs every phase K times and keeps the fastest run of each.
// --phase REPORT [--zlib L] [--preview] runs one report in this process and
// writes its figures as one line (how the bench runs its phases).
#include "child_processes.h"
#include "phase_run.h"
#include "report_generator.h"
#include "results_table.h"

#include "pdf/pdf_writer.h"
#include "util/numbers.h"

#include <qpdf/QPDF.hh>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using namespace lumeck::bench;

constexpr const char* usage =
    "usage: lumeck_bench [PAGES] [--runs K]\n"
    "       lumeck_bench --phase REPORT [--zlib L] [--preview]\n"
    "\n"
    "Prints the speed and memory figures of Lumeck's goals in one table, beside\n"
    "enscript+ps2pdf on the same plain report of PAGES pages (default 1000) of 60\n"
    "lines of 80 characters: recording, recording and printing (zlib levels 1 and 6),\n"
    "direct printing at PAGES and 4 x PAGES pages, the bytes of a recorded plain page\n"
    "and of a page with a style change on every word, and the PDF bytes a page; the\n"
    "same measures of reports with tags: fonts, justified frames and a layout of\n"
    "columns, frames, rules and boxes; and the preview window's first page and page\n"
    "change at 100 and 10,000 pages.\n"
    "Every phase runs in a process of its own; the goal column says PASS or MISS.\n"
    "\n"
    "  PAGES            pages of the report (default 1000)\n"
    "  --runs K         run every phase K times and keep the fastest (default 1)\n"
    "  --phase REPORT   run one report in this process and print its figures\n"
    "                   (how the bench runs each phase)\n"
    "  --zlib L         with --phase: the PDF writers' zlib level, 1 to 9\n"
    "  --preview        with --phase: show the report in the preview window\n"
    "\n"
    "How each figure is measured is told under the table.\n";

// How the figures are measured, printed under the table.
constexpr const char* notes[] = {
    "wall s      ours: the report run in its process; theirs: both processes, start to end",
    "process s   from the start of the process(es) to the end (ours: less the page sizes' measuring)",
    "CPU s       user and system time of the run, or of both processes (by GNU time): load moves it less",
    "pages/s     pages over wall s",
    "peak KiB    the peak resident set (ours: VmHWM; theirs: the sum of both processes', by GNU time)",
    "KiB/page    what the run added to the peak, a page",
    "ratio       wall s over enscript+ps2pdf's",
    "PDF B/page  the PDF's size over its pages (every PDF is checked to hold them)",
};

// The goals.
constexpr double wallRatioGoal = 0.125;     // record and print against enscript+ps2pdf
constexpr double plainPageGoal = 6000;      // bytes of a recorded plain text page
constexpr double styledPageGoal = 20000;    // bytes of a page with a style change on every word
// Direct printing is flat when four times the pages raise its peak by less
// than this a page: room for the PDF writer's few object offsets a page,
// none for anything of the page itself (several KiB compressed).
constexpr double flatKiBPerPageGoal = 0.5;
// The preview's pages: a small and a long report.
constexpr int previewPagesSmall = 100;
constexpr int previewPagesLong = 10000;

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string loadAverage() {
    std::istringstream in(readFile("/proc/loadavg"));
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// The PDF's bytes a page, once it is checked to hold `pages` pages; throws
// when it cannot be read or holds another number.
double pdfBytesPerPage(const fs::path& pdf, int pages) {
    QPDF document;
    document.processFile(pdf.c_str());
    const auto count = document.getAllPages().size();
    if (count != std::size_t(pages))
        throw std::runtime_error(pdf.filename().string() + " holds " + std::to_string(count) + " pages, not " +
                                 std::to_string(pages));
    return double(fs::file_size(pdf)) / pages;
}

// What GNU time measured of one program: its peak resident set and the
// processor time it took.
struct TimeFigures {
    long peakKiB = 0;
    double cpuSeconds = 0;
};

// The last line GNU time wrote into the file, in the format below.
constexpr const char* timeFormat = "%M %U %S";
TimeFigures readTimeFigures(const fs::path& file) {
    std::istringstream lines(readFile(file));
    std::string last;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) last = line;
    std::istringstream words(last);
    std::string peak, user, system;
    words >> peak >> user >> system;
    const auto kib = lumeck::parseInteger(peak);
    const auto userSeconds = lumeck::parseDouble(user), systemSeconds = lumeck::parseDouble(system);
    if (!kib || !userSeconds || !systemSeconds)
        throw std::runtime_error("no figures of GNU time in " + file.string() + ": " + last);
    return {long(*kib), *userSeconds + *systemSeconds};
}

fs::path onlyPdfIn(const fs::path& folder) {
    std::vector<fs::path> pdfs;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".pdf") pdfs.push_back(entry.path());
    if (pdfs.size() != 1)
        throw std::runtime_error("the printer's folder holds " + std::to_string(pdfs.size()) + " PDF files, not 1");
    return pdfs.front();
}

struct Phase {
    std::string label;
    fs::path report;
    int pages = 0;
    int zlibLevel = 0;      // 0: the writers' default
    bool prints = true;     // writes a PDF to the virtual printer
};

class Bench {
public:
    Bench(int pages, int runs) : pages_(pages), runs_(runs) {
        std::string pattern = (fs::temp_directory_path() / "lumeck-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a folder in " + pattern);
        folder_ = pattern;
        fs::create_directories(out());
        writeFile(folder_ / "printers.ini",
                  "[Bench Printer]\ndpi = 600\npaper = A4\noffset = 100,100\nbins = Upper=1,Lower=2\n"
                  "duplex = no\ncolor = yes\ncopies = yes\ndefault = yes\noutput = out\n");
        setenv("LUMECK_PRINTERS", (folder_ / "printers.ini").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("LUMECK_HEADLESS", "1", 1);
    }
    ~Bench() {
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    // Runs every phase and prints the table; false when a phase failed.
    bool run(std::ostream& log) {
        log << "lumeck_bench: " << pages_ << " pages of " << linesPerPage << " lines of " << charactersPerLine
            << " characters, " << (runs_ > 1 ? "fastest of " + std::to_string(runs_) + " runs, " : "")
            << "load average " << loadAverage() << " at the start (" << sysconf(_SC_NPROCESSORS_ONLN)
            << " CPUs)\n\n";
        const fs::path text = folder_ / "plain.txt";
        writeFile(text, plainText(pages_));
        std::vector<Row> rows;
        rows.push_back(competitor(text));
        const double reference = rows.back().failure.empty() ? rows.back().seconds : 0;
        const std::optional<double> theirPdf = rows.back().pdfBytesPerPage;

        Row plain = ours({"record", report("record", plainReport(pages_, "<PRINT=NO>")), pages_, 0, false});
        if (plain.pageBytes) check(plain, *plain.pageBytes <= plainPageGoal, format("page<=%g KB", plainPageGoal / 1000));
        rows.push_back(plain);
        Row styled = ours({"record, style change on every word",
                           report("style", styleChangeReport(pages_, "<PRINT=NO>")), pages_, 0, false});
        if (styled.pageBytes) check(styled, *styled.pageBytes <= styledPageGoal, format("page<=%g KB", styledPageGoal / 1000));
        rows.push_back(styled);
        rows.push_back(ours({"record, layout", report("layout", layoutReport(pages_, "<PRINT=NO>")), pages_, 0, false}));

        // Record and print at zlib levels 1 and 6; the goals are those of the
        // writers' default level.
        const fs::path printed = report("print", plainReport(pages_, ""));
        const int defaultLevel = lumeck::pdf::compressionLevel();
        for (int level : std::set<int>{1, 6, defaultLevel}) {
            Row row = ours({"record and print, zlib " + std::to_string(level) +
                                (level == defaultLevel ? " (default)" : ""),
                            printed, pages_, level});
            if (level == defaultLevel && row.failure.empty()) {
                check(row, reference > 0 && row.seconds / reference <= wallRatioGoal,
                      "ratio<=" + format("%.3f", wallRatioGoal));
                check(row, theirPdf && row.pdfBytesPerPage && *row.pdfBytesPerPage <= *theirPdf,
                      "PDF<=enscript+ps2pdf");
            }
            rows.push_back(row);
        }
        rows.push_back(ours({"record and print, layout", report("layout-print", layoutReport(pages_, "")), pages_}));

        Row direct = ours({"direct", report("direct", plainReport(pages_, "<PRINT=DIRECT>")), pages_});
        rows.push_back(direct);
        const int longPages = 4 * pages_;
        Row directLong = ours({"direct, 4 x the pages", report("direct-long", plainReport(longPages, "<PRINT=DIRECT>")),
                               longPages});
        if (direct.failure.empty() && directLong.failure.empty()) {
            const double growth = double(directLong.peakKiB - direct.peakKiB) / (longPages - pages_);
            check(directLong, growth <= flatKiBPerPageGoal,
                  "flat (" + format("%+.3f", growth) + " KiB/page from " + std::to_string(pages_) + " to " +
                      std::to_string(longPages) + " pages, <=" + format("%.1f", flatKiBPerPageGoal) + ")");
        }
        rows.push_back(directLong);
        rows.push_back(ours({"record and print, three fonts with tags", report("tagged", taggedReport(pages_, "")),
                             pages_}));
        rows.push_back(ours({"record, justified paragraphs in a frame",
                             report("justified", justifiedReport(pages_, "<PRINT=NO>")), pages_, 0, false}));

        // The preview window: its first page and a page change.
        std::vector<std::pair<Row, Row>> previews;
        double windowKiB[2] = {0, 0};
        const int previewPages[2] = {previewPagesSmall, previewPagesLong};
        for (int i = 0; i < 2; ++i)
            previews.push_back(previewRows(previewPages[i],
                                           report("preview-" + std::to_string(previewPages[i]), plainReport(previewPages[i], "")),
                                           windowKiB[i]));
        Row& openSmall = previews[0].first;
        Row& openLong = previews[1].first;
        if (openSmall.failure.empty() && openLong.failure.empty()) {
            check(openLong, openLong.seconds <= 2 * openSmall.seconds + 0.1,
                  format("open<=2x%d pages+0.1s", previewPagesSmall));
            const double growth = (windowKiB[1] - windowKiB[0]) / (previewPagesLong - previewPagesSmall);
            openLong.kibPerPage = growth;
            check(openLong, growth <= flatKiBPerPageGoal,
                  "no page copies (" + format("%+.3f", growth) + " KiB/page from " + std::to_string(previewPagesSmall) +
                      " to " + std::to_string(previewPagesLong) + " pages, <=" + format("%.1f", flatKiBPerPageGoal) + ")");
        }
        for (auto& [open, change] : previews) {
            rows.push_back(open);
            rows.push_back(change);
        }

        printTable(log, rows, reference);
        log << "\n";
        for (const char* note : notes) log << note << "\n";
        log << "page B      a recorded page, by " << recordedPageMeasure() << "\n"
            << "preview     wall s: from the end of the run to the first painted page, or of one page change\n"
            << "            (the window's 50 ms refresh included); KiB/page: the rise of the heap the window holds\n"
            << "            from " << previewPagesSmall << " to " << previewPagesLong << " pages, a page\n"
            << "flat        the rise of direct printing's peak from " << pages_ << " to " << 4 * pages_
            << " pages, a page\n";
        log << "\nload average " << loadAverage() << " at the end\n";
        return std::all_of(rows.begin(), rows.end(), [](const Row& r) { return r.failure.empty(); });
    }

private:
    fs::path out() const { return folder_ / "out"; }

    fs::path report(const std::string& name, const std::string& text) const {
        const fs::path path = folder_ / (name + ".rep");
        writeFile(path, text);
        return path;
    }

    static void check(Row& row, bool met, const std::string& what) { row.goals.push_back({what, met}); }

    // The fastest of the runs; a failing run ends the phase.
    template <class RunOnce>
    Row fastest(const std::string& label, int pages, RunOnce runOnce) {
        Row best;
        for (int i = 0; i < runs_; ++i) {
            Row row;
            row.label = label;
            row.pages = pages;
            try {
                runOnce(row);
            } catch (const std::exception& e) {
                row.failure = e.what();
            }
            if (!row.failure.empty()) return row;
            if (i == 0 || row.seconds < best.seconds) best = row;
        }
        return best;
    }

    Row competitor(const fs::path& text) {
        const fs::path ps2pdfOut = folder_ / "enscript.pdf";
        const fs::path errors = folder_ / "enscript.err";
        const fs::path enscriptTime = folder_ / "enscript.time", ps2pdfTime = folder_ / "ps2pdf.time";
        // GNU time measures each one's peak resident set and processor time.
        auto timed = [](const fs::path& figures, std::vector<std::string> command) {
            command.insert(command.begin(), {std::string("--format=") + timeFormat, "--output=" + figures.string()});
            return command;
        };
        return fastest("enscript+ps2pdf", pages_, [&](Row& row) {
            fs::remove(errors);
            // Courier 12 with no space between the lines is 6 lines an inch;
            // the margins put the 80 columns where ours stand on A4 (enscript
            // adds 5 points of its own on either side). The form feeds end the
            // pages: 60 lines leave room on the page.
            const Finished f = runPipeline(
                "time",
                timed(enscriptTime, {"enscript", "--quiet", "--no-header", "--media=A4", "--font=Courier12",
                                     "--baselineskip=0", "--margins=7:0:8:8", "--output=-", text.string()}),
                "time", timed(ps2pdfTime, {"ps2pdf", "-", ps2pdfOut.string()}), errors.string());
            if (!f.ok) throw std::runtime_error(f.failure + ": " + readFile(errors));
            row.seconds = row.processSeconds = f.seconds;
            const TimeFigures enscript = readTimeFigures(enscriptTime), ps2pdf = readTimeFigures(ps2pdfTime);
            row.peakKiB = enscript.peakKiB + ps2pdf.peakKiB;
            row.cpuSeconds = enscript.cpuSeconds + ps2pdf.cpuSeconds;
            row.pdfBytesPerPage = pdfBytesPerPage(ps2pdfOut, pages_);
        });
    }

    Row ours(const Phase& phase) {
        const fs::path errors = folder_ / "phase.err";
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        return fastest(phase.label, phase.pages, [&](Row& row) {
            fs::remove(errors);
            std::vector<std::string> args{"--phase", phase.report.string()};
            if (phase.zlibLevel > 0) args.insert(args.end(), {"--zlib", std::to_string(phase.zlibLevel)});
            const Finished f = runReadingOutput(self, args, errors.string());
            if (!f.ok) throw std::runtime_error(f.failure + ": " + readFile(errors));
            auto figures = parseFigures(f.output);
            if (!figures.count("seconds")) throw std::runtime_error("no figures in \"" + f.output + "\"");
            row.seconds = figures["seconds"];
            row.processSeconds = f.seconds - figures["measuring_seconds"];
            row.cpuSeconds = figures["cpu_seconds"];
            row.peakKiB = long(figures["peak_kib"]);
            row.kibPerPage = (figures["peak_kib"] - figures["before_kib"]) / phase.pages;
            if (!phase.prints) {
                if (figures["pages"] != phase.pages)
                    throw std::runtime_error("recorded " + format("%.0f", figures["pages"]) + " pages");
                row.pageBytes = figures["page_bytes"];
            } else {
                row.pdfBytesPerPage = pdfBytesPerPage(onlyPdfIn(out()), phase.pages);
            }
            fs::remove_all(out());
            fs::create_directories(out());
        });
    }

    // The preview phase of a report: the row of its first page and the row
    // of its page change (each the fastest of the runs).
    std::pair<Row, Row> previewRows(int pages, const fs::path& reportPath, double& windowKiB) {
        const fs::path errors = folder_ / "phase.err";
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        Row change;
        change.label = "preview of " + std::to_string(pages) + " pages, page change";
        change.pages = pages;
        change.pagesTimed = false;
        Row open = fastest("preview of " + std::to_string(pages) + " pages, first page", pages, [&](Row& row) {
            fs::remove(errors);
            const Finished f = runReadingOutput(self, {"--phase", reportPath.string(), "--preview"}, errors.string());
            if (!f.ok) throw std::runtime_error(f.failure + ": " + readFile(errors));
            auto figures = parseFigures(f.output);
            if (!figures.count("open_seconds") || !figures.count("change_seconds"))
                throw std::runtime_error("no figures in \"" + f.output + "\"");
            if (figures["pages"] != pages) throw std::runtime_error("showed " + format("%.0f", figures["pages"]) + " pages");
            row.seconds = figures["open_seconds"];
            row.processSeconds = f.seconds;
            row.peakKiB = long(figures["peak_kib"]);
            row.pagesTimed = false;
            windowKiB = figures["window_kib"];
            if (change.seconds == 0 || figures["change_seconds"] < change.seconds) {
                change.seconds = figures["change_seconds"];
                change.processSeconds = f.seconds;
                change.peakKiB = row.peakKiB;
            }
        });
        change.failure = open.failure;
        return {open, change};
    }

    int pages_;
    int runs_;
    fs::path folder_;
};

// A count from the command line, 1 to max.
std::optional<int> count(const std::string& text, int max) {
    const auto n = lumeck::parseInteger(text);
    if (!n || *n < 1 || *n > max) return std::nullopt;
    return int(*n);
}

}  // namespace

int main(int argc, char** argv) {
    int pages = 1000;
    int runs = 1;
    int zlibLevel = 0;
    std::string phaseReport;
    bool previewPhase = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        std::optional<int> n;
        if (a == "--help" || a == "-h") {
            std::cout << usage;
            return 0;
        } else if (a == "--phase" && i + 1 < argc) {
            phaseReport = argv[++i];
        } else if (a == "--preview") {
            previewPhase = true;
        } else if (a == "--zlib" && i + 1 < argc && (n = count(argv[i + 1], 9))) {
            zlibLevel = *n;
            ++i;
        } else if (a == "--runs" && i + 1 < argc && (n = count(argv[i + 1], 100))) {
            runs = *n;
            ++i;
        } else if ((n = count(a, 100000))) {
            pages = *n;
        } else {
            std::cerr << usage;
            return 2;
        }
    }
    try {
        if (!phaseReport.empty())
            return previewPhase ? runPreviewPhase(phaseReport, argc, argv) : runPhase(phaseReport, zlibLevel, argc, argv);
        Bench bench(pages, runs);
        return bench.run(std::cout) ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "lumeck_bench: " << e.what() << "\n";
        return 1;
    }
}
