#include "title/TitleSequence.h"

#include "console/Console.h"

#include <array>
#include <cmath>
#include <string>

namespace title {

namespace {

struct Slide {
    char letter;
    int column, fromRow, toRow, endColumn;
};

// Each second slide picks up the letter the slide before left and drops it one row lower.
constexpr std::array<Slide, 17> slides{{
        {'W', 5, 1, 20, 14},
        {'r', 38, 1, 19, 16},
        {'r', 16, 20, 20, 16},
        {'i', 6, 1, 19, 18},
        {'i', 18, 19, 20, 18},
        {'t', 38, 1, 19, 20},
        {'t', 20, 19, 20, 20},
        {'t', 6, 1, 19, 22},
        {'t', 22, 19, 20, 22},
        {'e', 38, 1, 19, 24},
        {'e', 24, 19, 20, 24},
        {'n', 6, 1, 19, 26},
        {'n', 26, 19, 20, 26},
        {'b', 6, 1, 21, 15},
        {'b', 15, 21, 22, 19},
        {'y', 38, 1, 21, 21},
        {'y', 21, 21, 22, 21},
}};

constexpr int creditRow = 24, creditColumn = 6;
constexpr double pauseBeforeQuiz = 6500;  // pause steps

void advanceToneCounter(TitleState& title) {
    if (++title.toneCounter < 5) return;
    title.toneCounter = 0;
    // The generator is never re-seeded here, so every run clicks the same pitches.
    const double hz = std::nearbyint(console::random() * 700 + 100);
    console::tone(hz, 0.1);
}

void putLetter(int row, int column, char letter) {
    console::setCursor(row, column);
    console::printLine(std::string(1, letter));
}

}  // namespace

void slideLetter(TitleState& title, char letter, int column, int fromRow, int toRow, int endColumn) {
    for (int d = fromRow; d <= toRow; ++d) {
        putLetter(d, column, letter);
        if (d > 1) putLetter(d - 1, column, ' ');
        advanceToneCounter(title);
    }
    const int step = column > endColumn ? -1 : 1;
    for (int e = column;; e += step) {
        advanceToneCounter(title);
        putLetter(toRow, e, letter);
        // The cell the letter leaves; the first slide's corner in column 5 has none beside it.
        if (e > 5) putLetter(toRow, e - step, ' ');
        if (e == endColumn) break;
    }
}

void playTitle(TitleState& title) {
    console::setMode(console::Mode::Graphics320);
    console::clearScreen();
    console::loadPicture(titlePicture);
    for (const Slide& s : slides) slideLetter(title, s.letter, s.column, s.fromRow, s.toRow, s.endColumn);
    // The credit comes out of its column from its end, one more character each step.
    const std::string credit = creditText;
    for (std::size_t i = 1; i <= credit.size(); ++i) {
        console::setCursor(creditRow, creditColumn);
        console::print(credit.substr(credit.size() - i));
    }
    console::setCursor(6, 7);
    console::pauseSteps(pauseBeforeQuiz);
}

void TitleSequence() {
    TitleState title;
    playTitle(title);
    console::replaceProgram(quizProgram);
}

}  // namespace title
