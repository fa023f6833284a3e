// The trail file as the runtime writes and reads it, in a scratch home folder.
#include "menu/Trail.h"
#include "console/Console.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/InProcess.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Runs the trail functions in this process against a real file in a scratch folder and compares
// both the bytes on disk and the menu state after each call. The file holds a restart line, a date
// line and then two lines per entry, the menu name and the item number after one blank, each ended
// by CR LF. The scratch folder is made the current folder, so the relative name "Trail" leads
// there. `state_` goes into the calls as the step to record and comes back from `goBack` as the
// place to return to.
class TrailFile : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetScreen(console::Mode::Text80);
        previous_ = fs::current_path();
        folder_ = testsupport::scratchFolder();
        fs::current_path(folder_);
        state_.restartCommand = "WFRN D";
        today_ = console::dateText();
    }
    void TearDown() override {
        // The process must leave the scratch folder before it is removed, and later tests then
        // start from a folder that still exists.
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }
    // Binary mode keeps CR LF visible to the comparisons. A file that can't be opened gives an
    // empty string.
    static std::string bytes(const std::string& name = "Trail") {
        std::ifstream in(name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // next call reads it. An existing file is replaced, not extended.
    static void write(const std::string& text, const std::string& name = "Trail") {
        std::ofstream(name, std::ios::binary) << text;
    }
    // Only the trail itself lies in the folder: no temporary file was left behind.
    void expectOnlyTheTrail() {
        // The count matters as well as the name: in an empty folder the loop alone would pass.
        int files = 0;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            ++files;
            EXPECT_EQ(entry.path().filename(), "Trail");
        }
        EXPECT_EQ(files, 1);
    }
    menu::RuntimeState state_;
    fs::path previous_, folder_;
    std::string today_;
};

TEST_F(TrailFile, NavigationWritesTheFileStepByStep) {
    // Item 0 means nothing is selected yet; the new trail and the state both come out with item 1.
    state_.selectedItem = 0;
    menu::createTrail(state_);
    EXPECT_EQ(bytes(), "WFRN D\r\n" + today_ + "\r\nMENU\r\n 1\r\n");
    EXPECT_EQ(state_.currentMenu, "MENU");
    EXPECT_EQ(state_.selectedItem, 1);
    EXPECT_EQ(state_.trailDate, today_);

    state_.selectedItem = 2;
    menu::pushTrail(state_);  // main menu, item 2 is a submenu
    state_.currentMenu = "TOOLS";
    state_.selectedItem = 3;
    menu::pushTrail(state_);  // item 3 starts a program
    EXPECT_EQ(bytes(), "WFRN D\r\n" + today_ + "\r\nMENU\r\n 1\r\nMENU\r\n 2\r\nTOOLS\r\n 3\r\n");
    expectOnlyTheTrail();

    // Clearing the state as a restart would leaves the file as the sole source of TOOLS and 3.
    // `goBack` loads the last entry and takes it off the file.
    state_ = {};
    state_.restartCommand = "WFRN D";
    menu::goBack(state_);  // the restarted runtime
    EXPECT_EQ(state_.currentMenu, "TOOLS");
    EXPECT_EQ(state_.selectedItem, 3);
    EXPECT_EQ(bytes(), "WFRN D\r\n" + today_ + "\r\nMENU\r\n 1\r\nMENU\r\n 2\r\n");

    menu::goBack(state_);  // Esc on the submenu
    EXPECT_EQ(state_.currentMenu, "MENU");
    EXPECT_EQ(state_.selectedItem, 2);
    EXPECT_EQ(bytes(), "WFRN D\r\n" + today_ + "\r\nMENU\r\n 1\r\n");
    expectOnlyTheTrail();
}

TEST_F(TrailFile, TheFirstEntryStaysAndTheFileIsLeftAsItIs) {
    // An older date and another restart line: a goBack to the first entry rewrites nothing.
    const std::string old = "WFRN\r\n01-02-2020\r\nMENU\r\n 4\r\n";
    write(old);
    const auto before = fs::last_write_time("Trail");
    menu::goBack(state_);
    EXPECT_EQ(state_.currentMenu, "MENU");
    EXPECT_EQ(state_.selectedItem, 4);
    EXPECT_EQ(state_.trailDate, "01-02-2020");
    EXPECT_EQ(bytes(), old);
    // Equal bytes would not show a rewrite with the same text; the unchanged write time does.
    EXPECT_EQ(fs::last_write_time("Trail"), before);
    // The first entry leads to the main menu even when its line names another menu.
    write("WFRN\r\n" + today_ + "\r\nGAMES\r\n 2\r\n");
    menu::goBack(state_);
    EXPECT_EQ(state_.currentMenu, "MENU");
    EXPECT_EQ(state_.selectedItem, 2);
}

TEST_F(TrailFile, CreateLeavesAnExistingTrailAlone) {
    write("WFRN\r\n" + today_ + "\r\nMENU\r\n 1\r\nTOOLS\r\n 2\r\n");
    state_.currentMenu = "TOOLS";
    // Neither the state's menu nor the restart line changes, although `state_` holds "WFRN D" and
    // the file says "WFRN".
    menu::createTrail(state_);
    EXPECT_EQ(bytes(), "WFRN\r\n" + today_ + "\r\nMENU\r\n 1\r\nTOOLS\r\n 2\r\n");
    EXPECT_EQ(state_.currentMenu, "TOOLS");
}

TEST_F(TrailFile, PushWithoutATrailStartsOneAndKeepsTheDateLine) {
    state_.currentMenu = "TOOLS";
    state_.selectedItem = 3;
    // With no file the first entry is written as MENU even though the state says TOOLS, while item
    // 3 is kept.
    menu::pushTrail(state_);
    EXPECT_EQ(bytes(), "WFRN D\r\n" + today_ + "\r\nMENU\r\n 3\r\n");
    write("OLD LINE\r\n01-02-2020\r\nMENU\r\n 1\r\n");
    state_.currentMenu = "GAMES";
    state_.selectedItem = 7;
    // A push keeps both header lines of an existing trail, whereas a `goBack` that drops an entry
    // puts the state's restart command in the first line.
    menu::pushTrail(state_);
    EXPECT_EQ(bytes(), "OLD LINE\r\n01-02-2020\r\nMENU\r\n 1\r\nGAMES\r\n 7\r\n");
}

TEST_F(TrailFile, MatchesTheNameWithoutRegardToCase) {
    write("WFRN\r\n" + today_ + "\r\nMENU\r\n 1\r\nTOOLS\r\n 5\r\n", "TRAIL");
    menu::goBack(state_);
    EXPECT_EQ(state_.currentMenu, "TOOLS");
    EXPECT_EQ(state_.selectedItem, 5);
    EXPECT_EQ(bytes("TRAIL"), "WFRN D\r\n" + today_ + "\r\nMENU\r\n 1\r\n");
    // On a file system that ignores case, "Trail" exists as the same file, so only a different
    // file counts as a second trail.
    EXPECT_FALSE(fs::exists("Trail") && !fs::equivalent("Trail", "TRAIL")) << "a second trail was made";
}

TEST_F(TrailFile, MoreThanFiftyEntriesKeepTheFirstAndTheLatest) {
    std::string text = "WFRN\r\n" + today_ + "\r\nMENU\r\n 1\r\n";
    for (int i = 2; i <= 60; ++i)
        text += "M" + std::to_string(i) + "\r\n " + std::to_string(i % 9 + 1) + "\r\n";
    write(text);
    // Going back 49 times walks down the latest entries one by one, then reaches the main menu.
    for (int expected = 60; expected >= 12; --expected) {
        // The text has 60 entries, of which MENU and the latest 49, M12 to M60, remain. The first
        // step gives M60 with item 60 % 9 + 1 = 7.
        menu::goBack(state_);
        ASSERT_EQ(state_.currentMenu, "M" + std::to_string(expected));
        ASSERT_EQ(state_.selectedItem, expected % 9 + 1);
    }
    menu::goBack(state_);
    EXPECT_EQ(state_.currentMenu, "MENU");
    EXPECT_EQ(state_.selectedItem, 1);
    EXPECT_EQ(bytes(), "WFRN D\r\n" + today_ + "\r\nMENU\r\n 1\r\n");

    // Pushing past the limit drops the oldest entries after the first one.
    for (int i = 2; i <= 55; ++i) {
        state_.currentMenu = "P" + std::to_string(i);
        state_.selectedItem = 1;
        // MENU and 54 pushes make 55 entries; the limit of 50 drops P2 to P6, so P7 follows MENU.
        menu::pushTrail(state_);
    }
    const menu::Trail trail = menu::parseTrail(bytes());
    ASSERT_EQ(trail.entries.size(), 50u);
    EXPECT_EQ(trail.entries.front().menuName, "MENU");
    EXPECT_EQ(trail.entries[1].menuName, "P7");
    EXPECT_EQ(trail.entries.back().menuName, "P55");
}

TEST_F(TrailFile, DamagedTrailsReadWithoutFault) {
    struct Case {
        const char* name;
        std::string text;
        std::string menu;
        int item;
    };
    const std::vector<Case> cases{
            {"a menu line without its item line", "WFRN\r\nD\r\nMENU\r\n 1\r\nTOOLS", "TOOLS", 0},
            {"a menu line without item line, line end", "WFRN\r\nD\r\nMENU\r\n 1\r\nTOOLS\r\n", "TOOLS", 0},
            {"LF line ends", "WFRN\nD\nMENU\n 1\nTOOLS\n 4\n", "TOOLS", 4},
            {"an item line that is no number", "WFRN\r\nD\r\nMENU\r\n 1\r\nTOOLS\r\nabc\r\n", "TOOLS", 0},
            {"an empty menu line", "WFRN\r\nD\r\nMENU\r\n 1\r\n\r\n 3\r\n", "MENU", 9},
            {"a huge item number", "WFRN\r\nD\r\nMENU\r\n 1\r\nTOOLS\r\n 99999999999\r\n", "TOOLS", 65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write(c.text);
        // Start values that differ from the file's show what `goBack` really set. In the empty
        // menu line case the expected 9 is this start value, not the file's 3.
        state_.currentMenu = "X";
        state_.selectedItem = 9;
        menu::goBack(state_);
        EXPECT_EQ(state_.currentMenu, c.menu);
        EXPECT_EQ(state_.selectedItem, c.item);
    }
}

// A trail that fails to read (the process's own memory at offset 0 gives an I/O error) is of no
// use: the next step starts a new one in its place.
TEST_F(TrailFile, ATrailThatFailsToReadIsStartedAnew) {
    fs::create_symlink("/proc/self/mem", "Trail");
    EXPECT_FALSE(menu::readTrail());
    state_.currentMenu = "TOOLS";
    menu::pushTrail(state_);
    // The link itself gives way to a regular file; nothing is written through it to its target.
    EXPECT_FALSE(fs::is_symlink("Trail"));
    EXPECT_EQ(bytes(), "WFRN D\r\n" + today_ + "\r\nMENU\r\n 1\r\n");
    expectOnlyTheTrail();
}

TEST(TrailFormat, ParseAndFormatAgree) {
    const menu::Trail trail{"WFRN N", "05-01-2026", {{"MENU", 2}, {"TOOLS", 10}}};
    const std::string text = menu::formatTrail(trail);
    EXPECT_EQ(text, "WFRN N\r\n05-01-2026\r\nMENU\r\n 2\r\nTOOLS\r\n 10\r\n");
    const menu::Trail back = menu::parseTrail(text);
    EXPECT_EQ(back.restartLine, trail.restartLine);
    EXPECT_EQ(back.date, trail.date);
    ASSERT_EQ(back.entries.size(), 2u);
    EXPECT_EQ(back.entries[1].menuName, "TOOLS");
    EXPECT_EQ(back.entries[1].item, 10);
    // Empty text and a header without entries both parse to an empty list.
    EXPECT_TRUE(menu::parseTrail("").entries.empty());
    EXPECT_TRUE(menu::parseTrail("WFRN\r\n05-01-2026\r\n").entries.empty());
}

TEST_F(TrailFile, TwoRuntimesInOneHomeFolderKeepEachOthersSteps) {
    write("WFRN D\r\n" + today_ + "\r\nMENU\r\n 1\r\n");
    // Two children with 20 steps each and the first entry make 41 entries, below the limit of 50,
    // so a missing step can't be due to trimming.
    constexpr int steps = 20;
    std::vector<pid_t> children;
    for (const char* menuName : {"LEFT", "RIGHT"}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // Each child works on its own copy of `state_` and shares only the file. It ends with
        // `_exit`, so it never reaches `TearDown`, which would remove the folder under the other
        // child.
        if (child == 0) {
            state_.currentMenu = menuName;
            for (int step = 1; step <= steps; ++step) {
                state_.selectedItem = step;
                menu::pushTrail(state_);
            }
            ::_exit(0);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        // Both children must have ended before the trail is read.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string trail = bytes();
    for (const char* menuName : {"LEFT", "RIGHT"}) {
        for (int step = 1; step <= steps; ++step) {
            // The closing line end keeps step 1 from matching step 10. The order in which the two
            // menus' entries mix is left open.
            EXPECT_NE(trail.find(std::string(menuName) + "\r\n " + std::to_string(step) + "\r\n"),
                      std::string::npos)
                    << menuName << " step " << step << " was lost:\n"
                    << trail;
        }
    }
    expectOnlyTheTrail();
}

}  // namespace
