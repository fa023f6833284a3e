/*
 * Shows each player in turn a closing page with the score, the average, a place when there are
 * several players, and a comment. The average selects a band of comments and a random coin picks
 * one of its two texts. The page then holds until X is pressed, so the next player's page cannot
 * clear it early. Players are numbered from 1 in the names and scores, and nothing here changes
 * the game state.
 */
#include "quiz/Results.h"
#include "quiz/TypeBanner.h"

#include "console/Console.h"

#include <array>
#include <cmath>

namespace quiz {

namespace {

// Two alternative texts for one band; the coin value 1 or 2 decides which is shown.
struct CommentBand {
    const char* coin1;
    const char* coin2;
};

// One band for each ten points of the average, lowest first.
constexpr std::array<CommentBand, 10> commentBands{{
        {"To play as many times as possible.", "You should read over your geography books."},
        {"Today is probably not your day.", "Bad luck, you will do better next time."},
        {"It is my fault, I gave you too many hard questions.",
         "You probably knew the answers, but you probably pressed the wrong keys."},
        {"I am sure that you will do better next time.", "Don't worry this is only a quiz."},
        {"Your score was not that bad, all your answers were very close.",
         "Even if you failed, you are still very intelligent."},
        {"You have passed my quiz, I am proud of you.",
         "Good work, you are one of the few, who has passed my quiz."},
        {"Great score, you must be good in geography.", "Great score, you are above average."},
        {"Fantastic score, you must be a teacher.", "Fantastic score, you must be an expert in geography."},
        {"I don't believe it, are you a relative of Quintavo ?", "Are you a geologist by any chance ?"},
        {"If you didn't cheat, you are a genius.",
         "I don't believe your score, are you a professor in a university ?"},
}};
// Reached when the average is 100 or more, beyond the last band.
constexpr const char* perfectComment = "You are too good for me, I will give you harder questions next time.";

// Indexed by place minus one, so finalPosition must stay within 1 to 4.
constexpr std::array<const char*, 4> placeNames{"First place.", "Second place.", "Third place.",
                                                "Fourth place."};

void ResultsPage(const GameState& game, int player) {
    const std::string& name = game.playerNames[player];
    console::clearScreen();
    typeBanner(1, 1, "Final results for " + name);
    typeBanner(3, 1, "Total questions asked  ");
    console::setCursor(3, 40);
    console::printNumber(game.questionsPerPlayer, true);
    typeBanner(5, 1, "Question answered correctly ");
    console::setCursor(5, 40);
    console::printNumber(game.scores[player], true);
    const int average = averagePercent(game, player);
    typeBanner(7, 1, name + "'s average is");
    // The column follows the name's length: with a four-letter name the text fills columns 1 to 17
    // and the number starts at 20.
    console::setCursor(7, static_cast<int>(name.size()) + 16);
    console::printNumber(average, false);
    console::printLine("%");
    if (game.playerCount != 1) {
        const int place = finalPosition(game, player);
        typeBanner(9, 1, std::string("Final position:") + placeNames[static_cast<std::size_t>(place - 1)]);
    }
    typeBanner(11, 1, "My comment for you is:");
    const int commentCoin = static_cast<int>(std::floor(console::random() * 2 + 1));
    typeBanner(13, 1, pickComment(average, commentCoin));
    waitForX();
}

}  // namespace

// Rounds down, so 2 correct out of 3 gives 66. With no questions asked it returns 0 instead of
// dividing by zero.
int averagePercent(const GameState& game, int player) {
    if (game.questionsPerPlayer <= 0) return 0;
    const float share =
            static_cast<float>(game.scores[player]) * 100.0f / static_cast<float>(game.questionsPerPlayer);
    return static_cast<int>(std::floor(share));
}

// Counts the players whose score is not higher, the player included, so the result never exceeds
// the player count. Scores 5, 5 and 3 give places 1, 1 and 3: a tie shares the better place and
// the next one is skipped.
int finalPosition(const GameState& game, int player) {
    int notHigher = 0;
    for (int j = 1; j <= game.playerCount; ++j)
        if (game.scores[j] <= game.scores[player]) ++notHigher;
    return game.playerCount - notHigher + 1;
}

// Takes the first band whose upper limit lies above the average. For 37 the limits 10, 20 and 30
// are passed and the band below 40 is used; exactly 50 belongs to the band below 60. The coin must
// be 1 or 2, since any other value falls through to the perfect comment.
std::string pickComment(int averagePercent, int commentCoin) {
    for (std::size_t band = 0; band < commentBands.size(); ++band) {
        if (averagePercent >= 10 * static_cast<int>(band + 1)) continue;
        if (commentCoin == 1) return commentBands[band].coin1;
        if (commentCoin == 2) return commentBands[band].coin2;
    }
    return perfectComment;
}

// Polls until x or X arrives and ignores every other key. There is no timeout.
void waitForX() {
    console::setCursor(23, 31);
    console::printLine("Press X to continue.");
    console::offerKeys({"X"});
    for (;;) {
        std::string key = console::pollKey();
        if (key == "x" || key == "X") return;
    }
}

void showFinalResults(GameState& game) {
    for (int player = 1; player <= game.playerCount; ++player) ResultsPage(game, player);
}

}  // namespace quiz
