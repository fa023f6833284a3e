// The system helpers on the headless console's virtual clock.
#include "menu/SystemHelpers.h"
#include "console/Console.h"
#include "tests/support/InProcess.h"

#include <gtest/gtest.h>

namespace {

double elapsedTicks(double fromSeconds) {
    // Keeps fractions of a tick, so the tests can set bounds such as 1.5 ticks.
    return (console::clockSeconds() - fromSeconds) * console::ticksPerSecond;
}

TEST(SystemHelpers, SecondsOfDay) {
    struct Case {
        const char* time;
        int seconds;
    };
    // 12:34:56 is 12 * 3600 + 34 * 60 + 56 = 45296. A bad or cut-off field counts as 0 while the
    // others still count: ab:01:02 gives 60 + 2 = 62, and 07:3 gives only 7 * 3600 = 25200.
    const Case cases[] = {{"00:00:05", 5},     {"23:59:59", 24 * 3600 - 1},
                          {"12:34:56", 45296}, {"01:00:00", 3600},
                          {"ab:01:02", 62},    {"", 0},
                          {"07:3", 25200}};
    for (const Case& c : cases) EXPECT_EQ(menu::secondsOfDay(c.time), c.seconds) << c.time;
}

TEST(SystemHelpers, TuneTable) {
    struct Case {
        int tune;
        std::size_t notes;
        int firstHz;
        int lastHz;
        int ticks;
    };
    const Case cases[] = {{1, 1, 100, 100, 5},  {5, 1, 1600, 1600, 5}, {6, 4, 659, 523, 1},
                          {7, 10, 300, 750, 1}, {8, 8, 1000, 1700, 1}, {9, 6, 200, 6400, 1},
                          {10, 7, 220, 1760, 1}};
    for (const Case& c : cases) {
        const auto& notes = menu::tuneNotes(c.tune);
        ASSERT_EQ(notes.size(), c.notes) << c.tune;
        EXPECT_EQ(notes.front().hz, c.firstHz) << c.tune;
        EXPECT_EQ(notes.back().hz, c.lastHz) << c.tune;
        EXPECT_EQ(notes.front().ticks, c.ticks) << c.tune;
    }
    EXPECT_TRUE(menu::tuneNotes(0).empty());
    EXPECT_TRUE(menu::tuneNotes(99).empty());
}

TEST(SystemHelpers, SilentTuneWaitsOneTickAndTheAlertTuneFourMore) {
    testsupport::startHeadlessConsole();
    double start = console::clockSeconds();
    menu::playTune(menu::silentTune);
    const double silent = elapsedTicks(start);
    EXPECT_GT(silent, 0.0);
    EXPECT_LT(silent, 1.5);
    start = console::clockSeconds();
    menu::playTune(6);
    const double alert = elapsedTicks(start);
    // Tune 6 has four notes of one tick each, and the wait on top of them stays below 1.6 ticks.
    EXPECT_GT(alert, 4.0);
    EXPECT_LT(alert, 5.6);
}

TEST(SystemHelpers, WaitTicksCountsTickChanges) {
    testsupport::startHeadlessConsole();
    for (long n : {0L, -3L}) {
        const long before = console::clockTicks();
        menu::waitTicks(n);
        // A wait of nothing may still straddle one tick change, so a difference of 1 is allowed.
        EXPECT_LE(console::clockTicks() - before, 1) << n;
    }
    const long before = console::clockTicks();
    menu::waitTicks(5);
    const long changed = console::clockTicks() - before;
    EXPECT_GE(changed, 5);
    EXPECT_LE(changed, 6);
}

TEST(SystemHelpers, WaitSecondsWaitsAtLeastThatLongEvenWithAKeyWaiting) {
    testsupport::resetScreen(console::Mode::Text80);
    console::typeAhead("x");  // waitForKey returns at once while a key waits
    const double start = console::clockSeconds();
    menu::waitSeconds(2);
    const double waited = console::clockSeconds() - start;
    EXPECT_GE(waited, 2.0);
    EXPECT_LT(waited, 2.2);
    EXPECT_EQ(console::pollKey(), "x");  // the key is left for its reader
}

TEST(SystemHelpers, TypeAheadLeavesExactlyTheKeys) {
    testsupport::resetScreen(console::Mode::Text80);
    menu::typeAhead("WF\r");
    EXPECT_EQ(console::pendingTypeAhead(), "WF\r");
    EXPECT_EQ(console::pollKey(), "W");
    EXPECT_EQ(console::pollKey(), "F");
    EXPECT_EQ(console::pollKey(), "\r");
    EXPECT_EQ(console::pollKey(), "");
}

TEST(SystemHelpers, TypeAheadKeepsAtMostFifteenKeys) {
    testsupport::resetScreen(console::Mode::Text80);
    // 19 keys go in and the first 15, A to O, stay; the surplus is dropped from the end.
    menu::typeAhead("ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(console::pendingTypeAhead(), "ABCDEFGHIJKLMNO");
    // The length is given because the string starts with a zero byte, where a plain literal would
    // end. Its two bytes count as one key, so 1 + 14 = 15 keys fill the buffer and XYZ is lost.
    // The unread letters of the first call are gone too: a new call replaces what was pending.
    const std::string f3 = std::string("\0=", 2);
    menu::typeAhead(f3 + "ABCDEFGHIJKLMN" + "XYZ");  // an extended key counts as one key
    EXPECT_EQ(menu::keyCount(console::pendingTypeAhead()), 15);
    EXPECT_EQ(console::pendingTypeAhead(), f3 + "ABCDEFGHIJKLMN");
}

TEST(SystemHelpers, DrivesAndColours) {
    EXPECT_EQ(menu::currentDriveLetter(), "C");
    EXPECT_FALSE(menu::currentDirectory("c").empty());
    EXPECT_EQ(menu::currentDirectory("A"), "");
    // 0x4E holds the background in its high four bits, 4, and the foreground in its low four, E =
    // 14.
    const menu::SplitColour split = menu::splitColour(0x4E);
    EXPECT_EQ(split.foreground, 14);
    EXPECT_EQ(split.background, 4);
}

TEST(SystemHelpers, MonochromeIsASetting) {
    // The environment belongs to the whole process, so the setting is cleared before the first
    // check and again at the end, where later tests would otherwise see it.
    unsetenv(menu::monochromeSetting);
    EXPECT_FALSE(menu::isMonochrome());
    for (const char* on : {"1", "yes", "ON", "true"}) {
        setenv(menu::monochromeSetting, on, 1);
        EXPECT_TRUE(menu::isMonochrome()) << on;
    }
    setenv(menu::monochromeSetting, "0", 1);
    EXPECT_FALSE(menu::isMonochrome());
    unsetenv(menu::monochromeSetting);
}

}  // namespace
