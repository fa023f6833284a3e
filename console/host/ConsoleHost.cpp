// pchost, the console host: owns one window for a whole session of programs. It runs the
// session's first program on an 80x25 pseudo-terminal with PC_HOST naming its socket; programs of
// ours draw in the window through that socket (console/HostLink.h), the others (a shell, an
// editor) write to the terminal, which the window shows in text mode. So the title hands over to
// the quiz, and the menu runtime to its shell and its programs and back, in one window.
//
//   pchost PROGRAM NAME [ARGUMENT...]   runs PROGRAM with the arguments NAME ARGUMENT...
#include "console/ArgumentPointers.h"
#include "console/Backends.h"
#include "console/Files.h"
#include "console/HostLink.h"
#include "console/Timing.h"
#include "console/host/SessionProcesses.h"
#include "console/host/TerminalScreen.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/prctl.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <list>
#include <optional>

namespace console::host {
namespace {

using namespace hostlink;
using Clock = std::chrono::steady_clock;

// After the window is closed: the programs of ours end on their own; the others are hung up
// after this, and what is left is killed after the second wait.
constexpr double hangUpAfter = 0.5, killAfter = 2.5;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

struct Client {
    FileDescriptor socket;
    pid_t pid = 0;
    std::string screen;        // the last screen message, well-formed
    bool screenShown = false;  // the window shows that screen (decoded once, when shown)
    bool suspended = false;
};

class Session {
public:
    int run(const std::string& program, const std::vector<std::string>& arguments);

private:
    ConsoleState shown;  // what the window shows
    std::unique_ptr<Backend> window;
    FileDescriptor epoll, listener, signals, slave;
    Terminal terminal;
    TerminalScreen screen;
    std::string folder, socketPath;
    pid_t leader = -1;
    std::optional<int> leaderStatus;
    std::list<Client> clients;  // in the order they came
    Client* viewed = nullptr;   // the client shown, or the terminal when none
    // Between a program's end and the next program's first screen (an exec hand-over) the last
    // screen stays; keys typed meanwhile wait for whichever comes first. So too before the
    // first program shows anything.
    bool hold = true;
    std::vector<std::string> heldKeys;
    std::string terminalInput;  // keys for the terminal not yet written
    std::optional<LockKeys> sentLocks;
    bool closing = false, hungUp = false, killed = false;
    Clock::time_point closedAt;

    Status open();
    Status listen();
    void watch(int fd);
    void removeFolder();
    void loop();
    void takeKeys();
    void sendToClient(Client& c, const std::string& message);
    void sendLocks();
    void handleEvents();
    void takeSignals();
    void accept();
    void readClient(Client& c);
    void dropClient(Client& c);
    void readTerminal();
    void writeTerminal();
    void reapChildren();
    void reportLastWords();
    void refreshView();
    void beginClosing();
    void advanceClosing();
    void hangUpSession();
    void end();

    static void closed(void* self) { static_cast<Session*>(self)->beginClosing(); }
};

std::string socketFolderBase() {
    for (const char* var : {"XDG_RUNTIME_DIR", "TMPDIR"})
        if (const char* v = std::getenv(var); v && *v && access(v, W_OK | X_OK) == 0) return v;
    return "/tmp";
}

// The signals that end a host end its session as a closed window does, so that the programs end
// as they would then and the host's folder goes with it; the host reaps its children from the
// same descriptor. Held back from the start, before the window's threads are made, so that no
// thread takes them any other way.
Result<FileDescriptor> takeSignalsAsInput() {
    sigset_t taken;
    sigemptyset(&taken);
    for (int sig : {SIGCHLD, SIGTERM, SIGHUP, SIGINT}) sigaddset(&taken, sig);
    sigprocmask(SIG_BLOCK, &taken, nullptr);
    FileDescriptor fd(signalfd(-1, &taken, SFD_CLOEXEC | SFD_NONBLOCK));
    if (!fd.isOpen()) return fail(std::string("cannot wait for signals: ") + std::strerror(errno));
    return fd;
}

Status Session::open() {
    auto taken = takeSignalsAsInput();
    if (!taken) return fail(taken.error());
    signals = std::move(*taken);
    epoll = FileDescriptor(epoll_create1(EPOLL_CLOEXEC));
    if (!epoll.isOpen()) return fail(std::string("cannot wait for input: ") + std::strerror(errno));
    watch(signals.get());
    WindowHooks hooks;
    hooks.wakeFd = epoll.get();
    hooks.closed = closed;
    hooks.context = this;
    // The window is the program's, not the host's: the window backend gives it the identity of
    // the program's name (console/WindowIdentity.h).
    BackendResult madeWindow = makeWindowBackend(shown, hooks);
    if (!madeWindow) return fail(madeWindow.error());
    window = std::move(*madeWindow);

    if (Status listening = listen(); !listening) return listening;

    auto opened = openTerminal();
    if (!opened) return fail(opened.error());
    terminal = std::move(*opened);
    // Held open by the host, so that the terminal never hangs up before the session ends.
    slave = FileDescriptor(::open(terminal.slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    watch(terminal.master.get());
    // Whatever the session leaves running becomes the host's child, to be reaped at the end.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    return {};
}

// The session's socket, in a folder of the host's own that goes when the host ends.
Status Session::listen() {
    std::string pattern = socketFolderBase() + "/pchost-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return fail("cannot make the console host's folder in " + socketFolderBase() + ": " +
                    std::strerror(errno));
    folder = pattern;
    socketPath = folder + "/console";
    const Result<sockaddr_un> address = socketAddress(socketPath);
    if (!address) return fail(address.error());
    listener = FileDescriptor(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!listener.isOpen() ||
        bind(listener.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0 ||
        ::listen(listener.get(), 16) != 0)
        return fail("cannot listen on " + socketPath + ": " + std::strerror(errno));
    watch(listener.get());
    return {};
}

void Session::removeFolder() {
    if (folder.empty()) return;
    std::error_code ignored;  // nothing of the session's lives in it any more
    std::filesystem::remove_all(folder, ignored);
    folder.clear();
}

void Session::watch(int fd) {
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.fd = fd;
    epoll_ctl(epoll.get(), EPOLL_CTL_ADD, fd, &e);
}

int Session::run(const std::string& program, const std::vector<std::string>& arguments) {
    shown.programName = std::filesystem::path(arguments[0]).filename().string();
    shown.mode = Mode::Text80;
    screen.draw(shown);
    shown.dirty = true;
    if (Status ok = open(); !ok) {
        // No window here: the program runs as it would without the host.
        if (window) window->shutdown(shown);
        window.reset();
        removeFolder();
        setenv(socketVariable, "off", 1);
        const std::vector<char*> argv = argumentPointers(arguments);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        execv(program.c_str(), argv.data());
        printError(shown.programName + ": cannot start " + program + ": " + std::strerror(errno));
        return 127;
    }
    auto started =
            startOnTerminal(terminal, program, arguments, {{socketVariable, socketPath}, {"TERM", "xterm"}});
    if (!started) {
        printError(shown.programName + ": " + started.error());
        leaderStatus = 127;
    } else {
        leader = *started;
        loop();
    }
    end();
    return *leaderStatus;
}

void Session::loop() {
    while (!leaderStatus) {
        double wait = closing ? 0.05 : !terminalInput.empty() ? 0.01 : 1.0;
        window->collectKeys(shown, wait);
        takeKeys();
        handleEvents();
        if (closing) advanceClosing();
    }
}

void Session::sendToClient(Client& c, const std::string& message) {
    if (c.socket.isOpen())
        ::send(c.socket.get(), message.data(), message.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

void Session::sendLocks() {
    LockKeys now = window->lockKeys();
    if (sentLocks && sentLocks->numLock == now.numLock && sentLocks->capsLock == now.capsLock) return;
    sentLocks = now;
    for (Client& c : clients) sendToClient(c, locksMessage(now));
}

void Session::takeKeys() {
    sendLocks();
    while (!shown.keys.empty()) {
        std::string key = std::move(shown.keys.front());
        shown.keys.pop_front();
        if (closing) continue;
        if (viewed) {
            sendToClient(*viewed, keyMessage(key));
        } else if (hold) {
            heldKeys.push_back(std::move(key));
        } else {
            screen.key(key);
            terminalInput += screen.takeInput();
        }
    }
    writeTerminal();
}

void Session::handleEvents() {
    epoll_event events[16];
    int n;
    while ((n = epoll_wait(epoll.get(), events, 16, 0)) > 0) {
        for (int i = 0; i < n; ++i) {
            int fd = events[i].data.fd;
            if (fd == listener.get()) {
                accept();
            } else if (fd == terminal.master.get()) {
                readTerminal();
            } else if (fd == signals.get()) {
                takeSignals();
            } else {
                for (Client& c : clients)
                    if (c.socket.get() == fd) {
                        readClient(c);
                        break;
                    }
                clients.remove_if([](const Client& c) { return !c.socket.isOpen(); });
            }
        }
        if (leaderStatus) return;
    }
}

void Session::takeSignals() {
    signalfd_siginfo info;
    bool ending = false;
    while (read(signals.get(), &info, sizeof info) == sizeof info)
        ending = ending || info.ssi_signo != SIGCHLD;
    reapChildren();
    if (ending) beginClosing();
}

void Session::accept() {
    for (;;) {
        FileDescriptor fd(accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
        if (!fd.isOpen()) return;
        Client c;
        ucred peer{};
        socklen_t length = sizeof peer;
        if (getsockopt(fd.get(), SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0) c.pid = peer.pid;
        watch(fd.get());
        c.socket = std::move(fd);
        clients.push_back(std::move(c));
        if (sentLocks) sendToClient(clients.back(), locksMessage(*sentLocks));
        if (closing) sendToClient(clients.back(), kindMessage(Kind::Close));
    }
}

void Session::readClient(Client& c) {
    static std::string buffer(maxMessage + 1, '\0');
    bool changed = false;
    for (;;) {
        ssize_t n = recv(c.socket.get(), buffer.data(), buffer.size(), MSG_DONTWAIT | MSG_TRUNC);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        if (n == 0) {
            dropClient(c);
            return;
        }
        if (static_cast<std::size_t>(n) > buffer.size()) continue;  // no message is this long
        std::string_view m(buffer.data(), static_cast<std::size_t>(n));
        switch (kindOf(m).value_or(Kind::Close)) {
            case Kind::Screen:
                if (!isScreenMessage(m)) break;
                c.screen.assign(m);
                c.screenShown = false;
                hold = false;
                changed = true;
                break;
            case Kind::Tone:
                if (auto tone = readToneMessage(m); tone && !closing) window->playTone(*tone);
                break;
            case Kind::Suspend:
                c.suspended = true;
                hold = false;
                changed = true;
                break;
            case Kind::Resume:
                c.suspended = false;
                changed = true;
                break;
            default: break;
        }
    }
    if (changed) refreshView();
}

void Session::dropClient(Client& c) {
    epoll_ctl(epoll.get(), EPOLL_CTL_DEL, c.socket.get(), nullptr);
    static_cast<void>(c.socket.close("a program's socket"));  // gone at the other end already
    if (viewed == &c) {
        viewed = nullptr;
        hold = true;
    }
    c.screen.clear();
    refreshView();
}

void Session::refreshView() {
    Client* top = nullptr;
    for (Client& c : clients)
        if (c.socket.isOpen() && !c.suspended && !c.screen.empty()) top = &c;
    if (top) {
        if (top != viewed || !top->screenShown) {
            readScreenMessage(top->screen, shown);
            top->screenShown = true;
            shown.dirty = true;
        }
        viewed = top;
        for (const auto& key : heldKeys) sendToClient(*top, keyMessage(key));
        heldKeys.clear();
        return;
    }
    viewed = nullptr;
    if (hold) return;
    screen.draw(shown);
    shown.dirty = true;
    for (const auto& key : heldKeys) screen.key(key);
    heldKeys.clear();
    terminalInput += screen.takeInput();
}

void Session::readTerminal() {
    char buffer[8192];
    bool any = false;
    for (;;) {
        ssize_t n = read(terminal.master.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        screen.write(std::string_view(buffer, static_cast<std::size_t>(n)));
        any = true;
    }
    if (!any) return;
    terminalInput += screen.takeInput();  // answers to what the programs asked the terminal
    if (screen.takeBell() && !closing)
        window->playTone({timing::beepHz, secondsSince(Clock::time_point{}), timing::beep});
    if (hold) {
        hold = false;
        refreshView();
    } else if (!viewed) {
        screen.draw(shown);
        shown.dirty = true;
    }
    writeTerminal();
}

void Session::writeTerminal() {
    std::size_t written = 0;
    // A full terminal takes the rest on a later round.
    writeFully(terminal.master.get(), terminalInput.data(), terminalInput.size(), &written);
    terminalInput.erase(0, written);
}

void Session::reapChildren() {
    int status;
    pid_t pid;
    while ((pid = waitpid(-1, &status, WNOHANG)) > 0) {
        if (pid != leader) continue;
        if (WIFEXITED(status))
            leaderStatus = WEXITSTATUS(status);
        else
            leaderStatus = closing ? 0 : 128 + WTERMSIG(status);  // hung up by the host: no failure
    }
}

void Session::beginClosing() {
    if (closing) return;
    closing = true;
    closedAt = Clock::now();
    window->suspend();  // the window goes at once; the programs take a moment to end
    for (Client& c : clients) sendToClient(c, kindMessage(Kind::Close));
}

void Session::advanceClosing() {
    if (!hungUp && secondsSince(closedAt) >= hangUpAfter) {
        hungUp = true;
        hangUpSession();
    }
    if (!killed && secondsSince(closedAt) >= killAfter) {
        killed = true;
        for (pid_t pid : childProcesses()) kill(pid, SIGKILL);
    }
}

// A closed terminal: every process of the session but the programs of ours (which end as told)
// gets the hang-up a terminal's closing sends.
void Session::hangUpSession() {
    for (const ProcessEntry& p : allProcesses()) {
        if (p.session != leader) continue;
        bool ours =
                std::any_of(clients.begin(), clients.end(), [&](const Client& c) { return c.pid == p.pid; });
        if (!ours) kill(p.pid, SIGHUP);
    }
}

void Session::end() {
    const bool failed = leaderStatus && *leaderStatus != 0 && !closing;
    // What the session wrote last may still be on its way through the terminal: its last words
    // are read to the end first (the host holds the terminal open, so a quiet moment ends it).
    if (failed) {
        pollfd output{terminal.master.get(), POLLIN, 0};
        for (int round = 0; round < 100 && poll(&output, 1, 50) > 0 && (output.revents & POLLIN); ++round)
            readTerminal();
    }
    clients.clear();
    terminal.master = FileDescriptor();
    slave = FileDescriptor();
    killAndReapAll();
    removeFolder();
    if (window) window->shutdown(shown);
    if (failed) reportLastWords();
}

// The window is gone: what the session said last (why it failed) is not lost with it.
void Session::reportLastWords() {
    const std::string last = screen.text();
    std::string_view rest = last;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        printError(std::string(rest.substr(0, end)));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
}

}  // namespace
}  // namespace console::host

int main(int argc, char** argv) {
    if (argc < 3) {
        console::printError("usage: pchost PROGRAM NAME [ARGUMENT...]");
        return 2;
    }
    std::vector<std::string> arguments(argv + 2, argv + argc);
    auto session = std::make_unique<console::host::Session>();
    const int status = session->run(argv[1], arguments);
    // Ended as the programs end: what the window's libraries keep to the end is not torn down.
    std::fflush(nullptr);
    std::_Exit(status);
}
