// The hint strip shown with every question.
#pragma once

#include "quiz/GameState.h"
#include "quiz/QuestionState.h"

#include <string>
#include <string_view>

namespace quiz {

// The continent of a region code: "North America" for "1" ... "Australia" for "6", else "".
std::string continentName(std::string_view regionCode);

// The framed strip at row 15 and, for a question topic, its hint typed into it.
void showHint(const GameState& game, const QuestionState& question);

}  // namespace quiz
