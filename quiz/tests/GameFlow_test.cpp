// Whole scripted games on the headless console: setup, turns, topic changes, quitting, results
// and the closing screen.
#include "quiz/tests/GameFlowSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace quiz {

using testsupport::traceField;
using testsupport::TraceScreen;

namespace fs = std::filesystem;

namespace {

// Lets the question of a turn run out (answer time 100 steps) before the next key comes, so
// that the key reaches the board or page after it and not the question's countdown.
const std::string afterQuestion = "<wait:60>";

// Puts the wait between keys but not before the first: three boards give "k<wait:60>k<wait:60>k".
// A caller whose script goes on after the last board adds afterQuestion itself, because that
// board's question is still running.
std::string keysForBoards(int boards, const std::string& key = "k") {
    std::string keys;
    for (int i = 0; i < boards; ++i) keys += (i ? afterQuestion : "") + key;
    return keys;
}

// Counts boards shown, not questions asked: a turn whose board is drawn again appears twice.
std::vector<TraceScreen> boardsOf(const testsupport::RunResult& run) {
    return gameflow::screensShowing(gameflow::screensOf(run.trace), "'s turn");
}

std::string turnOf(const TraceScreen& board) { return board.from(1, 35); }
std::string topicOf(const TraceScreen& board) { return board.from(3, 33); }
std::string questionsLeftOf(const TraceScreen& board) { return board.from(22, 32); }
// What a board says when `left` questions are left for the player.
std::string questionsLeftText(int left) {
    // The text begins with one space and has two after the number, as in " 5  questions left.";
    // only 1 takes the singular.
    return " " + std::to_string(left) + (left == 1 ? "  question left." : "  questions left.");
}
bool offersTopicChange(const TraceScreen& board) {
    // Compares exactly 24 characters, the length of the prompt, so other text further along the
    // row does not matter.
    return board.at(24, 31, 24) == "Press C to change topic.";
}

std::vector<TraceScreen> resultPagesOf(const testsupport::RunResult& run) {
    return gameflow::screensShowing(gameflow::screensOf(run.trace), "Final results for ");
}

// The game ended through the closing screen, in the 320-pixel mode, with status 0.
void expectClosingScreen(const testsupport::RunResult& run) {
    EXPECT_EQ(run.status, 0) << run.errorOutput;
    auto modes = run.events("mode");
    // Stops here when no mode was recorded, as back() on an empty list is undefined.
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(traceField(modes.back(), "mode"), "Graphics320");
    const TraceScreen last = gameflow::screensOf(run.trace).back();
    EXPECT_EQ(last.row(10), "        May the quiz be with you.");
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(traceField(run.trace.back(), "op"), "exit");
}

// The turn boards of a whole game, which ended through the closing screen; there must be `count`.
// Fewer or more fail the test and are made `count` (blank ones added), so that the checks after
// may look at any of them.
std::vector<TraceScreen> boardsOfWholeGame(const testsupport::RunResult& run, std::size_t count) {
    // A failed ASSERT in there leaves only that helper, so the boards are still collected and
    // counted.
    expectClosingScreen(run);
    std::vector<TraceScreen> boards = boardsOf(run);
    EXPECT_EQ(boards.size(), count) << "turn boards";
    boards.resize(count);
    return boards;
}

// In the script the digit on its own line picks the topic, here 1 for Capitals, and the "61"
// before it leads to five questions per player. The last wait lets the fifth question run out, so
// that "x" reaches the results page.
TEST(GameFlow, OnePlayerPlaysEveryPassThenResultsAndTheClosingScreen) {
    auto run = gameflow::playQuiz(
            "1Ann<Enter>61"
            "1" +
            keysForBoards(5) + afterQuestion + "x");
    const auto boards = boardsOfWholeGame(run, 5);
    for (std::size_t i = 0; i < boards.size(); ++i) {
        EXPECT_EQ(turnOf(boards[i]), "Ann's turn");
        EXPECT_EQ(topicOf(boards[i]), "Topic: Capitals.");
        // substr counts from 0 and throws if the row is shorter than 21 characters, which also
        // fails the test.
        EXPECT_EQ(boards[i].row(8).substr(21, 5), "1)Ann");
        EXPECT_EQ(boards[i].row(10), "") << "one player, one ranking line";
        // The question about to be asked is still counted: board 0 shows 5 and board 4 shows 1.
        EXPECT_EQ(questionsLeftOf(boards[i]), questionsLeftText(5 - static_cast<int>(i)));
        EXPECT_TRUE(offersTopicChange(boards[i]));
    }
    auto pages = resultPagesOf(run);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].row(9), "");
    // Proves that the waits were long enough: the page read just the "x" and no key left over from
    // a board.
    EXPECT_EQ(pages[0].keys, std::vector<std::string>{"x"});
}

// Four players with five questions each make 20 boards, and the four "x" keys turn one results
// page each.
TEST(GameFlow, FourPlayersTakeTurnsInOrderEveryPass) {
    auto run = gameflow::playQuiz(
            "4Ann<Enter>Bob<Enter>Cy<Enter>Dora<Enter>61"
            "3" +
            keysForBoards(20) + afterQuestion + "xxxx");
    const auto boards = boardsOfWholeGame(run, 20);
    const char* names[] = {"Ann", "Bob", "Cy", "Dora"};
    for (std::size_t i = 0; i < boards.size(); ++i) {
        // Players go round by i % 4 and passes by i / 4: board 6 is Cy's, in the second pass, with
        // 4 questions left.
        EXPECT_EQ(turnOf(boards[i]), std::string(names[i % 4]) + "'s turn") << "board " << i;
        EXPECT_EQ(questionsLeftOf(boards[i]), questionsLeftText(5 - static_cast<int>(i / 4)));
        EXPECT_EQ(topicOf(boards[i]), "Topic: Areas.");
        EXPECT_NE(boards[i].row(14), "") << "four ranking lines";
    }
    auto pages = resultPagesOf(run);
    ASSERT_EQ(pages.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pages[static_cast<std::size_t>(i)].row(1), std::string("Final results for ") + names[i]);
        // Takes the row from index 39 to its end, so anything after the 5 would fail too.
        EXPECT_EQ(pages[static_cast<std::size_t>(i)].row(3).substr(39), " 5");
        // Only a game with several players has this line; the one-player test expects row 9 to be
        // blank.
        EXPECT_EQ(pages[static_cast<std::size_t>(i)].row(9).substr(0, 15), "Final position:");
    }
}

TEST(GameFlow, RandomTopicFromTheStartDrawsEveryTurnAndNeverOffersTheChange) {
    // "c" on every board must do nothing while the topic is drawn for each turn.
    auto run = gameflow::playQuiz(
            "2Ann<Enter>Bob<Enter>61"
            "7" +
            keysForBoards(10, "c") + afterQuestion + "xx");
    const auto boards = boardsOfWholeGame(run, 10);
    const std::set<std::string> topics{"Topic: Capitals.", "Topic: Populations.", "Topic: Areas.",
                                       "Topic: Language.", "Topic: Money.",       "Topic: Cities."};
    std::set<std::string> seen;
    for (const TraceScreen& board : boards) {
        EXPECT_FALSE(offersTopicChange(board));
        EXPECT_EQ(board.row(24), "");
        EXPECT_TRUE(topics.count(topicOf(board))) << board.row(3);
        seen.insert(topicOf(board));
    }
    // The draw is random, so only variety can be checked. If the six topics are equally likely,
    // ten equal draws come about once in 6^9, or 10 million, games.
    EXPECT_GT(seen.size(), 1u) << "each turn draws its own topic";
    int topicMenus = 0;
    for (const auto& e : run.events("picture")) topicMenus += traceField(e, "file") == "quiz.pic";
    // The topic menu shows quiz.pic, so a single load means that no "c" opened the menu again.
    EXPECT_EQ(topicMenus, 1);
}

// "c7" on the first board switches to a random topic and shows a new board for the same turn. That
// makes six boards for five questions. No wait stands between "c7" and the first "k", because no
// question was asked in between.
TEST(GameFlow, ChangingTheTopicToRandomRepeatsTheTurnWithoutUsingAQuestion) {
    auto run = gameflow::playQuiz(
            "1Ann<Enter>61"
            "1"
            "c7" +
            keysForBoards(5) + afterQuestion + "x");
    const auto boards = boardsOfWholeGame(run, 6);
    EXPECT_EQ(topicOf(boards[0]), "Topic: Capitals.");
    EXPECT_TRUE(offersTopicChange(boards[0]));
    // The 5 stands twice because the first board led to the topic change and not to a question.
    const char* left[] = {" 5  questions left.", " 5  questions left.", " 4  questions left.",
                          " 3  questions left.", " 2  questions left.", " 1  question left."};
    for (std::size_t i = 0; i < boards.size(); ++i) {
        EXPECT_EQ(turnOf(boards[i]), "Ann's turn");
        EXPECT_EQ(questionsLeftOf(boards[i]), left[i]) << "board " << i;
        if (i > 0) {
            EXPECT_FALSE(offersTopicChange(boards[i])) << "board " << i;
        }
    }
}

// After "c2" the question follows at once without a second board, so the script waits before the
// remaining nine keys. One board plus nine makes the ten of two players with five questions each.
TEST(GameFlow, ChangingToAFixedTopicAsksItInTheSameTurn) {
    auto run = gameflow::playQuiz(
            "2Ann<Enter>Bob<Enter>61"
            "1"
            "c2" +
            afterQuestion + keysForBoards(9) + afterQuestion + "xx");
    const auto boards = boardsOfWholeGame(run, 10);
    EXPECT_EQ(topicOf(boards[0]), "Topic: Capitals.");
    EXPECT_EQ(turnOf(boards[1]), "Bob's turn") << "the changed turn was played, not repeated";
    for (std::size_t i = 1; i < boards.size(); ++i) {
        EXPECT_EQ(topicOf(boards[i]), "Topic: Populations.");
        EXPECT_TRUE(offersTopicChange(boards[i]));
    }
    // Board 2 is Ann's second turn: the turn in which she changed the topic used up a question.
    EXPECT_EQ(questionsLeftOf(boards[2]), " 4  questions left.");
}

// Answering "n" leads on to the question without drawing the board again, which is why four boards
// are expected and not five.
TEST(GameFlow, QuittingGoesStraightToTheClosingScreen) {
    // Board 3: Escape, stray keys, "n" goes on with the turn; board 4: Escape and "y" ends it.
    auto run = gameflow::playQuiz(
            "2Ann<Enter>Bob<Enter>61"
            "1" +
            keysForBoards(2) + afterQuestion + "<Esc>a<Enter>q<Esc>n" + afterQuestion + "<Esc>y");
    const auto boards = boardsOfWholeGame(run, 4);
    EXPECT_EQ(turnOf(boards[2]), "Ann's turn");
    EXPECT_EQ(turnOf(boards[3]), "Bob's turn");
    EXPECT_EQ(questionsLeftOf(boards[3]), " 4  questions left.");
    EXPECT_TRUE(resultPagesOf(run).empty());
    auto asks = gameflow::screensShowing(gameflow::screensOf(run.trace),
                                         "Are you sure that you want to quit (Y/N) ?");
    // One ask for each Escape pressed on a board. The stray keys, with an Escape among them,
    // neither answer the question nor bring it up again.
    ASSERT_EQ(asks.size(), 2u);
    EXPECT_EQ(asks[0].row(1), "Are you sure that you want to quit (Y/N) ?");
}

// Covers the capital "Y", where the test above uses the small letter. "67" in place of "61" gives
// 100 questions, which also checks the counter with three digits.
TEST(GameFlow, QuittingAtTheFirstBoard) {
    auto run = gameflow::playQuiz(
            "1Ann<Enter>67"
            "4"
            "<Esc>Y");
    expectClosingScreen(run);
    EXPECT_EQ(boardsOf(run).size(), 1u);
    EXPECT_EQ(questionsLeftOf(boardsOf(run)[0]), " 100  questions left.");
    EXPECT_TRUE(resultPagesOf(run).empty());
}

// names.pic is supplied, so the run gets past the names and fails only when the topic menu needs
// quiz.pic.
TEST(GameFlow, MissingPictureStopsTheGameNamingIt) {
    testsupport::RunOptions options;
    options.keys = "1Ann<Enter>611";
    for (const auto& f : gameflow::fixtureFiles())
        if (f.filename() != "quiz.pic") options.files.push_back(f);
    auto run = testsupport::runHeadless("quiz", options);
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.errorOutput.find("quiz.pic"), std::string::npos) << run.errorOutput;
}

TEST(GameFlow, WholeGameWithTheShippedData) {
    const char* files[] = {"names.pic", "quiz.pic", "POINTER", "CITY"};
    testsupport::RunOptions options;
    for (const char* f : files) {
        // GTEST_SKIP returns from the test, so the quiz is never started with an incomplete set of
        // files.
        if (!fs::exists(testsupport::dataPath(f))) GTEST_SKIP() << "no shipped " << f << " yet";
        options.files.push_back(testsupport::dataPath(f));
    }
    options.keys =
            "2Ann<Enter>Bob<Enter>61"
            "7" +
            keysForBoards(10) + afterQuestion + "xx";
    auto run = testsupport::runHeadless("quiz", options);
    expectClosingScreen(run);
    // Only counts are checked, since they follow from two players and five questions whatever the
    // data holds: ten boards and two results pages.
    EXPECT_EQ(boardsOf(run).size(), 10u);
    EXPECT_EQ(resultPagesOf(run).size(), 2u);
}

}  // namespace

}  // namespace quiz
