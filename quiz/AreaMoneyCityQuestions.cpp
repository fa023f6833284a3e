// Topics "3" areas, "5" money and "6" cities: one form each, four choices. They share one
// sequence and differ only in the rules below; the city question also keeps the asked country's
// cities out of the wrong choices and draws its map before the question box, so that a retry
// draws the map and types the hint again.
#include "quiz/QuestionScreen.h"

#include "console/Console.h"
#include "quiz/AnswerJudge.h"
#include "quiz/AreaMoneyCityQuestions.h"
#include "quiz/CountryDatabase.h"
#include "quiz/KeepApart.h"
#include "quiz/Maps.h"

#include <cmath>

namespace quiz {

namespace {

struct FourChoiceRules {
    // The answer text of a record, as the topic compares and shows it.
    std::string (*answerOf)(const CountryRecord&);
    bool countryTrimmed;        // questionCountry trimmed, or the field as stored
    bool keepCountryApart;      // no wrong record of the asked country (cities)
    bool mapBeforeQuestionBox;  // the map and hint at each try (cities), else once at the end
    const char* separator;
    const char* unit;
    void (*printLines)(const QuestionState&);
    PanelLines (*panel)(const QuestionState&);
};

const FourChoiceRules areaRules{
        keepapart::area,
        true,
        false,
        false,
        ") ",
        " x 1000 km squared.",
        [](const QuestionState& q) {
            printQuestionLine(3, 42, "", "What is the area of ");
            printQuestionLine(4, 42, q.questionCountry, "?");
        },
        [](const QuestionState& q) {
            return PanelLines{
                    {18, "Information on:" + firstCharacters(q.infoCountry, 20)},
                    {21, "Language spoken:" + firstCharacters(q.infoLanguage, 17)},
                    {22, "Money used:" + firstCharacters(q.infoMoney, 20)},
            };
        },
};

const FourChoiceRules moneyRules{
        keepapart::money,
        true,
        false,
        false,
        ")",
        "",
        [](const QuestionState& q) {
            printQuestionLine(3, 42, "", "What money do they use in ");
            printQuestionLine(4, 42, q.questionCountry, " ?");
        },
        [](const QuestionState& q) {
            return PanelLines{
                    {18, "Information " + q.questionCountry},
                    {20, "Population :" + q.infoPopulation},
                    {21, "Area:" + q.infoArea + " x 1000 km squared."},
                    {22, "Language spoken:" + firstCharacters(q.infoLanguage, 17)},
            };
        },
};

const FourChoiceRules cityRules{
        keepapart::city,
        false,
        true,
        true,
        ")",
        "",
        [](const QuestionState& q) {
            printQuestionLine(3, 42, "", "What city of these four");
            printQuestionLine(4, 42, "is located in ", firstCharacters(q.questionCountry, 17));
        },
        [](const QuestionState& q) {
            return PanelLines{
                    {18, "Information on:" + firstCharacters(q.infoCountry, 20)},
                    {20, "Population :" + q.infoPopulation},
                    {21, "Language spoken:" + firstCharacters(q.infoLanguage, 17)},
                    {22, "Money used:" + firstCharacters(q.infoMoney, 20)},
                    {23, "Area in km squared:" + firstCharacters(q.infoArea, 10) + " x 1000"},
            };
        },
};

void askFourChoices(GameState& game, QuestionState& q, const FourChoiceRules& rules) {
    if (!openQuestionDatabase(game)) return;
    console::clearScreen();
    startQuestion(q);  // `form` is not set: these topics have one form

    console::randomize(game.keyPollCount);
    QuestionRecords records = drawQuestionRecords(game);
    std::string continentCode;
    for (bool apart = false; !apart;) {
        const CountryRecord& subject = readRecord(records.subject);
        q.correctAnswer = rules.answerOf(subject);
        q.questionCountry = rules.countryTrimmed ? trimText(subject.country) : subject.country;
        takeInformation(q, subject, subject.population);
        continentCode = subject.continentCode;
        if (rules.mapBeforeQuestionBox) {
            game.mapRegion = continentCode;
            showHintAndMap(game);  // the record buffer still holds the subject for the hint
        }
        drawQuestionBox();

        std::array<std::string, 4> wrongCountries{};
        for (std::size_t k = 1; k <= 3; ++k) {
            q.wrongRecords[k] = records.wrong[k - 1];
            const CountryRecord& wrong = readRecord(q.wrongRecords[k]);
            q.wrongAnswers[k] = rules.answerOf(wrong);
            wrongCountries[k] = keepapart::cityCountry(wrong);
        }
        apart = wrongAnswersApart(q);
        if (rules.keepCountryApart)
            for (std::size_t k = 1; k <= 3; ++k) apart = apart && wrongCountries[k] != q.infoCountry;
        if (!apart) records.wrong = drawWrongRecords(game, records.subject);
    }

    if (!rules.mapBeforeQuestionBox) {
        game.mapRegion = continentCode;
        showHintAndMap(game);
    }
    drawCorrectPosition(q, 4);
    showPlayerName(game);
    rules.printLines(q);
    buildChoices(q, rules.separator, rules.unit);
    drawInformationPanel(rules.panel(q));
    drawFeedbackBox();
    AnswerJudge(game, q);
}

}  // namespace

void AreaQuestion(GameState& game, QuestionState& q) { askFourChoices(game, q, areaRules); }
void MoneyQuestion(GameState& game, QuestionState& q) { askFourChoices(game, q, moneyRules); }
void CityQuestion(GameState& game, QuestionState& q) { askFourChoices(game, q, cityRules); }

}  // namespace quiz
