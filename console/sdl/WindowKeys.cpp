#include "console/sdl/WindowKeys.h"

#include "console/Cp437.h"
#include "console/Keys.h"

namespace console {
namespace {

struct EditingKey {
    SDL_Scancode main, keypad;
    int scan, ctrlScan;  // ctrlScan 0: Ctrl makes no other code
};

constexpr EditingKey editingKeys[] = {
        {SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7, keys::scanHome, 119},
        {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8, keys::scanUp, 0},
        {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9, keys::scanPgUp, 132},
        {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4, keys::scanLeft, 115},
        {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, keys::scanRight, 116},
        {SDL_SCANCODE_END, SDL_SCANCODE_KP_1, keys::scanEnd, 117},
        {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, keys::scanDown, 0},
        {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3, keys::scanPgDn, 118},
        {SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0, keys::scanInsert, 0},
        {SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD, keys::scanDelete, 0},
};

int functionKeyNumber(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) return sc - SDL_SCANCODE_F1 + 1;
    return 0;
}

// Alt with the digit row: 1..9, 0, -, = are scan codes 120..131.
int altDigitRowScanCode(SDL_Keycode k) {
    if (k >= SDLK_1 && k <= SDLK_9) return 120 + (k - SDLK_1);
    if (k == SDLK_0) return 129;
    if (k == SDLK_MINUS) return 130;
    if (k == SDLK_EQUALS) return 131;
    return 0;
}

}  // namespace

std::optional<std::string> keyTextForKeyDown(SDL_Scancode sc, SDL_Keycode k, Uint16 mod) {
    const bool alt = mod & KMOD_ALT, leftAlt = mod & KMOD_LALT, ctrl = mod & KMOD_CTRL,
               shift = mod & KMOD_SHIFT, numLock = mod & KMOD_NUM;

    if (int f = functionKeyNumber(sc)) {
        int base = alt ? keys::scanAltF1 : ctrl ? 94 : shift ? 84 : keys::scanF1;
        return keys::extended(base + f - 1);
    }
    for (const EditingKey& e : editingKeys) {
        if (sc == e.main || (sc == e.keypad && !numLock)) {
            if (alt) return std::nullopt;
            return keys::extended(ctrl && e.ctrlScan ? e.ctrlScan : e.scan);
        }
    }
    switch (sc) {
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            if (alt) return std::nullopt;  // Alt+Enter belongs to the window
            return std::string(1, ctrl ? '\n' : '\r');
        case SDL_SCANCODE_ESCAPE: return std::string(1, '\x1b');
        case SDL_SCANCODE_BACKSPACE: return std::string(1, ctrl ? '\x7f' : '\b');
        case SDL_SCANCODE_TAB:
            if (alt) return std::nullopt;
            return shift ? keys::extended(15) : std::string(1, '\t');
        default: break;
    }
    if (leftAlt && !ctrl) {
        if (k >= SDLK_a && k <= SDLK_z) return keys::extended(keys::altLetterScanCode(static_cast<char>(k)));
        if (int code = altDigitRowScanCode(k)) return keys::extended(code);
        return std::nullopt;
    }
    if (ctrl && !alt && k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>(k - SDLK_a + 1));
    return std::nullopt;
}

std::vector<std::string> keyTextsForTypedText(std::string_view utf8) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i]);
        int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > utf8.size()) break;  // not UTF-8: ignore the rest
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (int j = 1; j < length; ++j) c = (c << 6) | (static_cast<unsigned char>(utf8[i + j]) & 0x3F);
        i += length;
        if (c < 0x20 || c == 0x7F) continue;
        if (auto code = unicodeToCp437(c)) out.emplace_back(1, static_cast<char>(*code));
    }
    return out;
}

WindowAction windowActionForKeyDown(SDL_Scancode sc, Uint16 mod) {
    if (sc == SDL_SCANCODE_F11) return WindowAction::ToggleFullscreen;
    if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (mod & KMOD_ALT))
        return WindowAction::ToggleFullscreen;
    if (sc == SDL_SCANCODE_PRINTSCREEN) return WindowAction::SaveScreen;
    return WindowAction::None;
}

}  // namespace console
