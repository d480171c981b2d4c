// The plan of a print job: which pages go to the printer in which order,
// where blank pages keep duplex sheets aligned, where the paper tray changes
// and a new job starts, where the orientation switches and where raw printer
// data is sent. It depends only on the pages and the settings, so every
// combination can be checked without a printer; TPageDocument::Print carries
// the steps out on the printer object.
//
// The steps are walked, not stored: a job of many copies of many pages is
// generated step by step as it is printed, in memory that does not grow
// with copies x pages.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace lumeck {

// What the plan needs of one recorded page.
struct PlanPage {
    std::uint8_t orientation = 0;  // 0 portrait, 1 landscape
    int bin = 0;                   // paper tray; 0 = keep the current one
    bool hasRaw = false;           // raw printer data is stored for the page
};

struct PlanSettings {
    unsigned fromPage = 0;  // 0 = the first page
    unsigned toPage = 0;    // 0 = the last page
    unsigned copies = 1;    // copies made by repeating pages
    bool collate = true;
    bool duplex = false;    // the printer prints both sides
    bool usePrinterCopies = false;
    bool driverCanCopy = false;  // the printer's driver makes copies itself
    int printerCopies = 1;       // copies asked of the driver
};

struct PrintStep {
    enum class Kind : std::uint8_t {
        BeginJob,           // set the tray (when bin != 0) and orientation, start a job
        EndJob,             // end the job
        Check,              // let a Cancel through and show the progress of `page`,
                            // before the page (or its new page or job) is started
        SwitchOrientation,  // the next page comes in `orientation`: new page in it
        NewPage,            // the printer starts the next page
        BlankPage,          // a page left blank to keep duplex sheets aligned
        Raw,                // send the raw printer data of `page`
        Page,               // draw `page`
    };
    Kind kind = Kind::Page;
    int page = 0;
    int bin = 0;
    std::uint8_t orientation = 0;
    friend bool operator==(const PrintStep&, const PrintStep&) = default;
};

// The job as the settings resolve against the pages: the range and the
// copies; the order of its steps follows from these.
struct PrintJob {
    int from = 0;  // the range printed, 1-based; 0, 0 when there are no pages
    int to = 0;
    int copyLoops = 1;     // how often the pages are repeated
    int driverCopies = 1;  // the copy count handed to the printer
    // UsePrinterCopies must be cleared: the range changes tray or orientation.
    bool clearUsePrinterCopies = false;
    bool collate = true;
    bool duplex = false;
};

// pages[0] is page 1.
PrintJob resolvePrintJob(const std::vector<PlanPage>& pages, const PlanSettings& settings);

// Hands every step of the job to `step`, in order; nothing is stored. An
// exception from `step` ends the walk. Nothing is walked without pages.
void walkPrintJob(const std::vector<PlanPage>& pages, const PrintJob& job,
                  const std::function<void(const PrintStep&)>& step);

}  // namespace lumeck
