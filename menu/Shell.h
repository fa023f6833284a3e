// The shell (F3) and the exit (F5). dosShell, exitDialog and exitToDos are declared with the
// other actions in Actions.h.
#pragma once

#include "menu/RuntimeState.h"

#include <string_view>

namespace menu {

// The notice the shell prints itself with option S, and when the interpreter cannot be given
// the shell batch as its start-up file.
inline constexpr std::string_view shellNoticeLines[] = {
        "Please do not load or unload Ram resident",
        "programs while in Wayfinder Shell",
        "Type Exit to return",
};

// Reads one key; true exactly for "Y" or "y".
bool askYesNo(RuntimeState& state);

}  // namespace menu
