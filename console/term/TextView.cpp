/*
 * Turns the console's text screen into what a terminal can show: a grid of Unicode cells with
 * split colours, a plain text copy, and the cursor's place and shape. All three only read the
 * state, and cursor positions are clamped to the view before use.
 */
#include "console/term/CellViews.h"

#include "console/Cp437.h"

#include <algorithm>
#include <string>

namespace console::term {

CellView textView(const ConsoleState& s) {
    CellView view;
    for (std::size_t i = 0; i < view.size(); ++i) {
        const TextCell& t = s.text[i];
        // Bits 4-7 are the background, all 16 colours of it (bright backgrounds, no blinking).
        view[i] = {cp437ToUnicode(t.character), static_cast<std::uint8_t>(t.attribute & 15),
                   static_cast<std::uint8_t>(t.attribute >> 4)};
    }
    return view;
}

std::string ownScreenText(const ConsoleState& s) {
    std::string out = "\x1b[0m\x1b[H\x1b[2J";
    const int cursorRow = std::clamp(s.cursorRow, 1, viewRows);
    const int cursorColumn = std::clamp(s.cursorColumn, 1, viewColumns);
    for (int row = 1; row <= cursorRow; ++row) {
        const bool last = row == cursorRow;
        // The cursor's row is written up to the cursor with its blanks, so that the output ends
        // exactly there; rows above lose their trailing spaces.
        int end = last ? cursorColumn - 1 : viewColumns;
        const TextCell* cells = &s.text[static_cast<std::size_t>((row - 1) * viewColumns)];
        if (!last) {
            while (end > 0 && cells[end - 1].character == ' ') --end;
        }
        for (int c = 0; c < end; ++c) appendUtf8(out, cp437ToUnicode(cells[c].character));
        if (!last) out += "\r\n";
    }
    return out;
}

CursorLook cursorLook(const ConsoleState& s) {
    CursorLook c;
    // Bit 5 of the start line switches the PC's cursor off.
    c.visible = s.mode == Mode::Text80 && s.cursorVisible && !(s.cursorStart & 0x20);
    c.row = std::clamp(s.cursorRow, 1, viewRows);
    c.column = std::clamp(s.cursorColumn, 1, viewColumns);
    int height = s.cursorStop > 7 ? 14 : 8;  // monochrome cells have 14 scan lines
    int covered = s.cursorStop >= s.cursorStart ? s.cursorStop - s.cursorStart + 1 : height;
    c.shape = 2 * covered >= height ? CursorShape::block : CursorShape::underline;
    return c;
}

}  // namespace console::term
