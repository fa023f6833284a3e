// The whole run of the menu runtime: the start-up checks, the trail on start, then the menu loop.
#pragma once

#include "menu/RuntimeState.h"

#include <string>
#include <string_view>

namespace menu {

// The options of the command tail: a letter is on when it occurs anywhere in it, in any case.
struct StartOptions {
    bool skipClockCheck = false;  // "D"
    bool silent = false;          // "N": no tunes
    bool shellNotice = false;     // "S": the shell prints its notice itself
};
// The tail with leading blanks removed and a-z turned to capitals.
std::string normalisedTail(std::string_view tail);
StartOptions parseStartOptions(std::string_view normalised);
// The options the runtime was started with, read back from its `restartCommand`.
StartOptions startOptionsOf(const RuntimeState& state);
// "WFRN " and the normalised tail.
std::string restartCommandFor(std::string_view commandTail);

// The program file that must lie in the current folder: the runtime's home.
inline constexpr std::string_view programFileName = "WFRN";
// The date the clock shows when it was never set.
inline constexpr std::string_view unsetClockDate = "01-01-1980";
// What the command interpreter runs for the clock check: the system's date command shows the
// date, then the time, and Enter goes on. The runtime never sets the clock itself. Ctrl+Z is
// ignored there: with a shell's job control behind the runtime it would stop the check while
// the runtime waits for it, and the terminal would hang.
inline constexpr std::string_view showDateCommand =
        "trap '' TSTP; date '+Current date is %a %m-%d-%Y'; echo 'Press Enter to go on'; head -n 1 "
        ">/dev/null";
inline constexpr std::string_view showTimeCommand =
        "trap '' TSTP; date '+Current time is %H:%M:%S'; echo 'Press Enter to go on'; head -n 1 >/dev/null";

// Start-up and the menu loop; ends the program and never returns.
[[noreturn]] void runMenuRuntime(RuntimeState& state, std::string_view commandTail);

// A blank screen that waits for any key, then a clear screen.
void startPause(RuntimeState& state);

// The menu loop, entered at "enter a menu"; ends only by ending the program.
[[noreturn]] void menuLoop(RuntimeState& state);

}  // namespace menu
