// The first setup screen: how many players and their names.
#pragma once

#include "quiz/GameState.h"

namespace quiz {

void PlayerCountScreen(GameState& game);

}  // namespace quiz
