// The menu screen and the item selection on the headless console's cells, in this process.
#include "menu/MenuScreen.h"
#include "console/Console.h"
#include "console/ConsoleState.h"
#include "console/Keys.h"
#include "menu/MenuFile.h"
#include "menu/MenuLoader.h"
#include "menu/Passwords.h"
#include "tests/support/InProcess.h"

#include "TextCells.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace keys = console::keys;
using console::TextCell;

using menutest::cell;
// Takes row, first column and width, with rows and columns counted from 1. A using declaration
// cannot rename a function, so this is a constant pointer to it.
const auto text = menutest::rowText;

// Distinct colours, so that every cell shows which part of the screen drew it.
const menu::Colours colours{0x5F, 0x31, 0x1B, 0x60, 0x20, 0x4E, 0x21, 0x1E};

// Builds by hand the state a loaded menu would leave, so these tests need no files. It also resets
// the screen, so it has to be called before anything is drawn.
menu::RuntimeState stateWithItems(int count, const std::string& title = "Test Menu",
                                  const std::string& menuName = "MENU") {
    testsupport::resetScreen(console::Mode::Text80);
    menu::RuntimeState state;
    state.colours = colours;
    state.fillChar = 176;
    // Must hold the same character as fillChar, because the lock indicator check compares the
    // screen with this string.
    state.fillTriple = std::string(3, static_cast<char>(176));
    state.shadowAttr = 8;
    state.currentMenu = menuName;
    // Without a master password Alt+F5 leaves at once; a test that wants the question sets one
    // itself.
    state.masterPassword = menu::noPasswordValue();
    state.menu.menuTitle = title;
    state.menu.itemCount = count;
    // Items are counted from 1 and entry 0 stays untouched.
    for (int i = 1; i <= count; ++i) {
        state.menu.items[i] = {"P", "Item " + std::to_string(i), {"echo"}};
        state.menu.displayLines[i] = menu::displayLine(i, state.menu.items[i].label);
    }
    state.selectedItem = 1;
    return state;
}

// The keys have to be queued before selectItem runs, since it goes on reading until a key ends the
// selection. Each string is one complete key, either a character or an extended key text.
void typeKeys(const std::vector<std::string>& keyTexts) {
    for (const std::string& k : keyTexts) console::state().keys.push_back(k);
}

// The item whose row shows the highlight colour.
int highlightedItem(const menu::RuntimeState& state) {
    // Stays 0 when no row is highlighted, which matches no item number.
    int found = 0;
    for (int i = 1; i <= state.menu.itemCount; ++i) {
        // Column 30 lies well inside the highlight bar, which runs from column 23 to 58. Item i is
        // on the i-th row below the top of the box.
        if (cell(menu::menuTop(state.menu.itemCount) + i, 30).attribute == state.colours.highlightColour) {
            EXPECT_EQ(found, 0) << "two items highlighted";
            found = i;
        }
    }
    return found;
}

// The box takes three rows more than there are items and its top is 11 - items / 2 in whole
// numbers: 4 items start on row 9 and end on row 15, 9 items run from row 7 to row 18.
TEST(MenuScreen, MenuBoxRowsFollowTheItemCount) {
    struct Case {
        int items, boxFirst, boxLast;
    };
    for (const Case c : {Case{3, 10, 15}, Case{9, 7, 18}, Case{1, 11, 14}, Case{4, 9, 15}}) {
        SCOPED_TRACE(c.items);
        menu::RuntimeState state = stateWithItems(c.items);
        menu::drawMenuScreen(state);
        // With Enter already waiting, selectItem returns without a move, so item 1 is still the
        // highlighted one below.
        typeKeys({"\r"});
        menu::selectItem(state);
        const int top = menu::menuTop(c.items);
        EXPECT_EQ(top, c.boxFirst);
        // The box itself, then its shadow one row lower and one column further right.
        EXPECT_EQ(cell(c.boxFirst - 1, 22).attribute, colours.backgroundColour);
        EXPECT_EQ(cell(c.boxFirst, 22).attribute, colours.menuColour);
        EXPECT_EQ(cell(c.boxLast, 59).attribute, colours.menuColour);
        // The shadow starts one column in from the left edge, so below the box column 22 is still
        // background while column 23 is shaded.
        EXPECT_EQ(cell(c.boxLast + 1, 22).attribute, colours.backgroundColour);
        EXPECT_EQ(cell(c.boxLast + 1, 23).attribute, 8);
        EXPECT_EQ(cell(c.boxLast + 1, 60).attribute, 8);
        // On the right the shadow starts one row late: column 60 is background beside the first
        // row and shaded from the second.
        EXPECT_EQ(cell(c.boxFirst, 60).attribute, colours.backgroundColour);
        EXPECT_EQ(cell(c.boxFirst + 1, 60).attribute, 8);
        EXPECT_EQ(cell(c.boxLast + 1, 60).character, 176) << "a shadow keeps the pattern";
        for (int i = 1; i <= c.items; ++i) {
            EXPECT_EQ(text(top + i, 23, 10), " " + std::to_string(i) + "  Item " + std::to_string(i));
        }
        // The hint stands on the last row of the box, whose columns run from 22 to 59, so its 32
        // characters leave 3 cells free on each side.
        EXPECT_EQ(text(c.boxLast, 25, 32), "Use \x18 or \x19 and <Enter> to Select");
        EXPECT_EQ(highlightedItem(state), 1);
        // The highlight bar covers 36 cells, from column 23.
        EXPECT_EQ(cell(top + 1, 58).attribute, colours.highlightColour);
        EXPECT_EQ(cell(top + 1, 59).attribute, colours.menuColour);
    }
}

// The box is four columns wider than its text and starts at 39 - length / 2, with a half going to
// the even column. "Abc" gives 37.5 and starts at 38; "Abcde" gives 36.5 and starts at 36.
TEST(MenuScreen, TitleBoxIsCentredWithHalvesToTheEvenColumn) {
    struct Case {
        std::string title, shown;
        int c1, c2;
    };
    // Longer than a row can hold: the title is cut to 74 characters, and with its four extra
    // columns the box then fills columns 2 to 79.
    const std::string longTitle(80, 'x');
    for (const Case& c :
         {Case{"", "Your Title Here", 32, 50}, Case{"Tools", "Tools", 36, 44},
          Case{"Runtime Test", "Runtime Test", 33, 48}, Case{"Ab", "Ab", 38, 43}, Case{"Abc", "Abc", 38, 44},
          Case{"Abcde", "Abcde", 36, 44}, Case{longTitle, std::string(74, 'x'), 2, 79}}) {
        SCOPED_TRACE(c.title);
        const menu::TitleBox box = menu::titleBoxFor(c.title);
        EXPECT_EQ(box.text, c.shown);
        EXPECT_EQ(box.c1, c.c1);
        EXPECT_EQ(box.c2, c.c2);
    }
    menu::RuntimeState state = stateWithItems(3, "");
    menu::drawMenuScreen(state);
    // The text starts two columns inside the box, at 34 for a box that begins at 32.
    EXPECT_EQ(text(4, 34, 15), "Your Title Here");
    EXPECT_EQ(cell(3, 31).attribute, colours.backgroundColour);
    EXPECT_EQ(cell(3, 32).attribute, colours.titleColour);
    EXPECT_EQ(cell(5, 50).attribute, colours.titleColour);
    EXPECT_EQ(cell(3, 51).attribute, colours.backgroundColour);
    // Row 6 is the shadow row below a box of rows 3 to 5, shifted right by one to columns 33 to
    // 51.
    EXPECT_EQ(cell(6, 33).attribute, 8);
    EXPECT_EQ(cell(6, 51).attribute, 8);
}

// selectItem is not called here, so everything checked comes from drawMenuScreen and drawHelpBar
// alone.
TEST(MenuScreen, FrameHasBannerClockAndDateBoxesAndHelpBar) {
    menu::RuntimeState state = stateWithItems(3);
    menu::drawMenuScreen(state);
    menu::drawHelpBar(state);
    EXPECT_EQ(text(1, 34, 13), "\x11 Wayfinder \x10");
    EXPECT_EQ(cell(1, 34).attribute, colours.backgroundColour);
    EXPECT_EQ(text(4, 6, 4), "TIME");
    EXPECT_EQ(text(4, 71, 4), "DATE");
    EXPECT_EQ(cell(3, 4).attribute, colours.clockColour);
    EXPECT_EQ(cell(4, 11).attribute, colours.clockColour);
    // The clock box ends at row 4, column 11, so this cell is the corner of its shadow.
    EXPECT_EQ(cell(5, 12).attribute, 8);
    EXPECT_EQ(cell(5, 78).attribute, 8);
    EXPECT_EQ(cell(3, 78).attribute, colours.backgroundColour);
    // 10 characters, 38 spaces and 16 characters make up the width of 64.
    EXPECT_EQ(text(23, 10, 64), "<F3> Shell" + std::string(38, ' ') + "<F5> Exit to DOS");
    EXPECT_EQ(cell(22, 3).attribute, colours.messageColour);
    EXPECT_EQ(cell(24, 79).attribute, 8);
    EXPECT_EQ(cell(24, 3).attribute, colours.backgroundColour);
    EXPECT_EQ(text(21, 1, 80), std::string(80, static_cast<char>(176))) << "no Esc hint on the main menu";
    EXPECT_FALSE(console::state().cursorVisible);
}

// The menu's name decides about the hint, not its title. The second part changes only the name and
// does not redraw the frame, so drawHelpBar itself has to put the pattern back over the hint.
TEST(MenuScreen, SubmenusShowTheEscHintAndTheMainMenuClearsIt) {
    menu::RuntimeState state = stateWithItems(3, "Sub", "TOOLS");
    menu::drawMenuScreen(state);
    menu::drawHelpBar(state);
    EXPECT_EQ(text(21, 24, 33), "\x11 Press <ESC> for Previous Menu \x10");
    EXPECT_EQ(cell(21, 24).attribute, colours.backgroundColour);
    state.currentMenu = "MENU";
    menu::drawHelpBar(state);
    EXPECT_EQ(text(21, 2, 78), std::string(78, static_cast<char>(176)));
}

TEST(MenuScreen, StatusShowsClockDateAndLockIndicators) {
    menu::RuntimeState state = stateWithItems(3);
    menu::drawMenuScreen(state);
    typeKeys({"\r"});
    menu::selectItem(state);
    EXPECT_EQ(text(3, 4, 8), console::timeText());
    EXPECT_EQ(text(3, 68, 10), console::dateText());
    EXPECT_EQ(cell(3, 4).attribute, colours.clockColour) << "the clock keeps the box colour";
    // The in-process console has both lock keys off: the pattern stays in its own colour.
    EXPECT_EQ(text(25, 71, 3), state.fillTriple);
    EXPECT_EQ(text(25, 75, 3), state.fillTriple);
    EXPECT_EQ(cell(25, 71).attribute, colours.backgroundColour);
    // The frame drawn again shows the clock at once, not only when the next second comes.
    menu::drawMenuScreen(state);
    typeKeys({"\r"});
    menu::selectItem(state);
    EXPECT_EQ(text(3, 4, 8), console::timeText());
}

// Each case runs a list of keys through selectItem on a menu of 5 items and checks the chosen
// item, its highlight and the keys left over.
TEST(SelectItem, MovingKeysWrapAroundAndDigitsSelectAtOnce) {
    const std::string up = keys::extended(keys::scanUp), down = keys::extended(keys::scanDown),
                      home = keys::extended(keys::scanHome), end = keys::extended(keys::scanEnd),
                      right = keys::extended(keys::scanRight);
    struct Case {
        const char* name;
        int start;
        std::vector<std::string> keys;
        int selected;       // after the keys and, unless a digit chose, Enter
        int remaining = 0;  // keys left unread
    };
    // Down, Down, Up from item 2 passes 3 and 4 and ends on 3. When 2 selects at once, the Enter
    // behind it stays in the queue, which is why that case expects one key remaining.
    const std::vector<Case> cases{
            {"Up on item 1 goes to the last", 1, {up, "\r"}, 5},
            {"Down on the last goes to item 1", 5, {down, "\r"}, 1},
            {"Space on the last goes to item 1", 5, {" ", "\r"}, 1},
            {"Down and Up", 2, {down, down, up, "\r"}, 3},
            {"Home and End", 3, {end, "\r"}, 5},
            {"Home", 4, {home, "\r"}, 1},
            {"7 in a menu of 5 does nothing", 3, {"7", "\r"}, 3},
            {"0 does nothing", 3, {"0", "\r"}, 3},
            {"2 selects at once", 4, {"2", "\r"}, 2, 1},
            {"5 selects at once", 1, {"5"}, 5},
            {"other keys are ignored", 2, {"x", right, keys::extended(keys::scanF1), "\r"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menu::RuntimeState state = stateWithItems(5);
        state.selectedItem = c.start;
        menu::drawMenuScreen(state);
        typeKeys(c.keys);
        menu::selectItem(state);
        EXPECT_EQ(state.action, menu::MenuAction::select);
        EXPECT_EQ(state.selectedItem, c.selected);
        EXPECT_EQ(highlightedItem(state), c.selected);
        EXPECT_EQ(static_cast<int>(console::state().keys.size()), c.remaining);
        // An Enter left unread by one case must not end the selection of the next.
        console::state().keys.clear();
    }
}

// These keys end selectItem with an action of their own. The selection must stay on item 2, so
// that the menu can come back as it was.
TEST(SelectItem, CommandKeysSetTheActionAndKeepTheSelection) {
    struct Case {
        std::string key;
        bool masterSet;
        menu::MenuAction action;
    };
    // Function keys have consecutive scan codes, so scanF1 + 2 is F3 and scanF1 + 4 is F5. Alt+F5
    // appears twice because a master password turns leaving at once into leaving after a question.
    const std::vector<Case> cases{
            {"\x1b", false, menu::MenuAction::back},
            {keys::extended(keys::scanF1 + 2), false, menu::MenuAction::shell},
            {keys::extended(keys::scanF1 + 4), false, menu::MenuAction::exitAsk},
            {keys::extended(keys::scanAltF1 + 4), false, menu::MenuAction::exitNow},
            {keys::extended(keys::scanAltF1 + 4), true, menu::MenuAction::exitAsk},
            {*keys::keyTextForName("Alt+M"), false, menu::MenuAction::mainMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(keys::nameForKeyText(c.key));
        menu::RuntimeState state = stateWithItems(3);
        if (c.masterSet) state.masterPassword = menu::scramblePassword("secret");
        state.selectedItem = 2;
        menu::drawMenuScreen(state);
        typeKeys({c.key});
        menu::selectItem(state);
        EXPECT_EQ(state.action, c.action);
        EXPECT_EQ(state.selectedItem, 2);
    }
}

}  // namespace
