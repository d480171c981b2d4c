/*
 * Two stateless text helpers: one maps a duplex word to a mode, the other trims text after its
 * last break.
 */
#include "page_printer_state.h"

namespace lumeck {

DuplexMode duplexModeOf(std::string_view word) {
    if (word.empty()) return DuplexMode::None;
    if (word == "NO") return DuplexMode::Simplex;
    // front() needs the empty-word return above; case matters, so "v" gives AsDriver.
    if (word.front() == 'V') return DuplexMode::Vertical;
    if (word.front() == 'H') return DuplexMode::Horizontal;
    return DuplexMode::AsDriver;
}

std::string cutAtLastBreak(std::string_view text) {
    for (std::size_t i = text.size(); i-- > 0;) {
        // Unsigned, so that UTF-8 bytes above 127 are not negative and taken for breaks; "ab-cd"
        // gives "ab-".
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c <= 32 || c == '-') return std::string(text.substr(0, i + 1));
    }
    return std::string(text);
}

}  // namespace lumeck
