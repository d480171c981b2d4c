/*
 * Keeps the table of looks and turns a style into colours and then into Qt style sheet text. A
 * settings ordinal is looked up in the table, whose row gives the tool-bar and menu styles. Menu
 * colours come from the tool-bar ramps, so a change to a ramp shows in both sheets.
 */
#include "toolbar_looks.h"

namespace lumeck {

// Built on the first call and kept until the program ends, so references and pointers into it stay
// valid. The first number of a row is the menu index, not the style ordinal: Windows 7 is item 13
// but ordinal 12.
const std::array<ToolbarLook, 11>& toolbarLooks() {
    static const std::array<ToolbarLook, 11> looks = {{
        {0, "Office 2003 Blue", bsOffice2003Blue, osOffice2003Blue},
        {1, "Office 2003 Classic", bsOffice2003Classic, osOffice2003Olive},
        {2, "Office 2003 Olive", bsOffice2003Olive, osOffice2003Olive},
        {3, "Office 2003 Silver", bsOffice2003Silver, osOffice2003Silver},
        {5, "Office 2007 Luna", bsOffice2007Luna, osOffice2007Luna},
        {6, "Office 2007 Obsidian", bsOffice2007Obsidian, osOffice2007Obsidian},
        {7, "Office 2007 Silver", bsOffice2007Silver, osOffice2007Silver},
        {9, "Office XP", bsOfficeXP, osOfficeXP},
        {11, "Windows XP", bsWindowsXP, osOfficeXP},
        {12, "Windows Vista", bsWindowsVista, osVista},
        {13, "Windows 7", bsWindows7, osWindows7},
    }};
    return looks;
}

// Compares the style ordinal, not the menu index; 7 belongs to no style and gives nullptr.
const ToolbarLook* lookOfOrdinal(int ordinal) {
    for (const ToolbarLook& look : toolbarLooks())
        if (look.toolbar == ordinal) return &look;
    return nullptr;
}

// Each row lists start, end, text and border, in the order of LookColors.
LookColors toolbarColors(TToolBarStyle style) {
    switch (style) {
    case bsOffice2003Blue: return {QColor(221, 236, 254), QColor(129, 169, 226), Qt::black, QColor(59, 97, 156)};
    case bsOffice2003Silver: return {QColor(243, 244, 250), QColor(153, 151, 181), Qt::black, QColor(124, 124, 148)};
    case bsOffice2003Olive: return {QColor(244, 247, 222), QColor(183, 198, 145), Qt::black, QColor(96, 128, 88)};
    case bsOffice2003Classic: return {QColor(249, 248, 247), QColor(212, 208, 200), Qt::black, QColor(128, 128, 128)};
    case bsOffice2007Luna: return {QColor(227, 239, 255), QColor(175, 210, 255), QColor(21, 66, 139), QColor(101, 147, 207)};
    case bsOffice2007Obsidian: return {QColor(112, 112, 112), QColor(40, 40, 40), Qt::white, QColor(20, 20, 20)};
    case bsOffice2007Silver: return {QColor(248, 248, 248), QColor(199, 203, 209), QColor(76, 83, 92), QColor(154, 160, 168)};
    case bsOfficeXP: return {QColor(249, 249, 248), QColor(219, 216, 209), Qt::black, QColor(166, 166, 166)};
    case bsWindowsXP: return {QColor(246, 245, 240), QColor(227, 225, 212), Qt::black, QColor(172, 168, 153)};
    case bsWindowsVista: return {QColor(250, 252, 253), QColor(192, 209, 226), Qt::black, QColor(133, 158, 191)};
    case bsWindows7: return {QColor(253, 254, 255), QColor(211, 223, 238), QColor(30, 57, 91), QColor(160, 178, 205)};
    }
    // Reached only by a value outside the enumerators, such as a number cast to the enum; it gets
    // a neutral grey ramp.
    return {QColor(240, 240, 240), QColor(200, 200, 200), Qt::black, QColor(128, 128, 128)};
}

LookColors menuColors(TMenuStyle style) {
    switch (style) {
    case osOffice2003Blue: return toolbarColors(bsOffice2003Blue);
    case osOffice2003Olive: return toolbarColors(bsOffice2003Olive);
    case osOffice2003Silver: return toolbarColors(bsOffice2003Silver);
    case osOffice2007Luna: return toolbarColors(bsOffice2007Luna);
    case osOffice2007Obsidian: return toolbarColors(bsOffice2007Obsidian);
    case osOffice2007Silver: return toolbarColors(bsOffice2007Silver);
    case osOfficeXP: return toolbarColors(bsOfficeXP);
    case osVista: return toolbarColors(bsWindowsVista);
    case osWindows7: return toolbarColors(bsWindows7);
    }
    return toolbarColors(bsOfficeXP);
}

namespace {
QString gradient(const LookColors& c) {
    // Runs from top to bottom, as only y changes. The colour names are #rrggbb and carry no alpha.
    return QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2)")
        .arg(c.start.name(), c.end.name());
}
}  // namespace

QString toolbarStyleSheet(TToolBarStyle style) {
    // %4 is the start colour a tenth lighter and %5 the end colour darkened by the same factor: an
    // end of 40 becomes about 36. The transparent border keeps room for the hover border, so
    // buttons don't shift under the mouse. The pressed and checked rule comes last to win over
    // hover.
    const LookColors c = toolbarColors(style);
    return QStringLiteral(
               "QToolBar { background: %1; border: 1px solid %2; spacing: 2px; padding: 1px; }"
               "QToolBar QLabel, QToolBar QToolButton { color: %3; }"
               "QToolBar QToolButton { border: 1px solid transparent; border-radius: 2px; padding: 1px; }"
               "QToolBar QToolButton:hover { border-color: %2; background: %4; }"
               "QToolBar QToolButton:pressed, QToolBar QToolButton:checked { background: %5; }")
        .arg(gradient(c), c.border.name(), c.text.name(), c.start.lighter(110).name(), c.end.darker(110).name());
}

QString menuStyleSheet(TMenuStyle style) {
    // The menu has a flat background in the start colour, and the end colour marks the selected
    // item. The text colour is the same in both states, so it must be readable on both ends of the
    // ramp.
    const LookColors c = menuColors(style);
    return QStringLiteral(
               "QMenu { background: %1; border: 1px solid %2; color: %3; }"
               "QMenu::item { padding: 3px 20px 3px 24px; }"
               "QMenu::item:selected { background: %4; color: %3; }"
               "QMenu::separator { height: 1px; background: %2; margin: 2px 6px; }")
        .arg(c.start.name(), c.border.name(), c.text.name(), c.end.name());
}

}  // namespace lumeck
