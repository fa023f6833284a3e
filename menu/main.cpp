// WFRN, the menu runtime. For now it starts the console, loads the main menu and ends; the menu
// loop comes next.
#include "console/Console.h"
#include "menu/MenuLoader.h"
#include "menu/Passwords.h"
#include "menu/RuntimeState.h"

int main() {
    console::start("WFRN", true);
    const std::string settings = menu::passwordSettingsProblem();
    if (!settings.empty()) {
        console::fail(settings);
    }
    static menu::RuntimeState state;
    menu::defaultColours(state);
    console::setMode(console::Mode::Text80);
    state.currentMenu = std::string(menu::mainMenuName);
    menu::loadMenu(state);
    console::endProgram(0);
}
