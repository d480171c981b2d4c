// The job plan: order of pages, blank duplex backs, driver copies, tray
// changes, orientation switches and raw data, as a table of cases.
#include "pageprinter/print_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lumeck {
namespace {

// A job with all its steps, as walkPrintJob hands them out, to look at a
// whole plan at once.
struct PrintPlan : PrintJob {
    std::vector<PrintStep> steps;  // empty when there are no pages
};

// Resolving comes first because the walk takes the resolved job as input. The callback appends to
// the very object being walked, which works because steps lies outside the PrintJob part that the
// walk is given. Every step is stored, so this suits small jobs only.
PrintPlan planPrintJob(const std::vector<PlanPage>& pages, const PlanSettings& settings) {
    PrintPlan plan;
    // The cast assigns just the PrintJob base, so the resolved fields are filled in while steps
    // stays empty for the walk.
    static_cast<PrintJob&>(plan) = resolvePrintJob(pages, settings);
    walkPrintJob(pages, plan, [&](const PrintStep& s) { plan.steps.push_back(s); });
    return plan;
}

using K = PrintStep::Kind;

// The pages and blank pages in the order they reach the printer.
std::string sheetOrder(const PrintPlan& plan) {
    std::string s;
    // Steps other than pages and blanks are dropped, so job boundaries and new pages don't show in
    // the result. For duplex, read it in pairs: "1 2 3 _" is a sheet with 1 and 2, then a sheet
    // with 3 and an empty back.
    for (const PrintStep& st : plan.steps) {
        if (st.kind == K::Page) s += (s.empty() ? "" : " ") + std::to_string(st.page);
        // The explicit std::string is needed: the conditional yields a plain character pointer,
        // and two of those cannot be added.
        if (st.kind == K::BlankPage) s += (s.empty() ? "" : " ") + std::string("_");
    }
    return s;
}

// Every step but the progress checks: J<bin>[L] begin job, E end job,
// n new page, _ blank page, O<P|L> orientation switch, R<page> raw data,
// a number for a page drawn.
std::string describe(const PrintPlan& plan) {
    std::string s;
    // The separator goes in front of every token but the first, so the text has no stray space at
    // either end and can be compared exactly.
    auto add = [&](const std::string& t) { s += (s.empty() ? "" : " ") + t; };
    for (const PrintStep& st : plan.steps) {
        // There is no default branch, so a compiler that warns about unhandled enumerators points
        // here when a kind is added.
        switch (st.kind) {
        // Only landscape is marked at a job start: tray 2 gives "J2" in portrait and "J2L" in
        // landscape. An orientation switch carries a letter both ways.
        case K::BeginJob: add("J" + std::to_string(st.bin) + (st.orientation ? "L" : "")); break;
        case K::EndJob: add("E"); break;
        case K::Check: break;
        case K::SwitchOrientation: add(std::string("O") + (st.orientation ? "L" : "P")); break;
        case K::NewPage: add("n"); break;
        case K::BlankPage: add("_"); break;
        case K::Raw: add("R" + std::to_string(st.page)); break;
        case K::Page: add(std::to_string(st.page)); break;
        }
    }
    return s;
}

// The pages are value-initialized, so they are alike in tray, orientation and raw flag; a test
// then changes just the page it is about.
std::vector<PlanPage> plain(int n) { return std::vector<PlanPage>(std::size_t(n)); }

struct OrderCase {
    const char* name;
    int pages;
    unsigned from, to, copies;
    bool collate, duplex;
    const char* expected;
};

TEST(PrintPlan, PageOrderForCollationCopiesDuplexAndRange) {
    // With several uncollated duplex copies the sheet is repeated, not the page: 1 and 2 share a
    // sheet, so two copies give "1 2 1 2". In the range 2 to 3, page 2 lacks its front and page 3
    // its back, so each is printed twice with a blank of its own: "2 _ 2 _ 3 _ 3 _".
    const OrderCase cases[] = {
        {"two pages collated", 2, 0, 0, 3, true, false, "1 2 1 2 1 2"},
        {"two pages not collated", 2, 0, 0, 3, false, false, "1 1 1 2 2 2"},
        {"collated duplex odd range leaves a blank back per copy", 3, 0, 0, 2, true, true,
         "1 2 3 _ 1 2 3 _"},
        {"one copy of an odd duplex range ends with a blank", 3, 0, 0, 1, true, true, "1 2 3 _"},
        {"collated duplex even range needs no blank", 4, 0, 0, 2, true, true, "1 2 3 4 1 2 3 4"},
        {"collated simplex odd range needs no blank", 3, 0, 0, 2, true, false, "1 2 3 1 2 3"},
        {"uncollated duplex goes by sheets", 4, 0, 0, 2, false, true, "1 2 1 2 3 4 3 4"},
        {"uncollated duplex lone pages get their own sheet", 4, 2, 3, 2, false, true, "2 _ 2 _ 3 _ 3 _"},
        {"uncollated duplex odd end page is a sheet by itself", 4, 1, 3, 2, false, true,
         "1 2 1 2 3 _ 3 _"},
        // One copy has nothing to collate: the sheets are those of a collated print.
        {"uncollated duplex one copy odd range", 4, 2, 4, 1, false, true, "2 3 4 _"},
        {"uncollated duplex one copy even range from an even page", 4, 2, 3, 1, false, true, "2 3"},
        {"uncollated duplex one copy from an odd page", 3, 0, 0, 1, false, true, "1 2 3 _"},
        {"range 0..0 is every page", 3, 0, 0, 1, true, false, "1 2 3"},
        {"a from page beyond the count prints the last page", 3, 5, 0, 1, true, false, "3"},
        {"a to page beyond the count stops at the last page", 3, 2, 9, 1, true, false, "2 3"},
        {"zero copies prints once", 2, 0, 0, 0, true, false, "1 2"},
    };
    for (const OrderCase& c : cases) {
        PlanSettings s;
        s.fromPage = c.from;
        s.toPage = c.to;
        s.copies = c.copies;
        s.collate = c.collate;
        s.duplex = c.duplex;
        EXPECT_EQ(sheetOrder(planPrintJob(plain(c.pages), s)), c.expected) << c.name;
    }
}

// The walk is called directly here, since planPrintJob would collect every step in memory.
TEST(PrintPlan, AJobTooLargeToStoreIsWalkedStepByStep) {
    // 10000 pages, 32767 copies: 327 million pages. The walk hands out the
    // first steps at once and stops where the receiver stops it.
    const std::vector<PlanPage> pages = plain(10000);
    PlanSettings s;
    s.copies = 32767;
    // Uncollated order makes the result telling: the first four pages are 1 1 1 1, where a
    // collated job would give 1 2 3 4.
    s.collate = false;
    const PrintJob job = resolvePrintJob(pages, s);
    EXPECT_EQ(job.copyLoops, 32767);
    std::vector<int> printed;
    // A type of its own, so that no other exception can pass for the deliberate stop. It has to
    // travel out through walkPrintJob unchanged.
    struct Stop {};
    EXPECT_THROW(walkPrintJob(pages, job,
                              [&](const PrintStep& st) {
                                  if (st.kind != K::Page) return;
                                  printed.push_back(st.page);
                                  // The page is stored before the throw, so exactly four are in
                                  // the list when the walk ends.
                                  if (printed.size() == 4) throw Stop{};
                              }),
                 Stop);
    EXPECT_EQ(printed, (std::vector<int>{1, 1, 1, 1}));
}

TEST(PrintPlan, NoPagesPlansNothing) {
    const PrintPlan plan = planPrintJob({}, PlanSettings{});
    // Not even a job start or end may appear, or an empty document would still open a print job.
    EXPECT_TRUE(plan.steps.empty());
    EXPECT_EQ(plan.from, 0);
    EXPECT_EQ(plan.to, 0);
}

TEST(PrintPlan, EveryPageIsPrecededByItsProgressCheck) {
    PlanSettings s;
    s.copies = 2;
    s.duplex = true;
    std::vector<PlanPage> pages = plain(3);
    // This is page 2. Its landscape orientation puts switches between a check and its page, so the
    // check is not simply the step before.
    pages[1].orientation = 1;
    const PrintPlan plan = planPrintJob(pages, s);
    int checks = 0;
    for (std::size_t i = 0; i < plan.steps.size(); ++i) {
        if (plan.steps[i].kind != K::Page) continue;
        // The check comes before the orientation switch and raw data of its page.
        std::size_t j = i;
        while (j > 0 && plan.steps[j - 1].kind != K::Check) --j;
        // This must be fatal: with j at 0 the index j - 1 on the next line would wrap around to a
        // huge value.
        ASSERT_GT(j, 0u);
        EXPECT_EQ(plan.steps[j - 1].page, plan.steps[i].page);
        ++checks;
    }
    // Three pages times two copies; blank backs are not counted, because the loop passes over
    // them.
    EXPECT_EQ(checks, 6);
    EXPECT_EQ(plan.steps.front().kind, K::BeginJob);
    EXPECT_EQ(plan.steps.back().kind, K::EndJob);
}

struct CopiesCase {
    const char* name;
    std::vector<PlanPage> pages;
    bool usePrinterCopies, driverCanCopy;
    int copyLoops, driverCopies;
    bool cleared;
};

TEST(PrintPlan, DriverCopiesOnlyForOneTrayAndOneOrientation) {
    // The members are orientation, tray and raw flag, in that order; tray 0 means the page names
    // none.
    const PlanPage portrait{0, 0, false}, landscape{1, 0, false};
    const PlanPage tray1{0, 1, false}, tray2{0, 2, false}, noTray{0, 0, false};
    // The first page's tray is the measure, and a later 0 doesn't count as a change: trays 1, 0, 1
    // keep the driver copies, while 0, 1 clears them. A driver that cannot copy leaves the flag
    // alone and only brings the loop back.
    const CopiesCase cases[] = {
        {"driver makes the copies", {portrait, portrait, portrait}, true, true, 1, 4, false},
        {"driver cannot copy: the loop runs", {portrait, portrait}, true, false, 3, 1, false},
        {"flag not set: the loop runs", {portrait, portrait}, false, true, 3, 1, false},
        {"a landscape page clears the flag", {portrait, landscape, portrait}, true, true, 3, 1, true},
        {"a second tray clears the flag", {tray1, tray2}, true, true, 3, 1, true},
        {"a page without tray keeps the flag", {tray1, noTray, tray1}, true, true, 1, 4, false},
        {"a tray after a first page without one clears it", {noTray, tray1}, true, true, 3, 1, true},
    };
    for (const CopiesCase& c : cases) {
        PlanSettings s;
        // The two copy counts differ on purpose, so a plan that takes the wrong one is noticed:
        // the loop must give 3 and the driver 4. Whichever side copies, the other stays at 1, or
        // the counts would multiply.
        s.copies = 3;
        s.usePrinterCopies = c.usePrinterCopies;
        s.driverCanCopy = c.driverCanCopy;
        s.printerCopies = 4;
        const PrintPlan plan = planPrintJob(c.pages, s);
        EXPECT_EQ(plan.copyLoops, c.copyLoops) << c.name;
        EXPECT_EQ(plan.driverCopies, c.driverCopies) << c.name;
        EXPECT_EQ(plan.clearUsePrinterCopies, c.cleared) << c.name;
    }
}

TEST(PrintPlan, OnlyTheRangeDecidesAboutDriverCopies) {
    // Page 3 is landscape, but only pages 1 and 2 are printed.
    std::vector<PlanPage> pages = plain(3);
    // If the whole document were examined, this page would clear the flag and bring driverCopies
    // down to 1.
    pages[2].orientation = 1;
    PlanSettings s;
    s.toPage = 2;
    s.usePrinterCopies = true;
    s.driverCanCopy = true;
    s.printerCopies = 2;
    const PrintPlan plan = planPrintJob(pages, s);
    EXPECT_FALSE(plan.clearUsePrinterCopies);
    EXPECT_EQ(plan.driverCopies, 2);
    // The steps hold the pages once although two copies are wanted, because the driver does the
    // repeating.
    EXPECT_EQ(sheetOrder(plan), "1 2");
}

struct StepsCase {
    const char* name;
    std::vector<PlanPage> pages;
    unsigned copies;
    bool collate, duplex;
    const char* expected;
};

TEST(PrintPlan, TraysOrientationAndRawDataBetweenPages) {
    auto pg = [](int orientation, int bin, bool raw = false) {
        // The cast is required, since braces don't allow narrowing an int variable to a byte.
        return PlanPage{std::uint8_t(orientation), bin, raw};
    };
    // Between two pages stands one of three things: "n", an orientation switch, or "E" with a new
    // "J". A switch replaces the new page, as in "1 OL 2", and a new job carries the orientation
    // itself, as in "J2L". A blank back comes before all of these, so it stays on its page's tray.
    const StepsCase cases[] = {
        {"one job, new page between pages", {pg(0, 0), pg(0, 0)}, 1, true, false, "J0 1 n 2 E"},
        {"a new tray ends the job and starts one on it", {pg(0, 1), pg(0, 2)}, 1, true, false,
         "J1 1 E J2 2 E"},
        {"a page without tray keeps the current one", {pg(0, 1), pg(0, 0)}, 1, true, false,
         "J1 1 n 2 E"},
        {"the same tray again needs no new job", {pg(0, 2), pg(0, 2)}, 1, true, false, "J2 1 n 2 E"},
        {"a landscape page switches within the job", {pg(0, 0), pg(1, 0), pg(1, 0)}, 1, true, false,
         "J0 1 OL 2 n 3 E"},
        {"back to portrait", {pg(1, 0), pg(0, 0)}, 1, true, false, "J0L 1 OP 2 E"},
        {"a new job starts in its page's orientation", {pg(0, 1), pg(1, 2)}, 1, true, false,
         "J1 1 E J2L 2 E"},
        {"raw data goes as its page starts", {pg(0, 0), pg(0, 0, true), pg(0, 0)}, 1, true, false,
         "J0 1 n R2 2 n 3 E"},
        {"raw data of the first page follows the job start", {pg(0, 0, true), pg(0, 0)}, 1, true,
         false, "J0 R1 1 n 2 E"},
        {"the last page's raw data goes once more after it", {pg(0, 0), pg(0, 0, true)}, 1, true,
         false, "J0 1 n R2 2 R2 E"},
        {"raw data follows an orientation switch", {pg(0, 0), pg(1, 0, true)}, 1, false, false,
         "J0 1 OL R2 2 R2 E"},
        {"raw data follows a new job", {pg(0, 1), pg(0, 2, true)}, 1, true, false, "J1 1 E J2 R2 2 R2 E"},
        {"collated copies wrap to the first page's tray", {pg(0, 1), pg(0, 2)}, 2, true, false,
         "J1 1 E J2 2 E J1 1 E J2 2 E"},
        {"uncollated copies stay on one tray", {pg(0, 1), pg(0, 2)}, 2, false, false,
         "J1 1 n 1 E J2 2 n 2 E"},
        {"a duplex blank back ends its job before the tray changes",
         {pg(0, 1), pg(0, 1), pg(0, 2)}, 2, true, true, "J1 1 n 2 E J2 3 _ E J1 1 n 2 E J2 3 _ E"},
        {"a duplex blank back before an orientation switch", {pg(1, 0), pg(0, 0), pg(0, 0)}, 2, true,
         true, "J0L 1 OP 2 n 3 _ OL 1 OP 2 n 3 _ E"},
        {"raw data of the next copy's first page goes after the blank",
         {pg(0, 0, true), pg(0, 0), pg(0, 0)}, 2, true, true,
         "J0 R1 1 n 2 n 3 _ n R1 1 n 2 n 3 _ E"},
    };
    for (const StepsCase& c : cases) {
        PlanSettings s;
        s.copies = c.copies;
        s.collate = c.collate;
        s.duplex = c.duplex;
        EXPECT_EQ(describe(planPrintJob(c.pages, s)), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace lumeck
