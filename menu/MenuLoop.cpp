// The menu loop: enter a menu, show it, let the user choose, and act on the choice.
#include "console/Console.h"
#include "menu/Actions.h"
#include "menu/MenuLoader.h"
#include "menu/MenuScreen.h"
#include "menu/Runtime.h"
#include "menu/SystemHelpers.h"
#include "menu/Trail.h"

namespace menu {
namespace {

enum class Step {
    enterMenu,  // a menu is chosen: forget the old one
    showMenu,   // load it and draw the frame
    choose,     // the help bar and the selection
};

Step enterMenu(RuntimeState& state) {
    state.menu = LoadedMenu{};
    if (fileExists(menuFileName(state.currentMenu))) {
        checkPassword(state, PasswordUse::readMaster);
    }
    // A missing menu file is left to the loader, which names it before going back.
    return Step::showMenu;
}

Step showMenu(RuntimeState& state) {
    state.action = MenuAction::select;
    if (loadMenu(state) != LoadStatus::loaded) {
        goBack(state);
        return Step::showMenu;
    }
    state.fillTriple = std::string(3, static_cast<char>(state.fillChar));
    drawMenuScreen(state);
    return Step::choose;
}

Step actOnSelection(RuntimeState& state) {
    if (!checkPassword(state, PasswordUse::checkItem)) {
        playTune(state.alertTune);
        return Step::choose;
    }
    const MenuItem& item = state.menu.items[state.selectedItem];
    if (item.kind == "M") {
        pushTrail(state);
        state.currentMenu = item.commands.empty() ? "" : item.commands.front();
        state.selectedItem = 1;
        return Step::enterMenu;
    }
    launchItem(state);  // returns only when the user cancelled a prompt
    return Step::showMenu;
}

Step choose(RuntimeState& state) {
    drawHelpBar(state);
    state.itemWidth = 30;
    state.action = MenuAction::select;
    // A trail from an older menu file may name an item this menu no longer has.
    if (state.selectedItem < 1 || state.selectedItem > state.menu.itemCount) {
        state.selectedItem = 1;
    }
    selectItem(state);
    switch (state.action) {
        case MenuAction::back:
            if (isMainMenu(state)) {
                exitDialog(state);
            } else {
                goBack(state);
            }
            return Step::showMenu;
        case MenuAction::shell: dosShell(state); return Step::showMenu;
        case MenuAction::exitAsk: exitDialog(state); return Step::showMenu;
        case MenuAction::exitNow:
            launchItem(state);  // ends the runtime through exitToDos
            return Step::showMenu;
        case MenuAction::mainMenu:
            if (!trailExists()) {
                return Step::choose;
            }
            deleteTrail();
            createTrail(state);
            goBack(state);
            return Step::showMenu;
        case MenuAction::select: return actOnSelection(state);
    }
    return Step::choose;
}

}  // namespace

void menuLoop(RuntimeState& state) {
    Step step = Step::enterMenu;
    for (;;) {
        switch (step) {
            case Step::enterMenu: step = enterMenu(state); break;
            case Step::showMenu: step = showMenu(state); break;
            case Step::choose: step = choose(state); break;
        }
    }
}

}  // namespace menu
