// The outline maps shown with every question and on the closing screen.
#pragma once

#include "quiz/GameState.h"
#include "quiz/OutlineData.h"

#include <string_view>

namespace quiz {

// Draws the map of a region code ("0" the world, "1" to "6" a continent) at the game's map
// scales, with its frame and its mode request; any other code draws nothing.
void drawRegionMap(const GameState& game, std::string_view regionCode);

struct PixelPoint {
    int x = 0;
    int y = 0;
};
// The pixel of a map point: each coordinate times its scale, rounded half to even.
PixelPoint mapPixel(const GameState& game, MapPoint point);

// The hint strip and the map of `mapRegion`.
void showHintAndMap(GameState& game);

}  // namespace quiz
