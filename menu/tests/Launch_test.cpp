// processCommandLine on the headless console: the markers, the boxes, the prompts and the
// parameters, line by line as launchItem hands them over.
#include "LaunchSupport.h"

#include "menu/Launch.h"
#include "menu/LaunchBatch.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using launchtest::rowText;
using menu::LineVerdict;

// Code page 437 markers as they stand in a compiled menu file.
const std::string open = "\xB5";      // 181
const std::string close = "\xC6";     // 198
const std::string input = "\xFB";     // 251
const std::string noReturn = "\xEA";  // 234
// The markers are joined with + instead of being written into the text: in "\xEBecho" the letters
// e and c would be read as more hex digits of the escape.
const std::string alert = "\xEB";     // 235

// What one call of processCommandLine has to return, and the text it has to leave in the line.
struct Step {
    LineVerdict verdict;
    std::string line;  // as it is written (only checked for write and writeJoined)
};

// One launch: lines and expected run side by side, while keys holds everything typed during the
// whole case, in the order the prompts read it.
struct Case {
    std::string what;
    std::vector<std::string> lines;
    std::string keys;
    std::vector<Step> expected;
    // The number of the parameter is the key of the map, so {1, "v"} makes %1 stand for v before
    // the first line is processed.
    std::map<int, std::string> given{};  // parameters with a value before the launch
};

// In the quoting rows a quote inside a quoted word is written by closing the word, adding an
// escaped quote and opening it again, so it's becomes 'it'\''s'. Between double quotes the value a
// "b" $HOME becomes a \"b\" \$HOME, since the quotes around it are already there. A word without
// special characters, such as report.txt, stays bare.
const std::vector<Case> cases = {
        {"a prompt for %1, then the line that uses it",
         {open + "File to edit?" + close + "%1", "edit %1"},
         "report.txt<Enter>",
         {{LineVerdict::skip, ""}, {LineVerdict::write, "edit report.txt"}}},
        {"the input marker after the close marker",
         {"copy " + open + "Source file?" + close + input + " a:"},
         "notes.txt<Enter>",
         {{LineVerdict::write, "copy notes.txt a:"}}},
        {"a message box and a key", {open + "Insert disk 2" + close}, "k", {{LineVerdict::skip, ""}}},
        {"';' joins the line to the next", {"dir;"}, "", {{LineVerdict::writeJoined, "dir;"}}},
        {"';;' stands for one ';'", {"echo a;;"}, "", {{LineVerdict::write, "echo a;"}}},
        {"a '%' without a digit stays",
         {"echo 100%", "echo %x and %1"},
         "",
         {{LineVerdict::write, "echo 100%"}, {LineVerdict::write, "echo %x and %1"}}},
        {"the no-return marker drops the line", {"prog " + noReturn}, "", {{LineVerdict::noReturn, ""}}},
        {"the alert marker is removed", {alert + "echo hi"}, "", {{LineVerdict::write, "echo hi"}}},
        {"%2 is asked once and filled in everywhere after",
         {open + "Name?" + close + "%2", "echo %2", "cat %2.txt %2"},
         "ann<Enter>",
         {{LineVerdict::skip, ""},
          {LineVerdict::write, "echo ann"},
          {LineVerdict::write, "cat ann.txt ann"}}},
        {"a parameter without a prompt line is asked in a box of its own, and the line is kept",
         {"edit %1", "edit %1"},
         "x<Enter>",
         {{LineVerdict::write, "edit x"}, {LineVerdict::write, "edit x"}}},
        {"each parameter of such a line is asked",
         {"cp %1 %2"},
         "a<Enter>b<Enter>",
         {{LineVerdict::write, "cp a b"}}},
        {"Esc in such a box cancels", {"edit %1"}, "ab<Esc>", {{LineVerdict::cancel, ""}}},
        {"an empty answer counts as given",
         {open + "Options?" + close + "%3", "ls %3 -l"},
         "<Enter>",
         {{LineVerdict::skip, ""}, {LineVerdict::write, "ls  -l"}}},
        {"Esc in a parameter prompt cancels",
         {open + "Name?" + close + "%1"},
         "ab<Esc>",
         {{LineVerdict::cancel, ""}}},
        {"Esc at an input marker cancels",
         {"copy " + open + "Source?" + close + input + " a:"},
         "<Esc>",
         {{LineVerdict::cancel, ""}}},
        {"a close marker alone opens the box at the start of the line",
         {"Think first" + close},
         "k",
         {{LineVerdict::skip, ""}}},
        {"text in front of the box is kept for the input line",
         {"grep -il " + open + "Find?" + close + input + " *"},
         "needle<Enter>",
         {{LineVerdict::write, "grep -il needle *"}}},
        // Typed values are quoted for the shell.
        {"a parameter holding shell syntax is one quoted word",
         {open + "Name?" + close + "%1", "echo %1 > said.txt"},
         "; touch X<Enter>",
         {{LineVerdict::skip, ""}, {LineVerdict::write, "echo '; touch X' > said.txt"}}},
        {"inside double quotes only what breaks out is escaped",
         {"echo \"%1\""},
         "",
         {{LineVerdict::write, "echo \"a \\\"b\\\" \\$HOME\""}},
         {{1, "a \"b\" $HOME"}}},
        {"a typed input holding a quote",
         {"cat " + open + "File?" + close + input},
         "it's<Enter>",
         {{LineVerdict::write, "cat 'it'\\''s'"}}},
        {"a typed input is not scanned for parameters",
         {"echo " + open + "Text?" + close + input + " %1"},
         "50%1<Enter>",
         {{LineVerdict::write, "echo 50%1 v"}},
         {{1, "v"}}},
        {"a value holding its own marker is filled in once",
         {"echo %1 %2"},
         "",
         {{LineVerdict::write, "echo '%1 %2' two"}},
         {{1, "%1 %2"}, {2, "two"}}},
        {"a prompt whose parameter is already given writes nothing",
         {"rm -f " + open + "Remove which?" + close + "%1"},
         "",
         {{LineVerdict::skip, ""}},
         {{1, "old.txt"}}},
};

// The lines of a case share one state, so an answer given at the first is still known at the next.
// Each case starts with a new state and a fresh screen.
TEST(LaunchCommandLine, Table) {
    for (const Case& c : cases) {
        launchtest::freshScreen();
        menu::RuntimeState state = launchtest::stateWithMenu(3, 2);
        for (const auto& [n, value] : c.given) {
            // Value and flag are set together. The flag is what tells an empty answer from no
            // answer, so an empty value alone could not show that the parameter was given.
            state.launch.params[n] = value;
            state.launch.asked[n] = true;
        }
        // All keys are queued before the first line, because nothing can type while
        // processCommandLine is waiting.
        launchtest::typeKeys(c.keys);
        // The loop below indexes expected by the line number, so unequal lengths have to end the
        // test here.
        ASSERT_EQ(c.lines.size(), c.expected.size()) << c.what;
        for (std::size_t k = 0; k < c.lines.size(); ++k) {
            // processCommandLine rewrites its argument, and the table is constant, so it gets a
            // copy.
            std::string line = c.lines[k];
            const LineVerdict verdict = menu::processCommandLine(state, line);
            EXPECT_EQ(verdict, c.expected[k].verdict) << c.what << ", line " << k + 1;
            // For the other verdicts the line is not written to the batch, and what is left in it
            // is not checked.
            if (verdict == LineVerdict::write || verdict == LineVerdict::writeJoined) {
                EXPECT_EQ(line, c.expected[k].line) << c.what << ", line " << k + 1;
            }
        }
        // A key left over means that a prompt the case counts on did not open or closed too early.
        EXPECT_EQ(launchtest::keysLeft(), 0u) << c.what << ": every key read, no prompt asked twice";
    }
}

TEST(LaunchCommandLine, ABoxSitsUnderTheSelectedItemAndTheScreenComesBack) {
    launchtest::busyScreen();
    // The picture is taken before the box opens, on a screen full of text, so that a spot not put
    // back would show.
    const auto before = launchtest::screen();
    menu::RuntimeState state = launchtest::stateWithMenu(3, 2);
    launchtest::typeKeys("k");
    std::string line = open + "Insert disk 2" + close;
    EXPECT_EQ(menu::processCommandLine(state, line), LineVerdict::skip);
    // 3 items: the menu box starts on row 10, item 2 is on row 12; a box of width 50 is centred.
    EXPECT_EQ(state.launch.r1, 12);
    // The left edge is 39 - 50 / 2 = 14, and the right edge 14 + 50 + 3 = 67. The rows 12 to 14
    // hold the frame and one line of text.
    EXPECT_EQ(state.launch.c1, 14);
    EXPECT_EQ(state.launch.r2, 14);
    EXPECT_EQ(state.launch.c2, 67);
    EXPECT_TRUE(launchtest::sameScreenApartFromStatus(launchtest::screen(), before))
            << "the area under the box is put back";
}

TEST(LaunchCommandLine, BoxWidthFollowsALongMessageAndStopsAtTheScreenEdge) {
    // The last of nine items is selected, the lowest place the box can get: the menu starts on row
    // 7, and 7 + 9 = 16.
    menu::RuntimeState state = launchtest::stateWithMenu(9, 9);
    const menu::PromptBox wide = menu::promptBoxFor(state, 61);
    EXPECT_EQ(wide.r1, 16);       // 9 items: top is row 7
    EXPECT_EQ(wide.c1, 39 - 30);  // 61 / 2 = 30.5, to the even neighbour
    // The right edge is the left edge plus the width plus 3, so 9 + 61 + 3 = 73, by the same sum
    // as for the box of width 50.
    EXPECT_EQ(wide.c2, 9 + 61 + 3);
    // Centring 200 columns would put the left edge at 39 - 100 = -61. The box is held at column 2
    // instead and its width cut to fit the 80 columns.
    const menu::PromptBox widest = menu::promptBoxFor(state, 200);
    EXPECT_EQ(widest.c1, 2);
    EXPECT_EQ(widest.c2 + 1, 80) << "the shadow ends at the last column";
}

TEST(LaunchCommandLine, AMessageWithADigitWaitsThatManySeconds) {
    launchtest::freshScreen();
    menu::RuntimeState state = launchtest::stateWithMenu(3, 1);
    // The digit after the close marker is the time to wait and not part of a command, so the
    // verdict is still skip.
    std::string line = open + "Insert disk 2" + close + "5";
    const double start = console::clockSeconds();
    EXPECT_EQ(menu::processCommandLine(state, line), LineVerdict::skip);
    const double waited = console::clockSeconds() - start;
    // No key is queued, so time alone ends the wait. The lower limit is exact, and the upper one
    // leaves half a second for drawing and polling.
    EXPECT_GE(waited, 5.0);
    EXPECT_LT(waited, 5.5);
}

TEST(LaunchCommandLine, AMessageBoxWaitsForAKeyOnlyWhenItEndsTheLine) {
    launchtest::freshScreen();
    menu::RuntimeState state = launchtest::stateWithMenu(3, 1);
    std::string line = open + "Insert disk 2" + close;
    // With the close marker at the end of the line a key is needed, and it has to be queued before
    // the call.
    launchtest::typeKeys("k");
    EXPECT_EQ(menu::processCommandLine(state, line), LineVerdict::skip);
    EXPECT_EQ(launchtest::keysLeft(), 0u) << "the key ends the pause";
    const double start = console::clockSeconds();
    // This line ends in 'w', so there is no key to wait for, and none is queued. The text behind
    // the box is dropped along with the line.
    line = open + "Insert disk 2" + close + " now";
    EXPECT_EQ(menu::processCommandLine(state, line), LineVerdict::skip);
    EXPECT_LT(console::clockSeconds() - start, 1.0) << "a last character that is no digit waits 0 seconds";
}

TEST(LaunchCommandLine, EscInAParameterPromptForgetsAllParameters) {
    launchtest::freshScreen();
    menu::RuntimeState state = launchtest::stateWithMenu(3, 1);
    // Parameter 3 has a value and its flag, parameter 4 the flag alone, and parameter 1 is the one
    // being asked. Cancelling has to clear all three kinds.
    state.launch.params[3] = "kept?";
    state.launch.asked[3] = true;
    state.launch.asked[4] = true;
    launchtest::typeKeys("<Esc>");
    std::string line = open + "Name?" + close + "%1";
    EXPECT_EQ(menu::processCommandLine(state, line), LineVerdict::cancel);
    // Parameters are numbered from 1 to 9, like the digits after '%', and the arrays are indexed
    // by that number directly.
    for (int n = 1; n <= 9; ++n) {
        EXPECT_EQ(state.launch.params[n], "") << n;
        EXPECT_FALSE(state.launch.asked[n]) << n;
    }
}

TEST(LaunchCommandLine, AParameterWithoutAPromptLineIsAskedInABoxUnderTheItem) {
    launchtest::freshScreen();
    launchtest::busyScreen();
    const auto before = launchtest::screen();
    menu::RuntimeState state = launchtest::stateWithMenu(3, 2);
    launchtest::typeKeys("abc<Enter>");
    // No markers stand in this line, so the question comes from the '%4' itself and the line goes
    // on to be written with the answer in it.
    std::string line = "edit %4";
    EXPECT_EQ(menu::processCommandLine(state, line), LineVerdict::write);
    EXPECT_EQ(line, "edit abc");
    // The line has no message, so the expected place is worked out for a message of length 0.
    const menu::PromptBox box = menu::promptBoxFor(state, 0);
    EXPECT_EQ(state.launch.r1, box.r1) << "the box of a prompt, under the selected item";
    EXPECT_EQ(state.launch.c1, box.c1);
    EXPECT_TRUE(launchtest::sameScreen(launchtest::screen(), before)) << "the box is taken away again";
}

TEST(LaunchCommandLine, TheLastInputIsOfferedAgainAtTheNextInputMarker) {
    launchtest::freshScreen();
    menu::RuntimeState state = launchtest::stateWithMenu(3, 1);
    // The first prompt reads one. The second starts with that text, End moves behind it and +two
    // is added, which gives one+two. With nothing offered the answer would be +two.
    launchtest::typeKeys("one<Enter><End>+two<Enter>");
    std::string first = "a " + open + "Q?" + close + input;
    std::string second = "b " + open + "Q?" + close + input;
    EXPECT_EQ(menu::processCommandLine(state, first), LineVerdict::write);
    EXPECT_EQ(menu::processCommandLine(state, second), LineVerdict::write);
    EXPECT_EQ(first, "a one");
    EXPECT_EQ(second, "b one+two");
}

}  // namespace
