// The host's terminal: what programs write shows as PC cells, PC keys go back as terminal keys.
#include "console/host/TerminalScreen.h"

#include "console/Keys.h"

#include <gtest/gtest.h>

namespace {

using console::host::TerminalScreen;

console::TextCell cellAt(const console::ConsoleState& s, int row, int column) {
    return s.text[static_cast<std::size_t>(row - 1) * console::textColumns + (column - 1)];
}

TEST(TerminalScreen, ColoursCharactersAndTheCursorBecomePcCells) {
    struct Case {
        const char* bytes;
        std::uint8_t character, attribute;
    } cases[] = {
            {"a", 'a', 0x07},                    // the default: light grey on black
            {"\x1b[31mr", 'r', 0x04},            // terminal red is PC colour 4
            {"\x1b[34;43mb", 'b', 0x61},         // blue on yellow (PC brown)
            {"\x1b[1;32mg", 'g', 0x0A},          // bold brightens
            {"\x1b[7mv", 'v', 0x70},             // reverse
            {"\x1b[38;5;231mx", 'x', 0x0F},      // 256 colours: the nearest of the 16
            {"\x1b[38;2;0;0;170my", 'y', 0x01},  // RGB
            {"\xe2\x96\x91", 176, 0x07},         // a shade block is in code page 437
            {"\xe4\xb8\xad", '?', 0x07},         // a character that is not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        TerminalScreen screen;
        screen.write(c.bytes);
        console::ConsoleState s;
        screen.draw(s);
        EXPECT_EQ(cellAt(s, 1, 1).character, c.character);
        EXPECT_EQ(cellAt(s, 1, 1).attribute, c.attribute);
    }
    TerminalScreen screen;
    screen.write("\x1b[5;10Hhi\x1b[?25l");
    console::ConsoleState s;
    screen.draw(s);
    EXPECT_EQ(s.mode, console::Mode::Text80);
    EXPECT_EQ(cellAt(s, 5, 10).character, 'h');
    EXPECT_EQ(s.cursorRow, 5);
    EXPECT_EQ(s.cursorColumn, 12);
    EXPECT_FALSE(s.cursorVisible);
    EXPECT_EQ(screen.text(), "         hi\n");
}

TEST(TerminalScreen, PcKeysGoBackAsTheTerminalsKeys) {
    const std::string nul(1, '\0');
    struct Case {
        std::string key, normal, application;
    } cases[] = {
            {"a", "a", "a"},
            {"\r", "\r", "\r"},
            {"\b", "\x7f", "\x7f"},
            {"\x1b", "\x1b", "\x1b"},
            {"\x03", "\x03", "\x03"},
            {console::keys::extended(console::keys::scanUp), "\x1b[A", "\x1bOA"},
            {console::keys::extended(console::keys::scanLeft), "\x1b[D", "\x1bOD"},
            {console::keys::extended(console::keys::scanF1), "\x1bOP", "\x1bOP"},
            {console::keys::extended(console::keys::scanDelete), "\x1b[3~", "\x1b[3~"},
            {"\x82", "\xc3\xa9", "\xc3\xa9"},  // code page 437 e-acute goes out as UTF-8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(console::keys::nameForKeyText(c.key));
        TerminalScreen normal, application;
        application.write("\x1b[?1h");  // what a full-screen editor asks for
        normal.key(c.key);
        application.key(c.key);
        EXPECT_EQ(normal.takeInput(), c.normal);
        EXPECT_EQ(application.takeInput(), c.application);
    }
}

TEST(TerminalScreen, TheBellIsReportedOnce) {
    TerminalScreen screen;
    EXPECT_FALSE(screen.takeBell());
    screen.write("\a");
    EXPECT_TRUE(screen.takeBell());
    EXPECT_FALSE(screen.takeBell());
}

}  // namespace
