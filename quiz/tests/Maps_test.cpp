// The world and continent maps: lines per map, frames, extents at the play and the full scale,
// the mode requests, and the closing screen's world map.
#include "quiz/tests/QuestionHarness.h"

#include "quiz/GameLoop.h"
#include "quiz/Hints.h"
#include "quiz/Maps.h"
#include "quiz/Questions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quiz {

using namespace questiontest;

namespace {

struct Line {
    int x1, y1, x2, y2;
    bool operator==(const Line&) const = default;
};

std::vector<Line> linesOf(const QuestionResult& r) {
    std::vector<Line> lines;
    for (const TraceEvent& e : r.ops("line"))
        lines.push_back({e.number("x1"), e.number("y1"), e.number("x2"), e.number("y2")});
    return lines;
}

std::vector<std::string> modesOf(const QuestionResult& r) {
    std::vector<std::string> modes;
    long start = r.find([](const TraceEvent& e) { return e.op == "test-start"; });
    for (long i = start; i < static_cast<long>(r.events.size()); ++i)
        if (r.events[static_cast<std::size_t>(i)].op == "mode")
            modes.push_back(r.events[static_cast<std::size_t>(i)].text("mode"));
    return modes;
}

// Draws one region's map in the child; `topic` and the mode it starts in as given.
QuestionResult drawMap(const std::string& code, const std::string& topic = "1", bool startIn320 = false,
                       float scale = 0) {
    QuestionRun run;
    run.records = {{"A", "B"}};
    if (scale > 0) run.mapScaleX = run.mapScaleY = scale;
    run.action = [code, topic, startIn320](GameState& game) {
        if (startIn320) console::setMode(console::Mode::Graphics320);
        game.topic = topic;
        drawRegionMap(game, code);
    };
    return runQuestion(run);
}

struct MapCase {
    std::string code;
    int steps, outlines, frameLines, builtInLines;
    int maxX, minY, maxY;  // at the play scales
};
// Each step draws one line, a step that meets a marker one more; the world's first outline is
// begun by its built-in points instead of a marker.
const MapCase maps[] = {
        {"1", 342, 11, 0, 0, 256, 0, 107},  {"2", 157, 5, 4, 0, 256, 0, 107},
        {"3", 559, 22, 4, 0, 256, 0, 107},  {"4", 234, 8, 4, 0, 256, 0, 107},
        {"5", 290, 17, 0, 0, 256, 0, 107},  {"6", 197, 9, 4, 0, 256, 0, 107},
        {"0", 503, 12, 4, 25, 246, 2, 104},
};

}  // namespace

TEST(MapsTest, LinesPerMapWithinTheMapArea) {
    for (const MapCase& m : maps) {
        SCOPED_TRACE("region " + m.code);
        QuestionResult r = drawMap(m.code);
        ASSERT_EQ(r.status, 0);
        std::vector<Line> lines = linesOf(r);
        int markers = m.outlines - (m.code == "0" ? 1 : 0);
        EXPECT_EQ(static_cast<int>(lines.size()), m.steps + markers + m.frameLines + m.builtInLines);
        for (const Line& l : lines) {
            for (auto [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}}) {
                ASSERT_TRUE(x >= 0 && x <= m.maxX && y >= m.minY && y <= m.maxY)
                        << "(" << x << ", " << y << ") of " << l.x1 << "," << l.y1 << "-" << l.x2 << ","
                        << l.y2;
            }
        }
        for (const TraceEvent& e : r.ops("line")) EXPECT_EQ(e.number("colour"), 1);
    }
}

TEST(MapsTest, FramesAtThePlayScales) {
    struct Case {
        std::string code;
        bool after;
        std::vector<Line> frame;
    };
    // Map points times 0.8 and 0.6, halves to even: 319 -> 255, 320 -> 256, 167 -> 100, 168 -> 101.
    const Case cases[] = {
            {"2", false, {{0, 0, 255, 0}, {255, 0, 255, 100}, {255, 100, 0, 100}, {0, 100, 0, 0}}},
            {"3", false, {{0, 2, 256, 2}, {0, 100, 256, 100}, {0, 2, 0, 101}, {255, 2, 255, 100}}},
            {"4", true, {{0, 0, 255, 0}, {255, 0, 255, 107}, {255, 107, 0, 107}, {0, 107, 0, 0}}},
            {"6", false, {{0, 0, 255, 0}, {255, 0, 255, 99}, {255, 99, 0, 99}, {0, 99, 0, 0}}},
            {"0", false, {{0, 2, 246, 2}, {246, 2, 246, 104}, {246, 104, 0, 104}, {0, 104, 0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("region " + c.code);
        std::vector<Line> lines = linesOf(drawMap(c.code));
        ASSERT_GE(lines.size(), 4u);
        std::vector<Line> frame(c.after ? lines.end() - 4 : lines.begin(),
                                c.after ? lines.end() : lines.begin() + 4);
        EXPECT_EQ(frame, c.frame);
    }
    // The world's first outline starts with its built-in points (6,15), (7,15), (13,13) ...
    std::vector<Line> world = linesOf(drawMap("0"));
    ASSERT_GE(world.size(), 6u);
    EXPECT_EQ(world[4], (Line{5, 9, 6, 9}));
    EXPECT_EQ(world[5], (Line{6, 9, 10, 8}));
    // North America and Asia carry their frames in the data: a rectangle of 0..319 x 0..167 or so.
    for (const std::string code : {"1", "5"}) {
        std::vector<Line> lines = linesOf(drawMap(code));
        ASSERT_GE(lines.size(), 1u);
        EXPECT_EQ(lines[0].x1, 0);
        EXPECT_EQ(lines[0].y1, 0);
    }
}

TEST(MapsTest, ModeRequests) {
    struct Case {
        std::string code, topic;
        bool startIn320;
        std::vector<std::string> modes;
    };
    const Case cases[] = {
            // During play the screen is in Graphics640 already: no request changes anything.
            {"1", "1", false, {}},
            {"3", "1", false, {}},
            {"0", "2", false, {}},
            // North America makes no request; every other code asks for Graphics640.
            {"1", "1", true, {}},
            {"2", "1", true, {"Graphics640"}},
            {"0", "2", true, {"Graphics640"}},
            // The closing screen's world: Graphics640, then Graphics320.
            {"0", "End", true, {"Graphics640", "Graphics320"}},
            {"0", "End", false, {"Graphics320"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("region " + c.code + " topic " + c.topic + (c.startIn320 ? " from 320" : " from 640"));
        std::vector<std::string> modes = modesOf(drawMap(c.code, c.topic, c.startIn320));
        if (c.startIn320) modes.erase(modes.begin());  // the test's own switch
        EXPECT_EQ(modes, c.modes);
    }
}

TEST(MapsTest, UnknownRegionCodesDrawNothing) {
    for (const std::string code : {"7", "9", "", " ", "01", "X"}) {
        QuestionResult r = drawMap(code, "3", true);
        EXPECT_TRUE(r.ops("line").empty()) << "[" << code << "]";
        EXPECT_EQ(modesOf(r).size(), 1u) << "only the test's own switch";
    }
}

TEST(MapsTest, HintStaysWhenTheMapIsDrawnDuringPlay) {
    // A question's call: the hint is typed first, then the map's mode request changes nothing.
    for (const std::string code : {"1", "2", "0"}) {
        QuestionRun run;
        run.records = {{"A", "Alphaland", "2"}};
        run.mapRegion = code;
        run.topic = "4";
        run.action = [](GameState& game) {
            questionState().infoCountry = "Alphaland";
            showHintAndMap(game);
        };
        QuestionResult r = runQuestion(run);
        std::string hint = "Hint:Alphaland is in " + continentName(code);
        while (hint.back() == ' ') hint.pop_back();  // the world names no continent
        EXPECT_EQ(r.finalScreen().from(15, 2), hint) << code;
        EXPECT_EQ(r.ops("box").size(), 1u);
        EXPECT_FALSE(r.ops("line").empty());
    }
}

TEST(MapsTest, ClosingScreenDrawsTheFullSizeWorldInGraphics320) {
    QuestionRun run;
    run.records = {{"A", "B"}};
    run.mapRegion = "3";
    run.topic = "6";
    run.action = [](GameState& game) { ClosingScreen(game); };
    QuestionResult r = runQuestion(run);
    EXPECT_EQ(r.status, 0);

    // The hint strip's frame only (cut at the right edge in Graphics320), then the two switches
    // clear it: no hint text is typed.
    std::vector<TraceEvent> boxes = r.ops("box");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].number("x2"), 580);
    EXPECT_EQ(r.find([](const TraceEvent& e) { return e.op == "print" && e.number("row") == 15; }), -1);
    EXPECT_EQ(modesOf(r), (std::vector<std::string>{"Graphics320", "Graphics640", "Graphics320"}));

    std::vector<Line> lines = linesOf(r);
    EXPECT_EQ(lines.size(), 503u + 11 + 4 + 25);
    for (const Line& l : lines)
        for (auto [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}})
            ASSERT_TRUE(x >= 0 && x <= 307 && y >= 4 && y <= 174) << x << "," << y;
    EXPECT_EQ(lines.front(), (Line{0, 4, 307, 4}));
    EXPECT_EQ(lines[4], (Line{6, 15, 7, 15}));
    for (const TraceEvent& e : r.ops("line")) EXPECT_EQ(e.number("colour"), 3);

    EXPECT_EQ(r.finalScreen().from(10, 9), "May the quiz be with you.");
}

}  // namespace quiz
