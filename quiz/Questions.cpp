// The question of the current topic, and the one question record of the program.
#include "quiz/Questions.h"
#include "quiz/AreaMoneyCityQuestions.h"
#include "quiz/CapitalQuestion.h"
#include "quiz/LanguageQuestion.h"
#include "quiz/PopulationQuestion.h"
#include "quiz/QuestionScreen.h"

namespace quiz {

QuestionState& questionState() {
    static QuestionState question;
    return question;
}

void askQuestion(GameState& game) {
    QuestionState& q = questionState();
    if (game.topic == "1")
        CapitalQuestion(game, q);
    else if (game.topic == "2")
        PopulationQuestion(game, q);
    else if (game.topic == "3")
        AreaQuestion(game, q);
    else if (game.topic == "4")
        LanguageQuestion(game, q);
    else if (game.topic == "5")
        MoneyQuestion(game, q);
    else if (game.topic == "6")
        CityQuestion(game, q);
    // Any other topic asks nothing.
}

}  // namespace quiz
