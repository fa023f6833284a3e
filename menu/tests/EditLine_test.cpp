// The line editor of the launch prompts, driven by key scripts on the headless console.
#include "LaunchSupport.h"

#include "console/ConsoleState.h"
#include "menu/EditLine.h"

#include <gtest/gtest.h>

namespace {

using launchtest::cell;
using launchtest::rowText;
using menu::EditResult;

// Rows and columns count from 1. The field's 50 cells are columns 16 to 65, which leaves column 66
// on the 80-column screen for the mark behind it.
constexpr int fieldRow = 12;
constexpr int fieldColumn = 16;
constexpr int messageColour = 0x70;

struct Edit {
    EditResult result;
    std::string text;
};

// The order matters: the keys must be waiting before editLine runs, as nothing can type during the
// call, and the cursor position tells it where the field begins. The text is edited in place, so
// e.text holds what was typed even after a cancel.
Edit edit(const std::string& initial, const std::string& keys, int maxLength = 50) {
    launchtest::freshScreen();
    launchtest::typeKeys(keys);
    console::setCursor(fieldRow, fieldColumn);
    Edit e{EditResult::accepted, initial};
    e.result = menu::editLine(e.text, messageColour, maxLength);
    return e;
}

struct Case {
    const char* what;
    const char* initial;
    const char* keys;
    int maxLength;
    EditResult result;
    std::string text;
    // Keys still unread when the edit returned. A script that ends in Z with one key left proves
    // that the key before the Z ended the edit.
    std::size_t keysLeft;
};

std::string repeated(const std::string& keys, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += keys;
    return out;
}
// These strings must stay above the table and live as long as it does: objects of one file are
// initialised from top to bottom, and the table keeps c_str() pointers into two of them.
const std::string fifty(50, 'a');
const std::string fiftyAndOneMore = fifty + "Z";
// From the first cell, 49 steps reach the last one and the 50th goes past it.
const std::string fiftyRights = repeated("<Right>", 50) + "Z";

// An edit starts at the first place in overwrite mode. In the gap case, End and Right on "ab" lead
// to the fourth place, so x gives "ab x". Where insert mode ends by itself, End turns it off, x
// makes "abcx", and after Left the y replaces the x; still inserting, it would give "abcyx".
const Case cases[] = {
        {"typing into an empty field", "", "abc<Enter>", 50, EditResult::accepted, "abc", 0},
        {"Home, then typing overwrites", "abc", "<Home>x<Enter>", 50, EditResult::accepted, "xbc", 0},
        {"Insert, Home, then typing inserts", "abc", "<Insert><Home>x<Enter>", 50, EditResult::accepted,
         "xabc", 0},
        {"Delete at the first place", "abc", "<Delete><Enter>", 50, EditResult::accepted, "bc", 0},
        {"Delete in the middle", "abcd", "<Right><Delete><Enter>", 50, EditResult::accepted, "acd", 0},
        {"Delete on a full field, then typing at its end", "abcde", "<Delete><End>x", 5, EditResult::accepted,
         "bcdex", 0},
        {"Delete behind the text does nothing", "abc", "<End><Delete><Enter>", 50, EditResult::accepted,
         "abc", 0},
        {"Backspace at the first place does nothing", "abc", "<Backspace><Enter>", 50, EditResult::accepted,
         "abc", 0},
        {"Backspace at the end", "abc", "<End><Backspace><Enter>", 50, EditResult::accepted, "ab", 0},
        {"Left stops at the first place", "abc", "<Left><Left>x<Enter>", 50, EditResult::accepted, "xbc", 0},
        {"the 50th character ends the edit", "", fiftyAndOneMore.c_str(), 50, EditResult::accepted, fifty, 1},
        {"Up accepts upwards", "abc", "<Up>Z", 50, EditResult::acceptedUp, "abc", 1},
        {"Down accepts", "abc", "<Down>Z", 50, EditResult::accepted, "abc", 1},
        {"Esc cancels and keeps what was typed", "", "xy<Esc>Z", 50, EditResult::cancelled, "xy", 1},
        {"Right past the last cell ends the edit", "abc", fiftyRights.c_str(), 50, EditResult::accepted,
         "abc", 1},
        {"typing behind the text counts the gap", "ab", "<End><Right>x<Enter>", 50, EditResult::accepted,
         "ab x", 0},
        {"insert mode ends by itself at the end of the text", "abc", "<Home><Insert><End>x<Left>y<Enter>", 50,
         EditResult::accepted, "abcy", 0},
        {"insert filling the field ends the edit", "abcd", "<Home><Insert>xZ", 5, EditResult::accepted,
         "xabcd", 1},
        {"Insert is refused on a full field", "abcde", "<Home><Insert>x<Enter>", 5, EditResult::accepted,
         "xbcde", 0},
        {"control characters and other keys are ignored", "", "a<Tab><F1><PgUp>b<Enter>", 50,
         EditResult::accepted, "ab", 0},
        {"a text longer than the field is accepted at once", "abcdef", "Z", 5, EditResult::accepted, "abcdef",
         1},
};

// Some cases leave a key unread, so the setup in edit has to start each case with its own keys
// alone.
TEST(EditLine, KeyScripts) {
    for (const Case& c : cases) {
        const Edit e = edit(c.initial, c.keys, c.maxLength);
        EXPECT_EQ(e.result, c.result) << c.what;
        EXPECT_EQ(e.text, c.text) << c.what;
        EXPECT_EQ(launchtest::keysLeft(), c.keysLeft) << c.what;
    }
}

TEST(EditLine, ShowsTheFieldInItsColoursAndClearsTheMarkAfter) {
    const Edit e = edit("abc", "<End>d<Enter>");
    EXPECT_EQ(e.text, "abcd");
    // The 46 cells behind the text belong to the field and must be blank too.
    EXPECT_EQ(rowText(fieldRow, fieldColumn, 50), "abcd" + std::string(46, ' '));
    for (int c = fieldColumn; c < fieldColumn + 50; ++c) {
        // ASSERT stops at the first wrong column instead of reporting up to fifty.
        ASSERT_EQ(cell(fieldRow, c).attribute, messageColour) << "column " << c;
    }
    EXPECT_EQ(cell(fieldRow, fieldColumn + 50).character, ' ') << "the mark behind the field is wiped";
    EXPECT_EQ(cell(fieldRow, fieldColumn - 1).character, ' ') << "nothing in front of the field";
    EXPECT_FALSE(console::state().cursorVisible);
    EXPECT_EQ(console::state().cursorStart, 6) << "overwrite shape at the end";
    EXPECT_EQ(console::state().cursorStop, 7);
    EXPECT_EQ(console::state().attribute, messageColour) << "the field's colours stay set";
}

TEST(EditLine, ReprintsTheTextThatMovesOnDeleteAndInsert) {
    Edit e = edit("abcdef", "<Right><Delete><Enter>");
    // Eight cells are read to see behind the shorter text: had the old last letter not been wiped,
    // the row would show "acdeff".
    EXPECT_EQ(rowText(fieldRow, fieldColumn, 8), "acdef   ");
    e = edit("abcdef", "<Right><Insert>X<Enter>");
    EXPECT_EQ(e.text, "aXbcdef");
    EXPECT_EQ(rowText(fieldRow, fieldColumn, 8), "aXbcdef ");
}

// Does without edit() because the # has to be planted between clearing the screen and starting the
// edit. The text fills the single cell but is not longer than it, so the editor still waits for
// the Esc.
TEST(EditLine, AFieldOfOneCellHasNoMark) {
    launchtest::freshScreen();
    launchtest::typeKeys("<Esc>");
    console::setCursor(fieldRow, fieldColumn);
    std::string text = "q";
    console::TextCell* cells = console::textCells();
    // The array counts from 0 and cell() from 1, so index 11 * 80 + 16 is the cell at column 17,
    // right behind the field. A mark drawn there and wiped again would also have destroyed the #.
    cells[(fieldRow - 1) * 80 + fieldColumn] = {'#', 0x07};  // where the mark of a 1-cell field would go
    EXPECT_EQ(menu::editLine(text, messageColour, 1), EditResult::cancelled);
    EXPECT_EQ(cell(fieldRow, fieldColumn + 1).character, '#');
}

TEST(EditLine, InsertAndOverwriteHaveTheirCursorShapes) {
    EXPECT_EQ(menu::overwriteCursor().start, 6);
    EXPECT_EQ(menu::overwriteCursor().stop, 7);
    EXPECT_EQ(menu::insertCursor().start, 0);
    EXPECT_EQ(menu::insertCursor().stop, 7);
    // The shapes are asked for again in the same process, so the variable has to be read at each
    // call and not remembered.
    setenv("WF_MONOCHROME", "1", 1);
    EXPECT_EQ(menu::overwriteCursor().start, 12);
    EXPECT_EQ(menu::overwriteCursor().stop, 13);
    EXPECT_EQ(menu::insertCursor().start, 0);
    EXPECT_EQ(menu::insertCursor().stop, 13);
    // Later tests in this process expect the 6 to 7 shape. The checks above are EXPECTs, so a
    // failing one does not skip this line.
    unsetenv("WF_MONOCHROME");
}

}  // namespace
