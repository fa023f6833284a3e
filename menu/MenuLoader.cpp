/*
 * Turns the current menu's name into a filled runtime state, or tells the user why that cannot be
 * done. loadMenu runs the path: readMenuFile checks the name, reads the bytes and parses them
 * without touching the state, then applyMenu copies the result in and settles colours, options and
 * master password. A failure is handled by the kind of menu: for the main menu it ends the
 * program, for a submenu it shows a box and reports back to the caller.
 */
#include "menu/MenuLoader.h"

#include "console/Console.h"
#include "menu/Passwords.h"
#include "menu/Platform.h"
#include "menu/ScreenRoutines.h"
#include "menu/SystemHelpers.h"

#include <algorithm>

namespace menu {
namespace {

// A column that centres `length` characters on the 80-column screen.
int centredColumn(std::size_t length) {
    // The cap matches the cut to 80 characters in drawBuildAllStop: 80 gives column 1, 30 gives
    // column 26.
    return std::max(1, 41 - static_cast<int>(std::min<std::size_t>(length, 80)) / 2);
}

}  // namespace

bool isMainMenu(const RuntimeState& state) { return state.currentMenu == mainMenuName; }

void defaultColours(RuntimeState& state) {
    state.colours = defaultPalette(isMonochrome());
    state.shadowAttr = 8;
}

console::Result<MenuFileContent> readMenuFile(std::string_view baseName) {
    // A submenu's name comes from an item's command line, so one holding a path or a drive is
    // refused before a file name is built from it.
    if (!platform::isPlainFileName(baseName)) {
        return console::fail("The menu name \"" + std::string(baseName) + "\" is not a plain file name");
    }
    const std::string fileName = menuFileName(baseName);
    const console::Result<std::string> bytes =
            platform::readWholeFile(fileName, largestMenuFile, fileName + " is not in the home directory");
    if (!bytes) {
        return console::fail(bytes.error());
    }
    return parseMenuFile(*bytes, fileName);
}

void applyMenu(RuntimeState& state, const MenuFileContent& content) {
    state.menu = content.menu;
    bool wantDefault = false;
    for (int c = 0; c < colourCount; ++c) {
        const long number = content.colourNumbers[c];
        // Tested on the number as written, since fixColour turns 0 into 7 and the request for the
        // default palette would be lost.
        wantDefault = wantDefault || number == 0;
        colourAt(state.colours, c) = fixColour(number);
    }
    const MenuOptions options = applyOptionsLine(
            state.menu.optionsLine, MenuOptions{state.fillChar, state.saverDelay, state.shadowAttr});
    state.fillChar = options.fillChar;
    state.saverDelay = options.saverDelay;
    state.shadowAttr = options.shadowAttr;
    if (isMainMenu(state)) {
        // The main menu's own bytes end with the master slot: no second read of its file.
        state.masterPassword = content.lastEight;
    } else {
        readMasterPassword(state);
    }
    // This comes after the options because defaultColours sets the shadow too: a single colour 0
    // replaces the whole palette and the shadow from the options line.
    if (wantDefault) {
        defaultColours(state);
    }
}

void readMasterPassword(RuntimeState& state) {
    const console::Result<std::string> bytes =
            platform::readWholeFile(menuFileName(mainMenuName), largestMenuFile);
    // A shorter file would make the subtraction wrap round; a 100-byte file yields bytes 92 to 99.
    if (bytes && bytes->size() >= passwordLength) {
        state.masterPassword = verifierFrom(std::string_view(*bytes).substr(bytes->size() - passwordLength));
    }
}

LoadStatus loadMenu(RuntimeState& state) {
    // Emptied first, so that a failed load leaves no items of the menu before.
    state.menu = LoadedMenu{};
    const console::Result<MenuFileContent> content = readMenuFile(state.currentMenu);
    if (!content) {
        if (isMainMenu(state)) {
            buildAllStop(state, content.error());
        }
        showMenuFault(state, content.error());
        return LoadStatus::unusable;
    }
    applyMenu(state, *content);
    return LoadStatus::loaded;
}

void buildAllStop(RuntimeState& state, std::string_view reason) {
    playTune(state.alertTune);
    drawBuildAllStop(state, reason);
    waitForAnyKey();
    console::clearScreen();
    // Left on standard error as well, where it outlives the runtime's screen; a failure status.
    std::string message = "Please build all with Wayfinder before using runtime version";
    if (!reason.empty()) {
        message += " (" + std::string(reason) + ")";
    }
    console::stopProgram(message);
}

void drawBuildAllStop(const RuntimeState& state, std::string_view reason) {
    const int colour = state.colours.messageColour;
    console::setCursor(11, 10);
    fastPrint("Please build all with Wayfinder before using runtime version", colour);
    console::setCursor(12, 25);
    fastPrint("press any key to return to DOS", colour);
    if (!reason.empty()) {
        console::setCursor(14, centredColumn(reason.size()));
        fastPrint(reason.substr(0, 80), colour);
    }
}

void showMenuFault(RuntimeState& state, std::string_view message) {
    showFaultBox(state, message, "Press any key to return to the previous menu", FaultText::centred);
}

void showFaultBox(const RuntimeState& state, std::string_view message, std::string_view hint,
                  FaultText layout) {
    constexpr int firstRow = 11, lastRow = 15;  // the box and its shadow
    SaveBuffer under;
    saveRect(firstRow, 1, lastRow, console::textColumns, under, 0);
    const std::string_view shown = message.substr(0, 74);
    // Two blanks on each side. With the 44-character hint of showMenuFault and a shorter message
    // the width is 48, columns 17 to 64; a message of 74 gives columns 2 to 79, which leaves
    // column 80 for the shadow.
    const std::size_t width = std::max(shown.size(), hint.size()) + 4;
    const int c1 = centredColumn(width);
    const int c2 = c1 + static_cast<int>(width) - 1;
    // The shadow lies one row and one column off and goes first, so that the box covers their
    // overlap.
    shadeRect(firstRow + 1, c1 + 1, lastRow, c2 + 1, state.shadowAttr);
    fillRect(firstRow, c1, lastRow - 1, c2, state.colours.alertColour, ' ');
    const bool centred = layout == FaultText::centred;
    console::setCursor(12, centred ? centredColumn(shown.size()) : c1 + 2);
    fastPrint(shown, keepAttribute);
    console::setCursor(13, centred ? centredColumn(hint.size()) : c1 + 2);
    fastPrint(hint, keepAttribute);
    playTune(state.alertTune);
    waitForAnyKey();
    restoreRect(firstRow, 1, lastRow, console::textColumns, under, 0);
}

}  // namespace menu
