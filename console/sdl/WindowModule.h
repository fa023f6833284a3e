// The window backend is a module of its own (pcwindow.so), loaded only when a program opens a
// window: a program in a terminal maps none of the window's libraries (SDL2, X11, sound).
// This is what passes between a program and the module.
#pragma once
#include "console/Backends.h"
#include "console/ConsoleState.h"

#include <cstddef>
#include <string>

namespace console {

inline constexpr const char* windowModuleName = "pcwindow.so";
inline constexpr const char* windowModuleEntry = "pcOpenWindowBackend";
// Raised whenever what crosses between program and module changes.
inline constexpr int windowModuleVersion = 2;

// What the program lends the module. `version` comes first, so that a module of another build can
// always read it and refuse.
struct WindowModuleHost {
    int version = windowModuleVersion;
    std::size_t stateSize = sizeof(ConsoleState);
    void (*endProgram)(int status) = nullptr;  // the user closed the window; does not return
    WindowHooks hooks;
};

// The module's one entry point: the opened backend (the program owns it), or nullptr with the
// reason in `error`.
using WindowModuleOpen = Backend* (*)(ConsoleState& state, const WindowModuleHost& host, std::string& error);

}  // namespace console
