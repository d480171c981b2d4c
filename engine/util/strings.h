// Routines on 8-bit texts: prefixes, separated fields, substrings and
// case-blind replacement. Positions, field numbers and counts start at 1.
// Where a routine ignores case, only the ASCII letters are folded, except
// replaceAll, which folds by the Windows-1252 rules.
#pragma once

#include <string>
#include <string_view>

namespace lumeck {

// ASCII upper case of one byte and of a text (other bytes stay as they are).
inline char asciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
std::string asciiUpper(std::string_view text);
// Windows-1252 upper case: ASCII, the Latin-1 letters, and the code page's
// own letters (s, oe, z and y with their marks).
char ansiUpper(char c);
std::string ansiUpper(std::string_view text);

// True when the two texts are equal ignoring ASCII case.
bool sameText(std::string_view a, std::string_view b);

// True when text begins with prefix, ignoring case; an empty prefix always
// matches.
bool startsText(std::string_view text, std::string_view prefix);
// The same, with case.
bool startsStr(std::string_view text, std::string_view prefix);

// The n-th field of text between separators; empty when n < 1, the text is
// empty or it has fewer than n fields.
std::string getField(int n, std::string_view text, char separator);
// The number of separators plus one (1 for an empty text).
int fieldCount(std::string_view text, char separator);
// The number of the first field equal to value ignoring case; 0 when none.
int fieldIndex(std::string_view value, std::string_view list, char separator);

// Up to count characters from position start; empty when start lies beyond
// the end. A start before 1 counts from the first character.
std::string safeCopy(std::string_view text, int start, int count);

// Position of the first occurrence of part in text; 0 when absent (also
// for an empty part).
int posOf(std::string_view text, std::string_view part);

// Every occurrence of oldPart replaced by newPart, left to right without
// overlaps, ignoring case; the text as it is when oldPart is empty.
std::string replaceAll(std::string_view text, std::string_view oldPart, std::string_view newPart);

}  // namespace lumeck
