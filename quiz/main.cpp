// The geography quiz: one game for one to four players.
#include "quiz/GameLoop.h"
#include "quiz/GameState.h"
#include "quiz/Results.h"
#include "quiz/SetupPlayers.h"
#include "quiz/SetupTimeAndCount.h"
#include "quiz/TopicScreen.h"

#include "console/Console.h"

int main() {
    console::start("quiz");
    quiz::GameState game;
    console::setMode(console::Mode::Graphics320);
    console::clearScreen();
    game.mapScaleX = 0.8f;
    game.mapScaleY = 0.6f;
    quiz::PlayerCountScreen(game);
    quiz::AnswerTimeScreen(game);
    quiz::QuestionCountScreen(game);
    quiz::TopicScreen(game);
    quiz::GameLoop(game);
    quiz::showFinalResults(game);
    quiz::ClosingScreen(game);
}
