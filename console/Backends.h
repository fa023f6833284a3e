// The console's backends and how one is chosen.
#pragma once
#include "console/ConsoleState.h"

#include <memory>
#include <string>

namespace console {

std::unique_ptr<Backend> makeHeadlessBackend();

// What a process that owns the window for others (the console host) adds to it.
struct WindowHooks {
    // A waiting collectKeys also returns when this descriptor becomes readable.
    int wakeFd = -1;
    // Called instead of ending the program when the user closes the window.
    void (*closed)(void* context) = nullptr;
    void* context = nullptr;
};

// A backend, or why it cannot start here (no display, no terminal).
using BackendResult = Result<std::unique_ptr<Backend>>;

BackendResult makeWindowBackend(ConsoleState& state, const WindowHooks& hooks = {});
BackendResult makeTerminalBackend(ConsoleState& state);
// The web page (in the web build only).
BackendResult makeWebBackend(ConsoleState& state);

// A program of ours under the console host (whose socket is at `socketPath`): it draws in the
// host's window. The error says why the host cannot be reached.
BackendResult makeHostBackend(ConsoleState& state, const std::string& socketPath);
// Whether the program has a terminal to show itself on: standard input and output, else its
// controlling terminal (console/term/TerminalDevice.h).
bool haveTerminal();
// The console host program where the programs find their window module; "" when there is none.
std::string consoleHostPath();

// Headless only: when the next scripted key becomes available (infinity when none is left).
double headlessNextEventTime(Backend& backend);
// Headless only: takes the scripted snapshots that came due as the timeline reached state.now.
void headlessTimePassed(Backend& backend, ConsoleState& state);
// Headless only: before another program takes over, the last screen as PROGRAM-final, so that
// the next program's final snapshot does not replace it.
void headlessHandOver(Backend& backend, const ConsoleState& state);
// Headless only: the keys not yet read (those typed ahead, then the rest of the script), in
// key-script notation, for a program that takes over.
std::string headlessUnreadKeys(Backend& backend, const ConsoleState& s);
// Headless only: the path of the key script handed over to this program; "" when its keys came
// from a script of the user's own.
std::string headlessHandedOverScript(Backend& backend);

}  // namespace console
