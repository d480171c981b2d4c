// The tag dispatcher: every tag of a report and every tag line of the
// options file goes through Interpreter::doTag, which first lets the ignore
// masks drop the tag, then tries the option keywords (whole words that set
// options and never open the output), and otherwise opens the output and
// hands the tag to the handlers of its first character.
//
// Handlers of one first character form a chain, tried in the order of
// their `order` numbers: each answers NotMine (the next handler of the
// chain is tried), Accepted (the tag is consumed) or Refused (the tag is
// drawn as text). A chain that nobody answers refuses the tag, as does a
// first character without any handler.
//
// Adding a handler: write it in a file named for its concern, declare it
// in that file's header, and add one row to the table in handler_table.cpp
// (a table, not static registrars: the engine is a static library, and a
// file that nothing refers to would be left out of the program together
// with its registrar).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumeck {

class Interpreter;

enum class TagResult { NotMine, Accepted, Refused };

// A tag handler receives the tag text with escapes restored, in its case
// as written. The interpreter also holds the upper-cased tag (tagName())
// and its upper-cased value (tagValue(), the text after the first "=").
using TagHandler = TagResult (*)(Interpreter&, const std::string& tagText);

struct HandlerRow {
    char first;        // upper-case first character of the tag name
    int order;         // position in the chain of that character
    TagHandler handler;
    const char* what;  // the tags it understands, for reading the table
};

// The rows of handler_table.cpp.
const std::vector<HandlerRow>& handlerTable();

// Handlers of one first character, in chain order (the table's rows and
// the rows registered at run time).
std::vector<HandlerRow> handlersFor(char first);

// Adds a row at run time (tests, and code that cannot be listed in the
// table); returns a number for unregisterHandler.
int registerHandler(const HandlerRow& row);
void unregisterHandler(int id);

// Runs the chain of the tag name's first character: true when a handler
// accepted the tag.
bool dispatchToHandlers(Interpreter& interp, const std::string& tagText);

// ---- option keywords -------------------------------------------------------

enum class KeywordMatch { Exact, Begins };

// An option keyword handler: answers whether the tag is accepted. It may
// answer NotMine to let the tests go on with the next keyword (MODAL= with
// a value other than NO or FALSE).
using KeywordHandler = TagResult (*)(Interpreter&, const std::string& tagText);

struct KeywordRow {
    const char* word;
    const char* alternative;  // a second word of the same row, or nullptr
    KeywordMatch match;
    KeywordHandler handler;
};

// The 48 option keywords in their test order.
const std::vector<KeywordRow>& optionKeywords();

// True when the row's word (or its alternative) matches the upper-cased
// tag name.
bool keywordMatches(const KeywordRow& row, std::string_view tagName);

// A row with the lengths of its words taken once.
struct KeywordCandidate {
    const KeywordRow* row;
    std::string_view word;
    std::string_view alternative;
    bool hasWord;
    bool hasAlternative;
};

// The rows that can match the upper-cased tag name (those with a word
// beginning with its first character), in their test order.
const std::vector<KeywordCandidate>& keywordCandidates(std::string_view tagName);

// The same test as keywordMatches, with the word lengths known.
bool keywordMatches(const KeywordCandidate& candidate, std::string_view tagName);

// The handler of tags beginning with "@": accepted, nothing else.
TagResult doTagAt(Interpreter& interp, const std::string& tagText);

// ---- ignore masks ----------------------------------------------------------

// Matches a tag text against a file-name mask ("*" any run, "?" one
// character, "[...]" a set of characters, "[!...]" the others; case
// ignored).
bool maskMatches(std::string_view mask, std::string_view text);

}  // namespace lumeck
