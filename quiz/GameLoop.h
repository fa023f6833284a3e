// The passes of a game and the closing screen after the results.
#pragma once

#include "quiz/GameState.h"

namespace quiz {

// Every player's turns for every question of the game.
void GameLoop(GameState& game);
// The world map and the farewell banner; ends the program.
[[noreturn]] void ClosingScreen(GameState& game);

}  // namespace quiz
