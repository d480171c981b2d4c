// The tag dispatcher: ignore masks, option keywords, handlers by first
// character.
#include "dispatcher.h"

#include "interpreter.h"
#include "output.h"

#include <algorithm>
#include <cctype>
#include <mutex>

namespace lumeck {

namespace {

struct RegisteredRow {
    int id;
    HandlerRow row;
};

std::vector<RegisteredRow>& registeredRows() {
    static std::vector<RegisteredRow> rows;
    return rows;
}

char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

}  // namespace

std::vector<HandlerRow> handlersFor(char first) {
    first = upperAscii(first);
    std::vector<HandlerRow> chain;
    for (const auto& row : handlerTable())
        if (row.first == first) chain.push_back(row);
    for (const auto& reg : registeredRows())
        if (reg.row.first == first) chain.push_back(reg.row);
    std::stable_sort(chain.begin(), chain.end(),
                     [](const HandlerRow& a, const HandlerRow& b) { return a.order < b.order; });
    return chain;
}

int registerHandler(const HandlerRow& row) {
    static int nextId = 1;
    HandlerRow r = row;
    r.first = upperAscii(r.first);
    registeredRows().push_back({nextId, r});
    return nextId++;
}

void unregisterHandler(int id) {
    auto& rows = registeredRows();
    rows.erase(std::remove_if(rows.begin(), rows.end(), [id](const RegisteredRow& r) { return r.id == id; }),
               rows.end());
}

bool dispatchToHandlers(Interpreter& interp, const std::string& tagText) {
    if (interp.tagName().empty()) return false;
    for (const auto& row : handlersFor(interp.tagName()[0])) {
        TagResult r = row.handler(interp, tagText);
        if (r == TagResult::Accepted) return true;
        if (r == TagResult::Refused) return false;
    }
    return false;
}

TagResult doTagAt(Interpreter&, const std::string&) { return TagResult::Accepted; }

}  // namespace lumeck
