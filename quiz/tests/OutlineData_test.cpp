// The outline table: the stepping reader on small tables, and the built-in maps checked by
// walking every section as the map routine draws it.
#include "quiz/OutlineData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace quiz {

namespace {

std::vector<int> readAll(std::span<const OutlineLine> lines, std::uint16_t label, int count) {
    OutlineReader reader = openOutlineSection(lines, label);
    std::vector<int> numbers;
    for (int i = 0; i < count; ++i) numbers.push_back(readOutlineNumber(reader));
    return numbers;
}

TEST(OutlineReaderTest, BlanksEmptyItemsAndLineEnds) {
    const OutlineLine lines[] = {
            {100, "1,2"},
            {110, "80,73 ,  80,73     ,81"},
            {120, "1 2,,3"},
            {130, " 7 "},
    };
    EXPECT_EQ(readAll(lines, 100, 11), (std::vector<int>{1, 2, 80, 73, 80, 73, 81, 12, 0, 3, 7}));
    // A section starts at the first line whose label is at least the section's.
    EXPECT_EQ(readAll(lines, 105, 2), (std::vector<int>{80, 73}));
    EXPECT_EQ(readAll(lines, 130, 1), (std::vector<int>{7}));
    OutlineReader past = openOutlineSection(lines, 131);
    EXPECT_TRUE(past.outOfData);
    EXPECT_EQ(readOutlineNumber(past), 0);
}

TEST(OutlineDataTest, LabelsRiseAndTellingLinesStand) {
    std::span<const OutlineLine> lines = outlineLines();
    ASSERT_FALSE(lines.empty());
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_LT(lines[i - 1].label, lines[i].label) << i;
    auto firstLineOf = [&](std::uint16_t label) {
        OutlineReader r = openOutlineSection(label);
        return std::string(lines[r.line].text);
    };
    EXPECT_EQ(firstLineOf(29810), "999,999,  0,0,314,0,314,167,0,167,0,0");
    EXPECT_EQ(firstLineOf(32922).rfind("999,999,0,0,319,0,319,167,0,167,0,0", 0), 0u);
    EXPECT_EQ(firstLineOf(35066).rfind("79,14,77,16,75,17,73,19", 0), 0u);
    // Europe opens with a marker whose own line is the Caspian shore entering the window.
    EXPECT_EQ(firstLineOf(31216), "9,999,318,96,312,94");
}

struct Expected {
    char region;
    std::vector<int> points;  // per outline, in drawing order
    int maxX, minY, maxY;
};

TEST(OutlineDataTest, EveryMapHasItsOutlinesPointsAndExtent) {
    const std::vector<Expected> expected = {
            {'1', {5, 48, 35, 13, 10, 129, 15, 42, 23, 32, 12}, 320, 0, 178},
            {'2', {64, 14, 30, 22, 37}, 320, 0, 178},
            {'3',
             {33, 32, 29, 29, 29, 29, 31, 35, 38, 35, 32, 27, 25, 19, 37, 32, 19, 17, 14, 12, 9, 40},
             320,
             0,
             178},
            {'4', {34, 30, 33, 39, 35, 34, 17, 28}, 320, 0, 178},
            {'5', {5, 34, 33, 25, 4, 14, 34, 3, 11, 35, 11, 5, 40, 20, 18, 14, 18}, 320, 0, 178},
            {'6', {36, 34, 29, 21, 11, 33, 10, 13, 28}, 320, 0, 178},
            {'0', {131, 54, 44, 10, 33, 17, 191, 17, 8, 27, 11, 8}, 307, 4, 174},
    };
    int allPoints = 0;
    for (const Expected& e : expected) {
        const OutlineSection* section = findOutlineSection(std::string(1, e.region));
        ASSERT_NE(section, nullptr);
        // Count outlines by markers rather than by pen position: two outlines may touch.
        int markers = 0, segments = 0;
        std::vector<int> points;
        int pointsInOutline = e.region == '0' ? 26 : 0;
        bool inOutline = e.region == '0';
        int minX = 1000, maxX = -1000, minY = 1000, maxY = -1000;
        auto see = [&](MapPoint p) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        };
        for (const MapPoint& p : worldBuiltInPoints) {
            if (e.region == '0') see(p);
        }
        OutlineReader r = openOutlineSection(section->label);
        for (int step = 0; step < section->stepCount; ++step) {
            MapPoint p{readOutlineNumber(r), readOutlineNumber(r)};
            bool marker = section->markerInFirst ? p.x == outlineMarker : p.y == outlineMarker;
            if (marker) {
                if (inOutline) points.push_back(pointsInOutline);
                ++markers;
                MapPoint a{readOutlineNumber(r), readOutlineNumber(r)};
                MapPoint b{readOutlineNumber(r), readOutlineNumber(r)};
                see(a);
                see(b);
                p = MapPoint{readOutlineNumber(r), readOutlineNumber(r)};
                pointsInOutline = 2;
                inOutline = true;
            }
            see(p);
            ++pointsInOutline;
        }
        points.push_back(pointsInOutline);
        EXPECT_EQ(points, e.points) << "map " << e.region;
        EXPECT_FALSE(r.outOfData);

        walkOutlineSection(*section, [&](MapPoint, MapPoint) { ++segments; });
        int builtInLines = e.region == '0' ? 25 : 0;
        EXPECT_EQ(segments, section->stepCount + markers + builtInLines) << "map " << e.region;

        EXPECT_GE(minX, 0) << e.region;
        EXPECT_LE(maxX, e.maxX) << e.region;
        EXPECT_GE(minY, e.minY) << e.region;
        EXPECT_LE(maxY, e.maxY) << e.region;
        // At the play scales a continent stays left of the question box (x 280) and above the
        // hint; the world stays in pixels x 0-246, y 2-104.
        auto pixel = [](int v, double s) { return static_cast<int>(std::nearbyint(v * s)); };
        EXPECT_LE(pixel(maxX, 0.8), e.region == '0' ? 246 : 256) << e.region;
        EXPECT_LE(pixel(maxY, 0.6), e.region == '0' ? 104 : 107) << e.region;
        for (int n : points) allPoints += n;
    }
    EXPECT_EQ(allPoints, 2474);
}

TEST(OutlineDataTest, WorldCarriesTheBuiltInOutlineOn) {
    const OutlineSection* world = findOutlineSection("0");
    ASSERT_NE(world, nullptr);
    std::vector<MapPoint> drawnTo;
    walkOutlineSection(*world, [&](MapPoint, MapPoint to) { drawnTo.push_back(to); });
    ASSERT_GT(drawnTo.size(), 30u);
    EXPECT_EQ(drawnTo[24], (MapPoint{75, 12}));  // last built-in point
    EXPECT_EQ(drawnTo[25], (MapPoint{79, 14}));  // first pair of the data
    // The first outline closes where the built-in points began.
    EXPECT_EQ(drawnTo[25 + 104], (MapPoint{6, 15}));
    EXPECT_EQ(findOutlineSection("7"), nullptr);
    EXPECT_EQ(findOutlineSection(""), nullptr);
}

// Found by fuzzing: a runaway digit string must not overflow.
TEST(OutlineReaderTest, ARunawayNumberSaturates) {
    const OutlineLine lines[] = {{10, "12345678901234567890,7"}};
    auto numbers = readAll(lines, 10, 2);
    EXPECT_GT(numbers[0], 99999999);
    EXPECT_EQ(numbers[1], 7);
}

}  // namespace

}  // namespace quiz
