/*
 * Turns a browser key press into PC key texts in two stages: hostKeyPressForBrowser describes the
 * press as a HostKeyPress, and keyTextsForBrowserKey asks the shared host functions what that
 * press means. Physical codes decide the named and function keys, while an ASCII letter from the
 * layout takes priority over the key's place. The text the layout typed is used only when the
 * press is no host action and the key table has no text for it.
 */
#include "console/web/WebKeys.h"

namespace console {
namespace {

struct NamedCode {
    std::string_view code;
    HostKey key;
    bool keypad;
};

// Keypad codes map to the same HostKey as the matching navigation key, so the keypad flag is what
// keeps Numpad7 apart from Home.
constexpr NamedCode namedCodes[] = {
        {"Home", HostKey::Home, false},        {"ArrowUp", HostKey::Up, false},
        {"PageUp", HostKey::PgUp, false},      {"ArrowLeft", HostKey::Left, false},
        {"ArrowRight", HostKey::Right, false}, {"End", HostKey::End, false},
        {"ArrowDown", HostKey::Down, false},   {"PageDown", HostKey::PgDn, false},
        {"Insert", HostKey::Insert, false},    {"Delete", HostKey::Delete, false},
        {"Numpad7", HostKey::Home, true},      {"Numpad8", HostKey::Up, true},
        {"Numpad9", HostKey::PgUp, true},      {"Numpad4", HostKey::Left, true},
        {"Numpad6", HostKey::Right, true},     {"Numpad1", HostKey::End, true},
        {"Numpad2", HostKey::Down, true},      {"Numpad3", HostKey::PgDn, true},
        {"Numpad0", HostKey::Insert, true},    {"NumpadDecimal", HostKey::Delete, true},
        {"Enter", HostKey::Enter, false},      {"NumpadEnter", HostKey::Enter, true},
        {"Escape", HostKey::Escape, false},    {"Backspace", HostKey::Backspace, false},
        {"Tab", HostKey::Tab, false},          {"PrintScreen", HostKey::PrintScreen, false},
};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// One character typed (not a key name such as "Home" or "Dead").
bool isCharacter(std::string_view key) {
    if (key.empty()) return false;
    auto b = static_cast<unsigned char>(key[0]);
    // The UTF-8 lead byte tells how long one character must be: 0xC3 promises 2 bytes, so "é"
    // passes, while 'H' promises 1 and "Home" has 4. A stray continuation byte gives 0, which no
    // non-empty key matches.
    std::size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    return length == key.size();
}

// "F1" to "F24": the number; 0 for any other code.
int functionKeyNumber(std::string_view code) {
    if (code.size() < 2 || code.size() > 3 || code[0] != 'F') return 0;
    int number = 0;
    for (char c : code.substr(1)) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + (c - '0');
    }
    return number;
}

}  // namespace

HostKeyPress hostKeyPressForBrowser(const BrowserKey& k) {
    HostKeyPress p;
    p.shift = k.shift;
    p.ctrl = k.ctrl && !k.altGraph;  // some systems report AltGr as Ctrl+Alt
    p.alt = k.alt && !k.altGraph;
    p.leftAlt = p.alt;
    if (int f = functionKeyNumber(k.code)) {
        p.key = HostKey::Function;
        p.number = f;
        return p;
    }
    for (const NamedCode& n : namedCodes) {
        if (k.code != n.code) continue;
        p.key = n.key;
        p.keypad = n.keypad;
        // The keypad gives its digit, as text, when Num Lock is on.
        p.numLock = n.keypad && isCharacter(k.key);
        return p;
    }
    // The layout's letter wins over the place: KeyQ with "a" gives 'a'. A two-byte Cyrillic letter
    // fails the size test and falls through to the code, giving 'q'.
    if (k.key.size() == 1 && isLetter(k.key[0])) {
        p.key = HostKey::Letter;
        p.symbol = lower(k.key[0]);
    } else if (k.code.size() == 4 && k.code.starts_with("Key") && isLetter(k.code[3])) {
        p.key = HostKey::Letter;  // a layout of another script: the letter of the key's place
        p.symbol = lower(k.code[3]);
    } else if (k.code.size() == 6 && k.code.starts_with("Digit")) {
        p.key = HostKey::DigitRow;
        p.symbol = k.code[5];
        p.topRowDigit = k.altGraph ? 0 : k.code[5];  // AltGr types the layout's character
        // True for Digit2 typing "2", false for Digit1 typing "&".
        p.layoutTypesLetterOrDigit =
                k.key.size() == 1 && (isLetter(k.key[0]) || (k.key[0] >= '0' && k.key[0] <= '9'));
    } else if (k.code == "Minus" || k.code == "Equal") {
        p.key = HostKey::DigitRow;
        p.symbol = k.code == "Minus" ? '-' : '=';
    }
    // Codes that match nothing, such as Space or ShiftLeft, leave with only their modifiers filled
    // in.
    return p;
}

std::vector<std::string> keyTextsForBrowserKey(const BrowserKey& k) {
    HostKeyPress press = hostKeyPressForBrowser(k);
    // Tested before any text is looked up, so F11 toggles full screen and types nothing.
    if (hostActionForKey(press) != HostAction::None) return {};
    if (auto text = keyTextForHostKey(press)) return {*text};
    // Key names such as "Dead" or "Shift" are no single character and end here.
    if (press.ctrl || press.leftAlt || !isCharacter(k.key)) return {};
    return keyTextsForTypedText(k.key);
}

}  // namespace console
