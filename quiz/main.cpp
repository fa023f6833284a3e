// The geography quiz: one game for one to four players.
#include "quiz/GameLoop.h"
#include "quiz/GameState.h"
#include "quiz/Results.h"
#include "quiz/SetupPlayers.h"
#include "quiz/SetupTimeAndCount.h"
#include "quiz/TopicScreen.h"

#include "console/ProgramStart.h"

namespace {
const console::ProgramInfo info{
        "quiz", "the geography quiz of World Quiz, for one to four players at one keyboard",
        "usage: quiz\n"
        "       geoquiz    the title sequence, then the quiz, in the installed data folder\n",
        "Questions on capitals, populations, areas, languages, money and cities, answered with\n"
        "the keys 1 to 4. The country database (POINTER, CITY) and the pictures names.pic and\n"
        "quiz.pic are read from the current folder.\n",
        true};
}  // namespace

int main(int argc, char** argv) {
    console::startProgram(argc, argv, info);
    quiz::GameState game;
    console::setMode(console::Mode::Graphics320);
    console::clearScreen();
    game.mapScaleX = 0.8f;
    game.mapScaleY = 0.6f;
    // The names must be in place before a board can show them. QuestionCountScreen sets no
    // graphics mode of its own and draws in the one AnswerTimeScreen leaves.
    quiz::PlayerCountScreen(game);
    quiz::AnswerTimeScreen(game);
    quiz::QuestionCountScreen(game);
    // Has to come before the game loop: it opens the database, sets the first topic and switches
    // to the 640 mode, which nothing later in main changes directly.
    quiz::TopicScreen(game);
    quiz::GameLoop(game);
    quiz::showFinalResults(game);
    // Reached after the results; main then ends with status 0.
    quiz::ClosingScreen(game);
}
