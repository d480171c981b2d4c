// Character sets of the CHARSET= tag: a name of the Windows character-set
// table or a number. The set chooses the code page that turns the report's
// bytes into characters (SYMBOL maps byte b to U+F000+b).
#pragma once

#include <optional>
#include <string_view>

namespace lumeck {

// The character set named by value (case and outer blanks ignored): a name
// such as ANSI, SYMBOL, GREEK, RUSSIAN or EASTEUROPE, or a whole number
// 0..255. Nothing (no change) for an unknown name, an empty value or a
// number that is not a whole byte value.
std::optional<int> charsetFromValue(std::string_view value);

}  // namespace lumeck
