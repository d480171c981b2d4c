// The status printFileStat writes after a run.
#pragma once

namespace lumeck::library {

struct RunOutcome {
    bool abandoned = false;        // PRINTER= found no printer, or MODAL=NO handed the report on
    bool noPrinter = false;        // no printer is installed
    bool previewWanted = false;    // the pages were meant for the preview window
    int printStatus = 3;           // the preview's: 3 nothing, 0 all, 2 some pages printed, 1 cancelled
    int mailResult = 0;            // 1000 times the result of the mail sent at the end, else 0
    bool mailButtonClosed = false; // the preview's mail button closed the window
};

// 1 abandoned, else 4 without printers, else 0 without the preview, else
// the print status; plus the mail result, plus 1000000 for the mail button.
// Status 100 (no such file) never reaches a run.
constexpr int missingReportStatus = 100;
int composeRunStatus(const RunOutcome& outcome);

}  // namespace lumeck::library
