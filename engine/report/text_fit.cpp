/*
 * Cuts text by measuring prefixes, so the views returned point into the caller's text and live no
 * longer than it does.
 */
#include "text_fit.h"

namespace lumeck {

std::string_view fitText(const Canvas& canvas, std::string_view text, int width) {
    if (text.empty() || canvas.textWidth(text) <= width) return text;
    // Binary search over prefix lengths; the result is the last probe.
    std::size_t lo = 1, hi = text.size(), previous = 0, mid = 1;
    for (;;) {
        mid = (lo + hi) / 2;
        int w = canvas.textWidth(text.substr(0, mid));
        if (w > width)
            hi = mid;
        else if (w < width)
            lo = mid;
        else
            lo = hi;
        // With 10 characters of which 3 fit with room to spare, the probes are 5, 3, 4, 3, 3, and
        // the repeat ends the search on 3.
        if (mid == previous || hi <= lo) break;
        previous = mid;
    }
    return text.substr(0, mid);
}

std::string_view fitWords(const Canvas& canvas, std::string_view text, int width) {
    if (canvas.textWidth(text) <= width) return text;
    std::string_view part = fitText(canvas, text, width);
    // A single character wider than width comes back from fitText as the whole text, so
    // part.size() would be past the last index below.
    if (part.size() == text.size()) return part;
    if (isWordBreak(text[part.size()])) return part;  // the cut falls between words
    std::size_t cut = part.size();
    while (cut > 0 && !isWordBreak(part[cut - 1])) --cut;
    if (cut > 0 && cut < part.size()) return part.substr(0, cut);
    if (part.find_first_of(" -") != std::string_view::npos) return part;
    return {};  // a single word longer than the width
}

std::string_view fitWindow(const Canvas& canvas, std::string_view text, int width) {
    // If 300 of 1000 characters fit, 256 is still narrow enough and the first 512 are returned.
    for (std::size_t n = 256; n < text.size(); n *= 2)
        if (canvas.textWidth(text.substr(0, n)) > width) return text.substr(0, n);
    return text;
}

}  // namespace lumeck
