// What the terminfo entry of TERM tells beyond what every terminal here understands.
#pragma once
#include <string>

namespace console::term {

// True when the entry has `rep` in the ECMA-48 form: the character, then CSI count-1 b. Only
// that form can repeat a character of several UTF-8 bytes, because the writer sends the
// character itself; an unknown terminal, or one without `rep` (the Linux console), gives false.
bool repeatsCharacters(const std::string& term);

}  // namespace console::term
