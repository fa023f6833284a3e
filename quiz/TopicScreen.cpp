// The topic menu over the picture "quiz.pic": opens the country database and takes a topic key.
#include "quiz/TopicScreen.h"
#include "quiz/CountryDatabase.h"
#include "quiz/TypeBanner.h"

#include "console/Console.h"

namespace quiz {

namespace {
// The part of "quiz.pic" that flashes while the screen waits for a topic.
constexpr int blinkX1 = 292, blinkY1 = 125, blinkX2 = 382, blinkY2 = 184;

bool isTopicKey(const std::string& key) { return key.size() == 1 && key[0] >= '1' && key[0] <= '7'; }
}  // namespace

void TopicScreen(GameState& game) {
    openDatabase(game);
    console::setMode(console::Mode::Graphics640);
    console::loadPicture("quiz.pic");
    console::getBlock(blinkX1, blinkY1, blinkX2, blinkY2);
    game.randomTopic = false;
    bool blank = false;
    std::string key;
    console::offerKeys({"1", "2", "3", "4", "5", "6", "7"});
    do {
        key = console::pollKey();
        console::putBlockXor(blinkX1, blinkY1);
        blank = !blank;
    } while (!isTopicKey(key));
    // The menu is left whole, whichever way the last blink went.
    if (blank) console::putBlockXor(blinkX1, blinkY1);
    game.topic = key;
}

}  // namespace quiz
