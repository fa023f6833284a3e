// Screens not built yet: each does nothing until it lands (and is then removed from here).
#include "quiz/Screens.h"

void askQuestion(GameState&) {}
void showHintAndMap(GameState&) {}
