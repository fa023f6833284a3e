// The final results: average, place, comment bands and the pages themselves.
#include "quiz/tests/GameFlowSupport.h"

#include "quiz/GameState.h"
#include "quiz/Results.h"

#include "console/ConsoleState.h"

#include <gtest/gtest.h>

namespace quiz {

using testsupport::TraceScreen;

namespace {

// Builds small games with fixed scores and checks the final results at two levels. The average,
// place and remark functions are called directly with worked numbers, while the page tests run
// showFinalResults on scripted keys and read back the screens it printed. Each page needs an X
// keypress to end, so a key script holds one X or x per player. The remark depends on a random
// coin, so page tests accept either remark of a band unless both are the same. Players count from
// 1 and the name table stops at Dora, so a game takes at most four scores.
GameState playersWith(int questions, std::vector<int> scores) {
    GameState game;
    game.playerCount = static_cast<int>(scores.size());
    const char* names[] = {"", "Ann", "Bartholomew", "Cy", "Dora"};
    for (int i = 1; i <= game.playerCount; ++i) {
        game.playerNames[i] = names[i];
        game.scores[i] = scores[static_cast<std::size_t>(i - 1)];
    }
    game.questionsPerPlayer = questions;
    return game;
}

// The results pages, in the order shown.
std::vector<TraceScreen> pagesOf(GameState& game, const std::string& keys) {
    auto screens = gameflow::screensOf(gameflow::traceOf(keys, [&] { showFinalResults(game); }));
    return gameflow::screensShowing(screens, "Final results for ");
}

// Passes for either coin value, since a page's coin can't be known in advance.
bool inBand(const std::string& comment, int average) {
    return comment == pickComment(average, 1) || comment == pickComment(average, 2);
}

// Most cases leave a remainder, so rounding to nearest would fail: 7 of 15 is 46.67 and must give
// 46, 1 of 15 is 6.67 and must give 6.
TEST(ResultsAverage, IsThePercentageRoundedDown) {
    struct Case {
        int questions, score, percent;
    };
    const Case cases[] = {{5, 3, 60},    {15, 7, 46},   {15, 1, 6}, {15, 2, 13},
                          {100, 99, 99}, {25, 25, 100}, {50, 0, 0}, {15, 14, 93}};
    for (const Case& c : cases) {
        GameState game = playersWith(c.questions, {c.score});
        EXPECT_EQ(averagePercent(game, 1), c.percent) << c.score << " of " << c.questions;
    }
}

// A place is one more than the number of players with a strictly higher score. With 5, 5, 3 the
// third player has two above and is third; nobody is second. The last game is unsorted, so place
// can't simply follow player number.
TEST(ResultsPosition, TiesSharePlacesAndSkipTheNext) {
    GameState game = playersWith(15, {5, 5, 3});
    EXPECT_EQ(finalPosition(game, 1), 1);
    EXPECT_EQ(finalPosition(game, 2), 1);
    EXPECT_EQ(finalPosition(game, 3), 3);
    game = playersWith(15, {7, 7, 7, 2});
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(finalPosition(game, i), 1);
    EXPECT_EQ(finalPosition(game, 4), 4);
    game = playersWith(15, {1, 4, 2, 3});
    EXPECT_EQ(finalPosition(game, 1), 4);
    EXPECT_EQ(finalPosition(game, 2), 1);
    EXPECT_EQ(finalPosition(game, 3), 3);
    EXPECT_EQ(finalPosition(game, 4), 2);
}

// Averages sit on both sides of several band limits, such as 9 and 10, 59 and 60, 79 and 80, 99
// and 100. At 100 both coins give the same remark.
TEST(ResultsComment, BandEdgesAndCoins) {
    struct Case {
        int average, coin;
        const char* comment;
    };
    const Case cases[] = {
            {0, 1, "To play as many times as possible."},
            {9, 2, "You should read over your geography books."},
            {10, 1, "Today is probably not your day."},
            {29, 2, "You probably knew the answers, but you probably pressed the wrong keys."},
            {39, 2, "Don't worry this is only a quiz."},
            {46, 1, "Your score was not that bad, all your answers were very close."},
            {59, 2, "Good work, you are one of the few, who has passed my quiz."},
            {60, 1, "Great score, you must be good in geography."},
            {79, 2, "Fantastic score, you must be an expert in geography."},
            {80, 1, "I don't believe it, are you a relative of Quintavo ?"},
            {89, 2, "Are you a geologist by any chance ?"},
            {99, 2, "I don't believe your score, are you a professor in a university ?"},
            {100, 1, "You are too good for me, I will give you harder questions next time."},
            {100, 2, "You are too good for me, I will give you harder questions next time."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pickComment(c.average, c.coin), c.comment) << c.average << " coin " << c.coin;
}

TEST(ResultsPage, OnePlayerHasNoPositionLine) {
    GameState game = playersWith(5, {3});
    auto pages = pagesOf(game, "x");
    // Must be an ASSERT: the test has to stop here before pages[0] is read from an empty list.
    ASSERT_EQ(pages.size(), 1u);
    const TraceScreen& page = pages[0];
    EXPECT_EQ(page.row(1), "Final results for Ann");
    // Label and padding fill 39 columns (21 + 18 here, 27 + 12 on row 5), so both numbers start in
    // column 40 with a leading space.
    EXPECT_EQ(page.row(3), "Total questions asked" + std::string(18, ' ') + " 5");
    EXPECT_EQ(page.row(5), "Question answered correctly" + std::string(12, ' ') + " 3");
    // The name has 3 letters: banner in columns 1-16, the number form " 60 " from column 19, then "%".
    EXPECT_EQ(page.row(7), "Ann's average is   60 %");
    EXPECT_EQ(page.row(9), "");
    EXPECT_EQ(page.row(11), "My comment for you is:");
    EXPECT_EQ(pickComment(60, 1).substr(0, 12), page.row(13).substr(0, 12));  // both 60-69 remarks
    EXPECT_TRUE(inBand(page.row(13), 60)) << page.row(13);
    EXPECT_EQ(page.row(23), std::string(30, ' ') + "Press X to continue.");
    for (int r : {2, 4, 6, 8, 10, 12, 14}) EXPECT_EQ(page.row(r), "") << "row " << r;
}

TEST(ResultsPage, FourPlayersWithThreeTiedForFirst) {
    GameState game = playersWith(15, {7, 7, 7, 2});
    auto pages = pagesOf(game, "xxxx");
    ASSERT_EQ(pages.size(), 4u);
    const char* names[] = {"Ann", "Bartholomew", "Cy", "Dora"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pages[i].row(1), std::string("Final results for ") + names[i]);
        // Offset 39 skips the label and its padding, leaving just the number.
        EXPECT_EQ(pages[i].row(3).substr(39), " 15");
        EXPECT_EQ(pages[i].row(5).substr(39), i < 3 ? " 7" : " 2");
        EXPECT_EQ(pages[i].row(9), i < 3 ? "Final position:First place." : "Final position:Fourth place.");
    }
    EXPECT_EQ(pages[1].row(7), "Bartholomew's average is   46 %");
    EXPECT_TRUE(inBand(pages[0].row(13), 46)) << pages[0].row(13);
    EXPECT_EQ(pages[3].row(7), "Dora's average is   13 %");
    EXPECT_TRUE(inBand(pages[3].row(13), 13)) << pages[3].row(13);
}

TEST(ResultsPage, SecondAndThirdPlaces) {
    GameState game = playersWith(10, {10, 5, 0});
    auto pages = pagesOf(game, "xxx");
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].row(9), "Final position:First place.");
    EXPECT_EQ(pages[1].row(9), "Final position:Second place.");
    EXPECT_EQ(pages[2].row(9), "Final position:Third place.");
    // An exact match is possible here because 10 of 10 is 100 percent, where the coin makes no
    // difference.
    EXPECT_EQ(pages[0].row(13), pickComment(100, 1));
    EXPECT_EQ(pages[0].row(7), "Ann's average is   100 %");
    EXPECT_TRUE(inBand(pages[2].row(13), 0));
}

TEST(ResultsPage, WaitsForXIgnoringEveryOtherKey) {
    GameState game = playersWith(5, {5, 0});
    // The literal is split after \x1b because a hex escape takes in every hex digit that follows;
    // joined to "aX" it would read as \x1ba.
    auto pages = pagesOf(game,
                         "\r\x1b"
                         "aX"
                         "q"
                         "x");
    ASSERT_EQ(pages.size(), 2u);
    // The last key in each list is the one that ended the page, so capital and small X both work.
    // Keys typed before it stay with the page that ignored them.
    EXPECT_EQ(pages[0].keys, (std::vector<std::string>{"\r", "\x1b", "a", "X"}));
    EXPECT_EQ(pages[1].keys, (std::vector<std::string>{"q", "x"}));
    EXPECT_TRUE(console::state().keys.empty());
}

TEST(ResultsPage, TheLongestCommentFitsTheScreen) {
    // One correct answer of five gives 20 percent, the average used here, so the game below can
    // draw this remark.
    const std::string longest = pickComment(20, 2);
    EXPECT_EQ(longest.size(), 71u);
    GameState game = playersWith(5, {1});
    // The coin is random: play pages until the long remark turns up.
    for (int tries = 0; tries < 64; ++tries) {
        auto pages = pagesOf(game, "x");
        ASSERT_EQ(pages.size(), 1u);
        if (pages[0].row(13) != longest) continue;
        // Reads the untrimmed row: the remark fills columns 1 to 71, so column 72 must still be
        // blank.
        EXPECT_EQ(pages[0].rows[13].substr(71, 1), " ");
        return;
    }
    // Reached only if all 64 pages drew the other remark, which a fair coin would practically
    // never do.
    FAIL() << "the coin never came up 2";
}

}  // namespace

}  // namespace quiz
