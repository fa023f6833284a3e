/*
 * Hands a program's class, title and icon to SDL. The class goes through environment variables
 * around the start of video, so that step comes before a window exists; title and icon are applied
 * to the finished window.
 */
#include "console/sdl/SdlWindowIdentity.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace console {
namespace {

// SDL's class variables: X11's WM_CLASS, and Wayland's application id.
constexpr const char* classVariables[] = {"SDL_VIDEO_X11_WMCLASS", "SDL_VIDEO_WAYLAND_WMCLASS"};

}  // namespace

int startVideoAs(const WindowIdentity& identity) {
    bool set[std::size(classVariables)] = {};
    // Remembers which variables were set here, so that only those are removed below, whether or
    // not the start succeeded.
    for (std::size_t i = 0; i < std::size(classVariables); ++i)
        if (!std::getenv(classVariables[i]))
            set[i] = setenv(classVariables[i], identity.className.c_str(), 1) == 0;
    SDL_SetHint(SDL_HINT_APP_NAME, identity.title.c_str());
    const int result = SDL_InitSubSystem(SDL_INIT_VIDEO);
    for (std::size_t i = 0; i < std::size(classVariables); ++i)
        if (set[i]) unsetenv(classVariables[i]);
    return result;
}

void showIdentity(SDL_Window* window, const WindowIdentity& identity) {
    SDL_SetWindowTitle(window, identity.title.c_str());
    // The surface borrows these pixels without copying them, so the vector must outlive it.
    std::vector<std::uint8_t> pixels = iconRgba(identity, windowIconSize);
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), windowIconSize, windowIconSize, 32,
                                                           windowIconSize * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;  // a window without an icon still works
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace console
