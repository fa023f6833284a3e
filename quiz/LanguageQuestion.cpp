// Topic "4": which of four languages is spoken in a country (form 1, languages compared as
// stored), or a statement that a language is spoken there (form 2, compared trimmed).
#include "quiz/QuestionScreen.h"

#include "console/Console.h"
#include "quiz/AnswerJudge.h"
#include "quiz/CountryDatabase.h"
#include "quiz/KeepApart.h"
#include "quiz/LanguageQuestion.h"
#include "quiz/Maps.h"

#include <cmath>

namespace quiz {

namespace {

// Form 1. The subject stays fixed while the three wrong records are drawn again until each one's
// stored language differs from the subject's. Only then are the map, choices and panel built.
void askLanguageAmongFour(GameState& game, QuestionState& q) {
    console::randomize(game.keyPollCount);
    QuestionRecords records = drawQuestionRecords(game);
    std::string continentCode;
    for (bool apart = false; !apart;) {
        const CountryRecord& subject = readRecord(records.subject);
        q.correctAnswer = keepapart::language(subject);
        // These fields are filled from the subject before the loop below reads the wrong records.
        // The continent goes into a string declared outside the loop because the map needs it
        // after the loop ends.
        q.questionCountry = subject.country;
        continentCode = subject.continentCode;
        takeInformation(q, subject, subject.population);
        drawQuestionBox();

        for (std::size_t k = 1; k <= 3; ++k) {
            q.wrongRecords[k] = records.wrong[k - 1];
            q.wrongAnswers[k] = keepapart::language(readRecord(q.wrongRecords[k]));
        }
        apart = wrongAnswersApart(q);
        if (!apart) records.wrong = drawWrongRecords(game, records.subject);
    }

    // Must be set before showHintAndMap, which draws whatever region the game holds.
    game.mapRegion = continentCode;
    showHintAndMap(game);
    // Must come before buildChoices, which reads the position and the count. With position 3 the
    // rows show wrong 1, wrong 2, the correct answer, wrong 3.
    drawCorrectPosition(q, 4);
    showPlayerName(game);
    printQuestionLine(3, 42, "", "What language do they speak in ");
    printQuestionLine(4, 42, q.questionCountry, " ?");  // the padded field puts "?" at column 71
    buildChoices(q, ")");
    drawInformationPanel({
            {18, "Information on country."},
            {20, "Population :" + q.infoPopulation},
            {21, "Area:" + q.infoArea + "x 1000 km squared."},
            {22, "Money used:" + firstCharacters(q.infoMoney, 20)},
    });
    drawFeedbackBox();
    AnswerJudge(game, q);
}

void askLanguageStatement(GameState& game, QuestionState& q) {
    // No re-seed: the subject is the next draw of the running sequence, capital or not.
    const CountryRecord& subject = readRecord(drawRecordNumber(game));
    // A true result means the statement must be made false, so the answers that beginStatement
    // preset are swapped here. infoLanguage is already trimmed, matching statedLanguage in the
    // loop.
    if (beginStatement(game, q, subject)) {
        while (keepapart::statedLanguage(readRecord(drawRecordNumber(game))) == q.infoLanguage) {}
        q.correctAnswer = "False.";
        q.wrongAnswers[1] = q.wrongAnswers[2] = "True.";
    }
    // Relies on the last record read: the subject for a true statement, or the record that ended
    // the loop for a false one. Another read in between would change the stated language.
    const std::string statedLanguage = trimText(currentRecord().language);
    finishStatement(game, q, statedLanguage, " is spoken in ",
                    {
                            {18, "Information on:" + firstCharacters(q.infoCountry, 20)},
                            {20, "Population :" + q.infoPopulation},
                            {21, "Money used:" + firstCharacters(q.infoMoney, 20)},
                    });
}

}  // namespace

void LanguageQuestion(GameState& game, QuestionState& q) {
    if (!openQuestionDatabase(game)) return;
    console::clearScreen();
    // A draw of 0.3 gives form 1 and 0.7 gives form 2. The form must be set before the hint is
    // shown, because the hint reads it.
    q.form = static_cast<int>(std::floor(console::random() * 2)) + 1;
    startQuestion(q);
    if (q.form == 1)
        askLanguageAmongFour(game, q);
    else
        askLanguageStatement(game, q);
}

}  // namespace quiz
