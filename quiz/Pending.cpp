// Screens not built yet: each does nothing until it lands (and is then removed from here).
#include "quiz/Screens.h"

void PlayerCountScreen(GameState&) {}
void AnswerTimeScreen(GameState&) {}
void QuestionCountScreen(GameState&) {}
void TopicScreen(GameState&) {}
void TurnBoard(GameState&) {}
void QuitConfirm(GameState&) {}
void askQuestion(GameState&) {}
void showHintAndMap(GameState&) {}
void showFinalResults(GameState&) {}
