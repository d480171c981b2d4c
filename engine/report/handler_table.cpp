// The handler table of the dispatcher: one row per handler, grouped by the
// first character of the tag name. A chain of one character is tried in
// the order of its rows' order numbers. Add a row here for a new handler.
#include "dispatcher.h"
#include "interpreter.h"

namespace lumeck {

TagResult doTagAt(Interpreter& interp, const std::string& tagText);

const std::vector<HandlerRow>& handlerTable() {
    static const std::vector<HandlerRow> rows = {
        {'@', 10, &doTagAt, "@anything: accepted, nothing else"},
    };
    return rows;
}

}  // namespace lumeck
