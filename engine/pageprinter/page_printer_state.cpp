#include "page_printer_state.h"

namespace lumeck {

std::string cutAtLastBreak(std::string_view text) {
    for (std::size_t i = text.size(); i-- > 0;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c <= 32 || c == '-') return std::string(text.substr(0, i + 1));
    }
    return std::string(text);
}

}  // namespace lumeck
