// The screen every question topic shares. Each topic tells only what differs: which fields it
// takes as stored or trimmed, which texts it keeps apart, its lines, separators, units and panel.
#pragma once

#include "quiz/GameState.h"
#include "quiz/QuestionState.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quiz {

struct CountryRecord;

// --- The shared screen (mode Graphics640) ---------------------------------------------------------

// Opens the database for this question. When it is too small for the topic, shows why in the
// question area, pauses and returns false: the turn then asks nothing and play goes on.
bool openQuestionDatabase(GameState& game);

// Resets the countdown of the question about to be asked.
void startQuestion(QuestionState& question);

// The framed box top right that holds the player's name, the question lines and the choices.
void drawQuestionBox();

// The current player's name typed at row 2, column 38, each letter then shown inverted.
void showPlayerName(const GameState& game);

// Sets cursor, prints `text` and then `lineEnd` with a line end: how the question lines are
// written (plainly, not typed).
void printQuestionLine(int row, int column, std::string_view text, std::string_view lineEnd);

// None of the three wrong answers is the correct answer.
bool wrongAnswersApart(const QuestionState& question);

// Draws correctPosition among `choiceCount` choices (4, or 2 for a statement).
void drawCorrectPosition(QuestionState& question, int choiceCount);

// Types the choices at rows 6, 8, 10, 12 from column 45: label, separator, text, unit. The text
// is correctAnswer at correctPosition and the wrong answers in order elsewhere; choiceTexts get
// the texts alone.
void buildChoices(QuestionState& question, std::string_view separator, std::string_view unit = "");

// The information panel bottom left: its frame, then each (row, text) typed from column 2.
using PanelLines = std::vector<std::pair<int, std::string>>;
void drawInformationPanel(const PanelLines& lines);

// The feedback box bottom right, in which the answer judge works.
void drawFeedbackBox();

// The start of a true/false statement about the subject record: its country, continent and
// facts into the question, the hint and map, "True." as the answer, the question box; then the
// draw of whether the statement is to be false (the caller then makes it so).
bool beginStatement(GameState& game, QuestionState& question, const CountryRecord& subject);

// The rest of a true/false statement once its stated text is chosen: the statement on rows 3 and
// 4 ("<stated><joining><questionCountry>."), the player's name, the two choices, the panel, the
// feedback box and the answer judge.
void finishStatement(GameState& game, QuestionState& question, const std::string& stated,
                     std::string_view joining, const PanelLines& panel);

// The information fields of a four-choice question from its subject record: country and area
// trimmed, language and money as stored, and the population as the topic takes it (stored, or
// trimmed by the population topic).
void takeInformation(QuestionState& question, const CountryRecord& subject, const std::string& population);

// The first n characters of a text (the whole text when it is shorter).
std::string firstCharacters(std::string_view text, std::size_t n);

}  // namespace quiz
