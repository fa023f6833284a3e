// The question of topic "1", the capitals.
#pragma once

#include "quiz/GameState.h"
#include "quiz/QuestionState.h"

namespace quiz {

void CapitalQuestion(GameState& game, QuestionState& question);

}  // namespace quiz
