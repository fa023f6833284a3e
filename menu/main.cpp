// WFRN, the menu runtime: shows the compiled menus of its home folder and starts the chosen
// programs through a batch file that brings it back.
#include "console/Console.h"
#include "menu/Passwords.h"
#include "menu/Runtime.h"

#include <string>

int main(int argc, char** argv) {
    console::start("WFRN", /*preferTerminal=*/true);
    const std::string settings = menu::passwordSettingsProblem();
    if (!settings.empty()) {
        console::stopProgram(settings);
    }
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        tail += (i > 1 ? " " : "") + std::string(argv[i]);
    }
    static menu::RuntimeState state;  // large (the save buffer); one for the whole run
    menu::runMenuRuntime(state, tail);
}
