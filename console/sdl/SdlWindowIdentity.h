// A program's identity (console/WindowIdentity.h) given to an SDL window.
#pragma once
#include "console/WindowIdentity.h"

#include <SDL.h>

namespace console {

// Starts SDL's video with the identity's window class. SDL reads the class from its environment
// only then, so it is set for that moment alone: the programs started later do not inherit it.
// A class the user set there is kept. Returns what SDL_InitSubSystem returns.
int startVideoAs(const WindowIdentity& identity);

// Gives the window the identity's title and icon.
void showIdentity(SDL_Window* window, const WindowIdentity& identity);

}  // namespace console
