// The question of topic "2", the populations.
#pragma once

#include "quiz/GameState.h"
#include "quiz/QuestionState.h"

namespace quiz {

void PopulationQuestion(GameState& game, QuestionState& question);

}  // namespace quiz
