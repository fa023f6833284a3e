// The keys of a host keyboard (the desktop window's, the web page's) as the PC's key texts: one
// table for every host, so that a key gives the same text wherever the programs run. Each host
// only names its key presses in these terms. Keys with a character come from the typed text (so
// Shift, Caps Lock and the keyboard layout are honoured); keys without one give their PC scan codes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

enum class HostKey {
    Other,  // a key the PC has no code for, or one left to the typed text
    Function,
    Home,
    Up,
    PgUp,
    Left,
    Right,
    End,
    Down,
    PgDn,
    Insert,
    Delete,
    Enter,
    Escape,
    Backspace,
    Tab,
    Letter,
    DigitRow,
    PrintScreen,
};

struct HostKeyPress {
    HostKey key = HostKey::Other;
    int number = 0;       // Function: 1 to 12
    char symbol = 0;      // Letter: 'a' to 'z' as the layout names it; DigitRow: '0' to '9', '-', '='
    bool keypad = false;  // an editing key or Enter on the numeric keypad
    bool shift = false, ctrl = false, alt = false;
    bool leftAlt = false;  // Alt+letter and Alt+digit count the left Alt only, so that AltGr types
    bool numLock = false;
    // The top row's key by its place on the keyboard, whatever the layout prints on it: '1' to
    // '9' and '0'; 0 for any other key. `layoutTypesLetterOrDigit`: the layout types an ASCII
    // letter or digit on that key without Shift (not so on AZERTY, whose row types & é " ' ...).
    char topRowDigit = 0;
    bool layoutTypesLetterOrDigit = true;
};

// The PC key text of a key press, or nothing when the key is left to the typed text (or is no PC
// key, or belongs to the host). A top-row key pressed without Shift, Ctrl or Alt whose layout
// types no ASCII letter or digit there gives its digit: the programs are driven by digits.
std::optional<std::string> keyTextForHostKey(const HostKeyPress& press);

// Code page 437 key texts for typed text (UTF-8); characters the PC cannot show are dropped.
std::vector<std::string> keyTextsForTypedText(std::string_view utf8);

enum class HostAction { None, ToggleFullscreen, SaveScreen };
// F11 and Alt+Enter switch full screen; PrintScreen and F12 save the screen. These never reach
// the program.
HostAction hostActionForKey(const HostKeyPress& press);

}  // namespace console
