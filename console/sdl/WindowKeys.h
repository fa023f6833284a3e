// Host keys in a window as the PC's key texts. Keys with a character come from the typed text
// (so Shift, Caps Lock and the keyboard layout are honoured); keys without one come from the key
// press with their PC scan codes.
#pragma once
#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

// The PC key text of a key press, or nothing when the key is left to the typed text (or is no PC
// key). Alt+letter and Alt+digit count the left Alt only, so that AltGr still types characters.
std::optional<std::string> keyTextForKeyDown(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers);

// Code page 437 key texts for typed text (UTF-8); characters the PC cannot show are dropped.
std::vector<std::string> keyTextsForTypedText(std::string_view utf8);

enum class WindowAction { None, ToggleFullscreen, SaveScreen };
// F11 and Alt+Enter switch fullscreen; PrintScreen saves the screen. These never reach the program.
WindowAction windowActionForKeyDown(SDL_Scancode scancode, Uint16 modifiers);

}  // namespace console
