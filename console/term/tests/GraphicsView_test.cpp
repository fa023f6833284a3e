// The graphics screens as terminal cells: printed text stays characters, pixels become dots.
#include "console/Console.h"
#include "console/ConsoleState.h"
#include "console/term/CellViews.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace console;
using namespace console::term;

namespace {

class GraphicsView : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("PC_CONSOLE", "headless", 1);
        setenv("PC_IDLE_LIMIT", "1e9", 1);
        start("term_tests");
    }
    void SetUp() override { state().started = true; }
    const TermCell& at(const CellView& v, int row, int column) {
        return v[(row - 1) * viewColumns + column - 1];
    }
    // A blank screen of the mode with the text printed at (row, column), as terminal cells.
    static CellView printed(Mode mode, int row, int column, const std::string& text) {
        setMode(mode);
        clearScreen();
        setCursor(row, column);
        print(text);
        return graphicsView(state());
    }
    // The solid 8x8 block of colour 1 XORed over the character cell at pixel (x, y), as the
    // quiz inverts a name.
    static CellView withBlockXoredAt(int x, int y) {
        fillBox(0, 100, 7, 107, 1);
        getBlock(0, 100, 7, 107);
        putBlockXor(x, y);
        return graphicsView(state());
    }
};

bool braille(char32_t c) { return c >= 0x2800 && c <= 0x28FF; }

}  // namespace

TEST_F(GraphicsView, PrintedTextShowsAsCharactersAlsoWhenInverted) {
    CellView v = printed(Mode::Graphics640, 2, 3, "Hi!");
    EXPECT_EQ(at(v, 2, 3), (TermCell{U'H', 15, 0}));
    EXPECT_EQ(at(v, 2, 4), (TermCell{U'i', 15, 0}));
    EXPECT_EQ(at(v, 2, 5), (TermCell{U'!', 15, 0}));
    // The solid block XORed over a letter: still the letter.
    v = withBlockXoredAt(8 * 3, 8);
    EXPECT_EQ(at(v, 2, 4), (TermCell{U'i', 0, 15}));
    // A line drawn across a letter: no longer a character, its pixels as dots.
    drawLine(16, 12, 40, 12, 1);
    v = graphicsView(state());
    EXPECT_TRUE(braille(at(v, 2, 3).character));
    EXPECT_TRUE(braille(at(v, 2, 5).character));
}

TEST_F(GraphicsView, InGraphics320EachCellIsTwoColumnsWide) {
    CellView v = printed(Mode::Graphics320, 3, 5, "Ab");
    EXPECT_EQ(at(v, 3, 9), (TermCell{U'A', 15, 0}));
    EXPECT_EQ(at(v, 3, 10), (TermCell{U' ', 15, 0}));
    EXPECT_EQ(at(v, 3, 11), (TermCell{U'b', 15, 0}));
    // A character in colours other than the text's, on a coloured ground, is read too.
    v = withBlockXoredAt(8 * 4, 16);  // colour 3 on 0 becomes 2 on 1: magenta on cyan
    EXPECT_EQ(at(v, 3, 9), (TermCell{U'A', 13, 11}));
}

TEST_F(GraphicsView, PixelsShowAsQuadrantBlocksWhereTheyFitElseAsBraille) {
    setMode(Mode::Graphics640);
    clearScreen();
    fillBox(0, 0, 7, 7, 1);     // a whole cell
    fillBox(8, 0, 15, 3, 1);    // its upper half
    fillBox(16, 0, 19, 7, 1);   // its left half
    drawLine(24, 0, 31, 7, 1);  // a diagonal
    CellView v = graphicsView(state());
    EXPECT_EQ(at(v, 1, 1), (TermCell{U' ', 15, 15}));
    EXPECT_EQ(at(v, 1, 2), (TermCell{U'▀', 15, 0}));
    EXPECT_EQ(at(v, 1, 3), (TermCell{U'▌', 15, 0}));
    // Dots 1 and 2 down the left, then 6 and 8 down the right.
    EXPECT_EQ(at(v, 1, 4), (TermCell{static_cast<char32_t>(0x2800 + 0x01 + 0x02 + 0x20 + 0x80), 15, 0}));
    EXPECT_EQ(at(v, 1, 5), (TermCell{U' ', 0, 0}));

    setMode(Mode::Graphics320);
    clearScreen();
    fillBox(0, 0, 3, 7, 2);   // the left half of cell 1: the first column, all magenta
    drawLine(4, 4, 7, 4, 1);  // a cyan line in the second column
    v = graphicsView(state());
    EXPECT_EQ(at(v, 1, 1), (TermCell{U' ', 13, 13}));
    EXPECT_EQ(at(v, 1, 2), (TermCell{static_cast<char32_t>(0x2800 + 0x04 + 0x20), 11, 0}));
}
