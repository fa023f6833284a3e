/*
 * Paints the fixed parts of the menu screen in layers: the pattern over the whole screen, then a
 * box's shadow, the box and its text, so that later calls cover earlier ones. The menu loop calls
 * drawMenuScreen when it shows a menu and drawHelpBar again before a choice, so the bar must be
 * able to redraw itself over its old content. Colours, pattern and shadow come from the state that
 * the loader filled.
 */
#include "menu/MenuScreen.h"

#include "console/Console.h"
#include "menu/MenuLoader.h"
#include "menu/ScreenRoutines.h"
#include "menu/WaitKey.h"

#include <cmath>
#include <string>

namespace menu {
namespace {

const std::string leftArrowhead(1, '\x11');   // character 17
const std::string rightArrowhead(1, '\x10');  // character 16

void printAt(int row, int column, std::string_view text, int attribute) {
    console::setCursor(row, column);
    fastPrint(text, attribute);
}

}  // namespace

// Ten items give 6, so they stand on rows 7 to 16; half of an odd count is rounded down, so five
// give 9.
int menuTop(int itemCount) { return 11 - itemCount / 2; }

TitleBox titleBoxFor(std::string_view menuTitle) {
    TitleBox box;
    box.text = std::string(menuTitle.empty() ? emptyTitleText : menuTitle.substr(0, longestShownTitle));
    const double length = static_cast<double>(box.text.size());
    // The 15-character placeholder gives 31.5, hence column 32, and c2 is 50; 74 characters give 2
    // and 79, with column 80 left for the shadow.
    box.c1 = static_cast<int>(std::nearbyint(39 - length / 2));  // halves go to the even neighbour
    box.c2 = box.c1 + static_cast<int>(box.text.size()) + 3;
    return box;
}

void drawTitleBox(RuntimeState& state) {
    if (state.menu.menuTitle.empty()) {
        state.menu.menuTitle = std::string(emptyTitleText);
    }
    const TitleBox box = titleBoxFor(state.menu.menuTitle);
    shadeRect(4, box.c1 + 1, 6, box.c2 + 1, state.shadowAttr);
    fillRect(3, box.c1, 5, box.c2, state.colours.titleColour, ' ');
    printAt(4, box.c1 + 2, box.text, state.colours.titleColour);
}

void drawMenuScreen(RuntimeState& state) {
    fillRect(1, 1, 25, 80, state.colours.backgroundColour, state.fillChar);
    console::showCursor(false);
    printAt(1, 34, leftArrowhead + std::string(11, ' ') + rightArrowhead, keepAttribute);
    printAt(1, 36, "Wayfinder", state.colours.backgroundColour);
    drawTitleBox(state);
    shadeRect(4, 5, 5, 12, state.shadowAttr);
    fillRect(3, 4, 4, 11, state.colours.clockColour, ' ');
    shadeRect(4, 69, 5, 78, state.shadowAttr);
    fillRect(3, 68, 4, 77, state.colours.clockColour, ' ');
    printAt(4, 6, "TIME", keepAttribute);
    printAt(4, 71, "DATE", keepAttribute);
    forgetShownClock();  // the clock boxes are empty again
}

void clearHelpBar(RuntimeState& state) {
    shadeRect(23, 4, 24, 79, state.shadowAttr);
    fillRect(22, 3, 23, 78, state.colours.messageColour, ' ');
}

void drawHelpBar(RuntimeState& state) {
    // Row 21 lies above the bar and may hold the Esc hint, so the pattern is put back before the
    // hint is drawn or left out.
    fillRect(21, 2, 21, 79, state.colours.backgroundColour, state.fillChar);
    clearHelpBar(state);
    printAt(23, 10, "<F3> Shell" + std::string(38, ' ') + "<F5> Exit to DOS", state.colours.messageColour);
    if (!isMainMenu(state)) {
        printAt(21, 24, leftArrowhead + " Press <ESC> for Previous Menu " + rightArrowhead,
                state.colours.backgroundColour);
    }
}

}  // namespace menu
