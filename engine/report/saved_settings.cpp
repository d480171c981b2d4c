// SAVE= and RESTORE=.
#include "saved_settings.h"

#include "fonts.h"
#include "interpreter.h"
#include "printer_settings.h"
#include "util/strings.h"

#include <string_view>

namespace lumeck {

namespace {

// Calls item for each comma-separated item of the tag's value.
template <typename Item>
void forEachItem(const std::string& value, Item item) {
    // The items are views into value, so item must copy whatever it wants to keep. An empty value
    // still gives one call with an empty item, and "LPI," gives "LPI" and then an empty one; the
    // handlers below match neither empty item to a setting.
    std::string_view rest = value;
    for (;;) {
        const std::size_t comma = rest.find(',');
        // Without a further comma the count is npos, which takes the whole rest, so the last item
        // is handed over before the loop returns.
        item(rest.substr(0, comma));
        if (comma == std::string_view::npos) return;
        rest.remove_prefix(comma + 1);
    }
}

}  // namespace

TagResult doTagSave(Interpreter& interp, const std::string&) {
    if (!startsStr(interp.tagName(), "SAVE=")) return TagResult::NotMine;
    // Collected runs are laid out first, so what is kept is the state after the pending text.
    if (!interp.partLines.empty()) printJLines(interp);
    SavedState& saved = interp.saved;
    forEachItem(interp.tagValue(), [&](std::string_view item) {
        if (item == "LPI") {
            saved.lpi = interp.geometry.lpi;
        } else if (item == "CPI") {
            saved.cpi = interp.geometry.cpi;
        } else if (item == "FONT") {
            saved.font = currentFont(interp);
        } else if (item == "UNITS") {
            saved.unitsMode = interp.geometry.unitsMode;
        } else if (startsStr(item, "POS")) {
            // Kept in the process state; the flag tells a kept (0, 0) from no position at all.
            interp.ctx.process.savedPosition = {interp.position.currentX, interp.position.currentY};
            interp.ctx.process.savedPositionSet = true;
        }
    });
    return TagResult::Accepted;
}

TagResult doTagRestore(Interpreter& interp, const std::string&) {
    if (!startsStr(interp.tagName(), "RESTORE=")) return TagResult::NotMine;
    // An item not saved since the reset brings back SavedState's own default, such as 6 lines per
    // inch.
    const SavedState& saved = interp.saved;
    forEachItem(interp.tagValue(), [&](std::string_view item) {
        if (item == "LPI") {
            interp.geometry.lpi = saved.lpi;
        } else if (item == "CPI") {
            interp.geometry.cpi = saved.cpi;
        } else if (item == "FONT") {
            setCurrentFont(interp, saved.font);
        } else if (item == "UNITS") {
            // Positions are held in dots, so the unit only affects lengths read later.
            interp.geometry.unitsMode = saved.unitsMode;
        } else if (startsStr(item, "POS") && interp.ctx.process.savedPositionSet) {
            // A position no SAVE=POS of the process kept is not jumped to.
            interp.position.currentX = interp.ctx.process.savedPosition.x;
            interp.position.currentY = interp.ctx.process.savedPosition.y;
        }
    });
    // Line height and character width follow the restored measures.
    getPrinterMetrics(interp);
    return TagResult::Accepted;
}

}  // namespace lumeck
