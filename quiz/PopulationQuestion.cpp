// Topic "2": which of four countries has a given population (form 1, on the world map so the map
// gives nothing away), or which of four populations a country has (form 2).
#include "quiz/QuestionScreen.h"

#include "console/Console.h"
#include "quiz/AnswerJudge.h"
#include "quiz/CountryDatabase.h"
#include "quiz/KeepApart.h"
#include "quiz/Maps.h"
#include "quiz/PopulationQuestion.h"

#include <cmath>

namespace quiz {

// Both forms share one drawing loop and differ in which field is the answer and which is named in
// the question. The form is drawn before the generator is seeded again, the records after.
void PopulationQuestion(GameState& game, QuestionState& q) {
    if (!openQuestionDatabase(game)) return;
    console::clearScreen();
    q.form = static_cast<int>(std::floor(console::random() * 2)) + 1;
    startQuestion(q);
    const bool whichCountry = q.form == 1;

    console::randomize(game.keyPollCount);
    QuestionRecords records = drawQuestionRecords(game);
    std::string continentCode;
    // Both forms compare trimmed texts: countries in form 1, populations in form 2.
    for (bool apart = false; !apart;) {
        // The subject is read again on each pass, since a clash replaces only the wrong records.
        const CountryRecord& subject = readRecord(records.subject);
        takeInformation(q, subject, keepapart::population(subject));
        // Copied to a string outside the loop, because form 2 needs it for the map once the loop
        // has ended.
        continentCode = subject.continentCode;
        q.correctAnswer =
                whichCountry ? keepapart::populationCountry(subject) : keepapart::population(subject);
        // Form 1 asks for the country, so this field then holds the population text; form 2 puts
        // the country here and makes the population the answer.
        q.questionCountry = whichCountry ? q.infoPopulation : q.infoCountry;
        drawQuestionBox();

        for (std::size_t k = 1; k <= 3; ++k) {
            // Wrong records are numbered from 0 in the draw and from 1 in the question, so slot 1
            // takes wrong[0].
            q.wrongRecords[k] = records.wrong[k - 1];
            const CountryRecord& wrong = readRecord(q.wrongRecords[k]);
            q.wrongAnswers[k] =
                    whichCountry ? keepapart::populationCountry(wrong) : keepapart::population(wrong);
        }
        apart = wrongAnswersApart(q);
        // One text equal to the correct answer is enough to replace all three wrong records.
        if (!apart) records.wrong = drawWrongRecords(game, records.subject);
    }

    // Set before showHintAndMap, which reads it to choose the map.
    game.mapRegion = whichCountry ? "0" : continentCode;
    showHintAndMap(game);
    // Sets the position and count that buildChoices needs in either branch below.
    drawCorrectPosition(q, 4);
    showPlayerName(game);

    if (whichCountry) {
        printQuestionLine(3, 40, q.questionCountry, " millions is the population of ");
        printQuestionLine(4, 42, "", "which country ?");
        buildChoices(q, ")");
        drawInformationPanel({
                {18, "Information on country."},
                {20, "No information can be given."},
                {21, "for this question."},
        });
    } else {
        printQuestionLine(3, 42, "", q.questionCountry);
        printQuestionLine(4, 42, "", "has a population of ?");
        // The unit is added only on screen. choiceTexts keeps the bare population, which is what
        // the judge compares.
        buildChoices(q, ") ", " millions.");
        // This panel must not list the population, as that would give the answer away.
        drawInformationPanel({
                {18, "Information " + q.questionCountry},
                {21, "Language spoken:" + firstCharacters(q.infoLanguage, 17)},
                {22, "Money used:" + firstCharacters(q.infoMoney, 20)},
                {23, "Area in km squared:" + firstCharacters(q.infoArea, 10) + " x 1000"},
        });
    }
    drawFeedbackBox();
    AnswerJudge(game, q);
}

}  // namespace quiz
