// Host keys in a window as the PC's key texts, through the table every host shares (HostKeys.h):
// this names SDL's key presses in its terms.
#pragma once
#include "console/HostKeys.h"

#include <SDL.h>

#include <optional>
#include <string>

namespace console {

// The host key press of an SDL key press.
HostKeyPress hostKeyPressForSdl(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers);

// The PC key text of a key press, or nothing when the key is left to the typed text (or is no PC
// key). Typed text becomes key texts through keyTextsForTypedText.
std::optional<std::string> keyTextForKeyDown(SDL_Scancode scancode, SDL_Keycode keycode, Uint16 modifiers);

using WindowAction = HostAction;
// F11 and Alt+Enter switch fullscreen; PrintScreen saves the screen. These never reach the program.
WindowAction windowActionForKeyDown(SDL_Scancode scancode, Uint16 modifiers);

}  // namespace console
