// The first setup screens: how many players (over the picture "names.pic"), then each name.

#include "console/Console.h"

#include <string>
#include "quiz/SetupPlayers.h"
#include "quiz/TypeBanner.h"

namespace quiz {

namespace {

// The part of "names.pic" that flashes while the screen waits for the player count.
constexpr int blinkX1 = 212, blinkY1 = 29, blinkX2 = 298, blinkY2 = 68;

constexpr std::size_t longestName = 16;
constexpr std::size_t shortestName = 2;

bool acceptedInName(const std::string& key) {
    unsigned char c = static_cast<unsigned char>(key[0]);
    return c >= 64 && c <= 122;  // "@", the letters and the six signs "[" to "`"
}

void countKeyPoll(GameState& game) {
    if (++game.keyPollCount > 10000) game.keyPollCount = -9823;
}

void reprintName(const std::string& name) {
    console::setCursor(23, 2);
    console::printLine(name);
}

// Reads one player's name: 2 to 16 characters from "@" to "z", Backspace to correct, Enter to end.
std::string NameEntry(GameState& game, int player) {
    console::setCursor(20, 2);
    console::print("Please enter your name player ");
    console::printNumber(player, false);
    console::printLine(".");
    console::setCursor(23, 1);
    console::printLine(std::string(32, ' '));
    std::string name;
    console::offerKeys({"Backspace", "Enter"}, true);
    for (;;) {
        std::string key = console::pollKey();
        countKeyPoll(game);
        console::setCursor(23, static_cast<int>(name.size()) + 2);
        console::printLine("?");
        if (key.empty()) continue;
        if (key == "\r") {
            if (name.size() >= shortestName) return name;
            continue;
        }
        if (key == "\b") {
            if (!name.empty()) {
                name.pop_back();
                console::setCursor(23, 2);
                console::printLine(std::string(17, ' '));
                reprintName(name);
            }
            continue;
        }
        if (name.size() >= longestName) {
            console::beep();
            continue;
        }
        if (acceptedInName(key)) {
            name += key[0];
            reprintName(name);
        }
    }
}

}  // namespace

void PlayerCountScreen(GameState& game) {
    console::loadPicture("names.pic");
    console::getBlock(blinkX1, blinkY1, blinkX2, blinkY2);
    bool blank = false;
    std::string key;
    console::offerKeys({"1", "2", "3", "4"});
    for (;;) {
        key = console::pollKey();
        if (key.size() == 1 && key[0] >= '1' && key[0] <= '4') break;
        console::putBlockXor(blinkX1, blinkY1);
        blank = !blank;
    }
    // The picture is left whole under the names, whichever way the last blink went.
    if (blank) console::putBlockXor(blinkX1, blinkY1);
    const int count = key[0] - '0';
    console::setCursor(6, 23);
    console::printNumber(count, true);
    game.playerCount = count;
    for (int n = 1; n <= count; ++n) game.playerNames[n] = NameEntry(game, n);
}

}  // namespace quiz
