// The board before every question (whose turn, the topic, the ranking, the questions left) and
// the question that guards quitting.
#include "quiz/TurnBoard.h"
#include "quiz/GameLoop.h"
#include "quiz/TopicScreen.h"
#include "quiz/TypeBanner.h"

#include "console/Console.h"

#include <array>

namespace quiz {

namespace {
// Lies below both starting marks in rankPlayers, -1 and 0, so a placed player can't be picked in a
// later round.
constexpr int placedMark = -10;  // a score no player can have: that player is already ranked
constexpr const char* escapeKey = "\x1b";
}  // namespace

// Just "1" to "6" have a name, with "1" at index 0. The "7" that TopicScreen also accepts, like
// every other text, gives an empty name and leaves a bare "Topic:" on the board.
std::string topicName(const std::string& topic) {
    static constexpr std::array<const char*, 6> names{" Capitals.", " Populations.", " Areas.",
                                                      " Language.", " Money.",       " Cities."};
    if (topic.size() != 1 || topic[0] < '1' || topic[0] > '6') return "";
    return names[static_cast<std::size_t>(topic[0] - '1')];
}

// Each round picks the highest score left in a copy, so the game's own scores stay untouched.
// Players sit in slots 1 to 4, which leaves 0 free to mean that nobody was found. Because of `>=`
// a later player wins a tie: scores 3, 7, 7 give the order 3, 2, 1.
std::vector<RankedPlayer> rankPlayers(const GameState& game) {
    std::array<int, 5> left = game.scores;
    std::vector<RankedPlayer> ranking;
    for (int r = 1; r <= game.playerCount; ++r) {
        // Scores are never negative, so every unplaced player beats the starting mark.
        int best = r == 1 ? -1 : 0, pick = 0;
        for (int j = 1; j <= game.playerCount; ++j) {
            if (left[j] >= best) {
                best = left[j];
                pick = j;
            }
        }
        // Without this stop a round that finds nobody would rank the unused slot 0 as a player.
        if (pick == 0) break;
        ranking.push_back({pick, game.scores[pick], 0});
        left[pick] = placedMark;
    }
    int place = 0;
    for (std::size_t i = 0; i < ranking.size(); ++i) {
        ++place;
        ranking[i].place = place;
        // Stepping back lets the next player take the same place, and no place is skipped
        // afterwards: 7, 7, 3 become places 1, 1, 2.
        if (i + 1 < ranking.size() && ranking[i + 1].score == ranking[i].score) --place;
    }
    return ranking;
}

void TurnBoard(GameState& game) {
    const int p = game.currentPlayer;
    console::clearScreen();
    typeBanner(1, 35, game.playerNames[p] + "'s turn");
    typeBanner(3, 33, "Topic:" + topicName(game.topic));
    const std::vector<RankedPlayer> ranking = rankPlayers(game);
    for (std::size_t i = 0; i < ranking.size(); ++i) {
        const int row = 2 * static_cast<int>(i + 1) + 6;
        typeBanner(row, 22, std::to_string(ranking[i].place) + ")" + game.playerNames[ranking[i].player]);
        console::setCursor(row, 55);
        console::print("Score=");
        console::printNumber(ranking[i].score, true);
    }
    // The question about to be asked still counts as left: of 10 questions, index 1 shows 10 and
    // index 10 shows 1.
    const int questionsLeft = game.questionsPerPlayer - game.questionIndex + 1;
    console::setCursor(22, 32);
    console::printNumber(questionsLeft, false);
    console::printLine(questionsLeft == 1 ? " question left." : " questions left.");
    console::setCursor(23, 30);
    console::printLine("Press any  key to continue.");
    console::setCursor(24, 31);
    if (!game.randomTopic) console::print("Press C to change topic.");
    console::setCursor(25, 32);
    console::print("Press Escape to exit.");

    std::string key;
    if (game.randomTopic)
        console::offerKeys({"Enter", "Esc"});
    else
        console::offerKeys({"Enter", "C", "Esc"});
    // An empty key means that nothing was pressed, so the first key of whatever kind ends the
    // wait.
    while (key.empty()) {
        key = console::pollKey();
        if (++game.keyPollCount > 10000) game.keyPollCount = -9000;
    }
    // With a random topic C merely continues, as the board doesn't offer it then. TopicScreen also
    // reopens the database, so a changed POINTER or CITY is picked up here.
    if (!game.randomTopic && (key == "c" || key == "C")) TopicScreen(game);
    if (key == escapeKey) QuitConfirm(game);
}

void QuitConfirm(GameState& game) {
    console::clearScreen();
    typeBanner(1, 1, "Are you sure that you want to quit (Y/N) ?");
    // Only a clear answer counts, so that a stray key never ends the game.
    console::offerKeys({"Y", "N"});
    // N is the one way back to the caller; other keys leave the question standing.
    for (;;) {
        std::string key = console::pollKey();
        if (key == "y" || key == "Y") ClosingScreen(game);
        if (key == "n" || key == "N") return;
    }
}

}  // namespace quiz
