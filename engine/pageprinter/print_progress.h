// The progress of a print as the page document tells it: one call per page
// step and one at the end. What shows it is an interface, so a document
// prints the same with the progress dialog, with another window or with
// nothing shown at all.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lumeck {

// One page step of a print, as it is shown.
struct PrintProgressStep {
    std::string title;      // the job's title
    std::string status;     // the status line
    std::string pageLabel;  // "Page 3 of 10 x 2 Copies"
    int maximum = 0;        // steps of the whole job: copies x pages of the range
    bool showCancel = true;
    std::string cancelText;
};

// Shows the progress of prints. Each print hands it every page step and
// then finishes it.
class TPrintProgress {
public:
    virtual ~TPrintProgress() = default;
    virtual void step(const PrintProgressStep& step) = 0;
    // The print is over, or progress is switched off: close what is shown.
    virtual void finish() = 0;
};

// When a window that follows many quick steps is painted: the first step
// at once, then a step only when at least `intervalMs` milliseconds have
// passed since the last one painted.
class ProgressThrottle {
public:
    // Milliseconds of a monotonic clock (steady_clock unless one is given),
    // so a print that spans a change of the wall clock keeps its pace.
    using Clock = std::function<std::int64_t()>;
    static constexpr std::int64_t DefaultIntervalMs = 100;  // about ten paints a second

    explicit ProgressThrottle(Clock clock = {}, std::int64_t intervalMs = DefaultIntervalMs);
    // True when the step now is to be painted; it then counts as painted.
    bool due();
    // The next step is a first one again.
    void restart() { last_.reset(); }

private:
    Clock clock_;
    std::int64_t intervalMs_;
    std::optional<std::int64_t> last_;
};

// The progress dialog TPPPrnPrgDlg (print_progress_dialog.h): created by the
// first step of a print and freed at its finish; onCancel runs when its
// Cancel button is pressed.
std::unique_ptr<TPrintProgress> makePrintProgressDialog(std::function<void()> onCancel,
                                                        ProgressThrottle::Clock clock = {});

// The page line of the progress: "Page 3", or, for a range that starts at
// page 1, "Page 3 of 10"; with more than one copy " x 2 Copies" follows.
std::string progressPageLabel(const std::string& pageText, const std::string& ofText,
                              unsigned pageNo, unsigned fromPage, unsigned toPage,
                              unsigned copies);

}  // namespace lumeck
