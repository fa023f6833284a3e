// The screen that every question shares: question box, player's name, choices, information
// panel and feedback box, and the message shown when the database cannot build the question.
#include "quiz/QuestionScreen.h"

#include "console/Console.h"
#include "quiz/AnswerJudge.h"
#include "quiz/CountryDatabase.h"
#include "quiz/Maps.h"
#include "quiz/TypeBanner.h"

#include <cmath>

namespace quiz {

namespace {

// Greedy word wrap, for the too-small message only.
std::vector<std::string> wrapWords(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t end = text.find(' ', i);
        if (end == std::string_view::npos) end = text.size();
        std::string word(text.substr(i, end - i));
        i = end;
        if (word.empty()) break;
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(line);
            line.clear();
        }
        while (word.size() > width) {  // a word longer than a line is split
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

constexpr int questionColumn = 42;
constexpr std::size_t questionWidth = 37;  // columns 42 to 78, inside the question box
constexpr int lastQuestionRow = 11;

}  // namespace

bool openQuestionDatabase(GameState& game) {
    openDatabase(game);
    std::string why = databaseShortfall(game, game.topic);
    if (why.empty()) return true;

    console::clearScreen();
    drawQuestionBox();
    int row = 3;
    auto show = [&row](std::string_view text) {
        for (const std::string& line : wrapWords(text, questionWidth))
            if (row <= lastQuestionRow) printQuestionLine(row++, questionColumn, line, "");
    };
    show(shortfallHeading);
    ++row;
    show(why);
    ++row;
    show(std::string("Check the files ") + pointerFileName + " and " + cityFileName + ".");
    busyPause(10000);
    return false;
}

void startQuestion(QuestionState& question) {
    question.timeLeft = 0;
    question.runningOutShown = false;
}

void drawQuestionBox() {
    console::drawBox(280, 0, 638, 100, 1);
    console::drawBox(285, 5, 635, 96, 1);
    console::floodFill(450, 3, 1, 1);
}

void showPlayerName(const GameState& game) {
    const std::string& name = game.playerNames[static_cast<std::size_t>(game.currentPlayer)];
    typeBanner(2, 38, name);
    // The banner leaves one solid cell in the block buffer; XORed one pixel left of each cell.
    for (int i = 1; i <= static_cast<int>(name.size()); ++i)
        console::putBlockXor(8 * 38 - 17 + 8 * i, 8 * 2 - 8);
}

void printQuestionLine(int row, int column, std::string_view text, std::string_view lineEnd) {
    console::setCursor(row, column);
    console::print(text);
    console::printLine(lineEnd);
}

void drawCorrectPosition(QuestionState& question, int choiceCount) {
    question.choiceCount = choiceCount;
    question.correctPosition = static_cast<int>(std::floor(console::random() * choiceCount)) + 1;
}

bool wrongAnswersApart(const QuestionState& question) {
    for (std::size_t k = 1; k <= 3; ++k)
        if (question.wrongAnswers[k] == question.correctAnswer) return false;
    return true;
}

void buildChoices(QuestionState& question, std::string_view separator, std::string_view unit) {
    for (int j = 1; j <= 4; ++j) question.choiceLabels[static_cast<std::size_t>(j)] = std::to_string(j);
    std::size_t nextWrong = 1;
    for (int j = 1; j <= question.choiceCount; ++j) {
        auto slot = static_cast<std::size_t>(j);
        std::string text =
                j == question.correctPosition ? question.correctAnswer : question.wrongAnswers[nextWrong++];
        typeBanner(2 * j + 4, 45,
                   question.choiceLabels[slot] + std::string(separator) + text + std::string(unit));
        question.choiceTexts[slot] = text;
    }
}

void drawInformationPanel(const PanelLines& lines) {
    console::drawBox(0, 130, 300, 199, 1);
    console::drawBox(3, 133, 297, 197, 1);
    // (0, 131) lies on the outer frame itself, so this fill finds its border at once and the
    // panel keeps its two thin frames; the question and feedback boxes get a solid band.
    console::floodFill(0, 131, 1, 1);
    for (const auto& [row, text] : lines) typeBanner(row, 2, text);
}

void drawFeedbackBox() {
    console::drawBox(320, 130, 639, 199, 1);
    console::drawBox(322, 132, 637, 197, 1);
    console::floodFill(321, 131, 1, 1);
}

bool beginStatement(GameState& game, QuestionState& q, const CountryRecord& subject) {
    q.questionCountry = q.infoCountry = trimText(subject.country);
    game.mapRegion = subject.continentCode;
    q.infoLanguage = trimText(subject.language);
    q.infoMoney = trimText(subject.money);
    q.infoPopulation = trimText(subject.population);
    showHintAndMap(game);
    q.correctAnswer = "True.";
    q.wrongAnswers[1] = q.wrongAnswers[2] = "False.";
    drawQuestionBox();
    return std::floor(console::random() * 2 + 1) == 1;
}

void finishStatement(GameState& game, QuestionState& q, const std::string& stated, std::string_view joining,
                     const PanelLines& panel) {
    // A stated text of more than 20 characters pushes the rest of row 3 to column 1 of row 4.
    printQuestionLine(3, 42, stated, joining);
    printQuestionLine(4, 42, q.questionCountry, ".");
    showPlayerName(game);
    drawCorrectPosition(q, 2);
    buildChoices(q, ")");
    drawInformationPanel(panel);
    drawFeedbackBox();
    AnswerJudge(game, q);
}

void takeInformation(QuestionState& q, const CountryRecord& subject, const std::string& population) {
    q.infoCountry = trimText(subject.country);
    q.infoPopulation = population;
    q.infoLanguage = subject.language;
    q.infoMoney = subject.money;
    q.infoArea = trimText(subject.area);
}

std::string firstCharacters(std::string_view text, std::size_t n) { return std::string(text.substr(0, n)); }

}  // namespace quiz
