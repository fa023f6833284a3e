#include "console/term/KeySequences.h"

#include <algorithm>
#include <string_view>

namespace console::term {
namespace {

// A control sequence (Esc [ at `at`) as libtermkey reads it: it ends at its first byte in
// 0x40-0x7F (npos while that has not come). `plain` when only digits and ';' come before that.
struct CsiShape {
    std::size_t end = std::string::npos;
    bool tooLong = false;  // no end within keyLengthLimit bytes
    bool plain = true;
};

// No key is longer; a longer control sequence is no key, and in libtermkey's buffer of 256 it
// could be read in parts.
constexpr std::size_t keyLengthLimit = 64;

CsiShape csiShape(const std::string& bytes, std::size_t at) {
    CsiShape shape;
    for (std::size_t p = at + 2; p < bytes.size(); ++p) {
        if (p - at >= keyLengthLimit) {
            shape.tooLong = true;
            break;
        }
        const auto c = static_cast<unsigned char>(bytes[p]);
        if (c >= 0x40 && c < 0x80) {
            shape.end = p;
            break;
        }
        if (!((c >= '0' && c <= '9') || c == ';')) shape.plain = false;
    }
    return shape;
}

// The last bytes of the control sequences that are keys: cursor keys, keypad 5, End, Home,
// F1-F4, Shift+Tab, the Esc [ N ~ keys and libtermkey's Esc [ N u.
bool keyFinal(char c) { return std::string_view("ABCDEFHPQRSZ~u").find(c) != std::string_view::npos; }

// libtermkey reads the first parameter of Esc [ ... ~ and Esc [ ... u, and xterm's modified keys
// Esc [ 27 ; modifiers ; code ~ as three, even when they did not come (Esc [ 27 ; 5 ; ~ lacks the
// code); and a number too large for
// its `long` (Esc [ 4444444444444444444444 u) comes out negative and indexes its tables.
bool unreadableParameters(std::string_view parameters, char last) {
    constexpr long largest = 0x10FFFF;  // the last Unicode character, in Esc [ code u
    std::vector<long> numbers{0};
    std::vector<bool> present{false};
    for (char c : parameters) {
        if (c == ';') {
            numbers.push_back(0);
            present.push_back(false);
            continue;
        }
        numbers.back() = std::min(numbers.back() * 10 + (c - '0'), largest + 1);
        present.back() = true;
    }
    for (long n : numbers)
        if (n > largest) return true;
    if (last != '~' && last != 'u') return false;
    return !present[0] || (last == '~' && numbers[0] == 27 && (numbers.size() < 3 || !present[2]));
}

}  // namespace

PreparedKeyBytes prepareKeyBytes(std::string bytes, bool more, std::string& held) {
    held.clear();
    std::vector<std::pair<std::size_t, std::size_t>> escKeys;
    // An Esc right before a sequence makes it an Alt+ key: they go together.
    const auto withEscs = [&](std::size_t from) {
        while (from > 0 && bytes[from - 1] == '\x1b') --from;
        return from;
    };
    const auto hold = [&](std::size_t from) {
        if (!more) return;
        from = withEscs(from);
        held = bytes.substr(from);
        bytes.resize(from);
    };
    // What is dropped leaves the Escs before it next to what follows: they are read again.
    const auto drop = [&](std::size_t from, std::size_t count) {
        bytes.erase(from, count);
        return withEscs(from);
    };
    for (std::size_t at = bytes.find('\x1b'); at != std::string::npos; at = bytes.find('\x1b', at)) {
        const std::size_t run = std::min(bytes.find_first_not_of('\x1b', at), bytes.size());
        if (run == bytes.size() && more) {
            hold(at);
            break;
        }
        if (run - at > 2) {
            escKeys.emplace_back(at, run - at - 2);
            bytes.erase(at, run - at - 2);
            continue;
        }
        if (run == bytes.size()) break;
        if (bytes[at + 1] != '[') {
            ++at;
            continue;
        }
        CsiShape shape = csiShape(bytes, at);
        if (shape.tooLong) {
            at = drop(at, keyLengthLimit);
            continue;
        }
        if (shape.end == std::string::npos) {
            hold(at);
            break;
        }
        const char last = bytes[shape.end];
        if (last == '[' && shape.end == at + 2) {
            if (at + 3 == bytes.size()) {
                hold(at);
                break;  // nothing more comes: it goes as it is
            }
            const char letter = bytes[at + 3];
            if (letter >= 'A' && letter <= 'E') {
                static const char* const standard[] = {"\x1bOP", "\x1bOQ", "\x1bOR", "\x1bOS", "\x1b[15~"};
                const std::string_view key = standard[letter - 'A'];
                bytes.replace(at, 4, key);
                at += key.size();
            } else {
                at = drop(at, 3);
            }
            continue;
        }
        if (!shape.plain || !keyFinal(last) ||
            unreadableParameters(std::string_view(bytes).substr(at + 2, shape.end - at - 2), last)) {
            at = drop(at, shape.end + 1 - at);
            continue;
        }
        at = shape.end + 1;
    }
    return {std::move(bytes), std::move(escKeys)};
}

}  // namespace console::term
