// The option keywords of the dispatcher, in their test order.
#include "dispatcher.h"

#include "interpreter.h"

namespace lumeck {

const std::vector<KeywordRow>& optionKeywords() {
    static const std::vector<KeywordRow> rows = {};
    return rows;
}

const KeywordRow* findKeyword(std::string_view tagName) {
    for (const auto& row : optionKeywords()) {
        for (const char* w : {row.word, row.alternative}) {
            if (!w) continue;
            std::string_view word(w);
            bool hit = row.match == KeywordMatch::Exact ? tagName == word : tagName.substr(0, word.size()) == word;
            if (hit) return &row;
        }
    }
    return nullptr;
}

}  // namespace lumeck
