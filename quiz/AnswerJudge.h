// The answer judge that ends every question.
#pragma once

#include "quiz/GameState.h"
#include "quiz/QuestionState.h"

namespace quiz {

// Counts the answer time down while it polls for a key 1 to 4, judges the key by text, shows the
// feedback with its sweep, adds 1 to the current player's score for a right answer and pauses.
void AnswerJudge(GameState& game, QuestionState& question);
// One step of the countdown: the count, one step off, the step's pause, the warning once.
void timerStep(QuestionState& question);

}  // namespace quiz
