// What a program printed on its text screen, as the terminal's own screen gets it at a hand-over.
#include "console/term/CellViews.h"

#include <gtest/gtest.h>

namespace {

using console::ConsoleState;

void put(ConsoleState& s, int row, int column, const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        s.text[static_cast<std::size_t>((row - 1) * 80 + column - 1) + i].character =
                static_cast<std::uint8_t>(text[i]);
}

TEST(OwnScreenText, TheRowsUpToTheCursorWithoutTheirTrailingBlanks) {
    struct Case {
        const char* what;
        int cursorRow, cursorColumn;
        std::string expected;  // after the reset and the clear
    };
    const std::vector<Case> cases = {
            {"the cursor at the start of the row after the text", 3, 1,
             "Please \xe2\x96\x91\r\n  second\r\n"},
            {"the cursor within its row: the text before it", 2, 5, "Please \xe2\x96\x91\r\n  se"},
            {"blanks before the cursor are kept", 1, 12, "Please \xe2\x96\x91   "},
            {"a blank screen", 1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConsoleState s;
        s.text.fill(console::TextCell{' ', 0x07});
        if (c.expected != "") {
            put(s, 1, 1, "Please \xB0");  // 176: a code page 437 shade
            put(s, 2, 3, "second");
            put(s, 5, 1, "below the cursor");
        }
        s.cursorRow = c.cursorRow;
        s.cursorColumn = c.cursorColumn;
        EXPECT_EQ(console::term::ownScreenText(s), "\x1b[0m\x1b[H\x1b[2J" + c.expected);
    }
}

}  // namespace
