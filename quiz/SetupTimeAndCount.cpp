// The last setup screens: how long a player has to answer and how many questions each gets.

#include "console/Console.h"

#include <array>
#include <string>
#include "quiz/SetupTimeAndCount.h"
#include "quiz/TypeBanner.h"

namespace quiz {

namespace {

// A single key from "1" to the highest digit, as its value; 0 for any other key.
int digitKey(const std::string& key, char highest) {
    if (key.size() != 1 || key[0] < '1' || key[0] > highest) return 0;
    return key[0] - '0';
}

}  // namespace

void AnswerTimeScreen(GameState& game) {
    console::clearScreen();
    console::setMode(console::Mode::Graphics320);
    console::setCursor(1, 1);
    console::printLine("PICK TIME TO ANSWER QUESTION");
    static constexpr std::array<const char*, 6> choices{"1) SLOW ",     "2) MEDIUM",     "3) FAST ",
                                                        "4) VERY FAST", "5) ULTRA FAST", "6) VERY VERY FAST"};
    for (std::size_t i = 0; i < choices.size(); ++i) {
        console::setCursor(3 + 2 * static_cast<int>(i), 12);
        console::printLine(choices[i]);
    }
    // Timer steps for keys 1 to 6; ULTRA FAST sits between VERY FAST and VERY VERY FAST.
    static constexpr std::array<int, 7> steps{0, 3000, 2000, 1500, 750, 400, 100};
    int choice = 0;
    console::offerKeys({"1", "2", "3", "4", "5", "6"});
    while (choice == 0) choice = digitKey(console::pollKey(), '6');
    game.answerTime = steps[static_cast<std::size_t>(choice)];
}

void QuestionCountScreen(GameState& game) {
    console::clearScreen();
    typeBanner(1, 1, "How many questions would you like ?");
    static constexpr std::array<const char*, 7> choices{
            "1) Five.", "2) Ten.", "3) Fifteen.", "4) Twenty.", "5) Twentyfive.", "6) Fifty.", "7) Hundred."};
    for (std::size_t i = 0; i < choices.size(); ++i) typeBanner(3 + 2 * static_cast<int>(i), 10, choices[i]);
    int choice = 0;
    console::offerKeys({"1", "2", "3", "4", "5", "6", "7"});
    while (choice == 0) choice = digitKey(console::pollKey(), '7');
    game.questionsPerPlayer = choice <= 5 ? 5 * choice : choice == 6 ? 50 : 100;
}

}  // namespace quiz
