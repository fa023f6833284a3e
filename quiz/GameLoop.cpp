/*
 * Runs the game in rounds: for each question number every player gets a turn, which shows the
 * board and then asks at most one question. The closing part resets the map to the whole world,
 * draws it, types a farewell and ends the program.
 */
#include "quiz/GameLoop.h"
#include "quiz/GameState.h"
#include "quiz/Maps.h"
#include "quiz/Questions.h"
#include "quiz/TurnBoard.h"
#include "quiz/TypeBanner.h"

#include "console/Console.h"

#include <cmath>

namespace quiz {

void GameLoop(GameState& game) {
    for (game.questionIndex = 1; game.questionIndex <= game.questionsPerPlayer; ++game.questionIndex) {
        for (int p = 1; p <= game.playerCount; ++p) {
            for (;;) {
                game.currentPlayer = p;
                game.randomTopic = game.topic == "7";
                if (game.randomTopic)
                    game.topic = std::to_string(static_cast<int>(std::floor(console::random() * 6)) + 1);
                TurnBoard(game);
                // Strings compare character by character, so "12" also lies between "1" and "6";
                // the size test excludes it.
                bool asked = game.topic >= "1" && game.topic <= "6" && game.topic.size() == 1;
                if (asked) askQuestion(game);
                bool drawnThisTurn = game.randomTopic;
                // Puts the random choice back, so that the next turn draws a new topic.
                if (game.randomTopic) game.topic = "7";
                // A topic changed to "7" on the board asks nothing: the same turn is played again.
                if (!asked && !drawnThisTurn && game.topic == "7") continue;
                break;
            }
        }
    }
}

void ClosingScreen(GameState& game) {
    game.mapScaleX = game.mapScaleY = 1.0f;
    game.mapRegion = "0";
    console::setMode(console::Mode::Graphics320);
    game.topic = "End";
    showHintAndMap(game);
    typeBanner(10, 9, "May the quiz be with you.");
    busyPause(3000);
    console::endProgram(0);
}

}  // namespace quiz
