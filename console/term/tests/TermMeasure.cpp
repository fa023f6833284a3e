// Measures what a program costs a terminal: it runs the program on a pseudo-terminal of 80x25
// (answering the device-attributes question as tmux does, and the cursor-position question on
// the top row as a terminal that repeats characters by REP would, with --repeats, or one that
// does not), and reports the time to the first whole screen, that screen's bytes, and the bytes
// written per second after it.
//   term_measure [--repeats] SECONDS PROGRAM [ARGUMENTS...]     (COLORTERM and TERM are passed on)
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The cursor's column (from 1) after `bytes` written from the top left: characters, and REP.
int columnAfter(const std::string& bytes, bool repeats) {
    int column = 1;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
            std::size_t end = bytes.find_first_not_of("0123456789;", i + 2);
            if (end == std::string::npos) break;
            if (bytes[end] == 'b' && repeats) column += std::atoi(bytes.c_str() + i + 2);
            i = end;
        } else if (b >= 0x20 && (b < 0x80 || b >= 0xc0)) {
            ++column;
        }
    }
    return column;
}
}  // namespace

int main(int argc, char** argv) {
    bool repeats = argc > 1 && std::string(argv[1]) == "--repeats";
    if (repeats) {
        --argc;
        ++argv;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: term_measure [--repeats] SECONDS PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    double seconds = std::atof(argv[1]);
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    int master = -1;
    double started = now();
    pid_t child = forkpty(&master, nullptr, nullptr, &size);
    if (child == 0) {
        setenv("PC_CONSOLE", "term", 1);
        execv(argv[2], argv + 2);
        std::perror(argv[2]);
        _exit(127);
    }
    std::string all;
    double firstByte = -1, firstScreen = -1;
    std::size_t screenStart = 0, screenBytes = 0, afterScreen = 0;
    const std::string wholeStart = "\x1b[?2026h", wholeEnd = "\x1b[?2026l";
    for (;;) {
        double elapsed = now() - started;
        if (firstScreen < 0 ? elapsed > 10 : elapsed - firstScreen > seconds) break;
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, 50) <= 0) continue;
        char buffer[65536];
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;
        if (firstByte < 0) firstByte = now() - started;
        all.append(buffer, static_cast<std::size_t>(n));
        if (all.find("\x1b[c") != std::string::npos && all.find("\x1b[c") + 3 <= all.size()) {
            [[maybe_unused]] auto w = write(master, "\x1b[?1;2c", 7);
            all.replace(all.find("\x1b[c"), 3, "[answered]");
        }
        for (auto at = all.find("\x1b[6n"); at != std::string::npos; at = all.find("\x1b[6n")) {
            auto home = all.rfind("\x1b[H", at);
            std::size_t from = home == std::string::npos ? 0 : home + 3;
            std::string answer =
                    "\x1b[1;" + std::to_string(columnAfter(all.substr(from, at - from), repeats)) + "R";
            [[maybe_unused]] auto w = write(master, answer.data(), answer.size());
            all.replace(at, 4, "[answered]");
        }
        if (firstScreen < 0) {
            auto s = all.find(wholeStart);
            auto e = s == std::string::npos ? s : all.find(wholeEnd, s);
            if (e != std::string::npos) {
                firstScreen = now() - started;
                screenStart = s;
                screenBytes = e + wholeEnd.size() - s;
                afterScreen = all.size();
            }
        }
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    if (firstScreen < 0) {
        std::printf("no whole screen within 10 s (%zu bytes written)\n", all.size());
        return 1;
    }
    std::printf("time to first byte:    %.1f ms\n", firstByte * 1000);
    std::printf("time to first screen:  %.1f ms\n", firstScreen * 1000);
    std::printf("first screen:          %zu bytes (from byte %zu)\n", screenBytes, screenStart);
    std::printf("after it, over %.0f s: %zu bytes, %.0f bytes a second\n", seconds, all.size() - afterScreen,
                static_cast<double>(all.size() - afterScreen) / seconds);
    return 0;
}
