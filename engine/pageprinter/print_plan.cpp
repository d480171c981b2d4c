#include "print_plan.h"

#include <algorithm>

namespace lumeck {

namespace {

// One page as the printer receives it, with a blank page after it when the
// duplex sheet it ends would otherwise carry the following page on its back.
struct Visit {
    int page;
    bool blankAfter;
};

bool rangeChangesTrayOrOrientation(const std::vector<PlanPage>& pages, int from, int to) {
    const PlanPage& first = pages[std::size_t(from - 1)];
    for (int p = from + 1; p <= to; ++p) {
        const int bin = pages[std::size_t(p - 1)].bin;
        if (bin != 0 && bin != first.bin) return true;
    }
    for (int p = from + 1; p <= to; ++p)
        if (pages[std::size_t(p - 1)].orientation != first.orientation) return true;
    return false;
}

// Calls visit(Visit) for every page in the order the printer receives them.
template <typename F>
void forEachVisit(const PrintJob& job, F&& visit) {
    const int from = job.from, to = job.to, copies = job.copyLoops;
    // With one copy there is nothing to collate: the sheets are the same
    // either way, so an odd duplex range ends with one blank back.
    if (job.collate || copies <= 1) {
        // Each copy starts on a fresh sheet: an odd range leaves a blank back.
        const bool odd = (to - from + 1) % 2 == 1;
        for (int c = 0; c < copies; ++c)
            for (int p = from; p <= to; ++p) visit(Visit{p, p == to && odd && job.duplex});
    } else if (!job.duplex) {
        for (int p = from; p <= to; ++p)
            for (int c = 0; c < copies; ++c) visit(Visit{p, false});
    } else {
        // Sheets: an odd page with the page after it; a page without its
        // partner in the range is a sheet by itself, with a blank back so that
        // its copies do not land on each other's backs.
        for (int p = from; p <= to;) {
            const bool pair = p % 2 == 1 && p + 1 <= to;
            for (int c = 0; c < copies; ++c) {
                if (pair) {
                    visit(Visit{p, false});
                    visit(Visit{p + 1, false});
                } else {
                    visit(Visit{p, true});
                }
            }
            p += pair ? 2 : 1;
        }
    }
}

}  // namespace

PrintJob resolvePrintJob(const std::vector<PlanPage>& pages, const PlanSettings& s) {
    PrintJob job;
    job.collate = s.collate;
    job.duplex = s.duplex;
    const int count = int(pages.size());
    if (count == 0) return job;

    const int from = s.fromPage == 0 ? 1 : int(std::min<unsigned>(s.fromPage, unsigned(count)));
    int to = s.toPage == 0 ? count : int(std::min<unsigned>(s.toPage, unsigned(count)));
    to = std::max(to, from);
    job.from = from;
    job.to = to;

    bool usePrinterCopies = s.usePrinterCopies;
    if (usePrinterCopies && rangeChangesTrayOrOrientation(pages, from, to)) {
        usePrinterCopies = false;
        job.clearUsePrinterCopies = true;
    }
    if (usePrinterCopies && s.driverCanCopy) {
        job.driverCopies = std::max(1, s.printerCopies);
        job.copyLoops = 1;
    } else {
        job.copyLoops = int(std::max(1u, s.copies));
    }
    return job;
}

void walkPrintJob(const std::vector<PlanPage>& pages, const PrintJob& job,
                  const std::function<void(const PrintStep&)>& step) {
    if (pages.empty() || job.from < 1) return;
    auto page = [&](int n) -> const PlanPage& { return pages[std::size_t(n - 1)]; };
    using K = PrintStep::Kind;
    auto add = [&](K kind, int pageNo = 0, int bin = 0, std::uint8_t orientation = 0) {
        step(PrintStep{kind, pageNo, bin, orientation});
    };
    auto addRaw = [&](int n) {
        if (page(n).hasRaw) add(K::Raw, n);
    };

    const int from = job.from;
    add(K::BeginJob, 0, page(from).bin, page(from).orientation);
    addRaw(from);
    std::uint8_t orientation = page(from).orientation;
    add(K::Check, from);
    bool first = true;
    Visit last{from, false};
    forEachVisit(job, [&](const Visit& v) {
        if (!first) {
            // From the page printed last to this one.
            const int p = last.page, n = v.page;
            if (last.blankAfter) add(K::BlankPage);
            // A Cancel is seen before anything of the next page reaches the
            // printer, so a cancelled job ends without an empty page or job.
            add(K::Check, n);
            if (page(n).bin != 0 && page(n).bin != page(p).bin) {
                add(K::EndJob);
                add(K::BeginJob, 0, page(n).bin, page(n).orientation);
                orientation = page(n).orientation;
                addRaw(n);
            } else if (page(n).orientation == page(p).orientation) {
                add(K::NewPage);
                addRaw(n);
            }
            // Otherwise the page starts with its orientation switch, and its
            // raw data follows that.
        }
        first = false;
        if (page(v.page).orientation != orientation) {
            orientation = page(v.page).orientation;
            add(K::SwitchOrientation, v.page, 0, orientation);
            addRaw(v.page);
        }
        add(K::Page, v.page);
        last = v;
    });
    addRaw(last.page);  // the last page's raw data goes once more after it
    if (last.blankAfter) add(K::BlankPage);
    add(K::EndJob);
}

}  // namespace lumeck
