// The document outline (the bookmarks a viewer lists beside the pages): a
// tree of entries, each with a title and a place on a page, written with
// the document's end.
#pragma once

#include <string>
#include <vector>

namespace lumeck::pdf {

class ObjectFile;

// Where an entry leads: a page (0-based index among the document's pages)
// and the height on it, in points from the page's bottom edge; a negative
// height is the page's top.
struct PagePlace {
    int page = 0;
    double top = -1;
};

class Outline {
public:
    // Adds an entry and returns its handle (1, 2, ...). With a parent (the
    // handle of an earlier entry) it becomes that entry's last child;
    // otherwise with a previous entry it is placed right after that one,
    // under the same parent; otherwise it is the last entry of the top
    // level. A handle that names no entry counts as none. Titles are report
    // bytes (Windows-1252).
    int add(const std::string& title, PagePlace place, int parent = 0, int previous = 0);
    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }

    // Writes the entries. pageObjects are the page objects in order and
    // pageHeights their heights in points; an entry whose page is beyond the
    // last page leads to the last one. Returns the /Outlines object, or 0
    // when there is no entry or no page.
    int write(ObjectFile& out, const std::vector<int>& pageObjects, const std::vector<double>& pageHeights) const;

private:
    struct Entry {
        std::string title;
        PagePlace place;
        int parent = -1;  // index; -1 = the top level
        std::vector<int> children;
    };
    std::vector<int>& childrenOf(int parent) { return parent < 0 ? top_ : entries_[std::size_t(parent)].children; }
    std::vector<Entry> entries_;
    std::vector<int> top_;  // indexes of the top level, in order
};

}  // namespace lumeck::pdf
