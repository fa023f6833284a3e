// The console host's terminal: what programs that are not ours (a shell, an editor) write to the
// session's pseudo-terminal, kept by a terminal emulation (libvterm) as an 80x25 screen and shown
// in the window's text mode in the PC's colours and code page 437; the PC's keys go back to them
// as a terminal's key sequences.
#pragma once
#include "console/ConsoleState.h"

#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace console::host {

class TerminalScreen {
public:
    TerminalScreen();
    ~TerminalScreen();
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    // Output of the programs on the terminal.
    void write(std::string_view bytes);
    // A PC key text typed while the terminal is shown.
    void key(std::string_view pcKey);
    // What goes back to the programs: keys, and answers to what they asked the terminal.
    std::string takeInput();
    // Whether the programs rang the bell since the last call.
    bool takeBell();

    // The screen as Text80 cells, with the cursor.
    void draw(ConsoleState& s) const;
    // The screen's lines as UTF-8 without trailing blanks, and blank lines before and after left out.
    std::string text() const;

private:
    VTerm* vt = nullptr;
    VTermScreen* screen = nullptr;
    bool cursorVisible = true;
    bool bell = false;
    friend struct TerminalCallbacks;
};

// The PC colour (0-15) nearest to a terminal colour: `index` 0-255, or -1 with `rgb`.
int pcColourForTerminal(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

}  // namespace console::host
