// What the menu loop hands over to: launching an item, the password lock, the shell and the
// exit. The menu loop calls these; each is built in its own file.
#pragma once
#include "menu/RuntimeState.h"

namespace menu {

// Turns the selected item's command lines into the launch batch and ends the runtime so that
// the command interpreter runs it; returns only when the user cancelled a prompt. For the
// exitNow action it ends the runtime without a launch.
void launchItem(RuntimeState& state);

enum class PasswordUse {
    readMaster,    // re-read the master verifier from the end of the main menu file
    verifyMaster,  // re-read it, then ask for it unless none is set
    checkItem,     // ask for the selected item's password when needed
};
// True when allowed (always true for readMaster).
bool checkPassword(RuntimeState& state, PasswordUse use);

void dosShell(RuntimeState& state);
void exitDialog(RuntimeState& state);
[[noreturn]] void exitToDos(RuntimeState& state);

}  // namespace menu
