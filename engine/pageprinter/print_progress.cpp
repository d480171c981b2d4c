/*
 * Decides which progress steps are worth painting and words the page line.
 */
#include "print_progress.h"

#include <chrono>
#include <utility>

namespace lumeck {

namespace {

std::int64_t steadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

ProgressThrottle::ProgressThrottle(Clock clock, std::int64_t intervalMs)
    : clock_(clock ? std::move(clock) : Clock(steadyMs)), intervalMs_(intervalMs) {}

bool ProgressThrottle::due() {
    const std::int64_t now = clock_();
    // A refused step leaves last_ alone, so quick steps cannot put off painting forever: at 100
    // ms, steps at 0, 60 and 120 paint at 0 and 120.
    if (last_ && now - *last_ < intervalMs_) return false;
    last_ = now;
    return true;
}

std::string progressPageLabel(const std::string& pageText, const std::string& ofText,
                              unsigned pageNo, unsigned fromPage, unsigned toPage,
                              unsigned copies) {
    std::string label = pageText + " " + std::to_string(pageNo);
    // The total is the length of the range, which matches the page number's counting just when the
    // range starts at 1.
    if (fromPage == 1) label += " " + ofText + " " + std::to_string(toPage - fromPage + 1);
    if (copies > 1) label += " x " + std::to_string(copies) + " Copies";
    return label;
}

}  // namespace lumeck
