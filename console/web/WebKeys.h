// Browser key presses as the PC's key texts, through the table every host shares (HostKeys.h):
// this names the browser's key presses (KeyboardEvent's code and key) in its terms.
#pragma once
#include "console/HostKeys.h"

#include <string>
#include <string_view>
#include <vector>

namespace console {

struct BrowserKey {
    std::string_view code;  // the key's place on the keyboard: "KeyA", "Digit1", "F5", "Numpad7"
    std::string_view key;   // what it means in the layout: "a", "é", "Home", "Dead"
    bool shift = false, ctrl = false, alt = false;
    bool altGraph = false;  // AltGr held: Alt types characters
};

HostKeyPress hostKeyPressForBrowser(const BrowserKey& key);

// The PC key texts of a key press: the table's key text, or the character typed. Empty when the
// press is not the program's (a modifier alone, a dead key, a key the browser keeps).
std::vector<std::string> keyTextsForBrowserKey(const BrowserKey& key);

}  // namespace console
