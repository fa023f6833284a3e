/*
 * Translates between key names and key texts, in both directions. A key text is either one
 * character or, for a key without a character, a zero byte and a scan code. Both directions use
 * the same two name tables and altLetterScanCode, so a name added to a table works both ways.
 * Where one key text has several names, the order of the tests in nameForKeyText decides which is
 * given.
 */
#include "console/Keys.h"

#include <array>
#include <cctype>
#include <utility>

namespace console::keys {
namespace {

constexpr std::array<std::pair<std::string_view, int>, 10> namedScanCodes{{
        {"Up", scanUp},
        {"Down", scanDown},
        {"Left", scanLeft},
        {"Right", scanRight},
        {"Home", scanHome},
        {"End", scanEnd},
        {"Insert", scanInsert},
        {"Delete", scanDelete},
        {"PgUp", scanPgUp},
        {"PgDn", scanPgDn},
}};
constexpr std::array<std::pair<std::string_view, char>, 5> namedCharacters{{
        {"Enter", 13},
        {"Esc", 27},
        {"Backspace", 8},
        {"Tab", 9},
        {"Space", ' '},
}};

// Takes F1 to F10. The length limit leaves at most two digits, so the sum cannot overflow.
std::optional<int> functionNumber(std::string_view s) {
    if (s.size() < 2 || s.size() > 3 || s[0] != 'F') return std::nullopt;
    int n = 0;
    for (char c : s.substr(1)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 10) return std::nullopt;
    return n;
}

}  // namespace

// Codes run on from left to right within a keyboard row, so a letter's code is its row's first
// code plus its place: M is 44 + 6 = 50. Either case works, and anything but a letter gives 0.
int altLetterScanCode(char letter) {
    static constexpr std::string_view rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static constexpr int firstCode[] = {16, 30, 44};
    char up = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (int r = 0; r < 3; ++r) {
        auto at = rows[r].find(up);
        if (at != std::string_view::npos) return firstCode[r] + static_cast<int>(at);
    }
    return 0;
}

std::optional<std::string> keyTextForName(std::string_view name) {
    for (auto [n, code] : namedScanCodes)
        if (n == name) return extended(code);
    for (auto [n, c] : namedCharacters)
        if (n == name) return std::string(1, c);
    if (auto f = functionNumber(name)) return extended(scanF1 + *f - 1);
    if (name.starts_with("Alt+")) {
        auto rest = name.substr(4);
        // "Alt+F" has no digits, so it fails here and is taken as the letter F below.
        if (auto f = functionNumber(rest)) return extended(scanAltF1 + *f - 1);
        if (rest.size() == 1 && std::isalpha(static_cast<unsigned char>(rest[0])))
            return extended(altLetterScanCode(rest[0]));
    }
    if (name.starts_with("Scan") && name.size() > 4 && name.size() <= 7) {
        int code = 0;
        for (char c : name.substr(4)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            code = code * 10 + (c - '0');
        }
        // The scan code must fit the one byte it gets in the key text, and 0 is refused.
        if (code >= 1 && code <= 255) return extended(code);
        return std::nullopt;
    }
    // Letters map to 1..26 in either case, so Ctrl+C is 3.
    if (name.starts_with("Ctrl+") && name.size() == 6 && std::isalpha(static_cast<unsigned char>(name[5])))
        return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[5])) - 'A' + 1));
    return std::nullopt;
}

std::string nameForKeyText(std::string_view key) {
    if (key.size() == 2 && key[0] == '\0') {
        // Without the cast, codes above 127 would come out negative where char is signed.
        int code = static_cast<unsigned char>(key[1]);
        for (auto [n, c] : namedScanCodes)
            if (c == code) return std::string(n);
        if (code >= scanF1 && code < scanF1 + 10) return "F" + std::to_string(code - scanF1 + 1);
        if (code >= scanAltF1 && code < scanAltF1 + 10) return "Alt+F" + std::to_string(code - scanAltF1 + 1);
        for (char c = 'A'; c <= 'Z'; ++c)
            if (altLetterScanCode(c) == code) return std::string("Alt+") + c;
        return "Scan" + std::to_string(code);
    }
    if (key.size() == 1) {
        char c = key[0];
        for (auto [n, ch] : namedCharacters)
            if (ch == c && c != ' ') return std::string(n);
        // The table goes first, so 13 is "Enter" and not "Ctrl+M", and 9 is "Tab" and not
        // "Ctrl+I".
        if (c >= 1 && c <= 26) return std::string("Ctrl+") + static_cast<char>('A' + c - 1);
    }
    return std::string(key);
}

}  // namespace console::keys
