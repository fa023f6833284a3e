// The screens and steps of a game, in the order a game meets them.
#pragma once
#include "quiz/GameState.h"

// Setup, before the first topic.
void PlayerCountScreen(GameState& game);
void AnswerTimeScreen(GameState& game);
void QuestionCountScreen(GameState& game);

// Between the questions.
void TopicScreen(GameState& game);
void TurnBoard(GameState& game);
void QuitConfirm(GameState& game);

// The question of the current topic ("1" to "6").
void askQuestion(GameState& game);
// The hint strip and the map of `mapRegion`.
void showHintAndMap(GameState& game);

// After the last pass.
void showFinalResults(GameState& game);
