// The pixel operations in both graphics modes, straight on the display memory.
#include "console/ConsoleState.h"
#include "console/Picture.h"
#include "tests/support/InProcess.h"

#include <gtest/gtest.h>

using console::Mode;

namespace {

// Scans the whole screen, 200 rows in either mode, and adds 1 for each pixel equal to the colour.
// The width comes from the mode current at the time of the call.
long countColour(int colour) {
    long n = 0;
    int w = console::screenWidth(console::currentMode());
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < w; ++x) n += console::pixel(x, y) == colour;
    return n;
}

class Drawing : public ::testing::TestWithParam<Mode> {
protected:
    void SetUp() override { testsupport::resetScreen(GetParam()); }
    // The largest colour value of the mode, which is also what the drawing calls below leave when
    // no colour is passed.
    int highest() const { return GetParam() == Mode::Graphics320 ? 3 : 1; }
    int width() const { return GetParam() == Mode::Graphics320 ? 320 : 640; }
};

// The first pixel of row 1 must land at byte 8192 and leave byte 0 alone; pixel() then has to read
// it back from that same place.
TEST_P(Drawing, MemoryLayoutInterleavesRows) {
    console::drawLine(0, 1, 0, 1);  // row 1 lives in the second bank
    const auto& video = console::state().video;
    EXPECT_NE(video[8192], 0);
    EXPECT_EQ(video[0], 0);
    EXPECT_EQ(console::pixel(0, 1), highest());
}

TEST_P(Drawing, LinesAreClippedAndUseTheDefaultColour) {
    console::drawLine(-50, 10, width() + 50, 10);
    EXPECT_EQ(countColour(highest()), width());
    EXPECT_EQ(console::pixel(0, 10), highest());
    console::drawLine(5, 20, 5, 20, 0);  // colour 0 draws black
    EXPECT_EQ(console::pixel(5, 20), 0);
}

TEST_P(Drawing, EveryNonZeroColourIsOneInGraphics640) {
    console::drawLine(3, 3, 3, 3, 2);
    EXPECT_EQ(console::pixel(3, 3), GetParam() == Mode::Graphics640 ? 1 : 2);
}

TEST_P(Drawing, BoxesTakeCornersInAnyOrderAndClip) {
    // Corners are inclusive: x and y run from 10 to 20, giving 4 * 11 - 4 = 40 pixels. The fill
    // below keeps 0 to 9 each way after clipping, hence 100.
    console::drawBox(20, 20, 10, 10);
    EXPECT_EQ(countColour(highest()), 40);  // an 11x11 outline
    testsupport::resetScreen(GetParam());
    console::fillBox(-10, -10, 9, 9, 1);
    EXPECT_EQ(countColour(1), 100);
    testsupport::resetScreen(GetParam());
    console::fillBox(-30, -30, -10, -10, 1);  // wholly off the screen
    console::drawBox(width() + 1, 0, width() + 10, 10);
    EXPECT_EQ(countColour(0), width() * 200L);
}

TEST_P(Drawing, FloodFillStopsAtTheBorderAndNeverStartsOnIt) {
    console::drawBox(10, 10, 30, 30, 1);
    console::floodFill(10, 10, 1, 1);  // start pixel has the border colour: nothing
    EXPECT_EQ(countColour(1), 80);
    console::floodFill(20, 20, highest(), 1);
    EXPECT_EQ(console::pixel(20, 20), highest());
    EXPECT_EQ(console::pixel(31, 20), 0);  // outside stays
    // The outline covers 10 to 30, so the interior is 11 to 29, 19 pixels each way: 361. Where
    // fill and border share colour 1, the count is 361 + 80 = 441.
    long inside = 19 * 19;
    EXPECT_EQ(countColour(highest()), highest() == 1 ? inside + 80 : inside);
}

TEST_P(Drawing, BlockXorTwiceRestoresTheScreen) {
    console::drawLine(0, 0, 100, 60);
    console::fillBox(50, 5, 70, 25, 1);
    // A copy, not a reference: the two XOR writes below change the live memory, and the
    // comparisons need the earlier state.
    auto before = console::state().video;
    console::getBlock(40, 0, 90, 40);
    console::putBlockXor(13, 77);
    EXPECT_NE(console::state().video, before);
    console::putBlockXor(13, 77);
    EXPECT_EQ(console::state().video, before);
    // XOR at the saved place blanks the region.
    console::putBlockXor(40, 0);
    // The second put restored the region to what was saved, so each pixel here was XORed with
    // itself and gives 0.
    for (int y = 0; y <= 40; ++y)
        for (int x = 40; x <= 90; ++x) ASSERT_EQ(console::pixel(x, y), 0) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(BothModes, Drawing, ::testing::Values(Mode::Graphics320, Mode::Graphics640),
                         [](const auto& info) {
                             return info.param == Mode::Graphics320 ? "Graphics320" : "Graphics640";
                         });

// Pixel (5, 0) lies on the line, so it shows whether the memory survived: it keeps 3 when the same
// mode is set again and reads 0 after a real switch.
TEST(Modes, SwitchingClearsAndTheSameModeChangesNothing) {
    testsupport::resetScreen(Mode::Graphics320);
    console::drawLine(0, 0, 10, 0);
    console::setMode(Mode::Graphics320);
    EXPECT_EQ(console::pixel(5, 0), 3);
    console::setMode(Mode::Graphics640);
    EXPECT_EQ(console::pixel(5, 0), 0);
}

TEST(Palette, Graphics320IsTheHighIntensityPaletteOne) {
    auto c1 = console::graphicsColour(Mode::Graphics320, 1);
    auto c2 = console::graphicsColour(Mode::Graphics320, 2);
    EXPECT_EQ((std::array<int, 6>{c1.r, c1.g, c1.b, c2.r, c2.g, c2.b}),
              (std::array<int, 6>{0x55, 0xFF, 0xFF, 0xFF, 0x55, 0xFF}));
    auto brown = console::textColour(6), yellow = console::textColour(14), grey = console::textColour(8);
    EXPECT_EQ((std::array<int, 9>{brown.r, brown.g, brown.b, yellow.r, yellow.g, yellow.b, grey.r, grey.g,
                                  grey.b}),
              (std::array<int, 9>{0xAA, 0x55, 0, 0xFF, 0xFF, 0x55, 0x55, 0x55, 0x55}));
}

}  // namespace
