// The outline maps: the world and the six continents, drawn from the built-in outline table with
// the frames held here, at the game's map scales.
#include "quiz/Maps.h"
#include "quiz/Hints.h"
#include "quiz/Questions.h"

#include "console/Console.h"

#include <cmath>

namespace quiz {

PixelPoint mapPixel(const GameState& game, MapPoint point) {
    // Single precision, as all the quiz's numbers; nearbyint rounds halves to even.
    float x = static_cast<float>(point.x) * game.mapScaleX;
    float y = static_cast<float>(point.y) * game.mapScaleY;
    return {static_cast<int>(std::nearbyint(x)), static_cast<int>(std::nearbyint(y))};
}

namespace {

constexpr int defaultColour = -1;  // the mode's highest colour
constexpr int frameColour = 3;     // shows as 1 in Graphics640

struct FrameLine {
    MapPoint from, to;
    int colour;
};

void drawMapLine(const GameState& game, MapPoint from, MapPoint to, int colour) {
    PixelPoint a = mapPixel(game, from), b = mapPixel(game, to);
    console::drawLine(a.x, a.y, b.x, b.y, colour);
}

void drawFrame(const GameState& game, std::initializer_list<FrameLine> lines) {
    for (const FrameLine& l : lines) drawMapLine(game, l.from, l.to, l.colour);
}

// The box from (0, top) to (right, bottom), side by side clockwise from the top left corner, the
// left side last and in its own colour.
void drawBox(const GameState& game, int right, int top, int bottom, int colour, int leftColour) {
    drawFrame(game, {{{0, top}, {right, top}, colour},
                     {{right, top}, {right, bottom}, colour},
                     {{right, bottom}, {0, bottom}, colour},
                     {{0, bottom}, {0, top}, leftColour}});
}

void drawFrameBefore(const GameState& game, char region) {
    constexpr int c = frameColour, d = defaultColour;
    switch (region) {
        case '2': drawBox(game, 319, 0, 167, c, d); break;
        case '3':
            drawFrame(game, {{{0, 4}, {320, 4}, c},
                             {{0, 167}, {320, 167}, c},
                             {{0, 4}, {0, 168}, c},
                             {{319, 4}, {319, 167}, c}});
            break;
        case '6': drawBox(game, 319, 0, 165, c, c); break;
        case '0': drawBox(game, 307, 4, 174, d, d); break;
        default: break;
    }
}

void drawFrameAfter(const GameState& game, char region) {
    if (region == '4') drawBox(game, 319, 0, 178, frameColour, frameColour);
}

}  // namespace

void drawRegionMap(const GameState& game, std::string_view regionCode) {
    const OutlineSection* section = findOutlineSection(regionCode);
    if (!section) return;
    const char region = section->region;
    // During a question the screen is already in Graphics640, so the request changes nothing and
    // the hint stays; North America makes none. The closing screen's world goes to Graphics320.
    if (region != '1') console::setMode(console::Mode::Graphics640);
    if (region == '0' && game.topic == "End") console::setMode(console::Mode::Graphics320);

    drawFrameBefore(game, region);
    walkOutlineSection(*section,
                       [&game](MapPoint from, MapPoint to) { drawMapLine(game, from, to, defaultColour); });
    drawFrameAfter(game, region);
}

void showHintAndMap(GameState& game) {
    showHint(game, questionState());
    drawRegionMap(game, game.mapRegion);
}

}  // namespace quiz
