// The one state of the console and the interface its backends implement.
#pragma once

#include "console/Console.h"
#include "console/Result.h"
#include "console/Timing.h"

#include <array>
#include <cstdint>
#include <deque>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace console {

inline constexpr int videoBytes = 16384;  // the colour-graphics display memory
using VideoMemory = std::array<std::uint8_t, videoBytes>;
using TextScreen = std::array<TextCell, textRows * textColumns>;

struct Block {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;  // colour per pixel, row by row
};

// Anything a backend is asked to do with sound. Times are on the console timeline.
struct ToneRequest {
    double hz;
    double start;
    double seconds;
};

struct ConsoleState;

class Backend {
public:
    virtual ~Backend() = default;
    // Real-time backends keep the program at the pace of the timeline; headless runs freely.
    virtual bool realTime() const = 0;
    // Moves keys that arrived into the state's key queue. Waits up to `seconds` of wall time for
    // input when `seconds` > 0; returns early when a key arrived. Real-time backends show the
    // screen here when `dirty` is set, and clear it.
    virtual void collectKeys(ConsoleState& state, double seconds) = 0;
    virtual void playTone(const ToneRequest&) {}
    // The terminal's bell, for a beep or an alert; only a terminal has one.
    virtual void ringBell() {}
    virtual LockKeys lockKeys() { return {}; }
    // The keys the program reads now, for a host that offers them as buttons (see offerKeys).
    virtual void offerKeys(const std::vector<std::string>& /*keys*/, bool /*textEntry*/) {}
    // Around a command interpreter or a program that takes over the screen.
    virtual void suspend() {}
    // Just after suspend, when the program cleared its Text80 screen since it last had the screen
    // back: shows what it printed there where the interpreter runs (a terminal's own screen), so
    // that a notice or a question printed for the interpreter's user is seen.
    virtual void showOnOwnScreen(const ConsoleState&) {}
    virtual void resume(ConsoleState&) {}
    // Last call before the process ends or replaces itself.
    virtual void shutdown(const ConsoleState&) {}
    // Ctrl+C, Ctrl+\ and Ctrl+Z as keys (see console::signalKeysAsKeys).
    virtual void applySignalKeys(bool) {}
    // How far the timeline may run ahead of the wall clock while the program polls for keys
    // before the backend sleeps: each sleep is a wake-up, which costs more in some hosts.
    virtual double pollSlack() const { return timing::paceSlack; }
    // A host that starts the programs itself (the web page) rather than through the system.
    virtual bool startsPrograms() const { return false; }
    // Called after shutdown: the host starts the program `name` in place of this one, with the
    // keys not yet read and the timeline's hand-over (PC_HANDOVER). The caller then ends.
    virtual void startProgram(ConsoleState&, const std::string& /*name*/) {}
};

struct ConsoleState {
    std::string programName;
    Mode mode = Mode::Text80;
    VideoMemory video{};
    TextScreen text{};
    int cursorRow = 1, cursorColumn = 1;
    bool cursorVisible = true;
    int cursorStart = 6, cursorStop = 7;
    std::uint8_t attribute = 0x07;
    Block block;
    std::deque<std::string> keys;  // the type-ahead buffer
    std::uint64_t generator = 0;
    double now = 0;  // the timeline, in seconds since the program started
    // Headless: when the next scripted snapshot that follows a wait is due (see Headless.cpp).
    double timedSnapshotAt = std::numeric_limits<double>::infinity();
    double clockBase = 0;  // headless: seconds since the epoch at now = 0, local time
    std::unique_ptr<Backend> backend;
    bool started = false;
    bool dirty = false;  // the screen changed since a backend last showed it
    bool signalKeysAsKeys = false;
    // clearScreen ran since the start or since the screen was last taken back from a command
    // interpreter: the text screen holds what the program printed for the next one.
    bool clearedSinceTakenBack = false;
};

ConsoleState& state();

// Ends the program with a message on standard error (none when empty) and the status, after
// the trace, the last screen and the terminal or window are taken care of.
[[noreturn]] void endWithMessage(const std::string& message, int status);
// Writes a line to standard error with its control characters shown escaped: messages quote
// file names, settings and file contents, which must not act on the terminal.
void printError(const std::string& text);

// Sets one pixel of the display memory in a graphics mode; off-screen pixels are ignored.
void putPixel(int x, int y, int colour);

// The display-memory image of a picture file's bytes (at most one screen), or why there is none.
Result<std::vector<std::uint8_t>> readPictureImage(const std::vector<std::uint8_t>& bytes,
                                                   const std::string& fileName);

// Cost of an operation on the timeline: advances it and keeps real-time backends in pace.
void spend(double seconds);

}  // namespace console
