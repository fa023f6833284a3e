// The screen saver: in this process for the exact screen and cursor it leaves, and in headless
// sessions of WFRN for the idle time that starts it.
#include "RuntimeSupport.h"

#include "console/Console.h"
#include "console/ConsoleState.h"
#include "menu/MenuFile.h"
#include "menu/MenuScreen.h"
#include "menu/SystemHelpers.h"
#include "menu/WaitKey.h"
#include "tests/support/InProcess.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the 25 x 80 cells, so a screen kept from before a call does not change when the console's
// own cells do.
std::vector<console::TextCell> screen() {
    return std::vector<console::TextCell>(console::textCells(), console::textCells() + 2000);
}

// The loop runs over the first list, so the second must be at least as long; lists from screen()
// both hold 2000 cells.
bool same(const std::vector<console::TextCell>& a, const std::vector<console::TextCell>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].character != b[i].character || a[i].attribute != b[i].attribute) return false;
    }
    return true;
}

// Builds a two-item menu without a menu file and draws it. The screen is reset first and the
// fields are filled before the drawing, which reads them from the state. Display lines are
// numbered from 1, like the items.
menu::RuntimeState menuState() {
    testsupport::resetScreen(console::Mode::Text80);
    menu::RuntimeState state;
    state.colours = menu::defaultPalette(false);
    state.fillTriple = std::string(3, static_cast<char>(176));
    state.currentMenu = "MENU";
    state.menu.menuTitle = "Saver";
    state.menu.itemCount = 2;
    state.menu.displayLines[1] = menu::displayLine(1, "One");
    state.menu.displayLines[2] = menu::displayLine(2, "Two");
    menu::drawMenuScreen(state);
    menu::drawHelpBar(state);
    return state;
}

TEST(Saver, IdleTimeCountsAcrossMidnight) {
    struct Case {
        std::int32_t start, now, seconds;
    };
    // A clock that has passed midnight reads less than the start, and the day's 86400 seconds make
    // up for it: from 86370 to 30 is 30 - 86370 + 86400 = 60.
    for (const Case c : {Case{100, 160, 60}, Case{86399, 0, 1}, Case{86370, 30, 60}, Case{50, 50, 0},
                         Case{0, 86399, 86399}}) {
        EXPECT_EQ(menu::secondsSince(c.start, c.now), c.seconds) << c.start << " to " << c.now;
    }
}

TEST(Saver, GivesBackTheExactScreenAndCursorAndDropsTheKey) {
    menu::RuntimeState state = menuState();
    state.saverDelay = 60;
    console::setCursor(17, 42);
    const auto before = screen();
    const std::int32_t now = menu::secondsOfDay(console::timeText());
    // The saver's first look, then the key that ends it.
    console::state().keys.push_back("\x1b");
    // 61 seconds ago, one more than the delay. Adding a day before the remainder keeps the result
    // from going negative just after midnight: with now at 10 it is 86349.
    std::int32_t idleStart = (now + 86400 - 61) % 86400;
    EXPECT_TRUE(menu::screenSaver(state, idleStart));
    EXPECT_TRUE(same(screen(), before));
    EXPECT_EQ(console::cursorRow(), 17);
    EXPECT_EQ(console::cursorColumn(), 42);
    EXPECT_TRUE(console::state().keys.empty()) << "the key that ended the saver is passed on";
    // One second is allowed, since the clock may tick between the reading above and the saver's
    // end.
    EXPECT_LE(menu::secondsSince(now, idleStart), 1) << "the idle time starts again";
}

TEST(Saver, WaitsForItsDelay) {
    menu::RuntimeState state = menuState();
    state.saverDelay = 60;
    const auto before = screen();
    // The idle time starts now, so no time has passed and the call has to return at once without
    // touching the start or the screen.
    std::int32_t idleStart = menu::secondsOfDay(console::timeText());
    const std::int32_t start = idleStart;
    EXPECT_FALSE(menu::screenSaver(state, idleStart));
    EXPECT_EQ(idleStart, start);
    EXPECT_TRUE(same(screen(), before));
}

std::string blankRow() { return std::string(80, ' '); }

// A saver screen: blank but for one "Wayfinder".
void expectSaverScreen(const std::string& snapshot) {
    int words = 0;
    for (int r = 1; r <= 25; ++r) {
        std::string line = testsupport::snapshotRow(snapshot, r);
        const std::size_t at = line.find("Wayfinder");
        // The word is replaced by as many spaces, so the rest of its row must be blank too. A
        // second word on the same row would be left in place and fail that comparison.
        if (at != std::string::npos) {
            ++words;
            line.replace(at, 9, std::string(9, ' '));
        }
        EXPECT_EQ(line, blankRow()) << "row " << r;
    }
    EXPECT_EQ(words, 1);
}

TEST(SaverSession, StartsAfterTheDelayAndGivesBackTheScreen) {
    // The 9-item menu has a saver after 60 s; Esc, if it were passed on, would leave it.
    for (const char* clock : {testsupport::menuClock, "2026-05-01 23:59:30"}) {
        SCOPED_TRACE(clock);
        const auto home = testsupport::makeMenuHome("runtime.menu");
        // The delay is 60 s: 59 s is just too early, and 2 s more make 61. With the clock at
        // 23:59:30 that stretch runs over midnight. The snapshots before and after leave out the
        // clock row, which differs in any case.
        const auto r = testsupport::runMenuSession(
                home, {.keys = "x3<snap:before><wait:59><snap:early><wait:2><snap:saver><"
                               "wait:3><snap:later><Esc><snap:after>",
                       .env = {{"PC_CLOCK", clock}}});
        const std::string before = r.snapshotText("before");
        ASSERT_EQ(runtimetest::shownTitle(before), "Nine Items");
        EXPECT_EQ(runtimetest::withoutClockRow(r.snapshotText("early")),
                  runtimetest::withoutClockRow(before));
        expectSaverScreen(r.snapshotText("saver"));
        expectSaverScreen(r.snapshotText("later"));
        EXPECT_NE(r.snapshotText("saver"), r.snapshotText("later")) << "the word moves about";
        EXPECT_EQ(runtimetest::withoutClockRow(r.snapshotText("after")),
                  runtimetest::withoutClockRow(before));
    }
}

TEST(SaverSession, NeverStartsWhenItsDelayIsZero) {
    const auto home = testsupport::makeMenuHome("runtime.menu");
    // 400 s is far beyond the 60 s that start the saver in the nine-item menu, so a delay of zero
    // has to mean off and not at once.
    const auto r = testsupport::runMenuSession(home, {"x<snap:before><wait:400><snap:idle>"});
    EXPECT_EQ(runtimetest::shownTitle(r.snapshotText("idle")), "Runtime Test");
    EXPECT_EQ(runtimetest::withoutClockRow(r.snapshotText("idle")),
              runtimetest::withoutClockRow(r.snapshotText("before")));
}

}  // namespace
