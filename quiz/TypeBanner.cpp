/*
 * Types a text cell by cell on an 8 by 8 pixel grid, with a solid block leading and a short tone
 * for each character. The block is captured from the screen once and then stamped ahead of each
 * letter.
 */
#include "quiz/TypeBanner.h"
#include "quiz/GameState.h"

#include "console/Console.h"

namespace quiz {

void busyPause(double n) { console::pauseSteps(n); }

void typeBanner(int row, int column, const std::string& text) {
    auto cellX = [](int c) { return 8 * (c - 1); };
    auto cellY = [](int r) { return 8 * (r - 1); };
    // Drawn in the first letter's own cell, which that letter then overwrites.
    console::fillBox(cellX(column), cellY(row), cellX(column) + 7, cellY(row) + 7, 1);
    console::getBlock(cellX(column), cellY(row), cellX(column) + 7, cellY(row) + 7);
    const int length = static_cast<int>(text.size());
    for (int i = 1; i <= length; ++i) {
        // Stamped before the letter is printed, so the letter replaces the previous block and no
        // erasing is needed.
        console::putBlockXor(cellX(column + i), cellY(row));
        console::setCursor(row, column + i - 1);
        console::printLine(text.substr(static_cast<std::size_t>(i - 1), 1));
        console::tone(18800, 0.091);
    }
    // The blank wipes the last block, or the first one when the text is empty.
    console::setCursor(row, column + length);
    console::printLine(" ");
}

}  // namespace quiz
