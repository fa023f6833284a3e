// The title sequence: the picture, nine letters sliding into place with random clicks, the
// credit line and a pause, before the quiz takes over.
#pragma once

#include <string>

namespace title {

struct TitleState {
    int toneCounter = 0;  // every fifth slide step clicks
};

inline constexpr const char* titlePicture = "TERRAPIN.PIC";
inline constexpr const char* quizProgram = "quiz";
inline constexpr const char* creditText = "the World Quiz developers";

// One letter falls down column `column` from `fromRow` to `toRow`, then runs along that row to
// `endColumn`, blanking the cells it leaves.
void slideLetter(TitleState& title, char letter, int column, int fromRow, int toRow, int endColumn);

// Everything up to the hand-over: picture, slides, credit, cursor and pause.
void playTitle(TitleState& title);

// The whole sequence; ends by starting the quiz in place of this program.
[[noreturn]] void TitleSequence();

}  // namespace title
