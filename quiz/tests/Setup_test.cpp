// The setup screens: player count, names, answer time and question count.
#include "quiz/tests/GameFlowSupport.h"

#include "quiz/GameState.h"
#include "quiz/SetupPlayers.h"
#include "quiz/SetupTimeAndCount.h"

#include "console/ConsoleState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace quiz {

namespace fs = std::filesystem;

using gameflow::playQuiz;
using testsupport::traceField;
using testsupport::TraceScreen;

namespace {

// One player with the given name keys, then the slowest time, five questions, topic 1, and quit.
std::string onePlayerNamed(const std::string& nameKeys) { return "1" + nameKeys + "611<Esc>y"; }

// The first turn board of a run.
TraceScreen firstBoard(const testsupport::RunResult& run) {
    auto boards = gameflow::screensShowing(gameflow::screensOf(run.trace), "'s turn");
    if (boards.empty()) {
        ADD_FAILURE() << "no turn board; stderr: " << run.errorOutput;
        return {};
    }
    return boards.front();
}

// The columns of the "?" mark on the name row, one for each poll of the name entry.
std::vector<int> markColumns(const testsupport::RunResult& run) {
    std::vector<int> columns;
    for (const auto& p : gameflow::printsOf(run.trace))
        if (p.row == 23 && p.text == "?") columns.push_back(p.column);
    return columns;
}

TEST(SetupPlayerCount, IgnoresOtherKeysAndLeavesTheBlinkingRegionShown) {
    // A wait lets the region blink several times before the keys come.
    auto run = playQuiz("<wait:2>05a3Ann<Enter>Bob<Enter>Cy<Enter>611<Esc>y");
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    int blinks = 0;
    for (const auto& e : run.events("putxor"))
        if (traceField(e, "x") == "212" && traceField(e, "y") == "29") ++blinks;
    EXPECT_GT(blinks, 4);
    EXPECT_EQ(blinks % 2, 0) << "the region must end as the picture shows it";
    bool countShown = false;
    for (const auto& p : gameflow::printsOf(run.trace))
        countShown = countShown || (p.row == 6 && p.column == 23 && p.text == " 3 ");
    EXPECT_TRUE(countShown);
    TraceScreen board = firstBoard(run);
    EXPECT_EQ(board.at(8, 22, 5), "1)Cy ");
    EXPECT_EQ(board.at(10, 22, 5), "1)Bob");
    EXPECT_EQ(board.at(12, 22, 5), "1)Ann");
}

TEST(SetupNameEntry, PromptsEachPlayerByNumber) {
    auto run = playQuiz("2Ann<Enter>Bob<Enter>611<Esc>y");
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    auto prompts = gameflow::screensShowing(gameflow::screensOf(run.trace), "Please enter your name player ");
    ASSERT_EQ(prompts.size(), 1u);  // drawn over the picture, one screen for both players
    std::vector<std::string> promptTexts;
    for (const auto& p : gameflow::printsOf(run.trace))
        if (p.row == 20) promptTexts.push_back(p.text);
    EXPECT_EQ(promptTexts, (std::vector<std::string>{"Please enter your name player ", " 1 ", ".",
                                                     "Please enter your name player ", " 2 ", "."}));
    EXPECT_EQ(prompts.front().at(20, 2, 34), "Please enter your name player  2 .");
}

TEST(SetupNameEntry, AcceptsTheAtSignAndTheSixSigns) {
    auto run = playQuiz("4@nn<Enter>[Bo]<Enter>\\^_<Enter>`Zz`<Enter>611<Esc>y");
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    TraceScreen board = firstBoard(run);
    EXPECT_EQ(board.row(1).substr(34), "@nn's turn");
    // All scores are 0: the higher-numbered player comes first, all in first place.
    EXPECT_EQ(board.at(8, 22, 7), "1)`Zz` ");
    EXPECT_EQ(board.at(10, 22, 6), "1)\\^_ ");
    EXPECT_EQ(board.at(12, 22, 7), "1)[Bo] ");
    EXPECT_EQ(board.at(14, 22, 6), "1)@nn ");
}

TEST(SetupNameEntry, BackspaceDownToEmptyAndTheMarkFollowsTheName) {
    auto run = playQuiz(onePlayerNamed("ab<Backspace><Backspace><Backspace>cd<Enter>"));
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    // One mark per key: after "", "a", "ab", "a", "", "" (ignored Backspace), "c", "cd".
    EXPECT_EQ(markColumns(run), (std::vector<int>{2, 3, 4, 3, 2, 2, 3, 4}));
    EXPECT_TRUE(run.events("beep").empty());
    EXPECT_EQ(firstBoard(run).row(1).substr(34), "cd's turn");
}

TEST(SetupNameEntry, SixteenCharactersBeepForEveryKeyButEnterAndBackspace) {
    // At 16 characters: a letter, a digit, a space, F1 and "?" all beep; Backspace makes room.
    auto run = playQuiz(onePlayerNamed("ABCDEFGHIJKLMNOPQ1<Space><F1>?<Backspace>z<Enter>"));
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    EXPECT_EQ(run.events("beep").size(), 5u);
    EXPECT_EQ(firstBoard(run).row(1).substr(34), "ABCDEFGHIJKLMNOz's turn");
    auto marks = markColumns(run);
    ASSERT_FALSE(marks.empty());
    EXPECT_EQ(*std::max_element(marks.begin(), marks.end()), 18);
}

TEST(SetupNameEntry, RefusesOneCharacterNamesAndKeysOutsideTheRange) {
    // "?" (63) and "{" (123) lie just outside the accepted codes; digits, space and F1 too.
    auto run = playQuiz(onePlayerNamed("a<Enter>?{1<Space><F1><Enter>b<Enter>"));
    ASSERT_EQ(run.status, 0) << run.errorOutput;
    EXPECT_TRUE(run.events("beep").empty());
    EXPECT_EQ(firstBoard(run).row(1).substr(34), "ab's turn");
}

TEST(SetupNameEntry, KeyPollCountWrapsAboveTenThousand) {
    fs::path folder = testsupport::scratchFolder();
    gameflow::writeFixtureFiles(folder);
    fs::path previous = fs::current_path();
    fs::current_path(folder);
    GameState game;
    game.keyPollCount = 9999;
    gameflow::traceOf(
            "1ab\r", [&] { PlayerCountScreen(game); }, console::Mode::Graphics320);
    fs::current_path(previous);
    // Three polls of the name entry: 10000, 10001 (wraps to -9823), -9822.
    EXPECT_EQ(game.keyPollCount, -9822);
    EXPECT_EQ(game.playerCount, 1);
    EXPECT_EQ(game.playerNames[1], "ab");
}

TEST(SetupAnswerTime, EachKeyGivesItsTimerSteps) {
    struct Case {
        std::string keys;
        int answerTime;
    };
    // 0 and 7 to 9 and letters are ignored; 5 (ULTRA FAST) lies between 750 and 100.
    const Case cases[] = {{"1", 3000}, {"2", 2000}, {"3", 1500},      {"4", 750},
                          {"5", 400},  {"6", 100},  {"0789a\r5", 400}};
    for (const Case& c : cases) {
        GameState game;
        auto trace = gameflow::traceOf(
                c.keys, [&] { AnswerTimeScreen(game); }, console::Mode::Graphics320);
        EXPECT_EQ(game.answerTime, c.answerTime) << c.keys;
        EXPECT_TRUE(console::state().keys.empty()) << c.keys;
        TraceScreen screen = gameflow::screensOf(trace).back();
        EXPECT_EQ(screen.row(1), "PICK TIME TO ANSWER QUESTION");
        EXPECT_EQ(screen.rows[3].substr(11, 8), "1) SLOW ");
        EXPECT_EQ(screen.row(5).substr(11), "2) MEDIUM");
        EXPECT_EQ(screen.row(7).substr(11), "3) FAST");
        EXPECT_EQ(screen.row(9).substr(11), "4) VERY FAST");
        EXPECT_EQ(screen.row(11).substr(11), "5) ULTRA FAST");
        EXPECT_EQ(screen.row(13).substr(11), "6) VERY VERY FAST");
    }
}

TEST(SetupQuestionCount, EachKeyGivesItsQuestionCount) {
    struct Case {
        std::string keys;
        int questions;
    };
    const Case cases[] = {{"1", 5},  {"2", 10}, {"3", 15},  {"4", 20},
                          {"5", 25}, {"6", 50}, {"7", 100}, {"089xZ\r3", 15}};
    for (const Case& c : cases) {
        GameState game;
        auto trace = gameflow::traceOf(
                c.keys, [&] { QuestionCountScreen(game); }, console::Mode::Graphics320);
        EXPECT_EQ(game.questionsPerPlayer, c.questions) << c.keys;
        EXPECT_TRUE(console::state().keys.empty()) << c.keys;
        TraceScreen screen = gameflow::screensOf(trace).back();
        EXPECT_EQ(screen.row(1), "How many questions would you like ?");
        const char* lines[] = {"1) Five.",       "2) Ten.",   "3) Fifteen.", "4) Twenty.",
                               "5) Twentyfive.", "6) Fifty.", "7) Hundred."};
        for (int i = 0; i < 7; ++i) EXPECT_EQ(screen.row(3 + 2 * i).substr(9), lines[i]);
    }
}

}  // namespace

}  // namespace quiz
