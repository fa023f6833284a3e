#include "console/host/SessionProcesses.h"

#include "console/ConsoleState.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace console::host {

Result<Terminal> openTerminal() {
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0) return fail(std::string("cannot open a pseudo-terminal: ") + std::strerror(errno));
    char name[128];
    if (grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
        std::string why = std::strerror(errno);
        close(master);
        return fail("cannot open a pseudo-terminal: " + why);
    }
    winsize size{};
    size.ws_row = textRows;
    size.ws_col = textColumns;
    size.ws_xpixel = textColumns * 8;
    size.ws_ypixel = textRows * 16;
    ioctl(master, TIOCSWINSZ, &size);
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return Terminal{master, name};
}

Result<pid_t> startOnTerminal(const Terminal& terminal, const std::string& program,
                              const std::vector<std::string>& arguments,
                              const std::map<std::string, std::string>& env) {
    std::vector<char*> argv;
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child < 0) return fail(std::string("cannot start ") + program + ": " + std::strerror(errno));
    if (child == 0) {
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGCHLD}) signal(sig, SIG_DFL);
        setsid();
        int slave = open(terminal.slavePath.c_str(), O_RDWR);
        if (slave < 0) _exit(126);
        ioctl(slave, TIOCSCTTY, 0);
        for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);
        close_range(3, ~0U, 0);
        for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        execv(program.c_str(), argv.data());
        std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(errno));
        _exit(127);
    }
    return child;
}

std::vector<ProcessEntry> allProcesses() {
    std::vector<ProcessEntry> all;
    DIR* proc = opendir("/proc");
    if (!proc) return all;
    while (dirent* entry = readdir(proc)) {
        char* end = nullptr;
        long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end) continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (name) state ppid pgrp session ...: the name may hold spaces and parentheses.
        std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        long parent = 0, group = 0, session = 0;
        if (std::sscanf(line.c_str() + close + 1, " %c %ld %ld %ld", &state, &parent, &group, &session) == 4)
            all.push_back({static_cast<pid_t>(pid), static_cast<pid_t>(parent), static_cast<pid_t>(session)});
    }
    closedir(proc);
    return all;
}

std::vector<pid_t> childProcesses() {
    std::vector<pid_t> children;
    const pid_t self = getpid();
    for (const ProcessEntry& p : allProcesses())
        if (p.parent == self) children.push_back(p.pid);
    return children;
}

void killAndReapAll() {
    for (;;) {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {}
        std::vector<pid_t> left = childProcesses();
        if (left.empty()) {
            // None found: reap what may have ended since, and stop when no child is left at all.
            if (waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        for (pid_t pid : left) kill(pid, SIGKILL);
        for (pid_t pid : left) waitpid(pid, nullptr, 0);
    }
}

}  // namespace console::host
