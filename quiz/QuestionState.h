// The working record of the question on screen. One instance lives for the whole run: each
// question overwrites what it uses, and a field it does not set keeps what the last one left.
#pragma once

#include <array>
#include <string>

namespace quiz {

struct QuestionState {
    int form = 0;                               // the form within the topic; the hint reads it
    std::array<int, 4> wrongRecords{};          // 1-3; index 0 unused
    std::string correctAnswer;                  // as compared and as finally shown
    std::array<std::string, 4> wrongAnswers{};  // 1-3, used in this order
    int correctPosition = 0;                    // the choice that holds correctAnswer
    int choiceCount = 0;                        // 4, or 2 for a true/false statement
    std::array<std::string, 5> choiceLabels{};  // 1-4
    std::array<std::string, 5> choiceTexts{};   // 1-4: the plain texts the judge compares
    std::string questionCountry;                // the country (or value) named in the question
    std::string infoCountry, infoPopulation, infoLanguage, infoMoney, infoArea;

    // The countdown, reset by every question and run by the AnswerJudge.
    float timeLeft = 0;            // timer steps left
    bool runningOutShown = false;  // the warning shows once per question
};

}  // namespace quiz
