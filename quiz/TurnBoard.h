// The board before every turn, with the ranking of the players, and the quit confirmation.
#pragma once
#include "quiz/GameState.h"

#include <string>
#include <vector>

namespace quiz {

struct RankedPlayer {
    int player = 0;  // 1 to 4
    int score = 0;
    int place = 0;  // shown before the name; tied players share it, the next score gets the next one
};

// Best score first; among equal scores the higher-numbered player first.
std::vector<RankedPlayer> rankPlayers(const GameState& game);

// The topic's name as the board shows it, with its leading space: " Capitals." for "1".
std::string topicName(const std::string& topic);

// The board of the current player's turn: the ranking, the topic and its keys.
void TurnBoard(GameState& game);
// Asks whether to quit; yes goes to the closing screen, no back to the board.
void QuitConfirm(GameState& game);

}  // namespace quiz
