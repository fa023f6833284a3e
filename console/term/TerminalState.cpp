#include "console/term/TerminalState.h"

#include "console/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace console::term {
namespace {

// Everything the handlers touch is plain data set up before they are installed.
constexpr std::size_t codesCapacity = 512;
struct SavedTerminal {
    int in = -1, out = -1;
    termios saved{}, raw{};
    char enter[codesCapacity]{};
    std::size_t enterLength = 0;
    char leave[codesCapacity]{};
    std::size_t leaveLength = 0;
    int pipe[2] = {-1, -1};
};
SavedTerminal term;
volatile sig_atomic_t entered = 0;  // raw mode and alternate screen are on
volatile sig_atomic_t taken = 0;    // between takeTerminal and giveBackTerminal
volatile sig_atomic_t lent = 0;     // a command interpreter has the terminal
bool signalKeys = false;            // ISIG off in the raw settings
volatile sig_atomic_t stoppedByUs = 0;
volatile sig_atomic_t reasons = 0;

constexpr int endingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int crashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

void copyCodes(char* to, std::size_t& length, const std::string& from) {
    length = std::min(from.size(), codesCapacity);
    std::memcpy(to, from.data(), length);
}

// Holds back every signal while it lives, so that no handler sees the terminal half entered or
// half left; async-signal-safe, so handlers use it too.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        sigprocmask(SIG_BLOCK, &all, &old_);
    }
    ~SignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t old_;
};

// Async-signal-safe.
void leaveNow() {
    SignalsHeld held;
    if (!entered) return;
    entered = 0;
    writeFully(term.out, term.leave, term.leaveLength);
    tcsetattr(term.in, TCSADRAIN, &term.saved);
}

void enterNow() {
    SignalsHeld held;
    tcsetattr(term.in, TCSADRAIN, &term.raw);
    writeFully(term.out, term.enter, term.enterLength);
    entered = 1;
}

void wake(int reason) {
    reasons = reasons | reason;
    char c = 'w';
    if (term.pipe[1] >= 0) {
        ssize_t r = write(term.pipe[1], &c, 1);
        (void)r;  // a full pipe already holds a wake-up
    }
}

// Runs with every signal held back (its mask), so that a storm of signals cannot end the
// process half way through the restore: the terminal is given back once, then the signal, with
// its default action again, ends the process as it would have.
void onEndingOrCrash(int sig) {
    int e = errno;
    leaveNow();
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(sig, &byDefault, nullptr);
    raise(sig);  // pending while held back
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    sigprocmask(SIG_UNBLOCK, &only, nullptr);
    errno = e;
}

void onStop(int) {
    int e = errno;
    if (!lent) {
        stoppedByUs = entered;
        leaveNow();
    }
    kill(getpid(), SIGSTOP);
    errno = e;
}

void onContinue(int) {
    int e = errno;
    if (stoppedByUs && taken && !lent) {
        stoppedByUs = 0;
        enterNow();
        wake(wakeContinued);
    }
    errno = e;
}

void onResize(int) {
    int e = errno;
    wake(wakeResized);
    errno = e;
}

void swallow(int) {}

// Every own handler runs with all signals held back: none interrupts another.
void install(int sig, void (*handler)(int), int flags) {
    struct sigaction a {};
    a.sa_handler = handler;
    sigfillset(&a.sa_mask);
    a.sa_flags = flags;
    sigaction(sig, &a, nullptr);
}

void installOwnHandlers() {
    for (int sig : endingSignals) install(sig, onEndingOrCrash, 0);
    for (int sig : crashSignals) install(sig, onEndingOrCrash, 0);
    install(SIGTSTP, onStop, SA_RESTART);
    install(SIGCONT, onContinue, SA_RESTART);
    install(SIGWINCH, onResize, SA_RESTART);
}

void atExit() { giveBackTerminal(); }

}  // namespace

Status takeTerminal(int inFd, int outFd, const TerminalCodes& codes) {
    if (!isatty(inFd) || !isatty(outFd)) return fail("standard input and output are not a terminal");
    if (tcgetattr(inFd, &term.saved) != 0)
        return fail(std::string("cannot read the terminal settings: ") + std::strerror(errno));
    if (term.pipe[0] < 0 && pipe2(term.pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return fail(std::string("cannot make the wake-up pipe: ") + std::strerror(errno));
    term.in = inFd;
    term.out = outFd;
    term.raw = term.saved;
    // Raw input; Ctrl+C, Ctrl+\ and Ctrl+Z still act on the program unless they are to be keys.
    term.raw.c_iflag &=
            ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF);
    term.raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    term.raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
    term.raw.c_cflag = (term.raw.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
    if (signalKeys) term.raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    term.raw.c_cc[VMIN] = 1;
    term.raw.c_cc[VTIME] = 0;
    copyCodes(term.enter, term.enterLength, codes.enter);
    copyCodes(term.leave, term.leaveLength, codes.leave);
    static bool registered = false;
    if (!registered) std::atexit(atExit);
    registered = true;
    taken = 1;
    installOwnHandlers();
    enterNow();
    return {};
}

void giveBackTerminal() {
    if (!taken) return;
    SignalsHeld held;
    leaveNow();
    taken = 0;
    for (int sig : endingSignals) signal(sig, SIG_DFL);
    for (int sig : crashSignals) signal(sig, SIG_DFL);
    for (int sig : {SIGTSTP, SIGCONT, SIGWINCH}) signal(sig, SIG_DFL);
}

void lendTerminal() {
    if (!taken) return;
    SignalsHeld held;
    leaveNow();
    lent = 1;
    // A handler, not SIG_IGN: the child's exec resets it, so the interpreter gets Ctrl+C as usual.
    install(SIGINT, swallow, SA_RESTART);
    install(SIGQUIT, swallow, SA_RESTART);
    install(SIGTSTP, swallow, SA_RESTART);
}

void retakeTerminal() {
    if (!taken) return;
    SignalsHeld held;
    lent = 0;
    installOwnHandlers();
    enterNow();
}

void setSignalKeysAsKeys(bool on) {
    signalKeys = on;
    if (!taken) return;  // takeTerminal applies it
    if (on) {
        term.raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    } else {
        term.raw.c_lflag |= term.saved.c_lflag & ISIG;
    }
    if (entered && !lent) tcsetattr(term.in, TCSADRAIN, &term.raw);
}

void setLeaveCodes(const std::string& leave) {
    SignalsHeld held;
    copyCodes(term.leave, term.leaveLength, leave);
}

int wakeFd() { return term.pipe[0]; }

int takeWakeReasons() {
    char buffer[64];
    while (term.pipe[0] >= 0 && read(term.pipe[0], buffer, sizeof buffer) > 0) {}
    int r = reasons;
    reasons = 0;
    return r;
}

}  // namespace console::term
