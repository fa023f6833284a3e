// Stand-ins until the launch, password, shell and exit code lands (then removed from here).
#include "menu/Actions.h"

#include "console/Console.h"

namespace menu {
void launchItem(RuntimeState&) { console::endProgram(0); }
bool checkPassword(RuntimeState&, PasswordUse) { return true; }
void dosShell(RuntimeState&) {}
void exitDialog(RuntimeState& state) { exitToDos(state); }
void exitToDos(RuntimeState&) { console::endProgram(0); }
}  // namespace menu
