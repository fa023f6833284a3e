// The backend of a program running under the console host: the screen, the tones and the
// hand-overs go to the host over its socket, the keys and the lock keys come from it. The host
// owns the session's one window; the program never opens one of its own.
#include "console/Backends.h"
#include "console/Files.h"
#include "console/HostLink.h"
#include "console/term/CellViews.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>

namespace console {
namespace {

using namespace hostlink;

// At most this many screens a second go to the host; the window shows at most its refresh rate.
constexpr double screenInterval = 1.0 / 120;

double wallNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class HostBackend final : public Backend {
public:
    explicit HostBackend(FileDescriptor socket) : socket(std::move(socket)) {}

    bool realTime() const override { return true; }

    void collectKeys(ConsoleState& s, double seconds) override {
        const double deadline = wallNow() + std::max(seconds, 0.0);
        const std::size_t before = s.keys.size();
        for (;;) {
            if (s.dirty && wallNow() >= lastScreenAt + screenInterval) sendScreen(s);
            readMessages(s, 0);
            if (s.keys.size() > before) return;
            const double now = wallNow();
            if (now >= deadline) return;
            double wakeAt = deadline;
            if (s.dirty) wakeAt = std::min(wakeAt, lastScreenAt + screenInterval);
            readMessages(s, static_cast<int>(std::ceil(std::max(0.0, wakeAt - now) * 1000)));
            if (s.keys.size() > before) return;
        }
    }

    void playTone(const ToneRequest& t) override { send(toneMessage(t)); }
    LockKeys lockKeys() override { return locks; }

    void suspend() override {
        ConsoleState& s = state();
        sendScreen(s);
        send(kindMessage(Kind::Suspend));
    }

    // As on a terminal of its own: the session's terminal, which the window shows now.
    void showOnOwnScreen(const ConsoleState& s) override {
        // A terminal that takes nothing has gone: the program goes on in the window.
        static_cast<void>(writeAll(STDOUT_FILENO, term::ownScreenText(s), "standard output"));
    }

    void resume(ConsoleState& s) override {
        send(kindMessage(Kind::Resume));
        lastScreen.clear();
        s.dirty = true;
        sendScreen(s);
    }

    // The last screen stays in the window over a hand-over until the next program shows its own.
    void shutdown(const ConsoleState& s) override {
        if (s.dirty) sendScreen(s);
        static_cast<void>(socket.close("the console host's socket"));  // all is sent or lost by now
    }

private:
    FileDescriptor socket;
    LockKeys locks;
    std::string lastScreen;  // as last sent: an unchanged screen is not sent again
    double lastScreenAt = -1;
    bool lost = false;

    void sendScreen(const ConsoleState& s) {
        std::string m = screenMessage(s);
        state().dirty = false;
        lastScreenAt = wallNow();
        if (m == lastScreen) return;
        send(m);
        lastScreen = std::move(m);
    }

    void send(const std::string& m) {
        if (!socket.isOpen() || lost) return;
        while (::send(socket.get(), m.data(), m.size(), MSG_NOSIGNAL) < 0) {
            if (errno == EINTR) continue;
            hostGone();
            return;
        }
    }

    // The host went away (the window was closed and the host stopped waiting): nothing is left
    // to show the program on, so it ends as when its window is closed.
    void hostGone() {
        lost = true;
        endProgram(0);
    }

    void readMessages(ConsoleState& s, int ms) {
        if (!socket.isOpen()) return;
        pollfd p{socket.get(), POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return;
        char buffer[64];
        for (;;) {
            ssize_t n = recv(socket.get(), buffer, sizeof buffer, MSG_DONTWAIT);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return;  // nothing more now
            if (n == 0) {
                hostGone();
                return;
            }
            take(std::string_view(buffer, static_cast<std::size_t>(n)), s);
        }
    }

    void take(std::string_view m, ConsoleState& s) {
        switch (kindOf(m).value_or(Kind::Hello)) {
            case Kind::Key:
                if (m.size() > 1) s.keys.emplace_back(m.substr(1));
                break;
            case Kind::Locks:
                if (auto l = readLocksMessage(m)) locks = *l;
                break;
            case Kind::Close: endProgram(0);
            default: break;
        }
    }
};

}  // namespace

BackendResult makeHostBackend(ConsoleState& s, const std::string& socketPath) {
    const Result<sockaddr_un> address = socketAddress(socketPath);
    if (!address) return fail(address.error());
    FileDescriptor fd(::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0));
    if (!fd.isOpen() || connect(fd.get(), reinterpret_cast<const sockaddr*>(&*address), sizeof *address) != 0)
        return fail("cannot reach the console host at " + socketPath + ": " + std::strerror(errno));
    const std::string hello = helloMessage(s.programName);
    if (::send(fd.get(), hello.data(), hello.size(), MSG_NOSIGNAL) < 0)
        return fail("cannot reach the console host at " + socketPath + ": " + std::strerror(errno));
    s.dirty = true;
    return std::unique_ptr<Backend>(std::make_unique<HostBackend>(std::move(fd)));
}

}  // namespace console
