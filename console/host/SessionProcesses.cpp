/*
 * Opens a pseudo-terminal, starts a program on it, and at the end kills and reaps what that
 * program left running. The Terminal from openTerminal must stay open until startOnTerminal's
 * child has opened the slave by its path, since the slave goes away with its master.
 * killAndReapAll works from childProcesses, which filters the /proc listing of allProcesses by
 * parent. It also waits for any child at all, so a caller that wants the exit status of the
 * started program must collect it before calling it.
 */
#include "console/host/SessionProcesses.h"

#include "console/ArgumentPointers.h"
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
    FileDescriptor master(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
    char name[128];
    // The slave cannot be opened until it is granted and unlocked, so these run in this order and
    // stop at the first failure.
    if (!master.isOpen() || grantpt(master.get()) != 0 || unlockpt(master.get()) != 0 ||
        ptsname_r(master.get(), name, sizeof name) != 0)
        return fail(std::string("cannot open a pseudo-terminal: ") + std::strerror(errno));
    winsize size{};
    size.ws_row = textRows;
    size.ws_col = textColumns;
    size.ws_xpixel = textColumns * 8;
    size.ws_ypixel = textRows * 16;
    // Set before any program runs, so that the first size a program asks for is already the right
    // one.
    ioctl(master.get(), TIOCSWINSZ, &size);
    fcntl(master.get(), F_SETFL, fcntl(master.get(), F_GETFL) | O_NONBLOCK);
    return Terminal{std::move(master), name};
}

Result<pid_t> startOnTerminal(const Terminal& terminal, const std::string& program,
                              const std::vector<std::string>& arguments,
                              const std::map<std::string, std::string>& env) {
    // All made before the fork: the child of a process with threads (the window's) may call
    // nothing that allocates before it starts the program.
    const std::vector<char*> argv = argumentPointers(arguments);
    std::vector<std::string> environment;
    // A host entry that `env` also names is left out, so no name appears twice: with TERM=x in
    // `env`, the host's TERM=y is skipped and TERM=x is added below.
    for (char** e = environ; *e; ++e) {
        const std::string_view entry(*e);
        if (!env.count(std::string(entry.substr(0, entry.find('='))))) environment.emplace_back(entry);
    }
    for (const auto& [k, v] : env) environment.push_back(k + "=" + v);
    const std::vector<char*> envp = argumentPointers(environment);
    const std::string cannotStart = visibleText("cannot start " + program) + ": ";
    // A returned pid proves the fork, not the start: a slave that cannot be opened shows later as
    // exit status 126, a program that cannot be executed as 127.
    pid_t child = fork();
    if (child < 0) return fail("cannot start " + program + ": " + std::strerror(errno));
    if (child == 0) {
        sigset_t none;
        sigemptyset(&none);
        // The signal mask and ignored signals outlive execve, so both are reset here; otherwise
        // the program could start deaf to an interrupt.
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGCHLD}) signal(sig, SIG_DFL);
        // Must come before TIOCSCTTY: a process can take a controlling terminal only as a session
        // leader that has none yet.
        setsid();
        int slave = open(terminal.slavePath.c_str(), O_RDWR);
        if (slave < 0) _exit(126);
        ioctl(slave, TIOCSCTTY, 0);
        for (int fd = 0; fd < 3; ++fd) dup2(slave, fd);
        // Drops the extra slave descriptor and whatever else was inherited, leaving the program
        // just 0, 1 and 2.
        close_range(3, ~0U, 0);
        // Returns only on failure. It does not search PATH, so `program` must be a path.
        execve(program.c_str(), argv.data(), envp.data());
        // On the terminal: the window shows it, and the host leaves it on its standard error.
        const char* why = strerrordesc_np(errno);
        if (!why) why = "unknown error";
        writeFully(STDERR_FILENO, cannotStart.data(), cannotStart.size());
        writeFully(STDERR_FILENO, why, std::strlen(why));
        writeFully(STDERR_FILENO, "\n", 1);
        // _exit, unlike exit, does not flush the stdio buffers copied from the parent or run its
        // exit handlers.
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
        // Keeps names that are a positive number to their last character; "self" parses as 0 and
        // is skipped.
        if (pid <= 0 || *end) continue;
        std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // pid (name) state ppid pgrp session ...: the name may hold spaces and parentheses.
        std::size_t close = line.rfind(')');
        // For "42 (a) b) S 1 42 40" the last parenthesis is the one before S, so the scan below
        // reads state S, parent 1, group 42 and session 40.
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

// Works in rounds, because killing a child can hand its own children to this process: with a shell
// running an editor, the first round ends the shell and a later one finds the editor.
void killAndReapAll() {
    for (;;) {
        while (waitpid(-1, nullptr, WNOHANG) > 0) {}
        std::vector<pid_t> left = childProcesses();
        if (left.empty()) {
            // None found: reap what may have ended since, and stop when no child is left at all.
            if (waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD) return;
            // A child exists but the listing missed it, or one was just reaped; the pause keeps
            // the loop from spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        // A child that ends after the listing keeps its pid until it is waited for, so the signal
        // cannot reach a stranger as long as nothing else reaps children meanwhile.
        for (pid_t pid : left) kill(pid, SIGKILL);
        for (pid_t pid : left) waitpid(pid, nullptr, 0);
    }
}

}  // namespace console::host
