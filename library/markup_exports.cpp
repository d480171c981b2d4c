// convertRTF and drawArray.
#include "library_frame.h"
#include "markup.h"

namespace lumeck::library {

extern "C" {

LUMECK_API int32_t convertRTF(const char* richText, char* out) {
    return textResult(out, [&] { return richTextMarkup(text(richText, "the rich text")); });
}

LUMECK_API int32_t convertRTFEx(const char* richText, char* out, int32_t size, int32_t* needed) {
    return sizedTextResult(out, size, needed, [&] { return richTextMarkup(text(richText, "the rich text")); });
}

LUMECK_API int32_t drawArray(int32_t maxLen, const char* drawing, char* out, int32_t firstCellId, int32_t cellIdStep) {
    return guarded([&] {
        const std::string markup = drawnTableMarkup(text(drawing, "the drawing"), firstCellId, cellIdStep);
        // Below 1 there is no room even for the closing zero, so out stays untouched. Above that,
        // a markup of 9 characters needs a maxLen of 10; a longer one is replaced by an empty
        // text, because a cut could fall inside a tag.
        if (maxLen < 1) return;
        copySized(markup.size() + 1 <= std::size_t(maxLen) ? std::string_view(markup) : std::string_view(), out,
                  maxLen, nullptr);
    });
}

}  // extern "C"

}  // namespace lumeck::library
