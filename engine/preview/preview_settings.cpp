/*
 * Turns the text of the preview's settings into tool bar places and a style, and back into text.
 * Reading goes line by line and does not stop at a bad line: it takes a fallback or skips the
 * line, and reports it if the caller passed a list. What no line sets stays unset, and writing
 * leaves it out again.
 */
#include "preview_settings.h"

#include "util/numbers.h"

namespace lumeck {

namespace {

// The text after the first "=" up to the next "=" or ",".
std::string_view valueOf(std::string_view line) {
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return {};
    const std::string_view rest = line.substr(eq + 1);
    return rest.substr(0, rest.find_first_of("=,"));
}

// The text between the first "," and the next ","; empty without a ",".
std::optional<std::string_view> numberTextOf(std::string_view line) {
    // No comma gives nullopt rather than an empty text, so the caller can take 0 without reporting
    // a problem.
    const auto comma = line.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string_view rest = line.substr(comma + 1);
    return rest.substr(0, rest.find(','));
}

// A text of the file as a notice quotes it: what is no printable ASCII
// shows as "?".
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) out += c >= ' ' && c <= '~' ? c : '?';
    return out + "\"";
}

}  // namespace

PreviewSettings parsePreviewSettings(std::string_view text, std::vector<std::string>* problems) {
    PreviewSettings settings;
    auto problem = [&](int lineNumber, std::string what) {
        if (problems) problems->push_back("line " + std::to_string(lineNumber) + ": " + std::move(what));
    };
    int lineNumber = 0;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The rest is cut off before the line is looked at, so each continue below still moves on.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (++lineNumber == 1 || line.empty()) continue;  // the product name; blank lines say nothing

        // A number that is no integer counts as 0.
        auto integer = [&](std::string_view numberText) {
            if (const auto n = parseInteger(numberText); n && *n >= -2147483647 && *n <= 2147483647) return int(*n);
            problem(lineNumber, quoted(numberText) + " is no whole number; 0 is taken");
            return 0;
        };
        const std::string_view value = valueOf(line);
        // Only the first letter decides, and this test comes before the bar keys. A repeated style
        // or bar line replaces the earlier one.
        if (line.front() == 's') {
            settings.style = integer(value);
            continue;
        }
        int bar = -1;
        for (int i = 0; i < int(previewBarKeys.size()); ++i)
            if (line.front() == previewBarKeys[std::size_t(i)][0]) bar = i;
        if (bar < 0) {
            problem(lineNumber, quoted(line) + " is no tool bar and no style; the line is skipped");
            continue;
        }
        if (value != "right" && value != "bottom") {
            problem(lineNumber, quoted(value) + " is neither right nor bottom; the tool bar keeps its place");
            continue;
        }
        const std::optional<std::string_view> numberText = numberTextOf(line);
        // A line ending in "=right,2" docks its bar at the right with number 2; "=right" alone
        // gives number 0.
        settings.bars[std::size_t(bar)] =
            BarPlace{value == "right" ? BarDock::Right : BarDock::Bottom, numberText ? integer(*numberText) : 0};
    }
    return settings;
}

std::string previewSettingsText(const PreviewSettings& settings) {
    std::string text = "Morvane\r\n";
    for (std::size_t i = 0; i < settings.bars.size(); ++i) {
        const std::optional<BarPlace>& place = settings.bars[i];
        if (!place) continue;
        // The key is followed directly by its place, in the form valueOf and numberTextOf split:
        // "=bottom,1" reads back as "bottom" and "1".
        text += previewBarKeys[i];
        text += place->dock == BarDock::Right ? "=right," : "=bottom,";
        text += std::to_string(place->number) + "\r\n";
    }
    if (settings.style) text += "style=" + std::to_string(*settings.style) + "\r\n";
    return text;
}

}  // namespace lumeck
