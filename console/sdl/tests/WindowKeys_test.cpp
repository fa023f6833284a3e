// Host key presses and typed text as the PC's key texts, without a window.
#include "console/sdl/WindowKeys.h"

#include <gtest/gtest.h>

namespace {

using console::keyTextForKeyDown;
// Built from a count because a plain "\0" literal would convert to an empty string. Adding "\x3b"
// then gives the two bytes 0 and 0x3b, the form of every key here that has no character.
const std::string nul(1, '\0');

TEST(WindowKeys, KeyPressesWithoutACharacterGiveTheirScanCodes) {
    struct Case {
        // The scancode is the key's place on the board, the keycode what the layout puts there.
        // The place of 1 with an ampersand on it gives "1" at once, while with SDLK_1 on it the
        // press gives nothing, as the digit follows as typed text.
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        // A mask in which the lock bits may stand beside the held keys. Caps Lock leaves Alt+A at
        // 0x1e, and Num Lock decides only for the keypad digit: KP_7 gives 0x47 without it and
        // nothing with it.
        Uint16 modifiers;
        // An empty optional means that the press itself gives the program no key, because typed
        // text brings it, the window takes it, or it has none.
        std::optional<std::string> key;
    };
    const Case cases[] = {
            {SDL_SCANCODE_F1, SDLK_F1, 0, nul + "\x3b"},
            {SDL_SCANCODE_F10, SDLK_F10, KMOD_LSHIFT, nul + "\x5d"},  // Shift+F10 93
            {SDL_SCANCODE_F3, SDLK_F3, KMOD_RCTRL, nul + "\x60"},     // Ctrl+F3 96
            {SDL_SCANCODE_F5, SDLK_F5, KMOD_LALT, nul + "\x6c"},      // Alt+F5 108
            {SDL_SCANCODE_F5, SDLK_F5, KMOD_RALT, nul + "\x6c"},
            {SDL_SCANCODE_M, SDLK_m, KMOD_LALT, nul + "\x32"},  // Alt+M 50
            {SDL_SCANCODE_A, SDLK_a, KMOD_LALT | KMOD_CAPS, nul + "\x1e"},
            {SDL_SCANCODE_1, SDLK_1, KMOD_LALT, nul + "\x78"},  // Alt+1 120
            {SDL_SCANCODE_0, SDLK_0, KMOD_LALT, nul + "\x81"},  // Alt+0 129
            {SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, std::nullopt},  // AltGr types its character
            {SDL_SCANCODE_A, SDLK_a, 0, std::nullopt},          // letters come as typed text
            {SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, std::nullopt},
            {SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL, "\x11"},
            {SDL_SCANCODE_RETURN, SDLK_RETURN, 0, "\r"},
            {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, "\r"},
            {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, std::nullopt},  // the window's
            {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, "\x1b"},
            {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, "\b"},
            {SDL_SCANCODE_TAB, SDLK_TAB, 0, "\t"},
            {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, nul + "\x0f"},
            {SDL_SCANCODE_UP, SDLK_UP, 0, nul + "\x48"},
            {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, 0, nul + "\x51"},
            {SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NUM, nul + "\x53"},
            {SDL_SCANCODE_HOME, SDLK_HOME, KMOD_LCTRL, nul + "\x77"},  // Ctrl+Home 119
            {SDL_SCANCODE_KP_7, SDLK_KP_7, 0, nul + "\x47"},           // keypad without Num Lock
            {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, 0, nul + "\x53"},
            {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM, std::nullopt},  // with it: the digit as text
            {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
            {SDL_SCANCODE_F12, SDLK_F12, 0, std::nullopt},
            // The top row of an AZERTY layout types & é " ' ( - è _ ç à without Shift: its digits.
            {SDL_SCANCODE_1, SDLK_AMPERSAND, 0, "1"},
            {SDL_SCANCODE_2, 0xE9, 0, "2"},  // é
            {SDL_SCANCODE_3, SDLK_QUOTEDBL, KMOD_CAPS, "3"},
            {SDL_SCANCODE_6, SDLK_MINUS, 0, "6"},
            {SDL_SCANCODE_0, 0xE0, KMOD_NUM, "0"},                        // à
            {SDL_SCANCODE_1, SDLK_AMPERSAND, KMOD_LSHIFT, std::nullopt},  // Shift: the typed digit
            {SDL_SCANCODE_2, 0xE9, KMOD_RALT, std::nullopt},              // AltGr: its character (~)
            {SDL_SCANCODE_1, SDLK_1, 0, std::nullopt},                    // QWERTY: the typed digit
            {SDL_SCANCODE_1, SDLK_PLUS, 0, "1"},                          // the Czech + ě š č ...
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(SDL_GetScancodeName(c.scancode)) + " modifiers " +
                     std::to_string(c.modifiers));
        // Optionals are compared whole, so an empty string in place of nullopt would fail too. A
        // mismatch does not stop the loop, and the trace names the row's key.
        EXPECT_EQ(keyTextForKeyDown(c.scancode, c.keycode, c.modifiers), c.key);
    }
}

TEST(WindowKeys, TypedTextBecomesCodePage437Characters) {
    using V = std::vector<std::string>;
    EXPECT_EQ(console::keyTextsForTypedText("aB "), (V{"a", "B", " "}));
    // Each character becomes a string of one byte, however many bytes it had in UTF-8: C3 A9 goes
    // in and 0x82 comes out.
    EXPECT_EQ(console::keyTextsForTypedText("\xC3\xA9\xC3\xB1\xC2\xA3"),
              (V{"\x82", "\xA4", "\x9C"}));                         // é ñ £
    EXPECT_EQ(console::keyTextsForTypedText("\xE2\x82\xAC"), V{});  // € is not on the PC
    // The byte FF cannot occur in UTF-8, and the good "a" after it is dropped with it. The literal
    // is in two pieces because a hex escape takes in every hex digit that follows, an "a"
    // included.
    EXPECT_EQ(console::keyTextsForTypedText("\xFF"
                                            "a"),
              V{});  // not UTF-8
}

// These choices must agree with keyTextForKeyDown: Alt+Return and F12 give no key text there, so
// one press never both acts on the window and reaches the program.
TEST(WindowKeys, WindowKeysAreTakenByTheWindow) {
    using console::WindowAction;
    EXPECT_EQ(console::windowActionForKeyDown(SDL_SCANCODE_F11, 0), WindowAction::ToggleFullscreen);
    EXPECT_EQ(console::windowActionForKeyDown(SDL_SCANCODE_RETURN, KMOD_LALT),
              WindowAction::ToggleFullscreen);
    EXPECT_EQ(console::windowActionForKeyDown(SDL_SCANCODE_PRINTSCREEN, 0), WindowAction::SaveScreen);
    EXPECT_EQ(console::windowActionForKeyDown(SDL_SCANCODE_F12, 0), WindowAction::SaveScreen);
    // Return belongs to the window only with Alt; alone it stays the program's "\r".
    EXPECT_EQ(console::windowActionForKeyDown(SDL_SCANCODE_RETURN, 0), WindowAction::None);
    EXPECT_EQ(console::windowActionForKeyDown(SDL_SCANCODE_F10, KMOD_LALT), WindowAction::None);
}

}  // namespace
