// The question of topic "4", the languages.
#pragma once

#include "quiz/GameState.h"
#include "quiz/QuestionState.h"

namespace quiz {

void LanguageQuestion(GameState& game, QuestionState& question);

}  // namespace quiz
