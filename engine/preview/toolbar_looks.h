// The eleven looks of the preview window's tool bars and of its style menu:
// each menu item names a tool-bar style (whose ordinal the settings file
// keeps) and a menu style. The looks are our own colour ramps, given to the
// tool bars and the menu as style sheets.
#pragma once

#include <QColor>
#include <QString>

#include <array>

namespace lumeck {

// Tool-bar styles with the ordinals of the settings file.
enum TToolBarStyle : int {
    bsOffice2003Blue = 0,
    bsOffice2003Silver = 1,
    bsOffice2003Olive = 2,
    bsOffice2003Classic = 3,
    bsOffice2007Luna = 4,
    bsOffice2007Obsidian = 5,
    bsWindowsXP = 6,
    bsOffice2007Silver = 9,
    bsOfficeXP = 10,
    bsWindowsVista = 11,
    bsWindows7 = 12,
};

enum TMenuStyle : int {
    osOffice2003Blue,
    osOffice2003Olive,
    osOffice2003Silver,
    osOffice2007Luna,
    osOffice2007Obsidian,
    osOffice2007Silver,
    osOfficeXP,
    osVista,
    osWindows7,
};

// One item of the style menu that is no separator.
struct ToolbarLook {
    int item;             // index in the style menu (separators at 4, 8, 10)
    const char* caption;
    TToolBarStyle toolbar;
    TMenuStyle menu;
};

inline constexpr int styleMenuItems = 14;
inline constexpr std::array<int, 3> styleMenuSeparators = {4, 8, 10};
const std::array<ToolbarLook, 11>& toolbarLooks();
// The look whose tool-bar style has the ordinal; nullptr for none.
const ToolbarLook* lookOfOrdinal(int ordinal);

// The look the window starts with, before a settings file or the menu
// changes it.
inline constexpr TToolBarStyle designedToolbarStyle = bsOffice2007Obsidian;
inline constexpr TMenuStyle designedMenuStyle = osOffice2007Obsidian;

// The colour ramp of a style: its gradient runs from start to end.
struct LookColors {
    QColor start;
    QColor end;
    QColor text;
    QColor border;
};
LookColors toolbarColors(TToolBarStyle style);
LookColors menuColors(TMenuStyle style);

QString toolbarStyleSheet(TToolBarStyle style);
QString menuStyleSheet(TMenuStyle style);

}  // namespace lumeck
