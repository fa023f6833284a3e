// The console's one state, its timeline, the keyboard, the speaker, the clock, the generator and
// program control. Drawing lives in Graphics.cpp and Text.cpp.
#include "console/ArgumentPointers.h"
#include "console/Backends.h"
#include "console/CommandInterpreter.h"
#include "console/ConsoleState.h"
#include "console/Files.h"
#include "console/HostLink.h"
#include "console/KeyScript.h"
#include "console/Speaker.h"
#include "console/Timing.h"
#include "console/Trace.h"
#include "console/WavFile.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

namespace console {
namespace {

ConsoleState theState;
std::chrono::steady_clock::time_point wallStart;
// True while the program waits for keys; a program starts out waiting, so a key typed ahead of
// its first poll is not held back by the pacing.
bool lastPollEmpty = true;
std::string wavPath;
SpeakerTrack wavTrack;

double wallElapsed() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
}

// Local time as seconds since the epoch, counted as if local time were UTC.
double localNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    double fraction = std::chrono::duration<double>(now.time_since_epoch()).count() - static_cast<double>(t);
    return static_cast<double>(t + local.tm_gmtoff) + fraction;
}

// PC_CLOCK's seconds since the epoch.
Result<double> parseClock(const char* text) {
    std::tm tm{};
    const char* end = strptime(text, "%Y-%m-%d %H:%M:%S", &tm);
    if (!end) return fail(std::string("PC_CLOCK=\"") + text + "\" is not \"YYYY-MM-DD HH:MM:SS\"");
    return static_cast<double>(timegm(&tm));
}

double clockNow() {
    ConsoleState& s = theState;
    if (s.backend && s.backend->realTime()) return localNow();
    return s.clockBase + s.now;
}

std::tm clockTm() {
    std::time_t t = static_cast<std::time_t>(std::floor(clockNow()));
    std::tm tm{};
    gmtime_r(&t, &tm);
    return tm;
}

// Real-time backends: sleep off the timeline's lead over the wall clock. While the program is
// polling for a key, a key that arrives ends the sleep at once and the lead is forgiven, so a
// blinking prompt answers a key without waiting out its blink.
void pace(double slack) {
    ConsoleState& s = theState;
    if (!s.backend || !s.backend->realTime()) return;
    double lead = s.now - wallElapsed();
    if (lead <= slack) return;
    while (lead > 0) {
        std::size_t before = s.keys.size();
        s.backend->collectKeys(s, lead);
        if (lastPollEmpty && s.keys.size() > before) {
            wallStart = std::chrono::steady_clock::now() -
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                std::chrono::duration<double>(s.now));
            return;
        }
        lead = s.now - wallElapsed();
    }
}

bool haveDisplay() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

std::string consoleChoice() { return std::getenv("PC_CONSOLE") ? std::getenv("PC_CONSOLE") : ""; }

// PC_HOST names the console host's socket, or is "off" for a program that must open its own window.
const char* hostSocket() {
    const char* host = std::getenv(hostlink::socketVariable);
    return host && *host && std::strcmp(host, "off") != 0 ? host : nullptr;
}

std::vector<std::string> ownArguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> arguments;
    std::string argument;
    while (std::getline(in, argument, '\0')) arguments.push_back(argument);
    return arguments;
}

enum class BackendKind { headless, web, window, terminal };

// The backends a program tries, in this order: the one PC_CONSOLE names, or without it what the
// place it runs in has (a program that prefers the terminal opens a window only without one).
// Nothing when PC_CONSOLE names no backend.
std::vector<BackendKind> backendsToTry(const std::string& choice, bool preferTerminal) {
    if (choice == "headless") return {BackendKind::headless};
#if defined(__EMSCRIPTEN__)
    if (choice.empty() || choice == "web") return {BackendKind::web};
#endif
    if (choice == "sdl") return {BackendKind::window};
    if (choice == "term") return {BackendKind::terminal};
    if (!choice.empty()) return {};
    const bool terminal = haveTerminal(), display = haveDisplay();
    std::vector<BackendKind> order;
    if (terminal && (preferTerminal || !display)) order.push_back(BackendKind::terminal);
    if (display) order.push_back(BackendKind::window);
    if (terminal && display && !preferTerminal) order.push_back(BackendKind::terminal);
    return order;
}

BackendResult makeBackend(BackendKind kind, ConsoleState& s) {
    switch (kind) {
        case BackendKind::headless: return makeHeadlessBackend();
        case BackendKind::web:
#if defined(__EMSCRIPTEN__)
            return makeWebBackend(s);
#else
            break;  // the web page's backend is in the web build only
#endif
        case BackendKind::window: return makeWindowBackend(s);
        case BackendKind::terminal: return makeTerminalBackend(s);
    }
    return fail("no such console");
}

// A program about to open a window puts the console host in its place (same process, same
// arguments and folder), which opens the window and runs the program again under it: so every
// program the session hands over to draws in that one window.
void startUnderHost(bool preferTerminal) {
    if (std::getenv(hostlink::socketVariable)) return;  // under the host already, or "off"
    const std::vector<BackendKind> order = backendsToTry(consoleChoice(), preferTerminal);
    if (order.empty() || order.front() != BackendKind::window) return;
    const std::string host = consoleHostPath();
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::vector<std::string> arguments = ownArguments();
    if (host.empty() || length <= 0 || arguments.empty()) return;
    arguments.insert(arguments.begin(), {host, std::string(self, static_cast<std::size_t>(length))});
    std::vector<char*> argv = argumentPointers(arguments);
    std::fflush(nullptr);
    execv(host.c_str(), argv.data());
    // No host after all: the program opens its own window.
}

void chooseBackend(bool preferTerminal) {
    ConsoleState& s = theState;
    const std::string choice = consoleChoice();
    if (const char* host = hostSocket(); host && (choice.empty() || choice == "sdl")) {
        if (BackendResult hosted = makeHostBackend(s, host)) {
            s.backend = std::move(*hosted);
            return;
        }
        // A host that has gone: the program chooses as it would without one.
        unsetenv(hostlink::socketVariable);
    }
    const std::vector<BackendKind> order = backendsToTry(choice, preferTerminal);
    std::string lastError;
    for (BackendKind kind : order) {
        BackendResult made = makeBackend(kind, s);
        if (made) {
            s.backend = std::move(*made);
            return;
        }
        lastError = made.error();
    }
    if (order.empty() && !choice.empty()) {
        printError(s.programName + ": PC_CONSOLE=" + choice + " is not one of headless, sdl, term");
    } else if (choice.empty() && (order.empty() || order.front() != BackendKind::web)) {
        printError(s.programName + ": no display and no terminal" + (lastError.empty() ? "" : ": ") +
                   lastError + "; set PC_CONSOLE=headless to run without one");
    } else {
        printError(s.programName + ": PC_CONSOLE=" + choice + ": " + lastError);
    }
    std::exit(2);
}

// The recording up to now, when the program ends or another takes over.
void saveRecording() {
    if (wavPath.empty()) return;
    wavTrack.silenceUntil(theState.now);
    if (Status written = writeWav(wavPath, wavTrack.samples, wavTrack.synth.sampleRate); !written)
        printError("cannot write the sound file " + written.error());
}

void finish() {
    ConsoleState& s = theState;
    saveRecording();
    if (s.backend) s.backend->shutdown(s);
    trace::close();
}

// A program that takes over after a handover goes on with the recording the one before wrote.
// One that cannot read it records nothing, so that the recording is not replaced by its end.
void loadWavPrefix() {
    ReadFailure failure{};
    Result<std::vector<std::int16_t>> samples = readWavSamples(wavPath, &failure);
    if (!samples) {
        if (failure == ReadFailure::missing) return;
        printError(theState.programName + ": cannot go on with the sound file " + samples.error());
        wavPath.clear();
        return;
    }
    wavTrack.samples = std::move(*samples);
    wavTrack.sampleTime = static_cast<double>(wavTrack.samples.size()) / wavTrack.synth.sampleRate;
}

}  // namespace

ConsoleState& state() { return theState; }

void spend(double seconds) {
    ConsoleState& s = theState;
    s.now += seconds;
    if (s.now >= s.timedSnapshotAt && s.backend) headlessTimePassed(*s.backend, s);
    pace(1.0 / 60);  // an animation that polls no keys is still shown at the display's pace
}

void signalKeysAsKeys(bool on) {
    ConsoleState& s = state();
    s.signalKeysAsKeys = on;
    if (s.backend) {
        s.backend->applySignalKeys(on);
    }
}

void start(std::string_view programName, bool preferTerminal) {
    ConsoleState& s = theState;
    startUnderHost(preferTerminal);
    s.programName = std::string(programName);
    s.generator = 0x5DEECE66DULL * 0x1234ABCDULL;  // fixed: every run draws the same sequence
    double handoverTime = 0, handoverClockBase = 0;
    bool handover = false;
    if (const char* h = std::getenv("PC_HANDOVER"); h && *h)
        handover = std::sscanf(h, "%lf %lf", &handoverTime, &handoverClockBase) == 2;
    s.now = handover ? handoverTime : 0;
    if (handover) {
        s.clockBase = handoverClockBase;
    } else if (const char* c = std::getenv("PC_CLOCK"); c && *c) {
        const Result<double> clock = parseClock(c);
        if (!clock) {
            printError(s.programName + ": " + clock.error());
            std::exit(2);
        }
        s.clockBase = *clock;
    } else {
        s.clockBase = localNow();
    }
    unsetenv("PC_HANDOVER");
    if (const char* t = std::getenv("PC_TRACE"); t && *t) {
        if (Status opened = trace::open(t, handover); !opened)
            printError(s.programName + ": trace file " + opened.error());
    }
    if (const char* w = std::getenv("PC_WAV"); w && *w) {
        wavPath = w;
        if (handover) loadWavPrefix();
    }
    chooseBackend(preferTerminal);
    wallStart = std::chrono::steady_clock::now() -
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(s.now));
    s.started = true;
    s.dirty = true;
}

// --- Keyboard ------------------------------------------------------------------------------------

std::string pollKey() {
    ConsoleState& s = theState;
    s.now += timing::keyPoll;
    pace(s.backend ? s.backend->pollSlack() : timing::paceSlack);
    if (s.backend) s.backend->collectKeys(s, 0);
    if (s.keys.empty()) {
        lastPollEmpty = true;
        return "";
    }
    lastPollEmpty = false;
    std::string key = std::move(s.keys.front());
    s.keys.pop_front();
    trace::event("key", {{"key", key}});
    return key;
}

void waitForKey(double seconds) {
    ConsoleState& s = theState;
    if (!s.backend || seconds <= 0) return;
    s.backend->collectKeys(s, 0);
    if (!s.keys.empty()) return;
    if (s.backend->realTime()) {
        // One wait covers both the timeline's lead and the time asked for: one wake-up, not two.
        double until = std::max(wallElapsed() + seconds, s.now);
        for (double left = until - wallElapsed(); left > 0 && s.keys.empty(); left = until - wallElapsed())
            s.backend->collectKeys(s, left);
        s.now = std::max(s.now, wallElapsed());
        return;
    }
    double next = headlessNextEventTime(*s.backend);
    s.now = std::max(s.now, std::min(s.now + seconds, next));
    s.backend->collectKeys(s, 0);
}

void sleep(double seconds) {
    ConsoleState& s = theState;
    if (seconds <= 0) return;
    if (!s.backend || !s.backend->realTime()) {
        s.now += seconds;
        if (s.backend) s.backend->collectKeys(s, 0);
        return;
    }
    double until = std::max(wallElapsed(), s.now) + seconds;
    for (double left = until - wallElapsed(); left > 0; left = until - wallElapsed())
        s.backend->collectKeys(s, left);
    s.now = std::max(s.now, wallElapsed());
}

void offerKeys(const std::vector<std::string>& keys, bool textEntry) {
    ConsoleState& s = theState;
    if (s.backend) s.backend->offerKeys(keys, textEntry);
}

LockKeys lockKeys() {
    ConsoleState& s = theState;
    return s.backend ? s.backend->lockKeys() : LockKeys{};
}

void typeAhead(std::string_view keys) {
    ConsoleState& s = theState;
    s.keys.clear();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] == '\0' && i + 1 < keys.size()) {
            s.keys.emplace_back(keys.substr(i, 2));
            ++i;
        } else {
            s.keys.emplace_back(1, keys[i]);
        }
    }
    trace::event("typeahead", {{"keys", std::string(keys)}});
}

std::string pendingTypeAhead() {
    std::string all;
    for (const auto& k : theState.keys) all += k;
    return all;
}

// --- Speaker -------------------------------------------------------------------------------------

namespace {
void sound(double hz, double seconds) {
    ConsoleState& s = theState;
    if (!wavPath.empty()) wavTrack.play(hz, s.now, seconds);
    if (s.backend) s.backend->playTone({hz, s.now, seconds});
    spend(seconds);
}
}  // namespace

void beep() {
    trace::event("beep");
    if (theState.backend) theState.backend->ringBell();
    sound(timing::beepHz, timing::beep);
}

void bell() {
    trace::event("bell");
    if (theState.backend) theState.backend->ringBell();
}

void tone(double hz, double ticks) {
    trace::event("tone", {{"hz", hz}, {"ticks", ticks}});
    if (ticks <= 0) return;
    sound(hz, ticks / ticksPerSecond);
}

// --- Generator -----------------------------------------------------------------------------------
// A 64-bit linear congruential generator; a value is its top 24 bits. Re-seeding replaces only
// the low 32 bits of the state, so the same seed given again after values were drawn does not
// replay them.

double random() {
    ConsoleState& s = theState;
    s.generator = s.generator * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(s.generator >> 40) / 16777216.0;
}

void randomize(double seed) {
    ConsoleState& s = theState;
    float single = static_cast<float>(seed);
    std::uint32_t bits;
    std::memcpy(&bits, &single, sizeof bits);
    bits ^= bits >> 16;
    bits *= 0x45D9F3BU;
    bits ^= bits >> 16;
    s.generator = (s.generator & 0xFFFFFFFF00000000ULL) | bits;
}

// --- Clock ---------------------------------------------------------------------------------------

std::string dateText() {
    theState.now += timing::clockRead;
    std::tm tm = clockTm();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d-%02d-%04d", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
    return buffer;
}

std::string timeText() {
    theState.now += timing::clockRead;
    std::tm tm = clockTm();
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buffer;
}

double clockSeconds() {
    theState.now += timing::clockRead;
    return std::fmod(clockNow(), 86400.0);
}

long clockTicks() { return static_cast<long>(std::floor(clockSeconds() * ticksPerSecond)); }

void pauseSteps(double n) {
    if (n > 0) spend(n * timing::pauseStep);
}

// --- Programs ------------------------------------------------------------------------------------

void printError(const std::string& text) { std::fprintf(stderr, "%s\n", visibleText(text).c_str()); }

void endWithMessage(const std::string& message, int status) {
    trace::event("exit", {{"status", static_cast<long long>(status)}});
    finish();
    if (!message.empty()) printError(theState.programName + ": " + message);
    std::fflush(nullptr);
    std::_Exit(status);
}

void endProgram(int status) { endWithMessage("", status); }

void stopProgram(const std::string& message) { endWithMessage(message, 1); }

namespace {

// Before the process is replaced: on the headless console the program that takes over reads
// the keys not yet read and goes on with the timeline; otherwise the backend restores the
// terminal or window.
void prepareTakeover() {
    ConsoleState& s = theState;
    if (!s.backend->realTime()) {
        headlessHandOver(*s.backend, s);
        // The keys go on in the script this program was handed, else in a new one; the last
        // program to read it removes it (console/Headless.cpp).
        const std::string rest = headlessUnreadKeys(*s.backend, s);
        std::string keysPath = headlessHandedOverScript(*s.backend);
        if (keysPath.empty()) {
            // In TMPDIR, where a temporary file belongs (and where a test keeps its own).
            std::error_code unknown;
            std::filesystem::path folder = std::filesystem::temp_directory_path(unknown);
            if (unknown) folder = "/tmp";
            std::string made = (folder / "pc-keys-XXXXXX").string();
            int fd = mkstemp(made.data());
            if (fd < 0) stopProgram(std::string("cannot hand the keys over: ") + std::strerror(errno));
            close(fd);
            keysPath = made;
        }
        if (Status written = writeFileAtomically(keysPath, rest); !written)
            stopProgram("cannot hand the keys over: " + written.error());
        setenv("PC_KEYS", keysPath.c_str(), 1);
        setenv("PC_KEYS_HANDOVER", "1", 1);
        saveRecording();
        wavPath.clear();
        trace::close();
    } else {
        finish();
    }
    // In every backend the program that takes over appends to the same trace.
    char handover[96];
    std::snprintf(handover, sizeof handover, "%.9f %.9f", s.now, s.clockBase);
    setenv("PC_HANDOVER", handover, 1);
    std::fflush(nullptr);
}

}  // namespace

void replaceProgram(const std::string& name) {
    Backend* host = theState.backend.get();
    const bool hosted = host && host->startsPrograms();
    std::string path = name.find('/') == std::string::npos ? "./" + name : name;
    if (!hosted && access(path.c_str(), X_OK) != 0)
        stopProgram("cannot start the program " + name + ": " + std::strerror(errno));
    trace::event("exec", {{"program", name}});
    prepareTakeover();
    if (hosted) {
        host->startProgram(theState, name);
        std::_Exit(0);
    }
    execl(path.c_str(), name.c_str(), static_cast<char*>(nullptr));
    stopProgram("cannot start the program " + name + ": " + std::strerror(errno));
}

void endIntoProgram(const std::vector<std::string>& arguments) {
    if (arguments.empty()) endProgram(0);
    std::string all;
    for (const auto& a : arguments) all += (all.empty() ? "" : " ") + a;
    trace::event("exec", {{"program", arguments[0]}, {"command", all}});
    prepareTakeover();
    std::vector<char*> argv = argumentPointers(arguments);
    execvp(argv[0], argv.data());
    // The backend has already given the terminal back: only a message is left to give.
    printError(theState.programName + ": cannot start " + arguments[0] + ": " + std::strerror(errno));
    std::_Exit(1);
}

namespace {
// Runs the program with the screen handed over to it, and takes the screen back after.
int runHandedOver(const std::vector<std::string>& arguments) {
    ConsoleState& s = theState;
    std::fflush(nullptr);
    if (s.backend) {
        s.backend->suspend();
        if (s.mode == Mode::Text80 && s.clearedSinceTakenBack) s.backend->showOnOwnScreen(s);
    }
    std::vector<char*> argv = argumentPointers(arguments);
    pid_t child = fork();
    if (child == 0) {
        execvp(argv[0], argv.data());
        printError("cannot start " + arguments[0] + ": " + std::strerror(errno));
        std::_Exit(127);
    }
    int status = -1;
    if (child > 0)
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    if (s.backend) s.backend->resume(s);
    s.dirty = true;
    s.clearedSinceTakenBack = false;
    if (child < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}  // namespace

int runProgram(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return -1;
    std::string all;
    for (const auto& a : arguments) all += (all.empty() ? "" : " ") + a;
    trace::event("run", {{"command", all}});
    return runHandedOver(arguments);
}

int runCommandInterpreter(const std::optional<std::string>& command) {
    std::string shell = commandInterpreter();
    trace::event("shell", {{"command", command.value_or("")}});
    if (command) return runHandedOver({shell, "-c", *command});
    return runHandedOver({shell});
}

}  // namespace console
