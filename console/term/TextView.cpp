#include "console/term/CellViews.h"

#include "console/Cp437.h"

#include <algorithm>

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
