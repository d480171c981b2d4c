// The rich-text fuzzer (libFuzzer): every input is given to convertRTF's
// conversion as the zero-terminated text a caller would pass. Beyond the
// sanitizers' own reports it checks the size the library's header promises
// for convertRTF's buffer (24 bytes a byte of rich text, plus 64).
#include "markup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::string_view text(bytes, ::strnlen(bytes, size));
    const std::string markup = lumeck::library::richTextMarkup(text);
    if (markup.size() + 1 > 24 * text.size() + 64) {
        std::fprintf(stderr, "\nconvertRTF: %zu bytes of markup from %zu bytes of rich text\n", markup.size(),
                     text.size());
        std::abort();
    }
    return 0;
}
