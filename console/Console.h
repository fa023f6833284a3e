// The PC console: display, keyboard, speaker, clock and program start, as the three programs use
// them. Every screen output, key read and sound of a program goes through these operations, which
// act on the one console of the process. A backend (window, terminal or headless) shows the
// screen and supplies keys; the operations themselves behave the same in all of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace console {

enum class Mode { Graphics320, Graphics640, Text80 };

// One text cell of Text80: a code page 437 character and its attribute
// (background in bits 4-7, foreground in bits 0-3).
struct TextCell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;
};
inline constexpr int textRows = 25;
inline constexpr int textColumns = 80;

struct LockKeys {
    bool numLock = false;
    bool capsLock = false;
};

// Starts the console for a program: picks the backend (PC_CONSOLE, or the automatic choice),
// reads the headless settings and opens the trace. `preferTerminal` makes a terminal the first
// automatic choice even when a display is there (the menu runtime).
void start(std::string_view programName, bool preferTerminal = false);
// Ctrl+C, Ctrl+\ and Ctrl+Z reach the program as keys ("\x03", "\x1c", "\x1a") instead of
// ending or stopping it: on a terminal its signal characters are off while the program's own
// screens are shown. A program started by runProgram or taking over by endIntoProgram gets the
// terminal with its usual settings. Before start, or at any time after it.
void signalKeysAsKeys(bool on);

// --- Display ---------------------------------------------------------------------------------
void setMode(Mode mode);
Mode currentMode();
void clearScreen();
void setCursor(int row, int column);
int cursorRow();
int cursorColumn();
void showCursor(bool on);
void setCursorShape(int startLine, int stopLine);
void setColour(int foreground, int background);
void print(std::string_view text);
void printLine(std::string_view text);
void printNumber(double value, bool lineEnd);
std::string numberText(double value);  // the number form: " 7 ", "-2 ", " .5 "

// Pixel operations; colour -1 means the mode's highest colour.
void drawLine(int x1, int y1, int x2, int y2, int colour = -1);
void drawBox(int x1, int y1, int x2, int y2, int colour = -1);
void fillBox(int x1, int y1, int x2, int y2, int colour = -1);
void floodFill(int x, int y, int fill, int border);
int pixel(int x, int y);  // 0 outside the screen
void getBlock(int x1, int y1, int x2, int y2);
void putBlockXor(int x, int y);
void loadPicture(const std::string& fileName);
// Writes the display memory as a picture file (header and the full 16384-byte image).
void savePicture(const std::string& fileName);

// Text80 cells, read and written in place by the menu runtime's screen routines. After writing,
// call textChanged() so that the backend shows the new cells.
TextCell* textCells();
void textChanged();

// --- Keyboard ------------------------------------------------------------------------------------
// "" when no key waits; else one character, or "\0" and the scan code for keys without one.
std::string pollKey();
// Sleeps until a key is waiting or `seconds` of console time have passed, without polling.
// The menu runtime waits this way so that an idle menu costs no CPU.
void waitForKey(double seconds);
// Lets `seconds` of console time pass without polling; keys typed meanwhile wait in the buffer.
void sleep(double seconds);
LockKeys lockKeys();
// The keys the program reads at the screen it shows now, named as in the key scripts ("1", "X",
// "Esc", "Enter"), for a host that shows them as buttons to tap (the web page on a touch screen);
// `textEntry` when the screen reads typed text, for which such a host opens its keyboard. Other
// backends show nothing; the keys are read as always.
void offerKeys(const std::vector<std::string>& keys, bool textEntry = false);
// Replaces the type-ahead buffer: the keys are read next by this program, or handed to the
// command interpreter that runs after the program ends.
void typeAhead(std::string_view keys);
std::string pendingTypeAhead();

// --- Speaker -------------------------------------------------------------------------------------
void beep();
void tone(double hz, double ticks);  // returns when the tone has ended
// Rings the terminal's bell (BEL), the one sound a terminal has; a window or the headless console
// rings none (they play the tones). beep rings it too.
void bell();

// --- Generator -----------------------------------------------------------------------------------
void randomize(double seed);
double random();

// --- Clock ---------------------------------------------------------------------------------------
inline constexpr double ticksPerSecond = 1193182.0 / 65536.0;  // 18.2 ticks a second
std::string dateText();                                        // "mm-dd-yyyy"
std::string timeText();                                        // "hh:mm:ss"
double clockSeconds();                                         // seconds since midnight, with fractions
long clockTicks();                                             // running count of clock ticks
// `n` pause steps of the counted pause shared by the quiz and the title.
void pauseSteps(double n);

// --- Programs ------------------------------------------------------------------------------------
[[noreturn]] void replaceProgram(const std::string& name);
// Runs the command interpreter (COMSPEC, else SHELL, else /bin/sh) with the command, or
// interactively; the screen is handed over to it and taken back after. Returns its exit status.
int runCommandInterpreter(const std::optional<std::string>& command);
// Runs the program arguments[0] (looked up in PATH when it holds no "/") with the arguments
// after it, the screen handed over and taken back as for runCommandInterpreter. Returns its
// exit status: 127 when it could not be started, -1 when there is nothing to run, the process
// could not be made or the program ended by a signal.
int runProgram(const std::vector<std::string>& arguments);
// Ends the program as endProgram does (the terminal or window restored), then puts the program
// arguments[0] with its arguments in its place: same process, same terminal, same parent. On
// the headless console it takes over the keys and the timeline, as with replaceProgram.
[[noreturn]] void endIntoProgram(const std::vector<std::string>& arguments);
// Ends the program: last screen shown or saved, the terminal or window restored.
[[noreturn]] void endProgram(int status = 0);
// Stops the program with a message naming the fault, after restoring the terminal or window.
[[noreturn]] void stopProgram(const std::string& message);

}  // namespace console
