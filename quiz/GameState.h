// The quiz's one record of game data, read and written by every part of the game.
#pragma once

#include <array>
#include <string>

namespace quiz {

struct GameState {
    int playerCount = 0;
    std::array<std::string, 5> playerNames{};  // players 1-4; index 0 unused
    std::array<int, 5> scores{};
    int currentPlayer = 0;
    int questionIndex = 0;
    int questionsPerPlayer = 0;
    int answerTime = 0;  // timer steps
    std::string topic;   // "1".."7"; "End" on the closing screen
    bool randomTopic = false;
    float mapScaleX = 0, mapScaleY = 0;
    std::string mapRegion;  // "0" the world, "1".."6" a continent
    int keyPollCount = 0;
    float countryCount = 0;
};

}  // namespace quiz
