// The terminal backend: the console's screen on a terminal's alternate screen, its keys from raw
// input. Waits sleep in poll() on the input and a self-pipe (resize, continue), so an idle program
// costs no CPU; the screen is shown when it changed, at most at a frame rate.
#include "console/Backends.h"
#include "console/Files.h"
#include "console/term/CellViews.h"
#include "console/term/ConsoleLocks.h"
#include "console/term/KeyDecoder.h"
#include "console/term/ScreenWriter.h"
#include "console/term/TermInfo.h"
#include "console/term/TerminalDevice.h"
#include "console/term/TerminalPictures.h"
#include "console/term/TerminalQuery.h"
#include "console/term/TerminalState.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace console {
namespace {

using namespace term;

// The terminal drawn on: standard input and output, or the controlling terminal.
int inFd = STDIN_FILENO, outFd = STDOUT_FILENO;

// Shortest time between two frames: text frames are small diffs, a cell view of a graphics screen
// costs more to build, a picture more to send.
constexpr double textFrame = 0.01, cellFrame = 1.0 / 30, pictureFrame = 0.05;
constexpr double answerWait = 0.3;  // for the terminal to answer what it can show
// Answers to the repeat question are taken from the input this long after it went out; a later
// one would be read as keys.
constexpr double repeatAnswersTaken = 2.0;

double wallNow() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Output the terminal does not take is lost with it: its input ends too, and that ends the program.
void writeOut(const std::string& bytes) { static_cast<void>(writeAll(outFd, bytes, "the terminal")); }

std::string envText(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

class TerminalBackend final : public Backend {
public:
    KeyDecoder decoder;
    ScreenWriter writer;
    LockReader locks;
    bool linuxConsole = false;
    std::string baseLeave;
    int rows = viewRows, columns = viewColumns;
    int pixelWidth = 0, pixelHeight = 0;  // of the whole terminal, when it tells
    bool tooSmall = false, tooSmallShown = false;
    bool whole = true;  // the next frame measures the terminal and draws everything
    double lastFrame = -1;
    double pendingSince = -1;    // when the last byte of an unfinished sequence came
    std::string graphicsChoice;  // PC_TERM_GRAPHICS: ask (default), cells, kitty, sixel
    bool asked = false;
    PictureProtocol pictures = PictureProtocol::none;
    int cellWidth = 0, cellHeight = 0;
    int pictureId = 0;  // the kitty image on the screen, 0 when none
    bool pictureShown = false;
    std::string heldInput;  // read while waiting for answers, not yet decoded
    std::string termName;
    // The repeat question: asked at the start, its answers taken from the input as they come.
    RepeatProbe probe;
    bool repeatsDue = false;  // asked, not yet answered
    double repeatsAskedAt = 0;
    double heldSince = -1;  // when the probe last got a byte of what it holds back

    bool realTime() const override { return true; }

    void collectKeys(ConsoleState& s, double seconds) override {
        double deadline = wallNow() + std::max(seconds, 0.0);
        std::size_t before = s.keys.size();
        for (;;) {
            if (int why = takeWakeReasons(); why) whole = true;
            readInput(s, 0);
            if (pendingSince >= 0 && wallNow() - pendingSince >= sequenceWait) finishSequence(s);
            double frameAt = nextFrameTime(s);
            if (frameAt <= wallNow()) show(s);
            if (s.keys.size() > before) return;
            double now = wallNow();
            if (now >= deadline) return;
            double wakeAt = deadline;
            if (pendingSince >= 0) wakeAt = std::min(wakeAt, pendingSince + sequenceWait);
            if (heldSince >= 0) wakeAt = std::min(wakeAt, heldSince + sequenceWait);
            if (s.dirty || whole) wakeAt = std::min(wakeAt, frameAt);
            int ms = static_cast<int>(std::ceil(std::max(0.0, wakeAt - now) * 1000));
            pollfd fds[2] = {{inFd, POLLIN, 0}, {wakeFd(), POLLIN, 0}};
            poll(fds, 2, ms);
        }
    }

    LockKeys lockKeys() override { return readLockKeys(locks); }

    void ringBell() override { writeOut("\a"); }

    void suspend() override {
        settleRepeats();
        lendTerminal();
    }
    void applySignalKeys(bool on) override { setSignalKeysAsKeys(on); }

    void showOnOwnScreen(const ConsoleState& s) override { writeOut(ownScreenText(s)); }

    void resume(ConsoleState& s) override {
        retakeTerminal();
        whole = true;
        pictureId = 0;
        s.dirty = true;
    }

    void shutdown(const ConsoleState&) override {
        settleRepeats();
        giveBackTerminal();
        decoder.termkey.reset();
    }

    // --- Input ---------------------------------------------------------------------------------

    void takeKeys(ConsoleState& s, std::vector<std::string>& keys) {
        for (auto& k : keys) s.keys.push_back(std::move(k));
        keys.clear();
    }

    // Reads what has come (waiting up to `ms`); false when nothing came.
    bool readRaw(std::string& into, int ms) {
        pollfd fd{inFd, POLLIN, 0};
        if (poll(&fd, 1, ms) <= 0) return false;
        char buffer[4096];
        ssize_t n = read(inFd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return false;
        if (n <= 0) endWithMessage("the terminal has closed", 1);
        into.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    void readInput(ConsoleState& s, int ms) {
        std::string bytes = std::move(heldInput);
        heldInput.clear();
        while (readRaw(bytes, ms)) ms = 0;
        if (repeatsDue) bytes = takeAnswers(bytes);
        if (!bytes.empty()) decodeKeys(s, bytes);
    }

    // The keys typed in `bytes`, to the type-ahead buffer; an unfinished sequence waits.
    void decodeKeys(ConsoleState& s, std::string_view bytes) {
        std::vector<std::string> keys;
        feedBytes(decoder, bytes, keys);
        takeKeys(s, keys);
        pendingSince = sequencePending(decoder) ? wallNow() : -1;
    }

    void finishSequence(ConsoleState& s) {
        std::vector<std::string> keys;
        flushPending(decoder, keys);
        takeKeys(s, keys);
        pendingSince = -1;
    }

    // --- Output --------------------------------------------------------------------------------

    double nextFrameTime(const ConsoleState& s) const {
        if (!s.dirty && !whole) return INFINITY;
        double gap = s.mode == Mode::Text80              ? textFrame
                     : pictures != PictureProtocol::none ? pictureFrame
                                                         : cellFrame;
        return lastFrame + gap;
    }

    void measure() {
        winsize ws{};
        if (ioctl(outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
            rows = ws.ws_row;
            columns = ws.ws_col;
            pixelWidth = ws.ws_xpixel;
            pixelHeight = ws.ws_ypixel;
        }
        tooSmall = rows < viewRows || columns < viewColumns;
        // A larger terminal shows the screen in its middle.
        writer.top = tooSmall ? 0 : (rows - viewRows) / 2;
        writer.left = tooSmall ? 0 : (columns - viewColumns) / 2;
    }

    // Writes `questions` and reads until `read` has every answer or answerWait has passed; what is
    // no answer (keys typed meanwhile) goes to `rest`, in order.
    template <typename Read>
    auto ask(const std::string& questions, Read read, std::string& rest) {
        writeOut(questions);
        std::string got;
        auto answers = read(got, rest);
        double until = wallNow() + answerWait;
        for (double left = answerWait; left > 0 && !answers.complete; left = until - wallNow()) {
            readRaw(got, static_cast<int>(std::ceil(left * 1000)));
            rest.clear();
            answers = read(got, rest);
        }
        return answers;
    }

    // --- Whether the terminal repeats ----------------------------------------------------------

    // Where the terminfo entry has REP: which characters the terminal does repeat. What an earlier
    // start found on this terminal is taken as it is (PC_TERM_REPEATS). Else the question goes
    // out and the first screen follows at once, without REP; the answers are taken out of the
    // input as they come, and later frames use them.
    void askRepeats() {
        if (std::optional<Repeats> carried = carriedRepeats()) {
            writer.repeats = *carried;
            return;
        }
        writeOut(repeatQuestions());
        repeatsDue = true;
        repeatsAskedAt = wallNow();
    }

    // The terminal type and device that an answer holds for.
    std::string repeatsKey() const {
        const char* device = ttyname(outFd);
        return termName + " " + (device ? device : "-");
    }

    std::optional<Repeats> carriedRepeats() const {
        const std::string carried = envText("PC_TERM_REPEATS");
        const std::string key = repeatsKey() + " ";
        if (!carried.starts_with(key)) return std::nullopt;
        const std::string answer = carried.substr(key.size());
        if (answer == "none") return Repeats::none;
        if (answer == "ascii") return Repeats::ascii;
        if (answer == "any") return Repeats::any;
        return std::nullopt;
    }

    // The answer found, carried to the programs started from here (the runtime that the launch
    // batch starts again asks nothing).
    void answered(Repeats repeats) {
        writer.repeats = repeats;
        repeatsDue = false;
        heldSince = -1;
        const char* name = repeats == Repeats::any ? "any" : repeats == Repeats::ascii ? "ascii" : "none";
        setenv("PC_TERM_REPEATS", (repeatsKey() + " " + name).c_str(), 1);
    }

    // Takes the answers out of `bytes` and returns the rest, the keys.
    std::string takeAnswers(const std::string& bytes) {
        std::string keys;
        if (!bytes.empty()) {
            takeRepeatAnswers(probe, bytes, keys);
            heldSince = probe.held.empty() ? -1 : wallNow();
        } else if (heldSince >= 0 && wallNow() - heldSince >= sequenceWait) {
            releaseHeld(probe, keys);  // a lone Esc, say
            heldSince = -1;
        }
        const RepeatAnswers a = repeatAnswers(probe);
        if (a.complete) {
            answered(a.any ? Repeats::any : a.ascii ? Repeats::ascii : Repeats::none);
        } else if (wallNow() - repeatsAskedAt >= repeatAnswersTaken) {
            releaseHeld(probe, keys);
            answered(Repeats::none);
        }
        return keys;
    }

    // Before the terminal is handed over or given back: answers still due are waited for, up to
    // answerWait after the question, so that they do not reach the command interpreter; keys
    // typed meanwhile are kept for the program. A terminal that has not answered by then has no
    // REP for this program and those it starts.
    void settleRepeats() {
        while (repeatsDue) {
            const double left = repeatsAskedAt + answerWait - wallNow();
            std::string bytes;
            pollfd fd{inFd, POLLIN, 0};
            bool closed = false;
            if (left > 0 && poll(&fd, 1, static_cast<int>(std::ceil(left * 1000))) > 0) {
                char buffer[256];
                const ssize_t n = read(inFd, buffer, sizeof buffer);
                if (n > 0) bytes.assign(buffer, static_cast<std::size_t>(n));
                closed = n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN);
            }
            heldInput += takeAnswers(bytes);
            if (repeatsDue && (closed || wallNow() >= repeatsAskedAt + answerWait)) {
                releaseHeld(probe, heldInput);
                answered(Repeats::none);
            }
        }
    }

    // Asks the terminal once, on the first graphics screen, whether it can show pictures.
    void askTerminal(ConsoleState& s) {
        asked = true;
        // The Linux console has neither, and would print a question it does not know.
        if (graphicsChoice == "cells" || (graphicsChoice == "ask" && linuxConsole)) return;
        // A terminal that does not know a question may show some of it: draw everything anew.
        forgetScreen(writer);
        TerminalAnswers answers;
        if (graphicsChoice == "ask" || graphicsChoice == "sixel") {
            std::string rest;
            answers = ask(graphicsQuestions(), readAnswers, rest);
            decodeKeys(s, rest);
        }
        cellWidth = answers.cellWidth;
        cellHeight = answers.cellHeight;
        if ((!cellWidth || !cellHeight) && pixelWidth > 0 && pixelHeight > 0) {
            cellWidth = pixelWidth / columns;
            cellHeight = pixelHeight / rows;
        }
        if (graphicsChoice == "kitty" || answers.kitty)
            pictures = PictureProtocol::kitty;
        else if (graphicsChoice == "sixel" || answers.sixel)
            pictures = PictureProtocol::sixel;
        if (pictures == PictureProtocol::sixel && (!cellWidth || !cellHeight)) {
            if (graphicsChoice == "sixel") {
                cellWidth = 10;
                cellHeight = 20;
            } else {
                pictures = PictureProtocol::none;  // a picture of unknown size could scroll the screen
            }
        }
        if (pictures == PictureProtocol::kitty) setLeaveCodes("\x1b_Ga=d,d=A,q=2\x1b\\" + baseLeave);
    }

    std::string moveToView() const {
        return "\x1b[" + std::to_string(writer.top + 1) + ";" + std::to_string(writer.left + 1) + "H";
    }

    void showPicture(const ConsoleState& s) {
        std::string out;
        if (!writer.known || !pictureShown) {
            out += "\x1b[?25l\x1b[0m\x1b[2J";
            forgetScreen(writer);
        }
        out += moveToView();
        if (pictures == PictureProtocol::kitty) {
            int id = pictureId == 1 ? 2 : 1;
            out += kittyPicture(s, id, viewColumns, viewRows);
            if (pictureId) out += kittyDelete(pictureId);
            pictureId = id;
        } else {
            // One row less when nothing is below the view, so the picture cannot scroll it.
            int pictureRows = writer.top + viewRows < rows ? viewRows : viewRows - 1;
            out += sixelPicture(s, viewColumns * cellWidth, pictureRows * cellHeight);
        }
        writeOut(out);
        pictureShown = true;
    }

    void show(ConsoleState& s) {
        lastFrame = wallNow();
        if (whole) {
            whole = false;
            measure();
            forgetScreen(writer);
            tooSmallShown = false;
            pictureShown = false;
        }
        s.dirty = false;
        if (tooSmall) {
            if (!tooSmallShown) writeOut(tooSmallBytes(rows, columns));
            tooSmallShown = true;
            return;
        }
        bool graphics = s.mode != Mode::Text80;
        if (graphics && !asked) askTerminal(s);
        if (graphics && pictures != PictureProtocol::none) {
            showPicture(s);
            return;
        }
        if (pictureShown) {
            std::string out = pictureId ? kittyDelete(pictureId) : "";
            pictureId = 0;
            pictureShown = false;
            forgetScreen(writer);
            writeOut(out);
        }
        std::string out = frameBytes(writer, graphics ? graphicsView(s) : textView(s), cursorLook(s));
        if (!out.empty()) writeOut(out);
    }
};

}  // namespace

BackendResult makeTerminalBackend(ConsoleState& s) {
    std::string termName = envText("TERM");
    if (termName == "dumb") return fail("the terminal type TERM=dumb cannot show a full screen");
    const std::optional<TerminalDevice> device = findTerminal();
    if (!device)
        return fail("standard input and output are not a terminal, and there is no controlling terminal");
    inFd = device->in;
    outFd = device->out;
    auto b = std::make_unique<TerminalBackend>();
    b->graphicsChoice = envText("PC_TERM_GRAPHICS");
    if (b->graphicsChoice.empty()) b->graphicsChoice = "ask";
    if (b->graphicsChoice != "ask" && b->graphicsChoice != "cells" && b->graphicsChoice != "kitty" &&
        b->graphicsChoice != "sixel")
        return fail("PC_TERM_GRAPHICS=" + b->graphicsChoice + " is not one of ask, cells, kitty, sixel");
    b->linuxConsole = termName == "linux";
    b->writer.depth = colourDepthFor(envText("COLORTERM"), termName);
    b->writer.cursorCodes = b->linuxConsole ? CursorCodes::linuxConsole : CursorCodes::decscusr;
    b->locks.fd = inFd;
    Result<KeyDecoder> decoder = openKeyDecoder(termName.c_str());
    if (!decoder) return fail(decoder.error());
    b->decoder = std::move(*decoder);

    TerminalCodes codes;
    // Alternate screen; Alt sends Esc first (its old setting saved); no wrapping at the edge.
    codes.enter = "\x1b[?1049h\x1b[?1036s\x1b[?1036h\x1b[?7l\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
    // The Linux console has no alternate screen: clear what was drawn.
    // CAN first: a signal may come in the middle of a sequence, which it cancels.
    codes.leave = std::string("\x18\x1b[0m") + (b->linuxConsole ? "\x1b[H\x1b[2J" : "") + "\x1b[?7h" +
                  defaultCursorShapeBytes(b->writer.cursorCodes) + "\x1b[?25h\x1b[?1036r\x1b[?1049l";
    b->baseLeave = codes.leave;
    setSignalKeysAsKeys(s.signalKeysAsKeys);
    if (Status taken = takeTerminal(inFd, outFd, codes); !taken) return fail(taken.error());
    b->termName = termName;
    if (repeatsCharacters(termName)) b->askRepeats();
    s.dirty = true;
    return std::unique_ptr<Backend>(std::move(b));
}

}  // namespace console
