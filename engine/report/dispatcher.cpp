// The tag dispatcher: ignore masks, option keywords, handlers by first
// character.
#include "dispatcher.h"

#include "interpreter.h"
#include "output.h"
#include "report_file.h"

#include <algorithm>
#include <array>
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

// The chains by first character, built on first use and again after a
// registration changed them.
struct Chains {
    bool built = false;
    std::array<std::vector<HandlerRow>, 256> byFirst;
};

Chains& chains() {
    static Chains c;
    return c;
}

const std::vector<HandlerRow>& chainFor(char first) {
    Chains& c = chains();
    if (!c.built) {
        for (auto& chain : c.byFirst) chain.clear();
        for (const auto& row : handlerTable()) c.byFirst[static_cast<unsigned char>(upperAscii(row.first))].push_back(row);
        for (const auto& reg : registeredRows()) c.byFirst[static_cast<unsigned char>(reg.row.first)].push_back(reg.row);
        for (auto& chain : c.byFirst)
            std::stable_sort(chain.begin(), chain.end(),
                             [](const HandlerRow& x, const HandlerRow& y) { return x.order < y.order; });
        c.built = true;
    }
    return c.byFirst[static_cast<unsigned char>(upperAscii(first))];
}

}  // namespace

std::vector<HandlerRow> handlersFor(char first) { return chainFor(first); }

int registerHandler(const HandlerRow& row) {
    static int nextId = 1;
    HandlerRow r = row;
    r.first = upperAscii(r.first);
    registeredRows().push_back({nextId, r});
    chains().built = false;
    return nextId++;
}

void unregisterHandler(int id) {
    auto& rows = registeredRows();
    rows.erase(std::remove_if(rows.begin(), rows.end(), [id](const RegisteredRow& r) { return r.id == id; }),
               rows.end());
    chains().built = false;
}

bool dispatchToHandlers(Interpreter& interp, const std::string& tagText) {
    if (interp.tagName().empty()) return false;
    const char first = interp.tagName()[0];
    // By index, fetched again each time: a handler may register or
    // unregister rows while it runs.
    for (std::size_t k = 0; k < chainFor(first).size(); ++k) {
        const HandlerRow row = chainFor(first)[k];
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
    // Ignore masks: a matching tag is consumed without a trace.
    if (ignoreMasks_)
        for (const auto& mask : *ignoreMasks_)
            if (maskMatches(mask, tagText)) return true;

    // Name and value, in the buffers of the last tag. A tag without
    // escape placeholders is its own restored text.
    std::string restoredCopy;
    const bool escaped = hasPlaceholders(tagText);
    // A copy as well when the text is one of those buffers.
    const bool copy = escaped || &tagText == &tagName_ || &tagText == &tagValue_;
    if (copy) restoredCopy = restoreEscapes(tagText);
    const std::string& restored = copy ? restoredCopy : tagText;
    tagName_.assign(restored);
    for (char& c : tagName_) c = asciiUpper(c);
    const auto eq = tagName_.find('=');
    if (eq == std::string::npos)
        tagValue_.clear();
    else
        tagValue_.assign(tagName_, eq + 1);

    // Option keywords, in their order; a keyword that answers NotMine
    // lets the tests go on.
    for (const auto& candidate : keywordCandidates(tagName_)) {
        if (!keywordMatches(candidate, tagName_)) continue;
        TagResult r = candidate.row->handler(*this, restored);
        if (r != TagResult::NotMine) return r == TagResult::Accepted;
    }

    // The handler of the first character, after the output is open.
    startOutput(*this);
    return dispatchToHandlers(*this, restored);
}

}  // namespace lumeck
