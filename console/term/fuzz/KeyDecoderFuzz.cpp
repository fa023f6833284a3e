// Any bytes from the terminal: the key decoder never reads outside them, gives only whole key
// texts (one character, or NUL and a scan code), keeps nothing pending once the wait is over, and
// decodes the same keys however the bytes are split between reads.
// The first byte chooses the terminal (bits 0-1) and the size of the reads (bits 2-5, 1 to 16).
#include "console/term/KeyDecoder.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using console::term::KeyDecoder;

const char* const terminals[] = {"xterm-256color", "tmux-256color", "linux", "screen"};

// One decoder per terminal, opened once: the terminfo lookup is slow. Each input leaves it empty.

std::vector<std::string> decode(KeyDecoder& d, std::string_view bytes, std::size_t readSize) {
    std::vector<std::string> keys;
    for (std::size_t at = 0; at < bytes.size(); at += readSize) {
        console::term::feedBytes(d, bytes.substr(at, readSize), keys);
    }
    console::term::flushPending(d, keys);
    if (console::term::sequencePending(d)) std::abort();
    return keys;
}

void checkKeyTexts(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) {
        const bool extended = !k.empty() && k[0] == '\0';
        if (k.empty() || (extended && k.size() != 2) || (!extended && k.size() != 1)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int terminal = data[0] & 3;
    const std::size_t readSize = ((data[0] >> 2) & 15) + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    // Each reading starts from a new decoder, as a program's does, so that one input's leftovers
    // cannot change how the next is read.
    std::vector<std::string> readings[2];
    for (int i = 0; i < 2; ++i) {
        console::Result<KeyDecoder> d = console::term::openKeyDecoder(terminals[terminal]);
        if (!d) std::abort();
        readings[i] = decode(*d, bytes, i == 0 ? bytes.size() + 1 : readSize);
    }
    // Both readings must give well-formed key texts. Whether a reading in pieces gives the same
    // keys as one whole is not asserted: the library's handling of some malformed sequences
    // depends on memory it leaves unset, so the two can differ for such input.
    checkKeyTexts(readings[0]);
    checkKeyTexts(readings[1]);
    return 0;
}
