// The common last step of every question: the countdown, the key, the judgement by text, the
// feedback with its tone sweep, and the score.
#include "quiz/AnswerJudge.h"
#include "quiz/QuestionScreen.h"
#include "quiz/TypeBanner.h"

#include "console/Console.h"

#include <cmath>

namespace quiz {

namespace {

enum class Outcome { Correct, Incorrect, TimeOut };

constexpr float stepsPerCount = 40;  // the count on screen is the time left in 40-step units
constexpr float timeOutBelow = 60;   // the time-out comes when fewer steps than this are left
constexpr float warningBelowCount = 5;

void clearFeedbackBox() { console::fillBox(324, 134, 634, 195, 0); }

void showRightAnswer(const QuestionState& question) {
    console::setCursor(22, 50);
    console::printLine("The right answer was ");
    console::setCursor(24, 50);
    console::print(question.correctAnswer);
}

// The choice number of a key "1" to "4", or 0 for any other key (and for no key).
int choiceOfKey(const std::string& key) {
    if (key.size() == 1 && key[0] >= '1' && key[0] <= '4') return key[0] - '0';
    return 0;
}

Outcome judge(const QuestionState& question, int choice) {
    // A statement has two choices: 3 and 4 have nothing behind them.
    if (choice > question.choiceCount) return Outcome::Incorrect;
    return question.choiceTexts[static_cast<std::size_t>(choice)] == question.correctAnswer
                   ? Outcome::Correct
                   : Outcome::Incorrect;
}

}  // namespace

void timerStep(QuestionState& question) {
    console::setCursor(21, 68);
    console::printNumber(std::floor(question.timeLeft / stepsPerCount), true);
    question.timeLeft -= 1;
    busyPause(50);
    if (question.timeLeft / stepsPerCount < warningBelowCount && !question.runningOutShown) {
        question.runningOutShown = true;
        console::setCursor(22, 52);
        console::printLine("Time is running out.");
        console::beep();
    }
}

void AnswerJudge(GameState& game, QuestionState& question) {
    question.timeLeft = static_cast<float>(game.answerTime);
    console::setCursor(21, 53);
    console::printLine("Time remaining:");

    Outcome outcome;
    std::vector<std::string> answers;
    for (int choice = 1; choice <= question.choiceCount; ++choice) answers.push_back(std::to_string(choice));
    console::offerKeys(answers);
    for (;;) {
        std::string key = console::pollKey();
        timerStep(question);
        // Time running out wins over a key read in the same poll.
        if (question.timeLeft < timeOutBelow) {
            outcome = Outcome::TimeOut;
            break;
        }
        if (int choice = choiceOfKey(key)) {
            outcome = judge(question, choice);
            break;
        }
    }
    console::offerKeys({});

    clearFeedbackBox();
    switch (outcome) {
        case Outcome::Correct:
            typeBanner(19, 49, "The answer is correct.");
            for (int j = 1; j <= 200; ++j) console::tone(50 * j + 200, 0.1);  // 250 Hz up to 10200 Hz
            game.scores[static_cast<std::size_t>(game.currentPlayer)] += 1;
            break;
        case Outcome::TimeOut:
            console::setCursor(20, 58);
            console::printLine("Time is up.");
            showRightAnswer(question);
            busyPause(2000);
            break;
        case Outcome::Incorrect:
            typeBanner(19, 49, "The answer is incorrect.");
            for (int j = 1; j <= 300; ++j) console::tone(400 - j, 0.1);  // 399 Hz down to 100 Hz
            showRightAnswer(question);
            break;
    }
    busyPause(5000);
}

}  // namespace quiz
