// The hint strip and the outline maps shown with every question and on the closing screen.
#pragma once

#include "quiz/GameState.h"
#include "quiz/OutlineData.h"
#include "quiz/QuestionState.h"

#include <string>
#include <string_view>

// The continent of a region code: "North America" for "1" ... "Australia" for "6", else "".
std::string continentName(std::string_view regionCode);

// The framed strip at row 15 and, for a question topic, its hint typed into it.
void showHint(const GameState& game, const QuestionState& question);

// Draws the map of a region code ("0" the world, "1" to "6" a continent) at the game's map
// scales, with its frame and its mode request; any other code draws nothing.
void drawRegionMap(const GameState& game, std::string_view regionCode);

struct PixelPoint {
    int x = 0;
    int y = 0;
};
// The pixel of a map point: each coordinate times its scale, rounded half to even.
PixelPoint mapPixel(const GameState& game, MapPoint point);
