// Terminal input bytes into the PC's key texts. The escape sequences of xterm, tmux/screen and the
// Linux console are read by libtermkey (its CSI parser and the terminfo entry of TERM); this
// layer turns 8-bit meta bytes into Esc-prefixed ones before it, keeps from it what it would
// misread (KeySequences.h), and turns its keys into PC key texts.
#pragma once
#include "console/Result.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

typedef struct TermKey TermKey;

namespace console::term {

// How long the rest of a sequence may take to arrive before what came counts as typed keys
// (an Esc alone, or Alt+[ ...).
inline constexpr double sequenceWait = 0.04;

struct TermKeyDeleter {
    void operator()(TermKey* termkey) const noexcept;
};

struct KeyDecoder {
    std::unique_ptr<TermKey, TermKeyDeleter> termkey;  // the library's decoder, freed with this
    std::string carry;  // the start of a UTF-8 character whose rest has not come yet
    std::string held;   // the start of an escape sequence that waits for its rest
};

// `term` is the terminal's TERM, for the terminfo key entries; an unknown one still decodes the
// standard sequences.
Result<KeyDecoder> openKeyDecoder(const char* term);

// Feeds bytes and appends the key texts of the keys they complete, in order.
void feedBytes(KeyDecoder& decoder, std::string_view bytes, std::vector<std::string>& keys);
// True while an unfinished sequence waits for the rest.
bool sequencePending(const KeyDecoder& decoder);
// The wait is over: what is buffered is taken as typed.
void flushPending(KeyDecoder& decoder, std::vector<std::string>& keys);

}  // namespace console::term
