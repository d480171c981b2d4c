/*
 * Keeps recorded pages and what is laid over them behind owning pointers, frees them from the
 * back, and maps an area word to its kind.
 */
#include "pages.h"

#include "util/strings.h"

#include <stdexcept>

namespace lumeck {

namespace {

// The standard leaves the order in which a vector destroys its elements open, so popping from the
// back fixes it.
template <typename T>
void freeLastToFirst(std::vector<std::unique_ptr<T>>& items) {
    while (!items.empty()) items.pop_back();
}

}  // namespace

std::uint8_t sensitiveKindOf(std::string_view word) {
    const std::string w = asciiUpper(word);
    if (w == "BUTTON") return TSensitive::Button;
    if (w == "RADIO") return TSensitive::Radio;
    if (w == "LINK" || w == "URL") return TSensitive::Link;
    return TSensitive::FillIn;  // "FILLIN", "FILL-IN" and every other word
}

TPrintPage::TPrintPage(int width, int height, int dpiX, int dpiY)
    : Picture(width, height, dpiX, dpiY) {}

TPrintPage::~TPrintPage() {
    freeLastToFirst(Areas);
    freeLastToFirst(PdfInputs);
}

TPageList::~TPageList() { Clear(); }

// The list keeps ownership: the pointer survives later Add calls, since growth moves the owners
// and not the pages, but not Clear.
TPrintPage* TPageList::Items(int index) const {
    if (index < 0) return nullptr;
    if (index >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return pages_[std::size_t(index)].get();
}

void TPageList::Add(std::unique_ptr<TPrintPage> page) { pages_.push_back(std::move(page)); }

void TPageList::Clear() { freeLastToFirst(pages_); }

}  // namespace lumeck
