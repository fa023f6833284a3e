// The one record of the menu runtime: every procedure of WFRN reads and writes it by field name.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace menu {

inline constexpr int maxItems = 9;
inline constexpr int maxCommands = 20;
inline constexpr int maxLabelLength = 30;
inline constexpr int passwordLength = 8;

// An 8-byte password verifier, or the no-password value, as stored in a menu file.
using Verifier = std::array<std::uint8_t, passwordLength>;

// What the last selection asked for; the values are those of the menu loop's dispatch.
enum class MenuAction : int {
    select = 0,
    back = 2,
    shell = 3,
    exitAsk = 5,
    exitNow = 8,
    mainMenu = 9,
};

// The eight attributes of a menu by role, in the order of the colour lines of a menu file.
struct Colours {
    std::uint8_t titleColour = 0;
    std::uint8_t backgroundColour = 0;
    std::uint8_t menuColour = 0;
    std::uint8_t messageColour = 0;
    std::uint8_t clockColour = 0;
    std::uint8_t alertColour = 0;
    std::uint8_t highlightColour = 0;
    std::uint8_t spareColour = 0;
};
inline constexpr int colourCount = 8;
// The colour of a role by its place in the file (0 = titleColour .. 7 = spareColour).
inline constexpr std::uint8_t Colours::*colourRoles[colourCount] = {
        &Colours::titleColour, &Colours::backgroundColour, &Colours::menuColour,      &Colours::messageColour,
        &Colours::clockColour, &Colours::alertColour,      &Colours::highlightColour, &Colours::spareColour,
};
inline std::uint8_t& colourAt(Colours& colours, int index) { return colours.*colourRoles[index]; }
inline std::uint8_t colourAt(const Colours& colours, int index) { return colours.*colourRoles[index]; }

struct MenuItem {
    std::string kind;                   // "M" for a submenu, anything else for a program
    std::string label;                  // at most maxLabelLength characters
    std::vector<std::string> commands;  // 0..maxCommands non-empty lines
};

// The menu in memory. Items, slots and display lines are numbered from 1; index 0 of `items`
// and `displayLines` is unused, slot 0 of `itemPasswords` is the menu's own slot.
struct LoadedMenu {
    std::string menuTitle;
    int itemCount = 0;
    std::string optionsLine;
    std::array<MenuItem, maxItems + 1> items{};
    std::array<Verifier, maxItems + 1> itemPasswords{};
    std::array<std::string, maxItems + 1> displayLines{};
};

// Saved screen cells: 4601 16-bit words, each a character in the low byte and its attribute in
// the high byte. The slots are word places (the byte places 0, 4000 and 8000 halved).
inline constexpr int saveBufferWords = 4601;
inline constexpr int saverSlot = 0;      // the whole screen under the screen saver
inline constexpr int dialogSlot = 2000;  // the whole screen under the password dialog, or a prompt box
inline constexpr int exitSlot = 4000;    // the area under the exit dialog
struct SaveBuffer {
    std::array<std::uint16_t, saveBufferWords> words{};
};

// What the launch prompts keep for the whole run: the values of %1..%9 with their asked flags
// (places 1..9), the last prompt box shown and the text typed at the last input marker.
struct LaunchMemory {
    std::array<std::string, 10> params{};
    std::array<bool, 10> asked{};
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    std::string lastInput;
    std::string batchSoFar;  // the launch batch as written so far, for quoting typed values
};

struct RuntimeState {
    std::string currentMenu;  // base name of the menu file shown; "MENU" is the main menu
    int selectedItem = 0;     // 1..itemCount; 0 = none highlighted yet
    MenuAction action = MenuAction::select;
    Colours colours;
    std::uint8_t fillChar = 176;
    std::string fillTriple;
    std::uint8_t shadowAttr = 8;
    int saverDelay = 0;  // seconds; 0 = no screen saver
    int alertTune = 6;   // 99 = silent
    int itemWidth = 30;
    std::string homeDrive;  // one letter
    std::string homeDir;    // "\" for the root, else "\" and the path
    std::string restartCommand;
    Verifier masterPassword{};
    std::string trailDate;  // "mm-dd-yyyy"
    LoadedMenu menu;
    SaveBuffer saveBuffer;
    LaunchMemory launch;
};

}  // namespace menu
