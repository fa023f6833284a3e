// Taking the terminal and giving it back on every way out: the settings saved at start, raw input,
// the alternate screen; the restore is a byte string built beforehand, so that a signal handler
// can write it with nothing but write() and tcsetattr().
#pragma once
#include "console/Result.h"

#include <string>

namespace console::term {

// What entering and leaving write; built once, before anything can go wrong.
struct TerminalCodes {
    std::string enter;  // alternate screen, modes on
    std::string leave;  // colours reset, cursor back, modes restored, main screen
};

// Saves the terminal's settings, installs the handlers and enters; the error says why not (the
// input is not a terminal).
Status takeTerminal(int inFd, int outFd, const TerminalCodes& codes);
// Leaves, restores the saved settings and the default signal actions; safe to call twice.
void giveBackTerminal();
// Around a command interpreter: leave with the settings restored and let the child have Ctrl+C
// and Ctrl+Z; then take the terminal back.
void lendTerminal();
void retakeTerminal();
// Ctrl+C, Ctrl+\ and Ctrl+Z as input bytes (the terminal's signal characters off) while the
// terminal is taken; a lent or given-back terminal has its own settings.
void setSignalKeysAsKeys(bool on);
// The leave codes may change while running (e.g. pictures to delete).
void setLeaveCodes(const std::string& leave);

// The read end of the self-pipe that signals wake the input wait with.
int wakeFd();
enum WakeReason { wakeResized = 1, wakeContinued = 2 };
// Reads the pipe empty; the reasons since the last call.
int takeWakeReasons();

}  // namespace console::term
