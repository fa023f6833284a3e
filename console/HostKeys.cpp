/*
 * Turns one host key press, or a run of typed text, into the PC key texts that programs read. A
 * press is tried against the function keys, the editing keys, the plain control keys and then the
 * letter and digit combinations, and the first match decides. An empty result leaves the key to
 * the typed text or to the host's own actions. No state is kept between calls.
 */
#include "console/HostKeys.h"

#include "console/Cp437.h"
#include "console/Keys.h"
#include "console/Utf8.h"

namespace console {
namespace {

struct EditingKey {
    HostKey key;
    int scan, ctrlScan;  // ctrlScan 0: Ctrl makes no other code
};

constexpr EditingKey editingKeys[] = {
        {HostKey::Home, keys::scanHome, 119},   {HostKey::Up, keys::scanUp, 0},
        {HostKey::PgUp, keys::scanPgUp, 132},   {HostKey::Left, keys::scanLeft, 115},
        {HostKey::Right, keys::scanRight, 116}, {HostKey::End, keys::scanEnd, 117},
        {HostKey::Down, keys::scanDown, 0},     {HostKey::PgDn, keys::scanPgDn, 118},
        {HostKey::Insert, keys::scanInsert, 0}, {HostKey::Delete, keys::scanDelete, 0},
};

// Alt with the digit row: 1..9, 0, -, = are scan codes 120..131.
int altDigitRowScanCode(char symbol) {
    // '3' gives 120 + 2 = 122; '0' follows '9' here as on the keyboard, hence 129.
    if (symbol >= '1' && symbol <= '9') return 120 + (symbol - '1');
    if (symbol == '0') return 129;
    if (symbol == '-') return 130;
    if (symbol == '=') return 131;
    return 0;
}

}  // namespace

std::optional<std::string> keyTextForHostKey(const HostKeyPress& p) {
    if (p.key == HostKey::Function) {
        if (p.number < 1 || p.number > 10) return std::nullopt;
        // Alt wins over Ctrl and Ctrl over Shift. Each base is the code of F1, so Ctrl+F3 gives 94
        // + 3 - 1 = 96.
        int base = p.alt ? keys::scanAltF1 : p.ctrl ? 94 : p.shift ? 84 : keys::scanF1;
        return keys::extended(base + p.number - 1);
    }
    for (const EditingKey& e : editingKeys) {
        if (p.key != e.key) continue;
        if ((p.keypad && p.numLock) || p.alt) return std::nullopt;  // the keypad's digit comes as text
        // Ctrl+Home gives 119, while Ctrl+Up has no code of its own and falls back to the plain Up
        // code.
        return keys::extended(p.ctrl && e.ctrlScan ? e.ctrlScan : e.scan);
    }
    switch (p.key) {
        case HostKey::Enter:
            if (p.alt) return std::nullopt;  // Alt+Enter belongs to the host
            return std::string(1, p.ctrl ? '\n' : '\r');
        case HostKey::Escape: return std::string(1, '\x1b');
        case HostKey::Backspace: return std::string(1, p.ctrl ? '\x7f' : '\b');
        case HostKey::Tab:
            if (p.alt) return std::nullopt;
            return p.shift ? keys::extended(15) : std::string(1, '\t');
        default: break;
    }
    if (p.topRowDigit && !p.layoutTypesLetterOrDigit && !p.shift && !p.ctrl && !p.alt)
        return std::string(1, p.topRowDigit);
    // Ctrl must be up as well, since some systems report AltGr as Ctrl+Alt.
    if (p.leftAlt && !p.ctrl) {
        if (p.key == HostKey::Letter) return keys::extended(keys::altLetterScanCode(p.symbol));
        if (p.key == HostKey::DigitRow)
            if (int code = altDigitRowScanCode(p.symbol)) return keys::extended(code);
        return std::nullopt;
    }
    // Ctrl+A to Ctrl+Z become the control characters 1 to 26: 'c' gives 3.
    if (p.ctrl && !p.alt && p.key == HostKey::Letter)
        return std::string(1, static_cast<char>(p.symbol - 'a' + 1));
    return std::nullopt;
}

std::vector<std::string> keyTextsForTypedText(std::string_view utf8) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const Utf8Character character = decodeUtf8(utf8, i);
        if (character.length == 0) break;  // not UTF-8: ignore the rest
        const char32_t c = character.code;
        i += character.length;
        // Enter, Tab, Escape and Backspace already get their texts from keyTextForHostKey; taking
        // them here too could enter them twice.
        if (c < 0x20 || c == 0x7F) continue;
        if (auto code = unicodeToCp437(c)) out.emplace_back(1, static_cast<char>(*code));
    }
    return out;
}

// Keys claimed here get no text from keyTextForHostKey, so the two functions must change together.
// Shift and Ctrl are not looked at: Ctrl+F11 also switches full screen.
HostAction hostActionForKey(const HostKeyPress& p) {
    if (p.key == HostKey::Function && p.number == 11) return HostAction::ToggleFullscreen;
    if (p.key == HostKey::Enter && p.alt) return HostAction::ToggleFullscreen;
    // F12 too: many desktops take PrintScreen for their own screenshots.
    if (p.key == HostKey::PrintScreen || (p.key == HostKey::Function && p.number == 12))
        return HostAction::SaveScreen;
    return HostAction::None;
}

}  // namespace console
