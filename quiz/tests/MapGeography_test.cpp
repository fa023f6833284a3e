// The maps as a geographer looks at them: reference places (coastal cities, inland capitals,
// points of open sea), projected by the outline builder with each map's own projection, are
// checked against the map as the quiz draws it at the play scale. Every coastal city must lie
// within 3 pixels of a coast line, and no inland capital may be reached when the sea is flooded
// from the open-sea points. The maps are written as PNGs to look at (MAP_PNG_DIR).
#include "quiz/Maps.h"
#include "tests/support/InProcess.h"

#include "console/Picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace quiz {
namespace {

struct ReferencePlace {
    char region;
    char kind;  // 'c' on the coast, 'i' an inland capital, 's' open sea
    const char* name;
    float x, y;  // map units
};

constexpr ReferencePlace referencePlaces[] = {
#include "quiz/tests/ReferencePlaces.inc"
};

constexpr int width = 640, height = 200;
constexpr float playScaleX = 0.8f, playScaleY = 0.6f;
constexpr double coastTolerance = 3.0;  // pixels

// One drawn screen as a mask of lit pixels.
struct Mask {
    int w = width, h = height;
    std::vector<std::uint8_t> lit = std::vector<std::uint8_t>(static_cast<std::size_t>(width * height));
    bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && lit[y * w + x]; }
};

Mask screenMask(int w, int h) {
    Mask m;
    m.w = w;
    m.h = h;
    m.lit.assign(static_cast<std::size_t>(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m.lit[y * w + x] = console::pixel(x, y) != 0;
    return m;
}

GameState playGame() {
    GameState game;
    game.mapScaleX = playScaleX;
    game.mapScaleY = playScaleY;
    game.topic = "1";
    return game;
}

// Only the outline lines, frames left out: the coasts a coastal city must lie on.
Mask coastMask(char region) {
    testsupport::resetScreen(console::Mode::Graphics640);
    GameState game = playGame();
    const OutlineSection* section = findOutlineSection(std::string(1, region));
    walkOutlineSection(*section, [&game](MapPoint from, MapPoint to) {
        PixelPoint a = mapPixel(game, from), b = mapPixel(game, to);
        console::drawLine(a.x, a.y, b.x, b.y);
    });
    return screenMask(width, height);
}

// The map as the quiz draws it, frames included.
Mask drawnMask(char region) {
    testsupport::resetScreen(console::Mode::Graphics640);
    drawRegionMap(playGame(), std::string(1, region));
    return screenMask(width, height);
}

// 4-connected flood of the unlit pixels from the seeds: a drawn line, 8-connected, holds it.
std::vector<std::uint8_t> floodSea(const Mask& drawn, const std::vector<PixelPoint>& seeds) {
    std::vector<std::uint8_t> sea(drawn.lit.size());
    std::deque<PixelPoint> todo(seeds.begin(), seeds.end());
    while (!todo.empty()) {
        PixelPoint p = todo.front();
        todo.pop_front();
        if (p.x < 0 || p.y < 0 || p.x >= drawn.w || p.y >= drawn.h) continue;
        std::size_t i = static_cast<std::size_t>(p.y * drawn.w + p.x);
        if (sea[i] || drawn.lit[i]) continue;
        sea[i] = 1;
        todo.push_back({p.x + 1, p.y});
        todo.push_back({p.x - 1, p.y});
        todo.push_back({p.x, p.y + 1});
        todo.push_back({p.x, p.y - 1});
    }
    return sea;
}

double distanceToLit(const Mask& m, double px, double py) {
    double best = 1e9;
    const int r = 60;  // far enough to measure how far off a place is on a wrong map
    for (int y = static_cast<int>(py) - r; y <= static_cast<int>(py) + r; ++y)
        for (int x = static_cast<int>(px) - r; x <= static_cast<int>(px) + r; ++x)
            if (m.at(x, y)) best = std::min(best, std::hypot(x - px, y - py));
    return best;
}

// Where the pictures go (CTest sets the build folder's maps/); none are written without it.
std::filesystem::path pngFolder() {
    const char* dir = std::getenv("MAP_PNG_DIR");
    if (!dir || !*dir) return {};
    std::filesystem::create_directories(dir);
    return dir;
}

struct Rgb {
    std::uint8_t r, g, b;
};

// The play-scale map magnified 3 x 7 (about square on the screen): sea blue, land dark, lines
// white, coastal cities ringed (green within the tolerance, red beyond), inland capitals as
// squares (yellow on land, red in the sea), open-sea points as cyan dots.
struct Picture {
    static constexpr int sx = 3, sy = 7;
    int w, h;
    std::vector<std::uint8_t> rgb;
    Picture(int mapW, int mapH) : w(mapW * sx), h(mapH * sy), rgb(static_cast<std::size_t>(w * h * 3)) {}
    void set(int x, int y, Rgb c) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        std::uint8_t* p = &rgb[static_cast<std::size_t>((y * w + x) * 3)];
        p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
    void cell(int px, int py, Rgb c) {
        for (int y = 0; y < sy; ++y)
            for (int x = 0; x < sx; ++x) set(px * sx + x, py * sy + y, c);
    }
    void ring(double px, double py, double radius, Rgb c) {
        double cx = (px + 0.5) * sx, cy = (py + 0.5) * sy;
        for (int a = 0; a < 360; a += 2) {
            double t = a * M_PI / 180;
            set(static_cast<int>(cx + radius * sx * std::cos(t)),
                static_cast<int>(cy + radius * sy * std::sin(t)), c);
        }
    }
    void square(double px, double py, int half, Rgb c) {
        int cx = static_cast<int>((px + 0.5) * sx), cy = static_cast<int>((py + 0.5) * sy);
        for (int y = -half; y <= half; ++y)
            for (int x = -half; x <= half; ++x)
                if (std::abs(x) == half || std::abs(y) == half) set(cx + x, cy + y, c);
    }
};

struct MapCheck {
    char region;
    const char* name;
    const char* file;
    int mapW, mapH;  // pixels of the play-scale map
};
const MapCheck mapChecks[] = {
        {'1', "North America", "map1.png", 257, 108},
        {'2', "South America", "map2.png", 257, 108},
        {'3', "Europe", "map3.png", 257, 108},
        {'4', "Africa", "map4.png", 257, 108},
        {'5', "Asia", "map5.png", 257, 108},
        {'6', "Australia and Oceania", "map6.png", 257, 108},
        {'0', "the world", "map0-world.png", 247, 105},
};

}  // namespace

TEST(MapGeographyTest, CoastalCitiesLieOnTheCoastAndInlandCapitalsOnLand) {
    const std::filesystem::path folder = pngFolder();
    for (const MapCheck& map : mapChecks) {
        SCOPED_TRACE(map.name);
        Mask coast = coastMask(map.region);
        Mask drawn = drawnMask(map.region);
        std::vector<PixelPoint> seeds;
        for (const ReferencePlace& p : referencePlaces)
            if (p.region == map.region && p.kind == 's') {
                PixelPoint s{static_cast<int>(std::lround(p.x * playScaleX)),
                             static_cast<int>(std::lround(p.y * playScaleY))};
                EXPECT_FALSE(drawn.at(s.x, s.y)) << "the open-sea point " << p.name << " lies on a line";
                seeds.push_back(s);
            }
        std::vector<std::uint8_t> sea = floodSea(drawn, seeds);

        Picture picture(map.mapW, map.mapH);
        for (int y = 0; y < map.mapH; ++y)
            for (int x = 0; x < map.mapW; ++x)
                picture.cell(x, y,
                             drawn.at(x, y)         ? Rgb{255, 255, 255}
                             : sea[y * drawn.w + x] ? Rgb{24, 48, 110}
                                                    : Rgb{40, 64, 32});
        int coastal = 0, coastalNear = 0, inland = 0, inlandOnLand = 0;
        double worst = 0;
        for (const ReferencePlace& p : referencePlaces) {
            if (p.region != map.region) continue;
            double px = p.x * playScaleX, py = p.y * playScaleY;
            if (p.kind == 'c') {
                double d = distanceToLit(coast, px, py);
                ++coastal;
                worst = std::max(worst, d);
                bool near = d <= coastTolerance;
                coastalNear += near;
                EXPECT_TRUE(near) << p.name << " lies " << d << " px from the coast";
                picture.ring(px, py, coastTolerance, near ? Rgb{60, 230, 60} : Rgb{255, 40, 40});
            } else if (p.kind == 'i') {
                int x = static_cast<int>(std::lround(px)), y = static_cast<int>(std::lround(py));
                bool onLand = !sea[y * drawn.w + x];
                ++inland;
                inlandOnLand += onLand;
                EXPECT_TRUE(onLand) << p.name << " lies in the sea";
                picture.square(px, py, 3, onLand ? Rgb{250, 220, 40} : Rgb{255, 40, 40});
            } else {
                picture.square(px, py, 1, Rgb{80, 230, 230});
            }
        }
        EXPECT_GE(coastal, 12);
        std::printf("%-22s coastal within %.0f px: %d/%d (worst %.1f px), inland on land: %d/%d\n", map.name,
                    coastTolerance, coastalNear, coastal, worst, inlandOnLand, inland);
        if (!folder.empty()) {
            EXPECT_EQ(console::writePng((folder / map.file).string(), picture.w, picture.h, picture.rgb)
                              .error(),
                      "");
        }
    }
}

// The closing screen's world, drawn full size on the 320 x 200 screen, as a picture to look at.
TEST(MapGeographyTest, ClosingScreenWorldToLookAt) {
    const std::filesystem::path folder = pngFolder();
    testsupport::resetScreen(console::Mode::Graphics640);
    GameState game;
    game.mapScaleX = game.mapScaleY = 1.0f;
    game.topic = "End";
    drawRegionMap(game, "0");
    ASSERT_EQ(console::currentMode(), console::Mode::Graphics320);
    Mask m = screenMask(320, 200);
    std::vector<std::uint8_t> rgb(320 * 200 * 3);
    for (std::size_t i = 0; i < m.lit.size(); ++i)
        rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = m.lit[i] ? 255 : 0;
    if (!folder.empty()) {
        EXPECT_EQ(console::writePng((folder / "map0-closing.png").string(), 320, 200, rgb).error(), "");
    }
    EXPECT_GT(std::count(m.lit.begin(), m.lit.end(), 1), 2000);
}

}  // namespace quiz
