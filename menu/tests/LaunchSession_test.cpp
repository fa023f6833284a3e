// Whole launches on the headless console: WFRN writes WF.Bat and ends into the interpreter,
// the batch runs, and its last line starts WFRN again, which comes back through the trail.
// Each test runs with dash and with bash as the interpreter.
#include "LaunchSupport.h"
#include "menu/LaunchBatch.h"
#include "tests/support/MenuSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;
using testsupport::fileLines;
using testsupport::snapshotRow;

namespace {

// The parameter is the interpreter's path. Each test gets its own home folder made from
// launch.menu, and the files left there are the evidence the tests read.
class LaunchSession : public testing::TestWithParam<const char*> {
protected:
    // A skip in SetUp also keeps the test body from running, so a machine without one of the
    // shells still passes.
    void SetUp() override {
        if (!fs::exists(GetParam())) GTEST_SKIP() << GetParam() << " is not installed";
        home = testsupport::makeMenuHome("launch.menu");
    }
    // Plays one whole session from a key script. The home folder stays between calls, so a second
    // run in the same test starts with the trail and batch the first one left.
    testsupport::RunResult run(const std::string& keys, std::vector<std::string> arguments = {}) {
        return testsupport::runMenuSession(home, {keys, GetParam(), {}, std::move(arguments)});
    }
    fs::path home;
};

// Test names may not contain slashes, so "/bin/dash" is shortened to "dash".
INSTANTIATE_TEST_SUITE_P(Interpreters, LaunchSession, testing::Values("/bin/dash", "/bin/bash"),
                         [](const auto& info) { return fs::path(info.param).filename().string(); });

// Counts launches: the trace has one "exec" for each time WFRN ends into the interpreter, and the
// batch's own exec back to WFRN is not among them.
int execs(const testsupport::RunResult& r) { return static_cast<int>(r.events("exec").size()); }

TEST_P(LaunchSession, AnItemThatWritesAFileComesBackToTheSameItem) {
    // The start pause, item 3, launched; back on item 3, launched again; then the keys run out.
    const auto r = run("x<Down><Down><Enter><Enter>");
    // Status 3 is the normal end in these tests: WFRN is back at a menu and the key script has run
    // out.
    EXPECT_EQ(r.status, 3) << r.errorOutput;
    // The second Enter comes without any Down, so a second "done" proves that item 3 was still
    // selected after the return.
    EXPECT_EQ(testsupport::readFile(home / "out.txt"), "done\ndone\n");
    EXPECT_EQ(execs(r), 2);
    // Each start took back the entry its launch had pushed: only the first entry is left.
    EXPECT_EQ(fileLines(home / "Trail").size(), 4u);
}

TEST_P(LaunchSession, TheBatchHoldsTheItemsLinesAndTheReturnLines) {
    const auto r = run("x<Down><Down><Enter>", {"d", "n"});
    EXPECT_EQ(r.status, 3) << r.errorOutput;
    // The whole file is compared: header lines, the item's own line, then the return lines. The
    // arguments "d" and "n" come back in upper case in the restart command, and no line break
    // follows the last line.
    EXPECT_EQ(testsupport::readFile(home / "WF.Bat"),
              "set +vx\n"
              "printf '\\033[H\\033[2J'\n"
              "trap : INT QUIT\n"
              "trap '' TSTP\n"
              "wfrnTerminal=$(stty -g 2>/dev/null)\n"
              "stty susp undef 2>/dev/null\n"
              "echo done >> out.txt\n"
              "wfrnStatus=$?\n"
              "# C:\n"
              "cd " + home.string() +
                      "\n"
                      "[ -z \"$wfrnTerminal\" ] || stty \"$wfrnTerminal\" 2>/dev/null\n"
                      "if [ \"$wfrnStatus\" -ne 0 ] && [ \"$wfrnStatus\" -ne 130 ]; then "
                      "printf 'The program ended with status %s. Press Enter to return to the menu.' "
                      "\"$wfrnStatus\"; read wfrnLine; fi\n"
                      "set +vx\n"
                      "printf '\\033[H\\033[2J'\n"
                      "exec ./WFRN D N");
    // The ASSERT guards the call to front() below, which needs at least one event.
    const auto typed = r.events("typeahead");
    ASSERT_FALSE(typed.empty());
    EXPECT_EQ(testsupport::traceField(typed.front(), "keys"), "WF\r") << "the keys a DOS prompt would get";
}

// Item 1 echoes the parameter into said.txt. Unquoted, the semicolon would end the echo and "touch
// X" would create the file X.
TEST_P(LaunchSession, AParameterHoldingShellSyntaxRunsNothing) {
    const auto r = run("x<Enter>; touch X<Enter>");
    EXPECT_EQ(r.status, 3) << r.errorOutput;
    EXPECT_EQ(testsupport::readFile(home / "said.txt"), "; touch X\n");
    EXPECT_FALSE(fs::exists(home / "X"));
}

TEST_P(LaunchSession, AnInputHoldingShellSyntaxRunsNothing) {
    const auto r = run("x<Down><Enter>my file$(touch X)<Enter>");
    EXPECT_EQ(r.status, 3) << r.errorOutput;
    // Single quotes keep both the blank and $( ) literal, so cp gets one file name and no command
    // is substituted.
    EXPECT_NE(testsupport::readFile(home / "WF.Bat").find("\ncp 'my file$(touch X)' copied.txt\n"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(home / "X"));
    // This time the named file exists, so the copy can succeed and show that quoting does not
    // spoil an ordinary name.
    std::ofstream(home / "report.txt") << "text\n";
    run("<Down><Enter>report.txt<Enter>");  // a new start begins at the trail's first entry
    EXPECT_EQ(testsupport::readFile(home / "copied.txt"), "text\n") << "a plain name goes in unchanged";
}

TEST_P(LaunchSession, EscInAPromptLeavesTheBatchUnrunAndTheTrailAsBefore) {
    // The two snapshots enclose the prompt: "menu" is taken before it opens, "back" after Esc has
    // dropped the half-typed "an".
    const auto r = run("x<snap:menu><Enter>an<Esc><snap:back>");
    EXPECT_EQ(r.status, 3) << r.errorOutput;
    EXPECT_EQ(execs(r), 0);
    EXPECT_FALSE(fs::exists(home / "said.txt"));
    const auto trail = fileLines(home / "Trail");
    ASSERT_EQ(trail.size(), 4u) << "only the first entry, as after the start";
    EXPECT_EQ(trail[3], " 1");
    // The menu is shown again, the prompt gone (the clock row aside).
    std::string menuShown = r.snapshotText("menu"), back = r.snapshotText("back");
    for (int row = 1; row <= 25; ++row) {
        if (row != 3) {
            EXPECT_EQ(snapshotRow(back, row), snapshotRow(menuShown, row)) << "row " << row;
        }
    }
}

TEST_P(LaunchSession, TheBatchWrittenIsTheOneRunAndAGivenUpLaunchLeavesItAsItWas) {
    // The same name in another case beside it.
    std::ofstream(home / "WF.Bat") << "touch WRONG\n";
    // On a file system that tells case apart, the typed "WF" could match either file. Both create
    // WRONG, so its absence shows that the freshly written batch was the one run.
    std::ofstream(home / "WF.BAT") << "touch WRONG\n";
    auto r = run("x<Down><Down><Enter>");
    EXPECT_EQ(r.status, 3) << r.errorOutput;
    EXPECT_EQ(testsupport::readFile(home / "out.txt"), "done\n");
    EXPECT_FALSE(fs::exists(home / "WRONG")) << "the keys typed ahead ran the file written";
    EXPECT_EQ(testsupport::readFile(home / "WF.BAT"), "touch WRONG\n");
    // Kept to compare after the second session, which gives up its launch at the prompt.
    const std::string written = testsupport::readFile(home / "WF.Bat");
    r = run("<Up><Up><Enter>an<Esc>");
    EXPECT_EQ(execs(r), 0);
    EXPECT_EQ(testsupport::readFile(home / "WF.Bat"), written)
            << "nothing of the given-up launch was put in place";
    // The final dot in the prefix keeps WF.Bat itself out of the check; only names that go on
    // after it count as leftovers.
    for (const auto& entry : fs::directory_iterator(home)) {
        EXPECT_FALSE(entry.path().filename().string().starts_with("WF.Bat.")) << "no temporary is left";
    }
}

TEST_P(LaunchSession, AHomeFolderWhoseNameIsNotAsciiIsFoundAgain) {
    // The item leaves for /tmp: only the batch's own "cd" back home lets the runtime start again.
    const fs::path plain = testsupport::makeMenuHome("home.menu");
    // The made folder is renamed to get a u with an umlaut into its path, contents included. This
    // test uses that folder in place of the fixture's home.
    const fs::path accented = plain.parent_path() / (plain.filename().string() + "-Men\u00fcs");
    fs::rename(plain, accented);
    const auto r = testsupport::runMenuSession(accented, {"x<Enter><snap:back><Enter>", GetParam()});
    EXPECT_EQ(r.status, 3) << r.errorOutput;
    EXPECT_NE(r.snapshotText("back").find("Home Test"), std::string::npos) << r.snapshotText("back");
    EXPECT_EQ(execs(r), 2) << "both launches came back";
    // The path stands in quotes with its UTF-8 bytes as they are. Any conversion on the way would
    // make the cd miss the folder, and "./WFRN" would not be found from /tmp.
    EXPECT_NE(testsupport::readFile(accented / "WF.Bat").find("\ncd '" + accented.string() + "'\n"),
              std::string::npos)
            << "the home folder's name as its bytes";
    // The folder now has a name that only this test knows, so the test removes it itself.
    fs::remove_all(accented);
}

TEST_P(LaunchSession, AMessageBoxUnderTheItemWaitsForAKeyAndTheAlertSounds) {
    const auto r = run("x<Down><Down><Down><Enter><snap:box>k");
    EXPECT_EQ(r.status, 3) << r.errorOutput;
    EXPECT_EQ(testsupport::readFile(home / "waited.txt"), "waited\n");
    // 8 items: the menu box starts on row 7, item 4 is on row 11; the box is 50 wide.
    const std::string box = r.snapshotText("box");
    std::string margin;
    // The shade character takes three bytes in UTF-8, so the margin is built by appending strings.
    // The row adds up to 80 columns: 13 of fill, 54 of box (2 blanks, 13 letters, 39 blanks), then
    // 13 of fill.
    for (int c = 1; c <= 13; ++c) margin += "\u2591";
    EXPECT_TRUE(
            snapshotRow(box, 11).starts_with(margin + "  Wait a moment" + std::string(39, ' ') + "\u2591"))
            << box;
    EXPECT_TRUE(snapshotRow(box, 13).starts_with(margin + "  \u25c4Press Any Key to Continue\u25ba ")) << box;
    // A multiset keeps repeated tones, so each pitch can be counted; the order they sounded in is
    // not checked.
    std::multiset<std::string> tones;
    for (const auto& e : r.events("tone")) tones.insert(testsupport::traceField(e, "hz"));
    EXPECT_EQ(tones.count("659"), 2u);
    EXPECT_EQ(tones.count("523"), 2u);
}

TEST_P(LaunchSession, TheNoReturnMarkerLeavesTheMenuForGood) {
    const auto r = run("x<Down><Down><Down><Down><Enter>");
    EXPECT_EQ(r.status, 0) << "the batch ended, nothing started WFRN again: " << r.errorOutput;
    EXPECT_EQ(testsupport::readFile(home / "left.txt"), "left\n");
    const std::string batch = testsupport::readFile(home / "WF.Bat");
    // The search is case-sensitive, so the lower-case wfrnTerminal in the restore line does not
    // count as a match.
    EXPECT_EQ(batch.find("WFRN"), std::string::npos);
    // The header turned the suspend key off, so even a batch that never returns must end by
    // restoring the terminal.
    EXPECT_TRUE(batch.ends_with("\n" + menu::restoreTerminalLine()))
            << "the terminal's settings go back: " << batch;
}

TEST_P(LaunchSession, JoinedLinesAndMenuTextInTheBatch) {
    // Six Downs reach item 7, which opens a submenu. The launch is made from there, so the way
    // back has to lead through the trail to the submenu and not to the first menu.
    const auto r = run("x<Down><Down><Down><Down><Down><Down><Enter><Down><Enter>1<snap:more><Enter>");
    EXPECT_EQ(r.status, 3) << r.errorOutput;
    EXPECT_EQ(testsupport::readFile(home / "joined.txt"), "ab\n");
    EXPECT_EQ(testsupport::readFile(home / "pattern.txt"), "\u2591\n") << "code page 437 becomes UTF-8";
    EXPECT_NE(r.snapshotText("more").find("Menu text"), std::string::npos) << "back in the submenu";
}

TEST_P(LaunchSession, AHundredLaunchesLeaveOneProcessAndTheSameOpenFiles) {
    // Five Downs select item 6. It stays selected after each return, so every further Enter
    // launches it again.
    std::string keys = "x<Down><Down><Down><Down><Down>";
    for (int i = 0; i < 100; ++i) keys += "<Enter>";
    const auto r = run(keys);
    EXPECT_EQ(r.status, 3) << r.errorOutput;
    const auto pids = fileLines(home / "pids.txt");
    const auto fds = fileLines(home / "fds.txt");
    // The line counts come first, because a file with a single line would also give a set of size
    // 1 below.
    ASSERT_EQ(pids.size(), 100u);
    ASSERT_EQ(fds.size(), 100u);
    // exec keeps the process number, so a hundred equal entries mean that no launch started a
    // nested WFRN. A descriptor left open by each launch would likewise make the entries in
    // fds.txt differ.
    EXPECT_EQ(std::set<std::string>(pids.begin(), pids.end()).size(), 1u)
            << "every batch ran in the one process that started as WFRN";
    EXPECT_EQ(std::set<std::string>(fds.begin(), fds.end()).size(), 1u)
            << "no file stays open across launches";
}

}  // namespace
