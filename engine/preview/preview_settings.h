// The settings file "mrv.ini" of the preview window, in the current folder:
// the place of each tool bar docked at the right or the bottom, and the
// tool-bar look. Lines end in CR LF:
//   Morvane                    the product name (written; skipped when read)
//   view=right,<top>           a bar docked at the right, its top in the dock
//   page=bottom,<left>         a bar docked at the bottom, its left in the dock
//   ... export= and close= likewise; bars at the top or floating are not written
//   style=<ordinal>            the tool-bar look (toolbar_looks.h)
// This file is the text of it; the window applies it to its bars.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumeck {

inline constexpr const char* previewSettingsFileName = "mrv.ini";

// The tool bars in the order of the file: view, page, export, close.
enum class PreviewBar { View, Page, Export, Close };
inline constexpr std::array<const char*, 4> previewBarKeys = {"view", "page", "export", "close"};

enum class BarDock { Right, Bottom };

// A bar docked at the right (number: its top) or the bottom (its left).
struct BarPlace {
    BarDock dock = BarDock::Right;
    int number = 0;
    friend bool operator==(const BarPlace&, const BarPlace&) = default;
};

struct PreviewSettings {
    // Per bar, in PreviewBar order: where the file docks it; empty: the bar
    // keeps its place.
    std::array<std::optional<BarPlace>, 4> bars;
    // The tool-bar look's ordinal; empty: none given (or none to write).
    std::optional<int> style;
};

// Reads the file's text. Each line the reading does not take as it stands
// (a line of no known form, a dock that is neither right nor bottom, a
// number that is no integer, which counts as 0) adds a sentence to
// problems, when given. The style is taken as written: whether an ordinal
// names a look is the looks' question.
PreviewSettings parsePreviewSettings(std::string_view text, std::vector<std::string>* problems = nullptr);

// The file's text for the settings.
std::string previewSettingsText(const PreviewSettings& settings);

}  // namespace lumeck
