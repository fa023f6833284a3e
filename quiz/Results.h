// The final results: one page a player with the average, the place and a comment.
#pragma once
#include "quiz/GameState.h"

#include <string>

namespace quiz {

// The player's correct answers as a whole percentage of the questions, rounded down.
int averagePercent(const GameState& game, int player);
// 1 for the best; tied players share a place and the places after a tie are skipped.
int finalPosition(const GameState& game, int player);
// The remark for an average (0 to 100) and a coin of 1 or 2.
std::string pickComment(int averagePercent, int commentCoin);
// Shows "Press X to continue." and waits for x or X; every other key is ignored.
void waitForX();
// The results pages of every player, after the last pass.
void showFinalResults(GameState& game);

}  // namespace quiz
