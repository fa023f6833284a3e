// The four-choice questions of the area, money and city topics.
#pragma once

#include "quiz/GameState.h"
#include "quiz/QuestionState.h"

namespace quiz {

void AreaQuestion(GameState& game, QuestionState& question);   // topic "3"
void MoneyQuestion(GameState& game, QuestionState& question);  // topic "5"
void CityQuestion(GameState& game, QuestionState& question);   // topic "6"

}  // namespace quiz
