// The setup screens for the answer time and the number of questions.
#pragma once

#include "quiz/GameState.h"

namespace quiz {

void AnswerTimeScreen(GameState& game);
void QuestionCountScreen(GameState& game);

}  // namespace quiz
