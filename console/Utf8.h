// UTF-8 one character at a time, for every reader and writer of UTF-8 text in the tree. Only a
// well-formed sequence is a character: the shortest form, no surrogate, nothing past U+10FFFF.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace console {

struct Utf8Character {
    char32_t code = 0;
    std::size_t length = 0;  // 0: no well-formed character starts here
    // Not well-formed only because the text ends too soon: what is there is the start of a
    // character, whose rest may still come on a stream.
    bool unfinished = false;
};

// The character that starts at `position` of `text` (a position inside the text).
Utf8Character decodeUtf8(std::string_view text, std::size_t position);

void appendUtf8(std::string& out, char32_t c);

}  // namespace console
