// Browser key presses give the same PC key texts as the window's.
#include "console/web/WebKeys.h"

#include <gtest/gtest.h>

namespace {

using console::BrowserKey;
using V = std::vector<std::string>;
const std::string nul(1, '\0');

TEST(WebKeys, BrowserKeysGiveTheWindowsKeyTexts) {
    struct Case {
        BrowserKey key;
        V texts;
    };
    const Case cases[] = {
            {{"F1", "F1"}, {nul + "\x3b"}},
            {{"F10", "F10", true}, {nul + "\x5d"}},                      // Shift+F10
            {{"F3", "F3", false, true}, {nul + "\x60"}},                 // Ctrl+F3
            {{"F5", "F5", false, false, true}, {nul + "\x6c"}},          // Alt+F5
            {{"KeyM", "m", false, false, true}, {nul + "\x32"}},         // Alt+M
            {{"KeyQ", "a", false, false, true}, {nul + "\x1e"}},         // Alt+A where the layout puts A
            {{"KeyQ", "\xD0\xB9", false, false, true}, {nul + "\x10"}},  // another script: the key's place
            {{"Digit1", "1", false, false, true}, {nul + "\x78"}},       // Alt+1
            {{"KeyQ", "@", false, true, true, true}, {"@"}},             // AltGr types its character
            {{"KeyQ", "q", false, true}, {"\x11"}},                      // Ctrl+Q
            {{"KeyA", "a"}, {"a"}},
            {{"KeyA", "A", true}, {"A"}},
            {{"Digit2", "\xC3\xA9", false, false, false, true}, {"\x82"}},  // AltGr: é on the digit row
            {{"Space", " "}, {" "}},
            {{"Enter", "Enter"}, {"\r"}},
            {{"NumpadEnter", "Enter"}, {"\r"}},
            {{"Escape", "Escape"}, {"\x1b"}},
            {{"Backspace", "Backspace"}, {"\b"}},
            {{"Tab", "Tab"}, {"\t"}},
            {{"Tab", "Tab", true}, {nul + "\x0f"}},
            {{"ArrowUp", "ArrowUp"}, {nul + "\x48"}},
            {{"PageDown", "PageDown"}, {nul + "\x51"}},
            {{"Home", "Home", false, true}, {nul + "\x77"}},  // Ctrl+Home
            {{"Numpad7", "Home"}, {nul + "\x47"}},            // the keypad without Num Lock
            {{"Numpad7", "7"}, {"7"}},                        // with it: the digit
            {{"NumpadDecimal", "Delete"}, {nul + "\x53"}},
            {{"ShiftLeft", "Shift", true}, {}},
            {{"Quote", "Dead"}, {}},                       // a dead key waits for the next
            {{"Enter", "Enter", false, false, true}, {}},  // Alt+Enter: full screen
            {{"F11", "F11"}, {}},
            {{"F12", "F12"}, {}},             // the browser's
            {{"KeyC", "\xE2\x82\xAC"}, {}},   // € is not on the PC
            {{"Digit1", "&"}, {"1"}},         // the top row of AZERTY without Shift: its digits
            {{"Digit2", "\xC3\xA9"}, {"2"}},  // é
            {{"Digit2", "2", true}, {"2"}},   // with Shift: the digit typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key.code) + " " + std::string(c.key.key));
        EXPECT_EQ(console::keyTextsForBrowserKey(c.key), c.texts);
    }
}

TEST(WebKeys, ThePageKeepsTheWindowsOwnKeys) {
    using console::HostAction;
    auto action = [](BrowserKey k) { return console::hostActionForKey(console::hostKeyPressForBrowser(k)); };
    EXPECT_EQ(action({"F11", "F11"}), HostAction::ToggleFullscreen);
    EXPECT_EQ(action({"Enter", "Enter", false, false, true}), HostAction::ToggleFullscreen);
    EXPECT_EQ(action({"PrintScreen", "PrintScreen"}), HostAction::SaveScreen);
    EXPECT_EQ(action({"Enter", "Enter"}), HostAction::None);
}

}  // namespace
