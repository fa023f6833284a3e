// Pictures only for a terminal that says it can show them: a program on a pseudo-terminal that
// answers the backend's questions as kitty, a sixel terminal, tmux, or not at all.
#include "tests/support/HeadlessRun.h"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>

namespace {

struct ProgramRun {
    std::string output;
    int status = -1;
};

// Runs termdemo in Graphics640 and answers its questions with `answer` (nothing when empty);
// stops it with Ctrl+X once `enough` is in its output.
ProgramRun runAnswering(const std::string& answer, const std::string& enough) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child == 0) {
        setenv("PC_CONSOLE", "term", 1);
        setenv("TERM", "xterm-256color", 1);
        unsetenv("PC_TERM_GRAPHICS");
        std::string program = testsupport::programPath("termdemo").string();
        execl(program.c_str(), program.c_str(), "g640", static_cast<char*>(nullptr));
        _exit(127);
    }
    ProgramRun run;
    bool answered = false, stopped = false;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, 20) <= 0) continue;
        char buffer[65536];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;  // the program has ended
        run.output.append(buffer, static_cast<std::size_t>(n));
        if (!answered && run.output.find("\x1b[c") != std::string::npos) {
            answered = true;
            if (!answer.empty()) [[maybe_unused]]
                auto w = write(master, answer.data(), answer.size());
        }
        if (!stopped && answered && run.output.find(enough, run.output.find("\x1b[c")) != std::string::npos) {
            stopped = true;
            [[maybe_unused]] auto w = write(master, "\x18", 1);
        }
    }
    if (!stopped) kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    close(master);
    return run;
}

}  // namespace

TEST(PicturesInTerminal, ArePicturesOnlyWhereTheTerminalSaysSo) {
    struct Case {
        const char* terminal;
        std::string answer;
        std::string expected;             // in the output after the questions
        std::vector<std::string> absent;  // not in it
    };
    const std::string kittyStart = "\x1b_Ga=T,f=24", sixelStart = "\x1bP",
                      cell = "Terminal check";  // drawn in one frame; the frame around it may come earlier
    const std::vector<Case> cases = {
            {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[?62;c", kittyStart, {cell, sixelStart}},
            {"a sixel terminal", "\x1b[6;20;10t\x1b[?63;4;22c", sixelStart, {cell, kittyStart}},
            {"tmux", "\x1b[?1;2c", cell, {kittyStart, sixelStart}},
            {"a terminal that answers nothing", "", cell, {kittyStart, sixelStart}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terminal);
        ProgramRun run = runAnswering(c.answer, c.expected);
        EXPECT_EQ(run.status, 0);
        std::size_t asked = run.output.find("\x1b[c");
        ASSERT_NE(asked, std::string::npos);
        EXPECT_NE(run.output.find(c.expected, asked), std::string::npos);
        for (const auto& a : c.absent)
            EXPECT_EQ(run.output.find(a, asked), std::string::npos) << testing::PrintToString(a);
    }
}
