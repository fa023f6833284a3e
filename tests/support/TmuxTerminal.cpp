/*
 * Controls a private tmux server by running tmux commands through the shell, with the object's own
 * socket named in each. The constructor starts the server and the destructor kills it; in between,
 * keys go in and the pane is captured as text. The program in the pane runs at its own pace, so a
 * test sends keys and then polls with the wait functions.
 */
#include "tests/support/TmuxTerminal.h"

#include "tests/support/HeadlessRun.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace testsupport {
namespace {

// Gives what the command printed and drops its exit status, so a tmux command that fails shows up
// as empty text.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

}  // namespace

bool tmuxAvailable() { return std::system("tmux -V > /dev/null 2>&1") == 0; }

bool eventually(const std::function<bool()>& done) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last check, for a condition that came true during the final sleep.
    return done();
}

TmuxTerminal::TmuxTerminal(const std::string& command, const fs::path& folder, int columns, int rows) {
    // A server of its own each time: one being killed may still hold its socket for a moment.
    static int servers = 0;
    socket_ = folder / ("tmux-" + std::to_string(++servers) + ".sock");
    fs::path conf = folder / "tmux.conf";
    // With the status line off, the pane has all the rows asked for. remain-on-exit keeps the pane
    // after its command ends, so the last screen can still be read.
    std::ofstream(conf) << "set -g status off\n"
                           "set -g default-terminal tmux-256color\n"
                           "set -as terminal-features ',*:RGB'\n"
                           "set -g remain-on-exit on\n"
                           "set -g history-limit 0\n";
    std::string shellCommand = "cd " + shellQuote(folder.string()) + " && " + command;
    // The folder is quoted inside the command and the whole command is quoted again, because two
    // shells read it: the one that starts tmux and the one in the pane.
    tmux("-f " + shellQuote(conf.string()) + " new-session -d -x " + std::to_string(columns) + " -y " +
         std::to_string(rows) + " " + shellQuote(shellCommand));
}

TmuxTerminal::~TmuxTerminal() { tmux("kill-server"); }

std::string TmuxTerminal::tmux(const std::string& arguments) {
    return run("tmux -S " + shellQuote(socket_.string()) + " " + arguments + " 2>/dev/null");
}

void TmuxTerminal::sendKeys(const std::vector<std::string>& names) {
    std::string args;
    for (const auto& n : names) args += " " + shellQuote(n);
    tmux("send-keys" + args);
}

void TmuxTerminal::sendBytes(const std::string& bytes) {
    std::string args;
    char hex[4];
    // As unsigned char, a byte such as 0xe9 prints as e9; a negative char would be widened to
    // ffffffe9 and cut off by the buffer.
    for (unsigned char c : bytes) {
        std::snprintf(hex, sizeof hex, "%02x", c);
        args += std::string(" ") + hex;
    }
    // -H takes the keys as hex numbers, so Escape [ A is sent as 1b 5b 41.
    tmux("send-keys -H" + args);
}

std::string TmuxTerminal::screen() { return tmux("capture-pane -p"); }
std::string TmuxTerminal::screenWithColours() { return tmux("capture-pane -p -e"); }

std::string TmuxTerminal::format(const std::string& f) {
    std::string out = tmux("display -p " + shellQuote(f));
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

void TmuxTerminal::resize(int columns, int rows) {
    tmux("resize-window -x " + std::to_string(columns) + " -y " + std::to_string(rows));
}

void TmuxTerminal::recordOutput(const fs::path& file) {
    // Quoted twice, like the pane's command: the file name for the shell that runs cat, the whole
    // for the shell that runs tmux.
    tmux("pipe-pane -O " + shellQuote("cat >> " + shellQuote(file.string())));
}

bool TmuxTerminal::waitForScreen(const std::function<bool(const std::string&)>& done) {
    // Captures the pane afresh for each check.
    return eventually([&] { return done(screen()); });
}

bool TmuxTerminal::waitForText(const std::string& text) {
    return waitForScreen([&](const std::string& s) { return s.find(text) != std::string::npos; });
}

}  // namespace testsupport
