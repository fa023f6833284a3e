// Headless sessions of WFRN: start-up, the menu loop and the trail it leaves, checked through
// text snapshots and the trail file.
#include "RuntimeSupport.h"

#include "menu/Runtime.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;
using runtimetest::shownTitle;
using runtimetest::trailLines;
using testsupport::snapshotRow;

namespace {

using Lines = std::vector<std::string>;

// A string and not a char, because the character takes three bytes in UTF-8. A full row of it is
// 80 columns but 240 bytes.
const std::string pattern = "\u2591";  // character 176
std::string patternRow(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += pattern;
    return s;
}
// Snapshot rows are compared at their full width, so an empty row is 80 spaces and not an empty
// string.
const std::string blankRow(80, ' ');

// Builds the trail a test expects: the restart line, the date, then two lines for each entry, the
// menu's name and the item number after a space. {{"MENU", 1}} gives four lines, the last two
// being "MENU" and " 1".
Lines trailOf(std::initializer_list<std::pair<const char*, int>> entries,
              const char* date = testsupport::menuDate, const char* restart = "WFRN ") {
    Lines lines{restart, date};
    for (const auto& [menuName, item] : entries) {
        lines.push_back(menuName);
        lines.push_back(" " + std::to_string(item));
    }
    return lines;
}

bool allBlank(const std::string& snapshot) {
    // Rows count from 1, as snapshotRow expects.
    for (int r = 1; r <= 25; ++r) {
        if (snapshotRow(snapshot, r) != blankRow) return false;
    }
    return true;
}

TEST(RuntimeSession, FirstStartOfTheDayPausesThenShowsTheMainMenu) {
    const fs::path home = testsupport::makeMenuHome("runtime.menu");
    // The first snapshot is taken before x is sent, while the program still waits on the blank
    // screen. The x ends that wait and is not taken as a menu key.
    const auto r = testsupport::runMenuSession(home, {"<snap:pause>x<snap:main>"});
    EXPECT_EQ(r.status, 3) << r.errorOutput;  // ended by running out of keys
    EXPECT_TRUE(allBlank(r.snapshotText("pause")));
    const std::string main = r.snapshotText("main");
    EXPECT_EQ(shownTitle(main), "Runtime Test");
    // 3 items: the box on rows 10-15, the items on rows 11-13, the hint on row 15.
    EXPECT_EQ(snapshotRow(main, 9), patternRow(80));
    // 21 pattern columns, 38 of the box and 21 more make up the 80.
    EXPECT_EQ(snapshotRow(main, 10), patternRow(21) + std::string(38, ' ') + patternRow(21));
    EXPECT_NE(snapshotRow(main, 11).find("  1  Say hello   "), std::string::npos);
    EXPECT_NE(snapshotRow(main, 12).find("  2  Five things "), std::string::npos);
    EXPECT_NE(snapshotRow(main, 13).find("  3  Nine things "), std::string::npos);
    EXPECT_NE(snapshotRow(main, 15).find("Use \u2191 or \u2193 and <Enter> to Select"), std::string::npos);
    EXPECT_EQ(snapshotRow(main, 16), patternRow(80));
    EXPECT_EQ(snapshotRow(main, 21), patternRow(80)) << "no Esc hint on the main menu";
    EXPECT_NE(snapshotRow(main, 23).find("<F3> Shell"), std::string::npos);
    EXPECT_NE(snapshotRow(main, 3).find("10:00:0"), std::string::npos);
    EXPECT_NE(snapshotRow(main, 3).find("05-01-2026"), std::string::npos);
    // The main menu's entry is in the trail as soon as the menu is up, with item 1, before
    // anything has been chosen.
    EXPECT_EQ(trailLines(home), trailOf({{"MENU", 1}}));
}

TEST(RuntimeSession, NineItemMenuAndUntitledMenu) {
    const fs::path home = testsupport::makeMenuHome("runtime.menu");
    // x ends the pause, 3 opens the nine-item menu, Esc comes back and 2 opens the five-item one,
    // so one session shows both.
    const auto r = testsupport::runMenuSession(home, {"x3<snap:nine><Esc>2<snap:five>"});
    const std::string nine = r.snapshotText("nine");
    EXPECT_EQ(shownTitle(nine), "Nine Items");
    EXPECT_EQ(snapshotRow(nine, 6), patternRow(80));
    EXPECT_EQ(snapshotRow(nine, 7), patternRow(21) + std::string(38, ' ') + patternRow(21));
    for (int i = 1; i <= 9; ++i) {
        // A find result of 0 means the row begins with this text, which checks the left edge of
        // the box as well. The box starts on row 7, so item 1 is on row 8 and item 9 on row 16.
        EXPECT_EQ(snapshotRow(nine, 7 + i).find(patternRow(21) + "  " + std::to_string(i) + "  Item "), 0u)
                << i;
    }
    EXPECT_NE(snapshotRow(nine, 18).find("Use \u2191"), std::string::npos);
    EXPECT_NE(snapshotRow(nine, 21).find("\u25c4 Press <ESC> for Previous Menu \u25ba"), std::string::npos);
    const std::string five = r.snapshotText("five");
    EXPECT_EQ(shownTitle(five), "Your Title Here");
    // The box of an empty title spans columns 32-50.
    EXPECT_EQ(snapshotRow(five, 5), patternRow(31) + std::string(19, ' ') + patternRow(30));
}

// The trail file after every step of a walk down to the 9-item menu and back up.
TEST(RuntimeSession, TrailAfterEveryStepOfANavigation) {
    // Each step replays its keys from the start in a new home, so the steps do not depend on one
    // another and the trail read is the one left at that point.
    struct Step {
        std::string keys;
        std::string title;  // shown at the end
        Lines trail;
    };
    // Opening a submenu adds the menu it was chosen in and the item, and Esc takes that entry off
    // again. Moving the bar writes nothing: after <End><Up><Up> the bar is on item 3 of 5, but
    // FIVE 3 appears only after Enter.
    const std::vector<Step> steps{
            {"x", "Runtime Test", trailOf({{"MENU", 1}})},
            {"x2", "Your Title Here", trailOf({{"MENU", 1}, {"MENU", 2}})},
            {"x2<End><Up><Up>", "Your Title Here", trailOf({{"MENU", 1}, {"MENU", 2}})},
            {"x2<End><Up><Up><Enter>", "Nine Items", trailOf({{"MENU", 1}, {"MENU", 2}, {"FIVE", 3}})},
            {"x2<End><Up><Up><Enter><Esc>", "Your Title Here", trailOf({{"MENU", 1}, {"MENU", 2}})},
            {"x2<End><Up><Up><Enter><Esc><Esc>", "Runtime Test", trailOf({{"MENU", 1}})},
            // Back where it came from, with the item highlighted: Enter goes down again.
            {"x2<End><Up><Up><Enter><Esc><Enter>", "Nine Items",
             trailOf({{"MENU", 1}, {"MENU", 2}, {"FIVE", 3}})},
            {"x2<End><Up><Up><Enter><Esc><Esc><Enter>", "Your Title Here",
             trailOf({{"MENU", 1}, {"MENU", 2}})},
            // Alt+M: the trail starts again at the main menu, with the item that was selected.
            {"x2<End><Up><Up><Enter><Down><Alt+M>", "Runtime Test", trailOf({{"MENU", 2}})},
            {"x2<End><Up><Up><Enter><Down><Alt+M><Enter>", "Your Title Here",
             trailOf({{"MENU", 2}, {"MENU", 2}})},
    };
    for (const Step& step : steps) {
        // The checks below are shared by all steps, so a failure has to name the keys it belongs
        // to.
        SCOPED_TRACE(step.keys);
        const fs::path home = testsupport::makeMenuHome("runtime.menu");
        // The snapshot comes after the step's last key, so it shows the screen that goes with the
        // trail read below.
        const auto r = testsupport::runMenuSession(home, {step.keys + "<snap:end>"});
        EXPECT_EQ(r.status, 3) << r.errorOutput;
        EXPECT_EQ(shownTitle(r.snapshotText("end")), step.title);
        EXPECT_EQ(trailLines(home), step.trail);
    }
}

TEST(RuntimeSession, EscOnTheMainMenuLeavesTheTrailAlone) {
    const fs::path home = testsupport::makeMenuHome("runtime.menu");
    const auto r = testsupport::runMenuSession(home, {"x2<Esc><Esc>"});
    // Both endings are accepted: 3 is the status of a session that ran out of keys, and the rule
    // under test is the state of the trail.
    EXPECT_TRUE(r.status == 0 || r.status == 3) << r.errorOutput;
    // The first Esc removes the entry for item 2. The second is pressed on the main menu and must
    // not remove the last entry as well.
    EXPECT_EQ(trailLines(home), trailOf({{"MENU", 1}}));
}

TEST(RuntimeSession, RestartOnTheSameDayComesBackAndAnotherDayStartsAnew) {
    const fs::path home = testsupport::makeMenuHome("runtime.menu");
    // Down to the 9-item menu through item 3 of the 5-item one.
    testsupport::runMenuSession(home, {"x2<Down><Down><Enter>"});
    // The sessions below start from this trail in the same home, so without it their results would
    // mean nothing and the test stops.
    ASSERT_EQ(trailLines(home), trailOf({{"MENU", 1}, {"MENU", 2}, {"FIVE", 3}}));

    // Same day, later: no pause; the 5-item menu with item 3, then Esc to the main menu.
    auto r = testsupport::runMenuSession(home, {.keys = "<snap:first><Esc><snap:up><Enter><snap:down>",
                                                .env = {{"PC_CLOCK", "2026-05-01 18:30:00"}}});
    // The last entry, FIVE 3, names the menu an item was chosen in. A restart therefore opens the
    // five-item menu and not the nine-item one that the item leads to.
    EXPECT_EQ(shownTitle(r.snapshotText("first")), "Your Title Here");
    EXPECT_EQ(shownTitle(r.snapshotText("up")), "Runtime Test");
    EXPECT_EQ(shownTitle(r.snapshotText("down")), "Your Title Here") << "item 2 was highlighted";
    // The restart used up FIVE 3, Esc took off MENU 2, and Enter on the highlighted item put MENU
    // 2 back.
    EXPECT_EQ(trailLines(home), trailOf({{"MENU", 1}, {"MENU", 2}}));

    // The next day: the blank pause, the main menu, a new trail.
    r = testsupport::runMenuSession(
            home, {.keys = "<snap:first>x<snap:main>", .env = {{"PC_CLOCK", "2026-05-02 08:00:00"}}});
    EXPECT_TRUE(allBlank(r.snapshotText("first")));
    EXPECT_EQ(shownTitle(r.snapshotText("main")), "Runtime Test");
    // The trail writes the date with the month first, so the clock's 2026-05-02 is stored as
    // 05-02-2026. The entries of the day before are gone.
    EXPECT_EQ(trailLines(home), trailOf({{"MENU", 1}}, "05-02-2026"));
}

TEST(RuntimeSession, RestartReturnsToTheItemOfTheTrail) {
    const fs::path home = testsupport::makeMenuHome("runtime.menu");
    // As left by a launch from item 7 of the 9-item menu.
    runtimetest::writeTrail(home, trailOf({{"MENU", 1}, {"MENU", 3}, {"NINE", 7}}));
    const auto r = testsupport::runMenuSession(home, {"<snap:first>"});
    EXPECT_EQ(shownTitle(r.snapshotText("first")), "Nine Items");
    // The entry NINE 7 is consumed by the return to that menu, so two entries are left.
    EXPECT_EQ(trailLines(home), trailOf({{"MENU", 1}, {"MENU", 3}}));
}

TEST(RuntimeSession, UnusableTrailsOfTodayStartAtTheMainMenu) {
    struct Case {
        const char* name;
        Lines trail;
        std::string title;
        // Whether the session opens on the blank pause, as on the first start of a day.
        bool pause;
    };
    // A trail with a date but no entry is treated like a first start. An item number beyond the
    // menu, 40 of 9, or a missing one does not stop the named menu from opening.
    const std::vector<Case> cases{
            {"no entry", {"WFRN ", testsupport::menuDate}, "Runtime Test", true},
            {"an item this menu does not have", trailOf({{"MENU", 1}, {"MENU", 3}, {"NINE", 40}}),
             "Nine Items", false},
            {"a menu line without its item line",
             {"WFRN ", testsupport::menuDate, "MENU", " 1", "FIVE"},
             "Your Title Here",
             false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path home = testsupport::makeMenuHome("runtime.menu");
        runtimetest::writeTrail(home, c.trail);
        // The x is needed to get past the pause in the first case. In the others it reaches the
        // menu itself, which has to stay on screen.
        const auto r = testsupport::runMenuSession(home, {"<snap:first>x<snap:menu>"});
        EXPECT_EQ(r.status, 3) << r.errorOutput;
        EXPECT_EQ(allBlank(r.snapshotText("first")), c.pause);
        EXPECT_EQ(shownTitle(r.snapshotText("menu")), c.title);
    }
}

TEST(RuntimeSession, MissingSubmenuIsNamedAndLeadsBack) {
    const fs::path home = testsupport::makeMenuHome("runtime.menu");
    // The file goes after the home has been built, so the main menu still offers item 3 and fails
    // only when it is chosen.
    fs::remove(home / "NINE.WFM");
    // The second x answers the message about the missing file and leads back to the menu.
    const auto r = testsupport::runMenuSession(home, {"x3<snap:fault>x<snap:back>"});
    const std::string fault = r.snapshotText("fault");
    EXPECT_NE(fault.find("NINE.WFM"), std::string::npos) << fault;
    EXPECT_EQ(shownTitle(r.snapshotText("back")), "Runtime Test");
    // No entry for item 3 stays behind; otherwise the next start would follow a step that never
    // succeeded.
    EXPECT_EQ(trailLines(home), trailOf({{"MENU", 1}}));
}

TEST(RuntimeSession, RefusedItemSoundsTheAlertAndKeepsTheSelection) {
    const fs::path home = testsupport::makeMenuHome("locked.menu");
    // Esc gives up the password prompt. The Enter after it names no item, so the prompt can come
    // back only if the bar is still on item 2.
    const auto r = testsupport::runMenuSession(
            home, {"x2<snap:asked><Esc><wait:1><snap:refused><Enter><snap:again>"});
    EXPECT_NE(r.snapshotText("asked").find("Enter Password"), std::string::npos);
    const std::string refused = r.snapshotText("refused");
    EXPECT_EQ(shownTitle(refused), "Locked Test");
    EXPECT_EQ(refused.find("Enter Password"), std::string::npos) << "the screen is given back";
    // A lower bound, so further tones in the session do not fail the check.
    EXPECT_GE(r.events("tone").size(), 4u) << "the alert tune's four notes";
    // Enter asks again: item 2 is still the selected one.
    EXPECT_NE(r.snapshotText("again").find("Enter Password"), std::string::npos);
    // An item that was refused leaves no entry in the trail.
    EXPECT_EQ(trailLines(home), trailOf({{"MENU", 1}}));
}

TEST(RuntimeSession, HomeCheckWantsTheProgramInTheCurrentFolder) {
    const fs::path home = testsupport::makeMenuHome("runtime.menu", false);
    const auto r = testsupport::runMenuSession(home, {"<snap:home>x"});
    EXPECT_EQ(r.status, 1) << "a failed start";
    EXPECT_NE(r.errorOutput.find("Please start Wayfinder Runtime from its home directory: WFRN is not in " +
                                 home.string()),
              std::string::npos)
            << r.errorOutput;
    const std::string screen = r.snapshotText("home");
    // Offset 12 is column 13. The text is 55 characters long and leaves 25 of the 80 columns, 12
    // before it and 13 after.
    EXPECT_EQ(snapshotRow(screen, 12).substr(12, 55),
              "Please start Wayfinder Runtime from its home directory.");
    EXPECT_EQ(snapshotRow(screen, 13).substr(24, 30), "Press any key to return to DOS");
    EXPECT_NE(snapshotRow(screen, 14).find("WFRN is not in"), std::string::npos);
    EXPECT_FALSE(r.events("tone").empty()) << "the alert tune";
    EXPECT_TRUE(allBlank(r.snapshotText("final")));
    // A start that fails this check must not create a trail, which a later start would read.
    EXPECT_FALSE(fs::exists(home / "Trail"));
}

TEST(RuntimeSession, OptionsOfTheCommandTail) {
    struct Case {
        std::vector<std::string> arguments;
        std::string restart;
    };
    // The options follow the program name in capitals, with one space between arguments and
    // leading spaces removed: "d" and "n" give "WFRN D N", and "  s" gives "WFRN S". Without
    // arguments the space after the name stays.
    for (const Case& c : {Case{{}, "WFRN "}, Case{{"d", "n"}, "WFRN D N"}, Case{{"  s"}, "WFRN S"},
                          Case{{"Nds"}, "WFRN NDS"}}) {
        const fs::path home = testsupport::makeMenuHome("runtime.menu");
        testsupport::runMenuSession(home, {.keys = "x", .arguments = c.arguments});
        const Lines trail = trailLines(home);
        // Reading the first line of an empty list would be undefined, so the test stops here if
        // there is no trail.
        ASSERT_FALSE(trail.empty());
        EXPECT_EQ(trail[0], c.restart);
    }
    // N silences the alert tune: here the one of a missing main menu.
    for (const bool silent : {false, true}) {
        const fs::path home = testsupport::makeMenuHome("runtime.menu");
        // Without its main menu file the runtime cannot start, which sets off the alert in both
        // rounds; the rounds differ in the N option.
        fs::remove(home / "MENU.WFM");
        const auto r = testsupport::runMenuSession(
                home, {.keys = "x<wait:1><snap:stop>x", .arguments = silent ? Lines{"n"} : Lines{}});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.errorOutput.find("Please build all with Wayfinder before using runtime version"),
                  std::string::npos)
                << r.errorOutput;
        EXPECT_NE(r.snapshotText("stop").find("Please build all with Wayfinder before using runtime version"),
                  std::string::npos);
        // Checks both directions at once: no tone with the option, and at least one without it.
        EXPECT_EQ(r.events("tone").empty(), silent);
    }
}

TEST(RuntimeSession, ClockCheckWhenTheDateWasNeverSet) {
    struct Case {
        const char* clock;
        Lines arguments;
        bool check;
    };
    // The check runs on 1 January 1980 and on no later day tried here: one day on, it is skipped.
    // The d option skips it even on that date.
    for (const Case& c : {Case{"1980-01-01 00:00:10", {}, true}, Case{"1980-01-01 00:00:10", {"d"}, false},
                          Case{"1980-01-02 00:00:10", {}, false}}) {
        SCOPED_TRACE(std::string(c.clock) + (c.arguments.empty() ? "" : " d"));
        const fs::path home = testsupport::makeMenuHome("runtime.menu");
        const auto r = testsupport::runMenuSession(
                home, {.keys = "x<snap:menu>", .env = {{"PC_CLOCK", c.clock}}, .arguments = c.arguments});
        const auto shells = r.events("shell");
        if (!c.check) {
            EXPECT_TRUE(shells.empty());
        } else {
            // The two lines below index the list, so a wrong count has to end the test first. The
            // date is asked for before the time.
            ASSERT_EQ(shells.size(), 2u);
            EXPECT_EQ(testsupport::traceField(shells[0], "command"), menu::showDateCommand);
            EXPECT_EQ(testsupport::traceField(shells[1], "command"), menu::showTimeCommand);
            // The session may print other lines too, so the message is looked for among all of
            // them and not at a fixed place.
            bool message = false;
            for (const auto& line : r.events("print")) {
                message = message || testsupport::traceField(line, "text") ==
                                             "Please set the date & Time or press enter to skip";
            }
            EXPECT_TRUE(message);
        }
        EXPECT_EQ(shownTitle(r.snapshotText("menu")), "Runtime Test");
    }
}

}  // namespace
