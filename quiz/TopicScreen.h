// The topic menu shown before the first question.
#pragma once

#include "quiz/GameState.h"

namespace quiz {

void TopicScreen(GameState& game);

}  // namespace quiz
