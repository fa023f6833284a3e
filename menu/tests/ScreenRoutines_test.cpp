// The screen routines on the headless console's text cells.
#include "menu/ScreenRoutines.h"
#include "console/Console.h"
#include "tests/support/InProcess.h"

#include "TextCells.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using console::TextCell;

using menutest::cell;
using menutest::rowText;
using menutest::screen;

// The second list must be at least as long as the first, whose size bounds the loop.
bool same(const std::vector<TextCell>& a, const std::vector<TextCell>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].character != b[i].character || a[i].attribute != b[i].attribute) return false;
    }
    return true;
}

// A screen in which every cell differs from its neighbours in character and attribute.
void busyScreen() {
    testsupport::resetScreen(console::Mode::Text80);
    TextCell* cells = console::textCells();
    // Cells next to each other differ by 1 in i and cells above each other by 80. Neither is a
    // multiple of 90 or 251, so a cell that is moved or missed shows up. Characters stay within 33
    // to 122.
    for (int i = 0; i < 2000; ++i) {
        cells[i].character = static_cast<std::uint8_t>(33 + i % 90);
        cells[i].attribute = static_cast<std::uint8_t>(i % 251);
    }
    // The cells were written directly and not through a console call, so the console has to be
    // told of the change.
    console::textChanged();
}

TEST(ScreenRoutines, FillRectOfTheWholeScreenFillsExactly2000Cells) {
    testsupport::resetScreen(console::Mode::Text80);
    menu::fillRect(1, 1, 25, 80, 0x31, 176);
    int filled = 0;
    // A cell counts only if both its character and its attribute were written.
    for (const TextCell& c : screen()) filled += (c.character == 176 && c.attribute == 0x31);
    EXPECT_EQ(filled, 2000);
}

TEST(ScreenRoutines, FillRectWritesTheLowByteAndCanKeepAttributes) {
    testsupport::resetScreen(console::Mode::Text80);
    menu::fillRect(2, 3, 4, 6, 0x1F, 0x141);  // low byte 'A'
    // Both corners belong to the rectangle, so (2,3) and (4,6) are filled, while column 7 and row
    // 5 just outside keep the blank and the attribute 0x07 of the reset screen.
    EXPECT_EQ(cell(2, 3).character, 'A');
    EXPECT_EQ(cell(4, 6).attribute, 0x1F);
    EXPECT_EQ(cell(4, 7).character, ' ');
    EXPECT_EQ(cell(5, 3).attribute, 0x07);
    menu::fillRect(2, 3, 4, 6, menu::keepAttribute, 'z');
    EXPECT_EQ(cell(3, 4).character, 'z');
    EXPECT_EQ(cell(3, 4).attribute, 0x1F);
    menu::fillRect(2, 3, 2, 3, -1, 'y');  // -1 is keepAttribute too
    EXPECT_EQ(cell(2, 3).attribute, 0x1F);
}

TEST(ScreenRoutines, FastPrintWithKeepAttributeShowsTheTextInThePatternsAttribute) {
    testsupport::resetScreen(console::Mode::Text80);
    menu::fillRect(1, 1, 25, 80, 0x31, 176);
    console::setCursor(1, 36);
    menu::fastPrint("Wayfinder", menu::keepAttribute);
    // The word takes columns 36 to 44; reading from 35 for 11 columns shows that the pattern on
    // either side is untouched.
    EXPECT_EQ(rowText(1, 35, 11), "\xB0Wayfinder\xB0");
    for (int c = 36; c < 45; ++c) EXPECT_EQ(cell(1, c).attribute, 0x31);
    EXPECT_EQ(console::cursorRow(), 1);
    EXPECT_EQ(console::cursorColumn(), 36);  // the cursor does not move
    menu::fastPrint("Hi", 0x4E);
    // The cursor stayed at column 36, so "Hi" went over the start of the word and column 37 holds
    // its second letter.
    EXPECT_EQ(cell(1, 37).attribute, 0x4E);
}

TEST(ScreenRoutines, FastPrintRunsIntoTheNextRowAndStopsAtTheEndOfTheScreen) {
    testsupport::resetScreen(console::Mode::Text80);
    console::setCursor(3, 79);
    menu::fastPrint("abcd", 0x70);
    // Columns 79 and 80 take two letters, and the other two go on at column 1 of the next row.
    EXPECT_EQ(rowText(3, 79, 2), "ab");
    EXPECT_EQ(rowText(4, 1, 2), "cd");
    // Row 25, column 78 is index 24 * 80 + 77 = 1997, so three of the ten characters fit before
    // the screen ends.
    console::setCursor(25, 78);
    menu::fastPrint("0123456789", 0x70);  // must not write past cell 2000
    EXPECT_EQ(rowText(25, 78, 3), "012");
    const std::vector<TextCell> before = screen();
    menu::fastPrint("", 0x70);
    EXPECT_TRUE(same(before, screen()));
}

TEST(ScreenRoutines, ShadeRectChangesAttributesOnly) {
    busyScreen();
    const std::vector<TextCell> before = screen();
    menu::shadeRect(4, 5, 5, 12, 0x08);
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
            const TextCell now = cell(r, c);
            // Rows and columns count from 1 but the list from 0: row 4, column 5 is index 3 * 80 +
            // 4 = 244.
            const TextCell was = before[(r - 1) * 80 + c - 1];
            EXPECT_EQ(now.character, was.character);
            const bool inside = r >= 4 && r <= 5 && c >= 5 && c <= 12;
            EXPECT_EQ(now.attribute, inside ? 0x08 : was.attribute) << r << "," << c;
        }
    }
}

TEST(ScreenRoutines, SaveDrawRestoreGivesBackTheSameScreen) {
    struct Case {
        int r1, c1, r2, c2, place;
    };
    const Case cases[] = {
            {1, 1, 25, 80, menu::saverSlot},    // the whole screen under the saver
            {1, 1, 25, 80, menu::dialogSlot},   // the whole screen under the password dialog
            {11, 29, 14, 50, menu::exitSlot},   // the exit dialog's area
            {9, 10, 13, 71, menu::dialogSlot},  // a prompt box
    };
    for (const Case& c : cases) {
        busyScreen();
        const std::vector<TextCell> before = screen();
        menu::SaveBuffer buffer;
        menu::saveRect(c.r1, c.c1, c.r2, c.c2, buffer, c.place);
        // The shadow is moved one row down and one column right but ends at the saved corner.
        // Cells changed outside the saved rectangle would not come back with the restore.
        menu::shadeRect(c.r1 + 1, c.c1 + 1, c.r2, c.c2, 0x08);
        menu::fillRect(c.r1, c.c1, c.r2, c.c2, 0x4E, ' ');
        console::setCursor(c.r1, c.c1);
        menu::fastPrint("Exit To DOS?", menu::keepAttribute);
        // Makes sure the drawing did change the screen; otherwise the comparison after the restore
        // would prove nothing.
        EXPECT_FALSE(same(before, screen()));
        menu::restoreRect(c.r1, c.c1, c.r2, c.c2, buffer, c.place);
        EXPECT_TRUE(same(before, screen())) << c.r1 << "," << c.c1 << " at " << c.place;
    }
}

TEST(ScreenRoutines, SavedCellsLieRowByRowWithoutGapsFromTheirPlace) {
    busyScreen();
    menu::SaveBuffer buffer;
    // A fill value that marks words the save did not write, so that writing before or after its
    // place can be seen.
    buffer.words.fill(0xABCD);
    menu::saveRect(11, 29, 14, 50, buffer, menu::exitSlot);
    const TextCell first = cell(11, 29), secondRow = cell(12, 29), last = cell(14, 50);
    // One word holds a cell: the character in the low byte and the attribute in the high byte.
    EXPECT_EQ(buffer.words[menu::exitSlot], first.character | (first.attribute << 8));
    // Columns 29 to 50 are 22 cells, so the second row follows 22 words after the first. Four rows
    // take 88 words, the last at offset 87.
    EXPECT_EQ(buffer.words[menu::exitSlot + 22], secondRow.character | (secondRow.attribute << 8));
    EXPECT_EQ(buffer.words[menu::exitSlot + 87], last.character | (last.attribute << 8));
    EXPECT_EQ(buffer.words[menu::exitSlot + 88], 0xABCD);
    EXPECT_EQ(buffer.words[menu::exitSlot - 1], 0xABCD);
}

TEST(ScreenRoutines, RectanglesOffTheScreenOrPastTheBufferAreCut) {
    busyScreen();
    // Four cells of this rectangle are on the screen: rows 24 and 25, columns 79 and 80.
    menu::fillRect(24, 79, 30, 90, 0x70, 'x');
    EXPECT_EQ(cell(25, 80).character, 'x');
    // The cell left of the rectangle still has the busy screen's value: index 23 * 80 + 77 = 1917
    // leaves 27 when divided by 90, and 33 + 27 is 60.
    EXPECT_EQ(cell(24, 78).character, static_cast<std::uint8_t>(33 + (23 * 80 + 77) % 90));
    menu::SaveBuffer buffer;
    menu::saveRect(1, 1, 25, 80, buffer, menu::exitSlot);  // 2000 cells from 4000: only 601 fit
    // A place beyond the end of the buffer leaves no room at all, so nothing may be stored.
    menu::saveRect(1, 1, 25, 80, buffer, menu::saveBufferWords + 5);
    const std::vector<TextCell> before = screen();
    // The place is the buffer's size, one past its last word, so there is nothing to restore and
    // the screen has to stay as it is.
    menu::restoreRect(1, 1, 25, 80, buffer, menu::saveBufferWords);
    EXPECT_TRUE(same(before, screen()));
}

TEST(ScreenRoutines, PrintBlockCutsOrPadsEachLineToItsWidth) {
    testsupport::resetScreen(console::Mode::Text80);
    menu::fillRect(1, 1, 25, 80, 0x31, 176);
    // The block starts at index 1, so the text at index 0 must not appear.
    const std::vector<std::string> texts{"unused", "0123456789", std::string(40, 'L'), "abc"};
    console::setCursor(10, 23);
    menu::printBlock(texts, 1, 4, 1, 34, 0x1B);  // index 4 is past the list: spaces
    EXPECT_EQ(rowText(10, 23, 34), "0123456789" + std::string(24, ' '));
    EXPECT_EQ(rowText(11, 23, 35), std::string(34, 'L') + "\xB0");
    EXPECT_EQ(rowText(12, 23, 34), "abc" + std::string(31, ' '));
    EXPECT_EQ(rowText(13, 23, 34), std::string(34, ' '));
    // 34 columns from 23 end at column 56; column 57 and row 14 still show the background.
    EXPECT_EQ(cell(10, 56).attribute, 0x1B);
    EXPECT_EQ(cell(10, 57).attribute, 0x31);
    EXPECT_EQ(cell(14, 23).character, 176);

    console::setCursor(20, 1);
    menu::printBlock(texts, 1, 1, 4, 5, menu::keepAttribute);  // from the 4th character
    // Characters 4 to 8 of "0123456789" are 34567, and the sixth column keeps the pattern because
    // the width is 5.
    EXPECT_EQ(rowText(20, 1, 6), "34567\xB0");
    EXPECT_EQ(cell(20, 1).attribute, 0x31);
    EXPECT_EQ(console::cursorRow(), 20);
}

TEST(ScreenRoutines, PrintBlockStopsAtTheLastRow) {
    testsupport::resetScreen(console::Mode::Text80);
    const std::vector<std::string> texts(300, "row");
    console::setCursor(24, 1);
    // Asks for 256 lines from row 24, of which two fit. The rest must be dropped without writing
    // past the last cell.
    menu::printBlock(texts, 0, 255, 1, 3, 0x70);
    EXPECT_EQ(rowText(24, 1, 3), "row");
    EXPECT_EQ(rowText(25, 1, 3), "row");
}

}  // namespace
