// Loading a menu file into the runtime state: items, colours, options and password slots.
#pragma once

#include "menu/MenuFile.h"
#include "menu/RuntimeState.h"

#include <string>
#include <string_view>

namespace menu {

enum class LoadStatus {
    loaded,
    // The submenu file is missing or cannot be used; the user has seen a message naming it.
    // The caller goes back (goBack) and shows the menu it comes to.
    unusable,
};

// Loads `currentMenu` + ".WFM". A main menu that is missing or cannot be used ends the program
// through buildAllStop.
LoadStatus loadMenu(RuntimeState& state);

// Reads and checks a menu file without touching the state; a failure names the file
// ("GAMES.WFM ends inside item 3").
console::Result<MenuFileContent> readMenuFile(std::string_view baseName);

// Puts a read menu into the state: colours through fixColour (a colour 0 asks for the whole
// default palette), the options line over the present options, and the master password: the
// main menu's from its own bytes, a submenu's from "MENU.WFM".
void applyMenu(RuntimeState& state, const MenuFileContent& content);

// Re-reads the master password slot, the last 8 bytes of "MENU.WFM". A file that cannot be read
// leaves the slot as it was: the lock never opens because a file went away.
void readMasterPassword(RuntimeState& state);

bool isMainMenu(const RuntimeState& state);

// The default palette for the display, and shadowAttr 8.
void defaultColours(RuntimeState& state);

// The stop shown when the main menu is missing or unusable; `reason` is shown under it. Plays
// the alert tune, waits for a key, clears the screen and ends the program.
[[noreturn]] void buildAllStop(RuntimeState& state, std::string_view reason = "");
// Its texts, over whatever the screen shows.
void drawBuildAllStop(const RuntimeState& state, std::string_view reason);

// A box naming a menu file that cannot be used; waits for a key.
void showMenuFault(RuntimeState& state, std::string_view message);

enum class FaultText { centred, leftAligned };
// A box in the alert colour with a message (cut to 74 characters) and a hint below it, and the
// alert tune; waits for a key, then puts back the screen under the box and its shadow, so that
// what comes next (an exit dialog, say) is not drawn over its remains.
void showFaultBox(const RuntimeState& state, std::string_view message, std::string_view hint,
                  FaultText layout);

}  // namespace menu
