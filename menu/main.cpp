// WFRN, the menu runtime: shows the compiled menus of its home folder and starts the chosen
// programs through a batch file that brings it back.
#include "console/ProgramStart.h"
#include "menu/Passwords.h"
#include "menu/Runtime.h"

#include <string>

namespace {
const console::ProgramInfo info{
        "WFRN", "the menu runtime of Wayfinder: full-screen menus that start programs",
        "usage: WFRN [OPTIONS]    in its home folder, which holds the program file WFRN\n",
        "OPTIONS are letters anywhere on the command line, in either case:\n"
        "  D  no clock check at start\n"
        "  N  no tunes\n"
        "  S  the shell prints its notice itself\n"
        "\n"
        "The menus are MENU.WFM and one file per submenu in the home folder, compiled by menuc.\n"
        "Keys: the arrows or an item's digit choose, Enter starts, Esc goes back, F3 opens a\n"
        "shell, F5 exits, Alt+M shows the main menu.\n",
        true};
}  // namespace

int main(int argc, char** argv) {
    // A locked menu must not be left by a signal key: they are keys here, and do nothing.
    console::signalKeysAsKeys(true);
    // --help and --version only as the whole command line: any other is read for its option letters.
    console::startProgram(argc, argv, info, /*preferTerminal=*/true);
    if (const console::Status settings = menu::checkPasswordSettings(); !settings) {
        console::stopProgram(settings.error());
    }
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        tail += (i > 1 ? " " : "") + std::string(argv[i]);
    }
    static menu::RuntimeState state;  // large (the save buffer); one for the whole run
    menu::runMenuRuntime(state, tail);
}
