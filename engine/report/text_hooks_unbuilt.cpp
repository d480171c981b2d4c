// Definitions of text_hooks.h until the frames, table ruler and HTML code
// take them over.
#include "text_hooks.h"

#include "interpreter.h"
#include "util/numbers.h"
#include "util/strings.h"

namespace lumeck {

Tframe getFrame(const Interpreter& interp, const std::string& name) {
    Tframe f;
    const std::string* entry = interp.namedPositions.find("+" + asciiUpper(name));
    if (!entry) return f;
    auto number = [&](int n) {
        std::string field = getField(n, *entry, ',');
        return field.empty() ? 0 : int(toFloat(field));
    };
    f.Left = number(1);
    f.Top = number(2);
    f.Right = number(3);
    f.Bottom = number(4);
    if (fieldCount(*entry, ',') > 4) f.Next = getField(5, *entry, ',');
    return f;
}

bool evalProgress(Interpreter&, const std::string&) { return false; }

void copyLineToExcelSideFile(Interpreter&) {}

void writeHtmlSpan(Interpreter&, int, int, const std::string&) {}

}  // namespace lumeck
