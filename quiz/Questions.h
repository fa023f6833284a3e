// The question of the current topic, and the one question record of the program.
#pragma once

#include "quiz/GameState.h"
#include "quiz/QuestionState.h"

namespace quiz {

// The one question record of the program.
QuestionState& questionState();
// The question of the current topic ("1" to "6"); any other topic asks nothing.
void askQuestion(GameState& game);

}  // namespace quiz
