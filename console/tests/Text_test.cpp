// Text output: where texts land after wrapping, the number form, and Text80 cells.
#include "console/ConsoleState.h"
#include "tests/support/InProcess.h"

#include <gtest/gtest.h>

using console::Mode;

namespace {

// Rows and columns count from 1 as on the screen, while the cells are one array from 0: row 3,
// column 10 is cell 2 * 80 + 10 - 1 = 169. The 80 makes this right for Text80 only.
std::string rowText(int row, int from, int count) {
    std::string s;
    for (int c = from; c < from + count; ++c)
        s += static_cast<char>(console::textCells()[(row - 1) * 80 + c - 1].character);
    return s;
}

TEST(NumberForm, SignDigitsAndOneSpace) {
    struct Case {
        double value;
        const char* text;
    };
    // A number that is not negative gets a blank where the minus would be, and one blank always
    // follows. At most seven digits are kept, so 1/3 gives .3333333 and 12345678 is rounded to
    // 1.234568E+07. The zero before the point is dropped.
    const Case cases[] = {
            {7, " 7 "},
            {-2, "-2 "},
            {0, " 0 "},
            {0.5, " .5 "},
            {-0.25, "-.25 "},
            {75, " 75 "},
            {1234567, " 1234567 "},
            {12.5, " 12.5 "},
            {1.0 / 3, " .3333333 "},
            {83.2f, " 83.2 "},
            {46.66667f, " 46.66667 "},
            {60, " 60 "},
            // The exponent form starts at 1E+07 and below .01.
            {9999999, " 9999999 "},
            {1e7, " 1E+07 "},
            {12345678, " 1.234568E+07 "},
            {.01, " .01 "},
            {.0099, " 9.9E-03 "},
            {-.005, "-5E-03 "},
    };
    for (const auto& c : cases) EXPECT_EQ(console::numberText(c.value), c.text) << c.value;
}

TEST(Print, CursorStaysAfterTheTextAndLineEndGoesToColumnOne) {
    testsupport::resetScreen(Mode::Text80);
    console::setCursor(3, 10);
    console::print("abc");
    EXPECT_EQ(console::cursorRow(), 3);
    EXPECT_EQ(console::cursorColumn(), 13);
    console::printLine("de");
    EXPECT_EQ(console::cursorRow(), 4);
    EXPECT_EQ(console::cursorColumn(), 1);
    // "de" went on at column 13, right behind "abc", before the line end moved the cursor.
    EXPECT_EQ(rowText(3, 10, 5), "abcde");
}

TEST(Print, ATextThatDoesNotFitStartsOnTheNextRow) {
    testsupport::resetScreen(Mode::Graphics320);
    console::setCursor(5, 35);
    console::print("0123456789");  // 10 characters, 6 columns left
    // The text moves as a whole and is not split: all ten characters stand on row 6, which leaves
    // the cursor in column 11.
    EXPECT_EQ(console::cursorRow(), 6);
    EXPECT_EQ(console::cursorColumn(), 11);
    EXPECT_EQ(console::pixel(8 * 34 + 1, 8 * 4 + 1), 0);  // nothing drawn on row 5
}

TEST(Print, ATextLongerThanARowGoesOnInTheNextRow) {
    testsupport::resetScreen(Mode::Text80);
    console::setCursor(2, 1);
    // No row can hold 85 characters, so this text is split where the row ends: 80 on row 2 and 5
    // on row 3, with the cursor in column 6.
    console::print(std::string(85, 'x'));
    EXPECT_EQ(rowText(2, 1, 80), std::string(80, 'x'));
    EXPECT_EQ(rowText(3, 1, 6), "xxxxx ");
    EXPECT_EQ(console::cursorRow(), 3);
    EXPECT_EQ(console::cursorColumn(), 6);
}

TEST(Print, GlyphsReplaceTheWholeCellInTheHighestColour) {
    testsupport::resetScreen(Mode::Graphics320);
    // The box colours both cells first, so the blank has to erase its cell to 0 and the block has
    // to overwrite colour 1 with 3.
    console::fillBox(0, 0, 15, 7, 1);
    console::setCursor(1, 1);
    console::print("\xDB ");  // a full block, then a blank
    for (int x = 0; x < 16; ++x) EXPECT_EQ(console::pixel(x, 3), x < 8 ? 3 : 0) << x;
}

TEST(Print, Text80UsesTheColoursAndClearFillsWithThem) {
    testsupport::resetScreen(Mode::Text80);
    console::setColour(14, 1);
    console::clearScreen();
    // Cell 1999 is the last one, 25 * 80 - 1. The attribute is background times 16 plus
    // foreground: 1 * 16 + 14 = 0x1E.
    EXPECT_EQ(console::textCells()[1999].attribute, 0x1E);
    console::setColour(4, 7);
    console::setCursor(25, 80);
    console::print("!");
    // The "!" is still in the last cell, so filling the bottom right corner does not scroll the
    // screen by itself.
    EXPECT_EQ(console::textCells()[1999].character, '!');
    EXPECT_EQ(console::textCells()[1999].attribute, 0x74);
}

TEST(Print, LineEndOnTheLastRowScrollsTheScreen) {
    testsupport::resetScreen(Mode::Text80);
    console::setCursor(1, 1);
    console::print("top");
    console::setCursor(25, 1);
    console::printLine("bottom");
    // The line end on row 25 moves everything up by one: the text is now on row 24, row 25 is
    // blank, and the cursor stays on row 25.
    EXPECT_EQ(rowText(24, 1, 6), "bottom");
    EXPECT_EQ(rowText(25, 1, 6), "      ");
    EXPECT_EQ(console::cursorRow(), 25);
}

TEST(Generator, ValuesAreMultiplesOfTwoToTheMinus24InTheUnitInterval) {
    testsupport::startHeadlessConsole();
    for (int i = 0; i < 10000; ++i) {
        double v = console::random();
        ASSERT_GE(v, 0.0);
        ASSERT_LT(v, 1.0);
        // 16777216 is 2 to the 24th. Multiplying a double by a power of two is exact here, so any
        // fraction left would come from the value itself.
        double scaled = v * 16777216.0;
        ASSERT_EQ(scaled, static_cast<double>(static_cast<long>(scaled)));
    }
}

TEST(Generator, ARepeatedSeedDoesNotReplayTheValuesDrawn) {
    testsupport::startHeadlessConsole();
    console::randomize(42);
    std::vector<double> first{console::random(), console::random(), console::random()};
    // The same seed is set again after three draws, and the new values must still differ: the seed
    // does not fully replace the generator's state.
    console::randomize(42);
    std::vector<double> second{console::random(), console::random(), console::random()};
    EXPECT_NE(first, second);
    // Other seeds give other values from the same state.
    auto saved = console::state().generator;
    console::randomize(1);
    double a = console::random();
    // Putting the state back lets seed 2 start from where seed 1 did, so the difference comes from
    // the seeds and not from the draws between.
    console::state().generator = saved;
    console::randomize(2);
    EXPECT_NE(a, console::random());
}

TEST(Clock, TextsAndTicksComeFromTheVirtualClock) {
    testsupport::startHeadlessConsole();  // PC_CLOCK 2026-03-04 05:06:07
    EXPECT_EQ(console::dateText(), "03-04-2026");
    double seconds = console::clockSeconds();
    EXPECT_GE(seconds, 5 * 3600 + 6 * 60 + 7);
    EXPECT_LT(seconds, 5 * 3600 + 6 * 60 + 8 + 600);  // other tests spend some virtual time
    long ticks = console::clockTicks();
    console::pauseSteps(2000);  // one second
    long after = console::clockTicks();
    // The PC's timer ticks about 18.2 times a second, so one second spans 18 or 19 ticks,
    // depending on where it starts.
    EXPECT_GE(after - ticks, 18);
    EXPECT_LE(after - ticks, 19);
}

TEST(TypeAhead, ReplacesTheBufferAndKeepsExtendedKeysWhole) {
    testsupport::resetScreen(Mode::Text80);
    // This waiting "x" must be gone afterwards, since the first key polled is "W".
    console::state().keys.push_back("x");
    console::typeAhead(std::string("WF\r") + std::string(1, '\0') + "H");
    EXPECT_EQ(console::pollKey(), "W");
    EXPECT_EQ(console::pollKey(), "F");
    EXPECT_EQ(console::pollKey(), "\r");
    // One poll returns the NUL and the "H" together. Split in two, they would read as other keys.
    EXPECT_EQ(console::pollKey(), std::string(1, '\0') + "H");
    EXPECT_EQ(console::pollKey(), "");
}

}  // namespace
