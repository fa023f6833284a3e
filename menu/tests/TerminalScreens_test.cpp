// What the user of a real terminal sees of the runtime: failed starts, the screens printed before
// the terminal is handed to a command interpreter, the parameter box, the wait after a failed
// program and the bell. WFRN runs in a tmux pane with bash and with dash as the user's shell.
#include "LaunchSupport.h"
#include "tests/support/MenuSession.h"

#include "tests/support/TmuxTerminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// True when the screen shows `text`, perhaps wrapped at the terminal's edge (where a blank at
// the edge is not kept): compared without blanks and line ends.
bool showsWrapped(std::string screen, std::string text) {
    for (std::string* s : {&screen, &text}) std::erase_if(*s, [](char c) { return c == ' ' || c == '\n'; });
    return screen.find(text) != std::string::npos;
}

class TerminalScreens : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!testsupport::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        if (!fs::exists(GetParam())) GTEST_SKIP() << GetParam() << " is not installed";
        home = testsupport::makeMenuHome("screens.menu");
    }
    void TearDown() override {
        pane.reset();
        std::error_code error;
        if (!home.empty()) fs::remove_all(home, error);
    }

    // Runs `program` in a pane with the shell under test as SHELL, from `folder` of the home
    // folder, then prints "ended" and the status; `env` are settings in front of it.
    void start(const std::string& program, const std::string& env = "", const std::string& folder = ".") {
        pane = std::make_unique<testsupport::TmuxTerminal>(
                "cd " + folder + " && env -u COMSPEC SHELL=" + GetParam() + " PC_CONSOLE=term " + env + " " +
                        program + "; echo \"ended $?\"; exec sleep 600",
                home);
    }
    // WFRN of the home folder, at its main menu after the day's first start.
    void startAtMenu(const std::string& arguments = "", const std::string& env = "") {
        start("./WFRN " + arguments, env);
        ASSERT_TRUE(testsupport::eventually([&] { return takenOver(); })) << pane->screen();
        pane->sendKeys({"x"});  // the day's first start waits for a key
        ASSERT_TRUE(menuShown()) << pane->screen();
    }
    bool takenOver() { return pane->format("#{alternate_on}") == "1"; }
    bool ended() { return pane->screen().find("ended ") != std::string::npos; }
    bool menuShown() {
        return testsupport::eventually(
                [&] { return takenOver() && pane->screen().find("Screens Test") != std::string::npos; });
    }

    fs::path home;
    std::unique_ptr<testsupport::TmuxTerminal> pane;
};

INSTANTIATE_TEST_SUITE_P(Shells, TerminalScreens, testing::Values("/bin/bash", "/bin/dash"),
                         [](const auto& info) { return fs::path(info.param).filename().string(); });

TEST_P(TerminalScreens, AFailedStartLeavesItsMessageAndStatusOne) {
    struct Case {
        const char* name;
        const char* folder;
        std::string message;
    };
    const fs::path elsewhere = home / "elsewhere";
    fs::create_directories(elsewhere);
    for (const Case& c : {Case{"not started from its home folder", "elsewhere",
                               "Please start Wayfinder Runtime from its home directory: WFRN is not in " +
                                       elsewhere.string()},
                          Case{"no main menu", ".",
                               "Please build all with Wayfinder before using runtime version "
                               "(MENU.WFM is not in the home directory)"}}) {
        SCOPED_TRACE(c.name);
        if (c.folder == std::string(".")) fs::remove(home / "MENU.WFM");
        start((home / "WFRN").string(), "", c.folder);
        ASSERT_TRUE(testsupport::eventually([&] { return takenOver(); })) << pane->screen();
        // The day's first start waits for a key before the main menu is looked for.
        if (c.folder == std::string(".")) pane->sendKeys({"x"});
        ASSERT_TRUE(pane->waitForText("ny key to return to DOS")) << pane->screen();
        pane->sendKeys({"x"});
        ASSERT_TRUE(testsupport::eventually([&] { return ended(); })) << pane->screen();
        const std::string screen = pane->screen();
        EXPECT_TRUE(showsWrapped(screen, "WFRN: " + c.message)) << screen;
        EXPECT_NE(screen.find("ended 1"), std::string::npos) << screen;
    }
}

TEST_P(TerminalScreens, AParameterWithoutAPromptIsAskedInABoxAndItsLineRuns) {
    startAtMenu();
    pane->sendKeys({"Enter"});  // item 1: echo %4 > param.txt
    ASSERT_TRUE(pane->waitForText("Parameter 4?")) << pane->screen();
    const std::string screen = pane->screen();
    // The question in the first row of a box framed by the menu, the field under it.
    EXPECT_EQ(screen.find("Parameter 4?"), screen.find("  Parameter 4?") + 2) << screen;
    pane->sendKeys({"-l", "forty two"});
    pane->sendKeys({"Enter"});
    ASSERT_TRUE(testsupport::eventually([&] { return fs::exists(home / "param.txt"); })) << pane->screen();
    EXPECT_TRUE(menuShown()) << pane->screen();
    EXPECT_EQ(testsupport::readFile(home / "param.txt"), "forty two\n");
}

TEST_P(TerminalScreens, AFailedProgramWaitsForEnterBeforeTheMenuComesBack) {
    struct Case {
        const char* item;
        int status;           // of the item's last command
        const char* message;  // the program's own, still on the screen
    };
    startAtMenu();
    for (const Case& c : {Case{"2", 127, "not found"}, Case{"3", 3, ""}}) {
        SCOPED_TRACE(c.item);
        pane->sendKeys({c.item});
        const std::string wait = "The program ended with status " + std::to_string(c.status) +
                                 ". Press Enter to return to the menu.";
        ASSERT_TRUE(pane->waitForScreen([&](const std::string& s) { return showsWrapped(s, wait); }))
                << pane->screen();
        // The message may wrap: the batch's path before it is as long as the scratch folder's.
        EXPECT_TRUE(showsWrapped(pane->screen(), c.message)) << pane->screen();
        EXPECT_FALSE(takenOver());
        pane->sendKeys({"Enter"});
        ASSERT_TRUE(menuShown()) << pane->screen();
    }
    EXPECT_EQ(testsupport::readFile(home / "three.txt"), "ran\n");
    // A program that succeeds comes back at once, twice in a row.
    for (const char* expected : {"ok\n", "ok\nok\n"}) {
        pane->sendKeys({"4"});
        ASSERT_TRUE(
                testsupport::eventually([&] { return testsupport::readFile(home / "ok.txt") == expected; }));
        ASSERT_TRUE(menuShown()) << pane->screen();
    }
}

// The runtime asks the terminal whether it repeats characters (REP) without waiting for the
// answer, and passes the answer on: the runtime that the launch batch starts again asks nothing.
TEST_P(TerminalScreens, TheRepeatAnswerIsCarriedAcrossALaunch) {
    const fs::path output = home / "output.bin";
    start("sh -c 'while [ ! -f go ]; do sleep 0.02; done; exec ./WFRN'", "TERM=xterm-256color");
    pane->recordOutput(output);
    std::ofstream(home / "go") << "";
    ASSERT_TRUE(testsupport::eventually([&] { return takenOver(); })) << pane->screen();
    pane->sendKeys({"x"});
    ASSERT_TRUE(menuShown()) << pane->screen();
    for (const char* expected : {"ok\n", "ok\nok\n"}) {
        pane->sendKeys({"4"});
        ASSERT_TRUE(
                testsupport::eventually([&] { return testsupport::readFile(home / "ok.txt") == expected; }));
        ASSERT_TRUE(menuShown()) << pane->screen();
    }
    ASSERT_TRUE(testsupport::eventually(
            [&] { return testsupport::readFile(output).find("Screens Test") != std::string::npos; }));
    const std::string sent = testsupport::readFile(output);
    std::size_t positions = 0;
    for (std::size_t at = sent.find("\x1b[6n"); at != std::string::npos; at = sent.find("\x1b[6n", at + 1))
        ++positions;
    EXPECT_EQ(positions, 2u) << "one question (two cursor positions) in three starts";
    EXPECT_EQ(pane->screen().find("[1;"), std::string::npos) << "no answer shown as text";
}

// The notice the runtime prints itself before the shell: with option S, for an interpreter that
// takes no start file, and when the shell batch cannot be written (with the reason above it).
TEST_P(TerminalScreens, TheShellNoticeIsOnTheScreenTheShellGets) {
    const std::vector<std::string> notice = {"Please do not load or unload Ram resident",
                                             "programs while in Wayfinder Shell", "Type Exit to return"};
    struct Case {
        const char* name;
        std::string arguments;
        std::string shell;  // SHELL for the runtime, "" for the shell under test
        bool batchIsAFolder;
        std::vector<std::string> firstRows;
    };
    std::vector<std::string> withReason = {
            "$$HELL.bat cannot be written in the home folder: is a folder, not a file"};
    withReason.insert(withReason.end(), notice.begin(), notice.end());
    for (const Case& c : {Case{"option S", "s", "", false, notice},
                          Case{"an interpreter without a start file", "", "zsh", false, notice},
                          Case{"no shell batch", "", "", true, withReason}}) {
        SCOPED_TRACE(c.name);
        pane.reset();
        fs::remove_all(home);
        home = testsupport::makeMenuHome("screens.menu");
        if (c.batchIsAFolder) fs::create_directory(home / "$$HELL.bat");
        std::string env;
        if (!c.shell.empty()) {
            // A stand-in named like a shell that takes no start file, running the shell under test.
            fs::create_directories(home / "fake");
            std::ofstream(home / "fake" / c.shell) << "#!/bin/sh\nexec " << GetParam() << " -i\n";
            fs::permissions(home / "fake" / c.shell, fs::perms::owner_all);
            env = "SHELL=" + (home / "fake" / c.shell).string();
        }
        startAtMenu(c.arguments, env);
        pane->sendKeys({"F3"});
        ASSERT_TRUE(testsupport::eventually([&] { return !takenOver(); })) << pane->screen();
        ASSERT_TRUE(pane->waitForText(notice.back())) << pane->screen();
        // The shell's prompt comes under the notice: something to type at.
        pane->sendKeys({"-l", "echo sh''ell here"});
        pane->sendKeys({"Enter"});
        ASSERT_TRUE(pane->waitForText("shell here\n")) << pane->screen();
        const std::string screen = pane->screen();
        std::vector<std::string> rows;
        for (std::size_t at = 0; rows.size() < c.firstRows.size() && at < screen.size();) {
            const std::size_t end = screen.find('\n', at);
            rows.push_back(screen.substr(at, end - at));
            at = end == std::string::npos ? screen.size() : end + 1;
        }
        EXPECT_EQ(rows, c.firstRows) << screen;
        pane->sendKeys({"-l", "exit"});
        pane->sendKeys({"Enter"});
        EXPECT_TRUE(menuShown()) << pane->screen();
    }
}

// The clock check asks on the terminal's own screen, where the date and time commands run.
TEST_P(TerminalScreens, TheClockCheckAsksAboveTheDateAndTime) {
    const char* library = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
    if (!fs::exists(library)) GTEST_SKIP() << "faketime is not installed";
    // The library itself, not the faketime wrapper, whose semaphores are named by process id.
    // Preloaded, it comes before the sanitizers' runtime, which would refuse to start.
    start("./WFRN", std::string("LD_PRELOAD=") + library +
                            " FAKETIME='@1980-01-01 00:00:10' ASAN_OPTIONS=verify_asan_link_order=0");
    ASSERT_TRUE(pane->waitForText("Current date is")) << pane->screen();
    EXPECT_FALSE(takenOver());
    const std::string screen = pane->screen();
    EXPECT_TRUE(
            screen.starts_with("Please set the date & Time or press enter to skip\n"
                               "Current date is Tue 01-01-1980\n"))
            << screen;
    pane->sendKeys({"Enter"});
    ASSERT_TRUE(pane->waitForText("Current time is 00:00:1")) << pane->screen();
    EXPECT_TRUE(
            pane->screen().starts_with("Please set the date & Time or press enter to skip\n"
                                       "Current date is Tue 01-01-1980\n"))
            << "the time is asked under the date: " << pane->screen();
    pane->sendKeys({"Enter"});
    ASSERT_TRUE(testsupport::eventually([&] { return takenOver(); })) << pane->screen();
    pane->sendKeys({"x"});  // the day's first start
    EXPECT_TRUE(menuShown()) << pane->screen();
}

// Started from a shell with job control, Ctrl+Z at the clock check stops nothing: the check goes
// on to the time when Enter is pressed, instead of the terminal hanging.
TEST_P(TerminalScreens, CtrlZAtTheClockCheckStopsNothing) {
    const char* library = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
    if (!fs::exists(library)) GTEST_SKIP() << "faketime is not installed";
    start("bash --norc --noprofile -i -c ./WFRN", std::string("LD_PRELOAD=") + library +
                                                          " FAKETIME='@1980-01-01 00:00:10'"
                                                          " ASAN_OPTIONS=verify_asan_link_order=0");
    ASSERT_TRUE(pane->waitForText("Current date is")) << pane->screen();
    pane->sendBytes("\x1a");
    pane->sendKeys({"Enter"});
    ASSERT_TRUE(pane->waitForText("Current time is 00:00:1")) << pane->screen();
    pane->sendBytes("\x1a");
    pane->sendKeys({"Enter"});
    ASSERT_TRUE(testsupport::eventually([&] { return takenOver(); })) << pane->screen();
    pane->sendKeys({"x"});
    EXPECT_TRUE(menuShown()) << pane->screen();
    EXPECT_FALSE(ended());
}

TEST_P(TerminalScreens, ARefusedPasswordAndTheExitDialogRingTheBellUnlessSilent) {
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "option N" : "with sound");
        pane.reset();
        fs::remove_all(home);
        home = testsupport::makeMenuHome("lock.menu");
        const fs::path output = home / "output.bin";
        start("./WFRN" + std::string(silent ? " n" : ""));
        pane->recordOutput(output);
        ASSERT_TRUE(testsupport::eventually([&] { return takenOver(); })) << pane->screen();
        pane->sendKeys({"x"});
        ASSERT_TRUE(pane->waitForText("Locked item")) << pane->screen();
        pane->sendKeys({"Down", "Enter"});
        ASSERT_TRUE(pane->waitForText("Enter Password")) << pane->screen();
        pane->sendKeys({"-l", "wrong"});
        pane->sendKeys({"Enter"});
        ASSERT_TRUE(pane->waitForScreen([](const std::string& s) {
            return s.find("Enter Password") == s.npos;
        })) << pane->screen();
        pane->sendKeys({"F5"});
        ASSERT_TRUE(pane->waitForText("Exit To DOS?")) << pane->screen();
        // The exit dialog's alert is over once it asks for the master password.
        const auto asked = [&] {
            const std::string sent = testsupport::readFile(output);
            const std::size_t first = sent.find("Enter Password");
            return first != std::string::npos && sent.find("Enter Password", first + 1) != std::string::npos;
        };
        ASSERT_TRUE(testsupport::eventually(asked)) << pane->screen();
        const std::string sent = testsupport::readFile(output);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), '\a'), silent ? 0 : 2);
    }
}

}  // namespace
