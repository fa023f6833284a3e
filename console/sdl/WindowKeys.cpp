/*
 * Translates an SDL key press into a HostKeyPress, which the shared functions then turn into key
 * text or a window action. Function keys and named keys are recognised by physical position and
 * return early; letters, digits, minus and equals follow the keyboard layout's keycode.
 */
#include "console/sdl/WindowKeys.h"

namespace console {
namespace {

struct NamedKey {
    SDL_Scancode main, keypad;
    HostKey key;
};

// SDL_SCANCODE_UNKNOWN in the second column marks a key with no keypad twin.
constexpr NamedKey namedKeys[] = {
        {SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7, HostKey::Home},
        {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8, HostKey::Up},
        {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9, HostKey::PgUp},
        {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4, HostKey::Left},
        {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, HostKey::Right},
        {SDL_SCANCODE_END, SDL_SCANCODE_KP_1, HostKey::End},
        {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, HostKey::Down},
        {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3, HostKey::PgDn},
        {SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0, HostKey::Insert},
        {SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD, HostKey::Delete},
        {SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER, HostKey::Enter},
        {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UNKNOWN, HostKey::Escape},
        {SDL_SCANCODE_BACKSPACE, SDL_SCANCODE_UNKNOWN, HostKey::Backspace},
        {SDL_SCANCODE_TAB, SDL_SCANCODE_UNKNOWN, HostKey::Tab},
        {SDL_SCANCODE_PRINTSCREEN, SDL_SCANCODE_UNKNOWN, HostKey::PrintScreen},
};

}  // namespace

HostKeyPress hostKeyPressForSdl(SDL_Scancode sc, SDL_Keycode k, Uint16 mod) {
    HostKeyPress p;
    p.shift = mod & KMOD_SHIFT;
    p.ctrl = mod & KMOD_CTRL;
    p.alt = mod & KMOD_ALT;
    p.leftAlt = mod & KMOD_LALT;
    p.numLock = mod & KMOD_NUM;
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
        p.key = HostKey::Function;
        p.number = sc - SDL_SCANCODE_F1 + 1;
        return p;
    }
    for (const NamedKey& n : namedKeys) {
        // Without the check for UNKNOWN, a press with an unknown scancode would match the Escape
        // row's empty keypad column.
        if (sc == n.main || (n.keypad != SDL_SCANCODE_UNKNOWN && sc == n.keypad)) {
            p.key = n.key;
            p.keypad = sc == n.keypad;
            return p;
        }
    }
    // SDL numbers these scancodes 1 to 9 and then 0, so 0 ends the range and needs its own case.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) {
        p.topRowDigit = sc == SDL_SCANCODE_0 ? '0' : static_cast<char>('1' + (sc - SDL_SCANCODE_1));
        // On a layout whose top row types punctuation unshifted, such as French, this is false
        // although topRowDigit is set.
        p.layoutTypesLetterOrDigit = (k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9);
    }
    if (k >= SDLK_a && k <= SDLK_z) {
        p.key = HostKey::Letter;
        p.symbol = static_cast<char>(k);
    } else if ((k >= SDLK_0 && k <= SDLK_9) || k == SDLK_MINUS || k == SDLK_EQUALS) {
        p.key = HostKey::DigitRow;
        p.symbol = static_cast<char>(k);
    }
    return p;
}

std::optional<std::string> keyTextForKeyDown(SDL_Scancode sc, SDL_Keycode k, Uint16 mod) {
    return keyTextForHostKey(hostKeyPressForSdl(sc, k, mod));
}

WindowAction windowActionForKeyDown(SDL_Scancode sc, Uint16 mod) {
    // No keycode is needed: function keys, Enter and PrintScreen are matched by scancode, before
    // the keycode is looked at.
    return hostActionForKey(hostKeyPressForSdl(sc, SDLK_UNKNOWN, mod));
}

}  // namespace console
