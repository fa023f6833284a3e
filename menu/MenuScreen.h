// The menu screen: the fixed frame with the title box, the clock and date boxes and the help bar,
// and the menu box with its highlight bar in which the user chooses an item.
#pragma once

#include "menu/RuntimeState.h"

#include <string>
#include <string_view>

namespace menu {

inline constexpr std::string_view emptyTitleText = "Your Title Here";
inline constexpr int longestShownTitle = 74;  // a longer title would push its box off the screen

// The first row of the menu box of a menu of `itemCount` items; item i is on row top + i.
int menuTop(int itemCount);

struct TitleBox {
    std::string text;    // the title as shown
    int c1 = 0, c2 = 0;  // the box's first and last column
};
// The title as shown and its box, centred by the rule of the title box.
TitleBox titleBoxFor(std::string_view menuTitle);

// The whole frame: pattern, "Wayfinder" banner, title box, clock and date boxes; the cursor
// ends hidden.
void drawMenuScreen(RuntimeState& state);
void drawTitleBox(RuntimeState& state);
// The help bar with the function keys, and on submenus the hint for Esc.
void drawHelpBar(RuntimeState& state);
// The help bar empty, with its shadow (also hides the keys under the password dialog).
void clearHelpBar(RuntimeState& state);

// Draws the menu box and lets the user choose; returns with `action` and `selectedItem` set.
void selectItem(RuntimeState& state);

}  // namespace menu
