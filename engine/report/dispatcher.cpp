// The tag dispatcher: ignore masks, option keywords, handlers by first
// character.
#include "dispatcher.h"

#include "interpreter.h"
#include "output.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "util/strings.h"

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

bool maskMatches(std::string_view mask, std::string_view text) {
    // Iterative wildcard match with one back-tracking point for the last "*".
    std::size_t m = 0, t = 0;
    std::size_t starMask = std::string_view::npos, starText = 0;
    auto setMatches = [&](std::size_t& pos, char c) -> std::optional<bool> {
        // pos is at "["; on success it moves past the closing "]".
        std::size_t close = mask.find(']', pos + 2);
        if (close == std::string_view::npos) return std::nullopt;  // no set: "[" is a character
        std::string_view set = mask.substr(pos + 1, close - pos - 1);
        bool negate = !set.empty() && set[0] == '!';
        if (negate) set.remove_prefix(1);
        bool hit = false;
        const char uc = upperAscii(c);
        for (std::size_t i = 0; i < set.size(); ++i) {
            if (i + 2 < set.size() && set[i + 1] == '-') {
                char lo = upperAscii(set[i]), hi = upperAscii(set[i + 2]);
                if (uc >= lo && uc <= hi) hit = true;
                i += 2;
            } else if (upperAscii(set[i]) == uc) {
                hit = true;
            }
        }
        pos = close + 1;
        return hit != negate;
    };
    while (t < text.size()) {
        if (m < mask.size()) {
            char mc = mask[m];
            if (mc == '*') {
                starMask = m++;
                starText = t;
                continue;
            }
            if (mc == '?') {
                ++m;
                ++t;
                continue;
            }
            if (mc == '[') {
                std::size_t pos = m;
                auto r = setMatches(pos, text[t]);
                if (r.has_value()) {
                    if (*r) {
                        m = pos;
                        ++t;
                        continue;
                    }
                } else if (text[t] == '[') {
                    ++m;
                    ++t;
                    continue;
                }
            } else if (upperAscii(mc) == upperAscii(text[t])) {
                ++m;
                ++t;
                continue;
            }
        }
        if (starMask == std::string_view::npos) return false;
        m = starMask + 1;
        t = ++starText;
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

bool Interpreter::doTag(const std::string& tagText) {
    // 1. Ignore masks: a matching tag is consumed without a trace.
    if (ignoreMasks_)
        for (const auto& mask : *ignoreMasks_)
            if (maskMatches(mask, tagText)) return true;

    // 2. Name and value.
    const std::string restored = restoreEscapes(tagText);
    tagName_ = asciiUpper(restored);
    const auto eq = tagName_.find('=');
    tagValue_ = eq == std::string::npos ? std::string() : tagName_.substr(eq + 1);

    // 3. Option keywords, in their order; a keyword that answers NotMine
    // lets the tests go on.
    for (const auto& row : optionKeywords()) {
        if (!keywordMatches(row, tagName_)) continue;
        TagResult r = row.handler(*this, restored);
        if (r != TagResult::NotMine) return r == TagResult::Accepted;
    }

    // 4. The handler of the first character, after the output is open.
    startOutput(*this);
    return dispatchToHandlers(*this, restored);
}

}  // namespace lumeck
