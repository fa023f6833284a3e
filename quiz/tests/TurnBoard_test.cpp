// The turn board: ranking, questions left, the topic change offer, the keys, and the quit question.
#include "quiz/tests/GameFlowSupport.h"

#include "quiz/GameState.h"
#include "quiz/TurnBoard.h"

#include "console/ConsoleState.h"

#include <gtest/gtest.h>

namespace quiz {

using testsupport::TraceScreen;

namespace {

// Drives the turn board with scripted keys and checks the rows it draws, the keys it takes and the
// game state it leaves. A helper builds a game whose players sit in slots 1 to 4, with slot 0
// unused; another plays a key script through TurnBoard and hands back the last screen of the
// trace. The tests compare that screen row by row from a fixed column. The ranking is checked
// directly, without a screen.
GameState fourPlayers(std::array<int, 5> scores) {
    GameState game;
    game.playerCount = 4;
    game.playerNames = {"", "Aye", "Bee", "Cee", "Dee"};
    game.scores = scores;
    game.questionsPerPlayer = 10;
    game.questionIndex = 1;
    game.currentPlayer = 2;
    game.topic = "3";
    return game;
}

// The game goes in by reference, so the caller can look at its topic and poll count afterwards.
// back() needs at least one screen in the trace.
TraceScreen boardFor(GameState& game, const std::string& keys) {
    auto trace = gameflow::traceOf(keys, [&] { TurnBoard(game); });
    return gameflow::screensOf(trace).back();
}

TEST(TurnBoardRanking, BestFirstHigherNumberFirstAmongTies) {
    struct Case {
        int count;
        std::array<int, 5> scores;
        std::vector<std::pair<int, int>> expected;  // (player, place), best first
    };
    // Tied players share a place and the next score takes the following number, with no gap:
    // scores 2, 7, 7, 0 give players 3 and 2 place 1, player 1 place 2 and player 4 place 3. A
    // score beyond the player count is left out, as the 9 in slot 2 shows it is counted while the
    // count is 2.
    const Case cases[] = {
            {4, {0, 2, 7, 7, 0}, {{3, 1}, {2, 1}, {1, 2}, {4, 3}}},
            {3, {0, 5, 5, 3}, {{2, 1}, {1, 1}, {3, 2}}},
            {4, {0, 0, 0, 0, 0}, {{4, 1}, {3, 1}, {2, 1}, {1, 1}}},
            {4, {0, 1, 2, 3, 4}, {{4, 1}, {3, 2}, {2, 3}, {1, 4}}},
            {2, {0, 0, 9}, {{2, 1}, {1, 2}}},
            {1, {0, 6}, {{1, 1}}},
    };
    for (const Case& c : cases) {
        GameState game;
        game.playerCount = c.count;
        game.scores = c.scores;
        std::vector<std::pair<int, int>> got;
        for (const RankedPlayer& r : rankPlayers(game)) {
            got.emplace_back(r.player, r.place);
            EXPECT_EQ(r.score, c.scores[static_cast<std::size_t>(r.player)]);
        }
        EXPECT_EQ(got, c.expected) << "first scores " << c.scores[1] << ", " << c.scores[2];
    }
}

TEST(TurnBoardScreen, ShowsTurnTopicRankingAndKeys) {
    GameState game = fourPlayers({0, 2, 7, 7, 0});
    TraceScreen board = boardFor(game, "x");
    EXPECT_EQ(board.row(1).substr(34), "Bee's turn");
    EXPECT_EQ(board.row(3).substr(32), "Topic: Areas.");
    // Players stand two rows apart from row 8, and the place, not the row, is printed: the tied
    // Cee and Bee both show 1.
    EXPECT_EQ(board.row(8).substr(21), "1)Cee" + std::string(28, ' ') + "Score= 7");
    EXPECT_EQ(board.row(10).substr(21), "1)Bee" + std::string(28, ' ') + "Score= 7");
    EXPECT_EQ(board.row(12).substr(21), "2)Aye" + std::string(28, ' ') + "Score= 2");
    EXPECT_EQ(board.row(14).substr(21), "3)Dee" + std::string(28, ' ') + "Score= 0");
    // The next ranking row after the fourth player stays blank.
    EXPECT_EQ(board.row(16), "");
    // The question about to be asked counts as left: index 1 of 10 gives 10, and index 10 gives 1.
    EXPECT_EQ(board.row(22).substr(31), " 10  questions left.");
    EXPECT_EQ(board.row(23).substr(29), "Press any  key to continue.");
    EXPECT_EQ(board.row(24).substr(30), "Press C to change topic.");
    EXPECT_EQ(board.row(25).substr(31), "Press Escape to exit.");
    EXPECT_EQ(game.topic, "3");
}

TEST(TurnBoardScreen, EveryTopicHasItsName) {
    const char* names[] = {"Capitals.", "Populations.", "Areas.", "Language.", "Money.", "Cities."};
    for (int t = 1; t <= 6; ++t) {
        GameState game = fourPlayers({});
        game.topic = std::to_string(t);
        EXPECT_EQ(boardFor(game, "x").row(3).substr(32), std::string("Topic: ") + names[t - 1]);
    }
}

TEST(TurnBoardScreen, LastQuestionAndRandomTopicWithoutTheTopicChange) {
    GameState game = fourPlayers({});
    game.playerCount = 1;
    game.currentPlayer = 1;
    game.questionIndex = 10;
    game.randomTopic = true;
    // With a drawn topic, C does nothing: no topic screen (it would open the database).
    TraceScreen board = boardFor(game, "c");
    EXPECT_EQ(board.row(8).substr(21), "1)Aye" + std::string(28, ' ') + "Score= 0");
    EXPECT_EQ(board.row(10), "");
    EXPECT_EQ(board.row(22).substr(31), " 1  question left.");
    // The row that otherwise offers the topic change is blank.
    EXPECT_EQ(board.row(24), "");
    EXPECT_EQ(board.row(25).substr(31), "Press Escape to exit.");
    EXPECT_EQ(game.topic, "3");
    // An empty queue shows that the board did read the "c".
    EXPECT_TRUE(console::state().keys.empty());
}

TEST(TurnBoardScreen, KeyPollCountWrapsAboveTenThousand) {
    GameState game = fourPlayers({});
    game.keyPollCount = 10000;
    boardFor(game, "x");
    // One key costs one poll: 41 becomes 42, but 10000 comes back as -9000 instead of 10001.
    EXPECT_EQ(game.keyPollCount, -9000);
    game.keyPollCount = 41;
    boardFor(game, "x");
    EXPECT_EQ(game.keyPollCount, 42);
}

TEST(TurnBoardQuit, OnlyNoReturnsToTheTurn) {
    // Stray keys are ignored; "n" or "N" returns without redrawing the board.
    for (const std::string answer : {"n", "N"}) {
        GameState game = fourPlayers({});
        // The literal is split after \x1b because a hex escape takes in every hex digit that
        // follows, and "a" is one.
        auto screens =
                gameflow::screensOf(gameflow::traceOf("\x1b"
                                                      "a\rq\x1b" +
                                                              answer,
                                                      [&] { TurnBoard(game); }));
        const TraceScreen& last = screens.back();
        EXPECT_EQ(last.row(1), "Are you sure that you want to quit (Y/N) ?");
        // The first Escape was read on the board, so the question's own keys start at "a". The
        // second Escape does not answer it.
        EXPECT_EQ(last.keys, (std::vector<std::string>{"a", "\r", "q", "\x1b", answer}));
        EXPECT_TRUE(console::state().keys.empty());
    }
}

}  // namespace

}  // namespace quiz
