// What the user of a real terminal sees of the runtime: failed starts, the screens printed before
// the terminal is handed to a command interpreter, the parameter box, the wait after a failed
// program and the bell. WFRN runs in a tmux pane with bash and with dash as the user's shell.
#include "LaunchSupport.h"

#include "console/term/tests/TmuxTerminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using launchtest::fileText;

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
        if (!termtest::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        if (!fs::exists(GetParam())) GTEST_SKIP() << GetParam() << " is not installed";
        home = launchtest::makeLaunchHome("screens.menu");
    }
    void TearDown() override {
        pane.reset();
        std::error_code error;
        if (!home.empty()) fs::remove_all(home, error);
    }

    // Runs `program` in a pane with the shell under test as SHELL, from `folder` of the home
    // folder, then prints "ended" and the status; `env` are settings in front of it.
    void start(const std::string& program, const std::string& env = "", const std::string& folder = ".") {
        pane = std::make_unique<termtest::TmuxTerminal>(
                "cd " + folder + " && env -u COMSPEC SHELL=" + GetParam() + " PC_CONSOLE=term " + env + " " +
                        program + "; echo \"ended $?\"; exec sleep 600",
                home);
    }
    // WFRN of the home folder, at its main menu after the day's first start.
    void startAtMenu(const std::string& arguments = "", const std::string& env = "") {
        start("./WFRN " + arguments, env);
        ASSERT_TRUE(termtest::eventually([&] { return takenOver(); })) << pane->screen();
        pane->sendKeys({"x"});  // the day's first start waits for a key
        ASSERT_TRUE(menuShown()) << pane->screen();
    }
    bool takenOver() { return pane->format("#{alternate_on}") == "1"; }
    bool ended() { return pane->screen().find("ended ") != std::string::npos; }
    bool menuShown() {
        return termtest::eventually(
                [&] { return takenOver() && pane->screen().find("Screens Test") != std::string::npos; });
    }

    fs::path home;
    std::unique_ptr<termtest::TmuxTerminal> pane;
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
        // The day's first start waits for a key before the main menu is looked for.
        for (const char* shown : {"", "to return to DOS"}) {
            ASSERT_TRUE(pane->waitForText(shown)) << pane->screen();
            if (ended()) break;
            pane->sendKeys({"x"});
        }
        ASSERT_TRUE(termtest::eventually([&] { return ended(); })) << pane->screen();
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
    ASSERT_TRUE(termtest::eventually([&] { return fs::exists(home / "param.txt"); })) << pane->screen();
    EXPECT_TRUE(menuShown()) << pane->screen();
    EXPECT_EQ(fileText(home / "param.txt"), "forty two\n");
}

TEST_P(TerminalScreens, ARefusedPasswordAndTheExitDialogRingTheBellUnlessSilent) {
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "option N" : "with sound");
        pane.reset();
        fs::remove_all(home);
        home = launchtest::makeLaunchHome("lock.menu");
        const fs::path output = home / "output.bin";
        start("./WFRN" + std::string(silent ? " n" : ""));
        pane->recordOutput(output);
        ASSERT_TRUE(termtest::eventually([&] { return takenOver(); })) << pane->screen();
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
            const std::string sent = fileText(output);
            const std::size_t first = sent.find("Enter Password");
            return first != std::string::npos && sent.find("Enter Password", first + 1) != std::string::npos;
        };
        ASSERT_TRUE(termtest::eventually(asked)) << pane->screen();
        const std::string sent = fileText(output);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), '\a'), silent ? 0 : 2);
    }
}

}  // namespace
