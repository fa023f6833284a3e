// The menu box with its highlight bar, and the keys that move it or choose.
#include "console/Console.h"
#include "console/Keys.h"
#include "menu/MenuScreen.h"
#include "menu/Passwords.h"
#include "menu/ScreenRoutines.h"
#include "menu/WaitKey.h"

#include <string>

namespace menu {
namespace {

namespace keys = console::keys;

const std::string enterKey = "\r";
const std::string escKey = "\x1b";
// Function keys are counted from F1, so F3 lies two codes on and F5 four.
const std::string f3Key = keys::extended(keys::scanF1 + 2);
const std::string f5Key = keys::extended(keys::scanF1 + 4);
const std::string altF5Key = keys::extended(keys::scanAltF1 + 4);
const std::string altMKey = keys::extended(keys::altLetterScanCode('M'));
const std::string upKey = keys::extended(keys::scanUp);
const std::string downKey = keys::extended(keys::scanDown);
const std::string homeKey = keys::extended(keys::scanHome);
const std::string endKey = keys::extended(keys::scanEnd);

// Repaints one item's row over the full width of the bar, so the same call both sets and removes
// the highlight. With an itemWidth of 30 the bar is 36 cells, columns 23 to 58, just inside the
// box's edges at 22 and 59. `item` indexes displayLines directly.
void drawItem(const RuntimeState& state, int item, int attribute) {
    const std::string& line = state.menu.displayLines[item];
    const std::size_t width = static_cast<std::size_t>(state.itemWidth + 6);
    console::setCursor(menuTop(state.menu.itemCount) + item, 23);
    fastPrint(line.size() < width ? line + std::string(width - line.size(), ' ') : line, attribute);
}

// The action a key asks for, when it is one of the keys that end the selection at once.
bool actionForKey(const RuntimeState& state, const std::string& key, MenuAction& action) {
    if (key == escKey) {
        action = MenuAction::back;
    } else if (key == f3Key) {
        action = MenuAction::shell;
    } else if (key == f5Key) {
        action = MenuAction::exitAsk;
    } else if (key == altF5Key) {
        // Without a master password Alt+F5 leaves at once; with one it goes the way of F5, and the
        // exit dialog asks for the password.
        action = isNoPassword(state.masterPassword) ? MenuAction::exitNow : MenuAction::exitAsk;
    } else if (key == altMKey) {
        action = MenuAction::mainMenu;
    } else {
        // `action` is left untouched here, so the caller's value stands for keys that are not in
        // the list.
        return false;
    }
    return true;
}

// The item a moving key highlights; any other key leaves the selection where it is.
int movedSelection(int selected, int count, const std::string& key) {
    if (key == upKey) {
        // Wraps round: with 5 items, up from 1 goes to 5 and down from 5 goes to 1.
        return selected > 1 ? selected - 1 : count;
    }
    if (key == downKey || key == " ") {
        return selected < count ? selected + 1 : 1;
    }
    if (key == homeKey) {
        return 1;
    }
    if (key == endKey) {
        return count;
    }
    return selected;
}

}  // namespace

// Returns its answer in `state`: Enter or a digit leaves the action at select with selectedItem as
// the choice, while the other ending keys change the action and leave selectedItem alone.
void selectItem(RuntimeState& state) {
    // Clears the action of the previous round, which Enter and the digits would otherwise hand
    // back.
    state.action = MenuAction::select;
    const int count = state.menu.itemCount;
    const int top = menuTop(count);
    const int menuColour = state.colours.menuColour;
    // The shadow lies one row down and one column right, and is drawn first so that the box covers
    // all but its lower and right edge.
    shadeRect(top + 1, 23, top + count + 3, 60, state.shadowAttr);
    fillRect(top, 22, top + count + 2, 59, menuColour, ' ');
    console::setCursor(top + 1, 23);
    printBlock(state.menu.displayLines, 1, count, 1, 34, menuColour);
    console::setCursor(top + count + 2, 25);
    fastPrint("Use \x18 or \x19 and <Enter> to Select", menuColour);
    drawItem(state, state.selectedItem, state.colours.highlightColour);
    for (;;) {
        const std::string key = waitKey(state, true);
        if (key == enterKey) {
            return;
        }
        if (actionForKey(state, key, state.action)) {
            return;
        }
        // The old bar goes before selectedItem changes; afterwards its row would no longer be
        // known.
        drawItem(state, state.selectedItem, menuColour);
        // A digit chooses without Enter. One above the item count, such as 5 in a menu of 4, falls
        // through and moves nothing.
        if (key.size() == 1 && key[0] >= '1' && key[0] <= '9' && key[0] - '0' <= count) {
            state.selectedItem = key[0] - '0';
            drawItem(state, state.selectedItem, state.colours.highlightColour);
            return;
        }
        state.selectedItem = movedSelection(state.selectedItem, count, key);
        drawItem(state, state.selectedItem, state.colours.highlightColour);
    }
}

}  // namespace menu
