// Cutting a text to a width on a canvas: the longest prefix that fits
// (fitText) and the same cut back to a word boundary (fitWords). Both
// measure in the canvas's current font and return a prefix of the text.
#pragma once

#include "platform/canvas.h"

#include <string_view>

namespace lumeck {

// The longest prefix of text whose width does not exceed width; the whole
// text when it fits, at least one character otherwise (an empty text gives
// an empty text). Measures O(log n) prefixes.
std::string_view fitText(const Canvas& canvas, std::string_view text, int width);

// Like fitText, but the cut falls between words (after a blank, a control
// character or a hyphen); empty when the first word does not fit.
std::string_view fitWords(const Canvas& canvas, std::string_view text, int width);

// The part of text that fitting it to width needs to see: the whole text
// when it is short or fits, else a prefix wider than width, at most about
// twice as long as what fits. Prefix widths grow with their length, so
// fitText and fitWords cut the prefix where they would cut the whole text,
// and a long text is measured only as far as one line reaches.
std::string_view fitWindow(const Canvas& canvas, std::string_view text, int width);

// True for the characters after which a line may break: a blank, a control
// character or a hyphen.
inline bool isWordBreak(char c) {
    return c == ' ' || c == '-' || static_cast<unsigned char>(c) < 32;
}

}  // namespace lumeck
