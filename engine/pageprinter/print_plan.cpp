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

std::vector<Visit> visitOrder(int from, int to, int copies, bool collate, bool duplex) {
    std::vector<Visit> visits;
    if (collate) {
        // Each copy starts on a fresh sheet: an odd range leaves a blank back.
        const bool odd = (to - from + 1) % 2 == 1;
        for (int c = 0; c < copies; ++c)
            for (int p = from; p <= to; ++p) visits.push_back({p, p == to && odd && duplex});
    } else if (!duplex) {
        for (int p = from; p <= to; ++p)
            for (int c = 0; c < copies; ++c) visits.push_back({p, false});
    } else {
        // Sheets: an odd page with the page after it; a page without its
        // partner in the range is a sheet by itself, with a blank back so that
        // its copies do not land on each other's backs.
        for (int p = from; p <= to;) {
            const bool pair = p % 2 == 1 && p + 1 <= to;
            for (int c = 0; c < copies; ++c) {
                if (pair) {
                    visits.push_back({p, false});
                    visits.push_back({p + 1, false});
                } else {
                    visits.push_back({p, true});
                }
            }
            p += pair ? 2 : 1;
        }
    }
    return visits;
}

}  // namespace

PrintPlan planPrintJob(const std::vector<PlanPage>& pages, const PlanSettings& s) {
    PrintPlan plan;
    const int count = int(pages.size());
    if (count == 0) return plan;

    const int from = s.fromPage == 0 ? 1 : int(std::min<unsigned>(s.fromPage, unsigned(count)));
    int to = s.toPage == 0 ? count : int(std::min<unsigned>(s.toPage, unsigned(count)));
    to = std::max(to, from);
    plan.from = from;
    plan.to = to;

    bool usePrinterCopies = s.usePrinterCopies;
    if (usePrinterCopies && rangeChangesTrayOrOrientation(pages, from, to)) {
        usePrinterCopies = false;
        plan.clearUsePrinterCopies = true;
    }
    if (usePrinterCopies && s.driverCanCopy) {
        plan.driverCopies = std::max(1, s.printerCopies);
        plan.copyLoops = 1;
    } else {
        plan.copyLoops = int(std::max(1u, s.copies));
    }

    auto page = [&](int n) -> const PlanPage& { return pages[std::size_t(n - 1)]; };
    using K = PrintStep::Kind;
    auto add = [&](K kind, int pageNo = 0, int bin = 0, std::uint8_t orientation = 0) {
        plan.steps.push_back({kind, pageNo, bin, orientation});
    };
    auto addRaw = [&](int n) {
        if (page(n).hasRaw) add(K::Raw, n);
    };

    const std::vector<Visit> visits = visitOrder(from, to, plan.copyLoops, s.collate, s.duplex);
    add(K::BeginJob, 0, page(from).bin, page(from).orientation);
    addRaw(from);
    std::uint8_t orientation = page(from).orientation;
    add(K::Check, from);
    for (std::size_t i = 0; i < visits.size(); ++i) {
        const int p = visits[i].page;
        if (page(p).orientation != orientation) {
            orientation = page(p).orientation;
            add(K::SwitchOrientation, p, 0, orientation);
            addRaw(p);
        }
        add(K::Page, p);
        if (i + 1 == visits.size()) {
            addRaw(p);  // the last page's raw data goes once more after it
            if (visits[i].blankAfter) add(K::BlankPage);
            break;
        }
        if (visits[i].blankAfter) add(K::BlankPage);
        const int n = visits[i + 1].page;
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
        // Otherwise the next page starts with its orientation switch, and its
        // raw data follows that.
    }
    add(K::EndJob);
    return plan;
}

}  // namespace lumeck
