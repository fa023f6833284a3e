// Topic "1": the capital of a country among four cities (form 1), or a statement naming a city
// as its capital to be judged true or false (form 3). Form 2 does not exist for capitals.
#include "quiz/QuestionScreen.h"

#include "console/Console.h"
#include "quiz/AnswerJudge.h"
#include "quiz/CapitalQuestion.h"
#include "quiz/CountryDatabase.h"
#include "quiz/KeepApart.h"
#include "quiz/Maps.h"

#include <cmath>

namespace quiz {

namespace {

bool isCapital(const CountryRecord& record) { return record.capitalMark == "Y"; }

void askCapitalAmongFour(GameState& game, QuestionState& q) {
    QuestionRecords records;
    // A subject that is not a capital is drawn again, re-seeded with the same counter; the
    // generator does not replay its numbers for a repeated seed.
    for (;;) {
        console::randomize(game.keyPollCount);
        records = drawQuestionRecords(game);
        if (isCapital(readRecord(records.subject))) break;
    }
    for (int k = 1; k <= 3; ++k)
        q.wrongRecords[static_cast<std::size_t>(k)] = records.wrong[static_cast<std::size_t>(k - 1)];

    const CountryRecord& subject = currentRecord();
    q.correctAnswer = subject.city;
    q.questionCountry = subject.country;
    game.mapRegion = subject.continentCode;
    showHintAndMap(game);

    takeInformation(q, subject, subject.population);
    drawQuestionBox();

    // Any city may be a wrong choice, even one of the same country or with the same text.
    for (std::size_t k = 1; k <= 3; ++k) q.wrongAnswers[k] = readRecord(q.wrongRecords[k]).city;

    drawCorrectPosition(q, 4);
    showPlayerName(game);
    printQuestionLine(3, 42, "", "What is the capital of ");
    printQuestionLine(4, 42, q.questionCountry, "?");  // the padded field puts "?" at column 70
    buildChoices(q, ")");
    drawInformationPanel({
            {18, "Information on:" + firstCharacters(q.infoCountry, 20)},
            {20, "Population :" + q.infoPopulation},
            {21, "Language spoken:" + firstCharacters(q.infoLanguage, 17)},
            {22, "Money used:" + firstCharacters(q.infoMoney, 20)},
            {23, "Area in km squared:" + firstCharacters(q.infoArea, 10) + " x 1000"},
    });
    drawFeedbackBox();
    AnswerJudge(game, q);
}

void askCapitalStatement(GameState& game, QuestionState& q) {
    game.keyPollCount += 1;
    console::randomize(game.keyPollCount);
    while (!isCapital(readRecord(drawRecordNumber(game)))) {}
    const CountryRecord& subject = currentRecord();
    const std::string subjectCity = keepapart::capitalCity(subject);
    if (beginStatement(game, q, subject)) {
        // Another city text, compared as stored; its record may be of the same country.
        while (keepapart::capitalCity(readRecord(drawRecordNumber(game))) == subjectCity) {}
        q.correctAnswer = "False.";
        q.wrongAnswers[1] = q.wrongAnswers[2] = "True.";
    }
    const std::string statedCity = trimText(currentRecord().city);
    finishStatement(game, q, statedCity, " is the capitol of ",
                    {
                            {18, "Information on:" + firstCharacters(q.infoCountry, 20)},
                            {20, "Population :" + q.infoPopulation},
                            {21, "Language spoken:" + firstCharacters(q.infoLanguage, 17)},
                            {22, "Money used:" + firstCharacters(q.infoMoney, 20)},
                    });
}

}  // namespace

void CapitalQuestion(GameState& game, QuestionState& q) {
    if (!openQuestionDatabase(game)) return;
    // Only forms 1 and 3: a draw of 2 clears the screen and draws again.
    do {
        console::clearScreen();
        q.form = static_cast<int>(std::floor(console::random() * 3)) + 1;
        startQuestion(q);
    } while (q.form == 2);

    if (q.form == 1)
        askCapitalAmongFour(game, q);
    else
        askCapitalStatement(game, q);
}

}  // namespace quiz
