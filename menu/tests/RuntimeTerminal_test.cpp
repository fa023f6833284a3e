// WFRN on a real terminal: a tmux pane of 80x25 shows the main menu and takes keys.
#include "RuntimeSupport.h"
#include "tests/support/TmuxTerminal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(RuntimeTerminal, ShowsTheMainMenuInATerminal) {
    if (!testsupport::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    const fs::path home = testsupport::makeMenuHome("runtime.menu");
    testsupport::TmuxTerminal pane("PC_CONSOLE=term ./WFRN d 2>&1; echo \"ended $?\"; sleep 60", home);
    // Until the program has taken over the terminal (its alternate screen is on) or ended.
    auto takenOver = [&] { return pane.format("#{alternate_on}") == "1"; };
    if (!testsupport::eventually(
                [&] { return takenOver() || pane.screen().find("ended") != std::string::npos; }) ||
        !takenOver()) {
        const std::string screen = pane.screen();
        if (screen.find("terminal backend is not built") != std::string::npos) {
            GTEST_SKIP() << "the terminal backend is not built yet";
        }
        FAIL() << "WFRN did not take over the terminal:\n" << screen;
    }
    // The first start of the day waits on a blank screen for a key.
    pane.sendKeys({"x"});
    EXPECT_TRUE(pane.waitForText("Runtime Test"));
    std::string screen = pane.screen();
    EXPECT_NE(screen.find("\u25c4 Wayfinder \u25ba"), std::string::npos) << screen;
    EXPECT_NE(screen.find("  1  Say hello"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Use \u2191 or \u2193 and <Enter> to Select"), std::string::npos) << screen;
    EXPECT_NE(screen.find("<F3> Shell"), std::string::npos) << screen;
    // Down into the 5-item menu and back with Esc.
    pane.sendKeys({"2"});
    EXPECT_TRUE(pane.waitForText("Your Title Here"));
    screen = pane.screen();
    EXPECT_NE(screen.find("Press <ESC> for Previous Menu"), std::string::npos) << screen;
    pane.sendKeys({"Escape"});
    EXPECT_TRUE(pane.waitForText("Runtime Test"));
    screen = pane.screen();
    EXPECT_NE(screen.find("  3  Nine things"), std::string::npos) << screen;
    EXPECT_EQ(runtimetest::trailLines(home).size(), 4u);
}

}  // namespace
