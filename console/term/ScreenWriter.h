// Keeps what the terminal shows of the 80x25 view and writes only the cells that change, with
// the fewest colour and cursor moves, so a clock tick costs a few bytes, not a screen. Where the
// terminal repeats a character (REP), a run of one character in one colour goes out as the
// character and the control: a row of a background pattern costs 9 bytes instead of 240.
#pragma once
#include "console/term/TermColours.h"

#include <array>
#include <cstdint>
#include <string>

namespace console::term {

inline constexpr int viewRows = 25, viewColumns = 80;

// One terminal cell: a character and two PC colours (0-15).
struct TermCell {
    char32_t character = ' ';
    std::uint8_t foreground = 7, background = 0;
    bool operator==(const TermCell&) const = default;
};
using CellView = std::array<TermCell, viewRows * viewColumns>;

enum class CursorShape { underline, block };
struct CursorLook {
    bool visible = false;
    int row = 1, column = 1;  // in the view, from 1
    CursorShape shape = CursorShape::underline;
    bool operator==(const CursorLook&) const = default;
};

// Which characters the terminal repeats by REP (CSI n b): none, those of ASCII only, or any.
enum class Repeats { none, ascii, any };

// How the terminal is told the cursor's shape: DECSCUSR, the Linux console's own code, or not at all.
enum class CursorCodes { decscusr, linuxConsole, none };

struct ScreenWriter {
    ColourDepth depth = ColourDepth::ansi16;
    CursorCodes cursorCodes = CursorCodes::decscusr;
    Repeats repeats = Repeats::none;
    int top = 0, left = 0;                 // where the view starts on the terminal, from 0
    CellView shown{};                      // what the terminal shows now
    bool known = false;                    // false: the next frame clears the terminal and writes every cell
    int foreground = -1, background = -1;  // the colours in effect, -1 when not known
    int atRow = -1, atColumn = -1;         // the terminal's cursor, from 0, -1 when not known
    CursorLook cursor;
    bool cursorKnown = false;
};

// Bytes that bring the terminal from what it shows to `view` with the cursor as asked.
std::string frameBytes(ScreenWriter& writer, const CellView& view, const CursorLook& cursor);
// The terminal's content is no longer known (resized, taken back, drawn over by a picture).
void forgetScreen(ScreenWriter& writer);
// A cleared terminal with a message asking for a larger one.
std::string tooSmallBytes(int rows, int columns);
// The cursor shape code for the terminal's own default shape.
std::string defaultCursorShapeBytes(CursorCodes codes);

}  // namespace console::term
