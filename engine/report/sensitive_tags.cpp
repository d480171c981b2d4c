/*
 * Turns one SENSITIVE tag into a single AddSensitive call on the page document being recorded. The
 * part before the first comma gives the default name and the rectangle; the items are then read
 * from left to right over preset defaults, so a later item overrides an earlier one. Without a
 * page document the tag is still parsed and accepted, but leaves nothing behind.
 */
#include "sensitive_tags.h"

#include "fonts.h"
#include "interpreter.h"
#include "lines_boxes.h"
#include "pageprinter/page_document.h"
#include "util/numbers.h"
#include "util/strings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>

namespace lumeck {

namespace {

// What an escaped comma ("\,") is while the tag is split at its commas.
constexpr char HiddenComma = 19;
// The longest value an item keeps.
constexpr std::size_t MaxItemValue = 9999;

// LINES=: a number's whole part; anything else (an empty value among them)
// one line.
int linesOf(const std::string& value) {
    if (value.empty() || !isNumber(value)) return 1;
    const double whole = std::trunc(toFloat(value));
    if (!std::isfinite(whole)) return 1;
    // Clamped before the cast, since converting a double outside int's range is undefined; "2.9"
    // has already become 2 here.
    return int(std::clamp(whole, double(INT_MIN), double(INT_MAX)));
}

}  // namespace

TagResult doTagSensitive(Interpreter& interp, const std::string& tagText) {
    if (!startsStr(interp.tagName(), "SENSITIVE")) return TagResult::NotMine;
    const std::string head = tagText.substr(0, tagText.find(','));
    std::string name;
    constexpr std::size_t nameMark = std::string_view("SENSITIVE").size();
    // The mark must directly follow the word: "SENSITIVE#A#B" gives "#A". A NAME= item replaces
    // this.
    if (head.size() > nameMark && head[nameMark] == '#') name = "#" + getField(2, head, '#');
    const Rect rect = getTagRect(interp, head);

    std::string kind = "FILLIN", format = "256", action = "MOUSEOVER", hint, value;
    int lines = 1;
    // Hidden before the split, so "HINT=a\,b" stays one item. The loop also visits the head, which
    // matches no key.
    const std::string text = replaceAll(tagText, "\\,", std::string(1, HiddenComma));
    for (int k = 1, n = fieldCount(text, ','); k <= n; ++k) {
        const std::string item = getField(k, text, ',');
        const std::size_t eq = item.find('=');
        const std::string key = eq == std::string::npos ? item : asciiUpper(std::string_view(item).substr(0, eq));
        // Only the first "=" divides, so "value=a=b" gives VALUE and "a=b".
        const std::string v = eq == std::string::npos ? std::string() : item.substr(eq + 1, MaxItemValue);
        if (key == "TYPE") {
            const std::string type = asciiUpper(v);
            // Order matters for EDITOR: "TYPE=EDITOR,LINES=5" ends with 5 lines, the reverse with
            // 2.
            if (type == "BUTTON" || type == "LINK")
                kind = type;
            else if (type == "EDITOR")
                lines = 2;
            else
                kind = "FILLIN";
        } else if (key == "NAME") {
            name = asciiUpper(v);
        } else if (key == "FORMAT") {
            format = asciiUpper(v);
        } else if (key == "HINT") {
            hint = v;
        } else if (key == "LINES") {
            lines = linesOf(v);
        } else if (key == "DEFAULT" || key == "VALUE") {
            value = v;
            std::replace(value.begin(), value.end(), HiddenComma, ',');
        } else if (key == "ACTION") {
            action = v;
        }
    }
    // Only pages the page printer records carry areas (none in direct
    // printing or direct PDF output).
    if (interp.pageDocument)
        interp.pageDocument->AddSensitive(kind, name, action, format, lines, value, hint, rect, currentFont(interp),
                                          interp.position.textAlign == TextAlign::Baseline);
    return TagResult::Accepted;
}

}  // namespace lumeck
