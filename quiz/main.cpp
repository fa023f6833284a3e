// The geography quiz: one game for one to four players.
#include "quiz/GameState.h"
#include "quiz/Screens.h"

#include "console/Console.h"

int main() {
    console::start("quiz");
    GameState game;
    console::setMode(console::Mode::Graphics320);
    console::clearScreen();
    game.mapScaleX = 0.8f;
    game.mapScaleY = 0.6f;
    PlayerCountScreen(game);
    AnswerTimeScreen(game);
    QuestionCountScreen(game);
    TopicScreen(game);
    GameLoop(game);
    showFinalResults(game);
    ClosingScreen(game);
}
