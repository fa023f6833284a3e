// How a program presents itself on the desktop: the window's title, its class (which the desktop
// matches to the installed desktop entry and icon) and its icon. Shared by every host of a
// window, so that the window of a program and a window that hosts a whole session look alike.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace console {

struct WindowIdentity {
    std::string title;      // "World Quiz"
    std::string className;  // "geoquiz": the window class, the desktop entry's and the icon's name
    char iconLetter = '?';  // drawn as the title picture draws its big letters
    int iconColour = 15, shadowColour = 8, backgroundColour = 0;  // text colours 0..15
};

// The quiz and its title are the game; the menu runtime is the menu system; any other program
// (a tool or a test) is shown under its own name.
WindowIdentity windowIdentityFor(std::string_view programName);
// The identities of the programs that are installed with a desktop entry and icons.
std::vector<WindowIdentity> installedIdentities();

// The icon as size x size RGBA pixels, row by row; drawn afresh for every size, so that small
// icons stay sharp.
std::vector<std::uint8_t> iconRgba(const WindowIdentity& identity, int size);
// The sizes the icon theme gets.
inline constexpr int iconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The size of the window's own icon.
inline constexpr int windowIconSize = 48;

}  // namespace console
