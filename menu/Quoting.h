// Typed values in the launch batch: a value typed for %1-%9 or at an input marker goes into a
// line written by the menu's author, and must only ever be the text of one word, never a command.
//
// The scanner reads the batch text in front of the value the way dash and bash read it, as far as
// it models the language completely: plain words, '...', "...", $( ) nested, ${NAME}, comments
// at the top level, line joins, here-documents after their body and $(( )) after it closes. There
// a value is quoted for its place and arrives byte for byte. Everywhere else it fails closed: the
// value may only hold a small set of characters that nothing in a shell gives a meaning to, and
// otherwise it is refused with a message saying what it may hold.
#pragma once

#include "console/Result.h"

#include <string>
#include <string_view>

namespace menu {

// Where a shell word stands after a piece of a command line.
enum class QuoteContext {
    unquoted,      // also inside $( ... )
    singleQuoted,  // inside '...'
    doubleQuoted,  // inside "..."
    hereDocument,  // in the body of a here-document
    inert,         // in a comment: nothing is read
};

// What a value may hold at its place, from the most to the least.
enum class ValueRule {
    anything,  // quoted for its context
    safeText,  // letters, digits, blank and . _ - / , : @ + =
    safeWord,  // the same without blank
    number,    // digits and + - . ,
};

struct QuotePlace {
    QuoteContext context = QuoteContext::unquoted;
    ValueRule rule = ValueRule::anything;
    std::string wordSoFar;     // the letters of the word the value joins (quotes taken away)
    bool commandName = false;  // the value is (part of) a command's name
    std::string delimiters;    // here-document delimiters a value may not be part of, '\n' after each
};

// The place at the end of a batch text (it may span several lines).
QuotePlace quotePlaceAfter(std::string_view textSoFar);

// The value as it is written at `place`, or why it may not go there (a message for the prompt).
console::Result<std::string> quoteTyped(std::string_view value, const QuotePlace& place);
// quoteTyped for a value that is put behind `textSoFar`.
console::Result<std::string> quoteTypedAfter(std::string_view textSoFar, std::string_view value);

// One word of the runtime's own lines: text of letters, digits and @%+=:,./_~- stays as it is,
// anything else is single-quoted.
std::string shellWord(std::string_view text);

}  // namespace menu
