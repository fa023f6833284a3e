// WFRN on a real terminal: a tmux pane of 80x25 shows the main menu and takes keys.
#include "RuntimeSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace {

std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
        ::pclose(pipe);
    }
    return text;
}

class TmuxPane {
public:
    explicit TmuxPane(const std::string& command) : socket_("wfrn-test-" + std::to_string(::getpid())) {
        started_ =
                std::system((tmux() + " new-session -d -s wfrn -x 80 -y 25 '" + command + "'").c_str()) == 0;
    }
    ~TmuxPane() { std::system((tmux() + " kill-server 2>/dev/null").c_str()); }
    bool started() const { return started_; }
    std::string screen() const { return output(tmux() + " capture-pane -p -t wfrn"); }
    void keys(const std::string& names) const {
        std::system((tmux() + " send-keys -t wfrn " + names).c_str());
    }
    // The screen once it shows `text`, or after a generous time without it.
    std::string waitFor(const std::string& text) const {
        std::string shown;
        for (int i = 0; i < 200; ++i) {
            shown = screen();
            if (shown.find(text) != std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return shown;
    }
    // Waits until the program has taken over the terminal (its alternate screen is on) or ended;
    // true for the first.
    bool waitForTakeOver() const {
        for (int i = 0; i < 200; ++i) {
            if (output(tmux() + " display -p -t wfrn '#{alternate_on}'").starts_with("1")) return true;
            if (screen().find("ended") != std::string::npos) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

private:
    std::string tmux() const { return "tmux -L " + socket_; }
    std::string socket_;
    bool started_ = false;
};

TEST(RuntimeTerminal, ShowsTheMainMenuInATerminal) {
    if (std::system("command -v tmux >/dev/null 2>&1") != 0) GTEST_SKIP() << "tmux is not installed";
    const fs::path home = runtimetest::makeHome();
    const TmuxPane pane("cd " + home.string() +
                        " && PC_CONSOLE=term ./WFRN d 2>&1; echo \"ended $?\"; sleep 60");
    ASSERT_TRUE(pane.started());
    if (!pane.waitForTakeOver()) {
        const std::string screen = pane.screen();
        if (screen.find("terminal backend is not built") != std::string::npos) {
            GTEST_SKIP() << "the terminal backend is not built yet";
        }
        FAIL() << "WFRN did not take over the terminal:\n" << screen;
    }
    // The first start of the day waits on a blank screen for a key.
    pane.keys("x");
    std::string screen = pane.waitFor("Runtime Test");
    EXPECT_NE(screen.find("\u25c4 Wayfinder \u25ba"), std::string::npos) << screen;
    EXPECT_NE(screen.find("  1  Say hello"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Use \u2191 or \u2193 and <Enter> to Select"), std::string::npos) << screen;
    EXPECT_NE(screen.find("<F3> Shell"), std::string::npos) << screen;
    // Down into the 5-item menu and back with Esc.
    pane.keys("2");
    screen = pane.waitFor("Your Title Here");
    EXPECT_NE(screen.find("Press <ESC> for Previous Menu"), std::string::npos) << screen;
    pane.keys("Escape");
    screen = pane.waitFor("Runtime Test");
    EXPECT_NE(screen.find("  3  Nine things"), std::string::npos) << screen;
    EXPECT_EQ(runtimetest::trailLines(home).size(), 4u);
}

}  // namespace
