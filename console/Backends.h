// The console's backends and how one is chosen.
#pragma once
#include "console/ConsoleState.h"

#include <memory>
#include <string>

namespace console {

std::unique_ptr<Backend> makeHeadlessBackend();
// nullptr with `error` set when the backend cannot start here (no display, no terminal).
std::unique_ptr<Backend> makeWindowBackend(ConsoleState& state, std::string& error);
std::unique_ptr<Backend> makeTerminalBackend(ConsoleState& state, std::string& error);

// Headless only: when the next scripted key becomes available (infinity when none is left).
double headlessNextEventTime(Backend& backend);
// Headless only: the keys not yet read, in key-script notation, for a program that takes over.
std::string headlessRemainingScript(Backend& backend);

}  // namespace console
