// The run's list of named positions and frames, and reading its entries.
#include "frames.h"

#include "interpreter.h"
#include "text.h"
#include "util/numbers.h"
#include "util/strings.h"

#include <string>

namespace lumeck {

const std::string* NamedPositions::find(std::string_view name) const {
    const auto it = index_.find(asciiUpper(name));
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

void NamedPositions::set(std::string_view name, std::string value) {
    auto [it, added] = index_.try_emplace(asciiUpper(name), entries_.size());
    if (added)
        entries_.emplace_back(std::string(name), std::move(value));
    else
        entries_[it->second].second = std::move(value);
}

namespace {

// A numeric field of an entry. The entries are written as whole numbers;
// anything else reads as the number test reads it, kept within the range
// of a dot count.
int entryNumber(const std::string& entry, int n) { return truncDots(toFloat(getField(n, entry, ','))); }

}  // namespace

void setPosition(Interpreter& interp, std::string_view name, int x, int y) {
    interp.namedPositions.set("#" + asciiUpper(name), std::to_string(x) + "," + std::to_string(y));
}

Point getPosition(const Interpreter& interp, std::string_view name) {
    // The tags that go to or span from a position read at most 256
    // characters of its name.
    constexpr std::size_t maxName = 256;
    const std::string* entry = interp.namedPositions.find("#" + std::string(name.substr(0, maxName)));
    if (!entry) return {-1, -1};
    return {entryNumber(*entry, 1), entryNumber(*entry, 2)};
}

Tframe getFrame(const Interpreter& interp, std::string_view name) {
    Tframe f;
    const std::string* entry = interp.namedPositions.find("+" + std::string(name));
    if (!entry) return f;
    f.Left = entryNumber(*entry, 1);
    f.Top = entryNumber(*entry, 2);
    f.Right = entryNumber(*entry, 3);
    f.Bottom = entryNumber(*entry, 4);
    if (fieldCount(*entry, ',') > 4) f.Next = getField(5, *entry, ',');
    return f;
}

}  // namespace lumeck
