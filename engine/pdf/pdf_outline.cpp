/*
 * Builds the bookmark tree in memory and writes it as linked PDF dictionaries. Entries stay in one
 * flat vector and refer to each other by index, and a handle is the index plus one, which leaves 0
 * free to mean none. add() has to come first, then write() turns the indexes into object
 * references once the page objects are known.
 */
#include "pdf_outline.h"

#include "pdf_output.h"

#include "platform/canvas.h"
#include "platform/text_codec.h"

#include <algorithm>

namespace lumeck::pdf {

int Outline::add(const std::string& title, PagePlace place, int parent, int previous) {
    const int count = int(entries_.size());
    const int index = count;
    Entry entry;
    entry.title = title;
    entry.place = place;
    // Checked against the count before the new entry is stored, so an entry can't name itself as
    // parent and a parent's index is lower than its child's. That keeps the tree free of cycles,
    // which the recursion in write() relies on.
    if (parent >= 1 && parent <= count) {
        entry.parent = parent - 1;
        entries_.push_back(std::move(entry));
        // The list is fetched after push_back, which may move the entries and leave an earlier
        // reference into them dangling.
        childrenOf(parent - 1).push_back(index);
        return index + 1;
    }
    if (previous >= 1 && previous <= count) {
        const int before = previous - 1;
        entry.parent = entries_[std::size_t(before)].parent;
        entries_.push_back(std::move(entry));
        std::vector<int>& siblings = childrenOf(entries_[std::size_t(index)].parent);
        // With top level [0, 1], adding index 2 after handle 1 gives [0, 2, 1].
        siblings.insert(std::find(siblings.begin(), siblings.end(), before) + 1, index);
        return index + 1;
    }
    entries_.push_back(std::move(entry));
    top_.push_back(index);
    return index + 1;
}

int Outline::write(ObjectFile& out, const std::vector<int>& pageObjects, const std::vector<double>& pageHeights) const {
    if (entries_.empty() || pageObjects.empty()) return 0;
    const int root = out.allocate();
    std::vector<int> objects(entries_.size());
    // All numbers are reserved before any dictionary is written, because /Next and /First point to
    // entries that come later in the file.
    for (int& obj : objects) obj = out.allocate();

    // Every entry is open: a count is the number of entries beneath it.
    std::vector<int> below(entries_.size(), -1);
    auto countBelow = [&](auto& self, int i) -> int {
        if (below[std::size_t(i)] >= 0) return below[std::size_t(i)];
        int n = 0;
        for (int child : entries_[std::size_t(i)].children) n += 1 + self(self, child);
        return below[std::size_t(i)] = n;
    };
    auto ref = [](int obj) { return std::to_string(obj) + " 0 R"; };
    auto links = [&](const std::vector<int>& list, std::string& dict) {
        if (list.empty()) return;
        dict += " /First " + ref(objects[std::size_t(list.front())]) + " /Last " + ref(objects[std::size_t(list.back())]);
    };

    int total = 0;
    for (int i : top_) total += 1 + countBelow(countBelow, i);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        const std::vector<int>& siblings = e.parent < 0 ? top_ : entries_[std::size_t(e.parent)].children;
        const auto at = std::find(siblings.begin(), siblings.end(), int(i)) - siblings.begin();
        // With three pages, page 7 becomes 2 and page -1 becomes 0. pageHeights is read at the
        // same index, so it must be as long as pageObjects.
        const std::size_t page = std::min<std::size_t>(std::size_t(std::max(0, e.place.page)), pageObjects.size() - 1);
        const double top = e.place.top < 0 ? pageHeights[page] : e.place.top;
        std::string dict = "<</Title " + pdfTextString(toUtf8(e.title, charset::Ansi)) +
                           " /Parent " + ref(e.parent < 0 ? root : objects[std::size_t(e.parent)]);
        if (at > 0) dict += " /Prev " + ref(objects[std::size_t(siblings[std::size_t(at - 1)])]);
        if (std::size_t(at) + 1 < siblings.size()) dict += " /Next " + ref(objects[std::size_t(siblings[std::size_t(at + 1)])]);
        links(e.children, dict);
        if (!e.children.empty()) dict += " /Count " + std::to_string(countBelow(countBelow, int(i)));
        dict += " /Dest [" + ref(pageObjects[page]) + " /XYZ null " + number(top, 2) + " null]>>";
        out.writeObject(objects[i], dict);
    }
    std::string rootDict = "<</Type /Outlines";
    links(top_, rootDict);
    rootDict += " /Count " + std::to_string(total) + ">>";
    out.writeObject(root, rootDict);
    return root;
}

}  // namespace lumeck::pdf
