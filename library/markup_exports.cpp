// convertRTF and drawArray.
#include "library_frame.h"
#include "markup.h"

using namespace lumeck;
using namespace lumeck::library;

extern "C" {

int32_t convertRTF(const char* richText, char* out) {
    return guarded([&] {
        const std::string rtf = text(richText, "the rich text");
        required(out, "the text buffer");
        copyWhole(richTextMarkup(rtf), out);
    });
}

int32_t convertRTFEx(const char* richText, char* out, int32_t size, int32_t* needed) {
    return guarded([&] {
        const std::string rtf = text(richText, "the rich text");
        copySized(richTextMarkup(rtf), out, size, needed);
    });
}

int32_t drawArray(int32_t maxLen, const char* drawing, char* out, int32_t firstCellId, int32_t cellIdStep) {
    return guarded([&] {
        const std::string markup = drawnTableMarkup(text(drawing, "the drawing"), firstCellId, cellIdStep);
        if (maxLen < 1) return;
        copySized(markup.size() + 1 <= std::size_t(maxLen) ? std::string_view(markup) : std::string_view(), out,
                  maxLen, nullptr);
    });
}

}  // extern "C"
