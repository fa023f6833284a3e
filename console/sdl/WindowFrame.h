// What the window shows: the screen at its native size (graphics modes as the display memory
// holds them, Text80 as 80x25 cells of 8x16 glyphs) and where that picture sits in the window.
#pragma once
#include "console/ConsoleState.h"

#include <cstdint>
#include <vector>

namespace console {

struct FrameSize {
    int width, height;
};
// 320x200, 640x200, or 640x400 for Text80.
FrameSize frameSize(Mode mode);

// The Text80 cursor's pixel rows within a 16-row cell, from its start and stop scan lines
// (0-7 on a colour display, 0-13 on a monochrome one); empty (first > last) when not shown.
struct CursorRows {
    int first, last;
};
CursorRows cursorRows(const ConsoleState& s);

// The screen at frame size as 0xRRGGBB pixels; `pitch` pixels a row. The Text80 cursor is
// drawn when `cursorOn` (the blink phase) and the cursor is visible.
void drawFrame(const ConsoleState& s, bool cursorOn, std::uint32_t* pixels, int pitch);
// The same as RGB bytes, row by row (for saving the screen).
std::vector<std::uint8_t> frameRgb(const ConsoleState& s, bool cursorOn);

struct PictureRect {
    int x, y, width, height;
};
// The smallest rectangle of pixels in which two frames of `width` x `height` pixels differ;
// width 0 when they are the same.
PictureRect changedPixels(const std::uint32_t* now, const std::uint32_t* was, int width, int height);

// The largest 4:3 picture in an output of the given size, centred; the rest stays black.
PictureRect pictureRect(int outputWidth, int outputHeight);

}  // namespace console
