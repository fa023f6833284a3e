/*
 * Turns the console state into 0xRRGGBB pixels at the screen's native size and works out where and
 * what to redraw. drawFrame picks one of two painters by mode: graphics modes look each pixel up
 * in a four-entry palette, while Text80 expands cells through the font and then lays the cursor
 * over them. frameRgb runs the same path into a buffer of its own. The two rectangle functions use
 * only their arguments, so they depend on no earlier call.
 */
#include "console/sdl/WindowFrame.h"

#include "console/Font.h"
#include "console/Picture.h"

#include <algorithm>

namespace console {
namespace {

std::uint32_t packed(Rgb c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; }

void drawGraphics(const ConsoleState& s, std::uint32_t* pixels, int pitch) {
    const int w = screenWidth(s.mode), h = screenHeight(s.mode);
    std::uint32_t palette[4];
    for (int c = 0; c < 4; ++c) palette[c] = packed(graphicsColour(s.mode, c));
    for (int y = 0; y < h; ++y) {
        std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < w; ++x) row[x] = palette[videoPixel(s.video, s.mode, x, y)];
    }
}

void drawText(const ConsoleState& s, bool cursorOn, std::uint32_t* pixels, int pitch) {
    std::uint32_t colours[16];
    for (int c = 0; c < 16; ++c) colours[c] = packed(textColour(c));
    for (int r = 0; r < textRows; ++r)
        for (int c = 0; c < textColumns; ++c) {
            const TextCell& cell = s.text[r * textColumns + c];
            // The low four bits of the attribute choose the foreground and the bits above them the
            // background: 0x1E is colour 14 on colour 1.
            std::uint32_t fg = colours[cell.attribute & 15], bg = colours[cell.attribute >> 4];
            for (int y = 0; y < 16; ++y) {
                std::uint8_t bits = font8x16[cell.character][y];
                std::uint32_t* p = pixels + static_cast<std::ptrdiff_t>(r * 16 + y) * pitch + c * 8;
                // The top bit of a font row is its leftmost pixel, so bits 0x81 light columns 0
                // and 7.
                for (int x = 0; x < 8; ++x) p[x] = (bits & (0x80 >> x)) ? fg : bg;
            }
        }
    CursorRows rows = cursorRows(s);
    if (!cursorOn || rows.first > rows.last) return;
    // The state counts cursor positions from 1. Clamping before subtracting keeps an out-of-range
    // position on the nearest edge cell, so neither the cell lookup nor the fill leaves the
    // screen.
    int r = std::clamp(s.cursorRow, 1, textRows) - 1, c = std::clamp(s.cursorColumn, 1, textColumns) - 1;
    std::uint32_t fg = colours[s.text[r * textColumns + c].attribute & 15];
    for (int y = rows.first; y <= rows.last; ++y)
        std::fill_n(pixels + static_cast<std::ptrdiff_t>(r * 16 + y) * pitch + c * 8, 8, fg);
}

}  // namespace

FrameSize frameSize(Mode mode) {
    if (mode == Mode::Text80) return {640, 400};
    return {screenWidth(mode), screenHeight(mode)};
}

CursorRows cursorRows(const ConsoleState& s) {
    // Bit 5 of the start line switches the cursor off; a start below the stop shows nothing.
    int start = s.cursorStart, stop = s.cursorStop;
    if (!s.cursorVisible || (start & 0x20) || start < 0 || stop < 0 || start > stop) return {1, 0};
    // The stop line alone chooses the scale. Up to 7 it counts in 8-line cells, so each line
    // covers two pixel rows: 6 to 7 becomes rows 12 to 15.
    if (stop <= 7) return {2 * start, 2 * stop + 1};
    stop = std::min(stop, 13);
    if (start > stop) return {1, 0};
    return {start * 16 / 14, (stop + 1) * 16 / 14 - 1};
}

void drawFrame(const ConsoleState& s, bool cursorOn, std::uint32_t* pixels, int pitch) {
    if (s.mode == Mode::Text80)
        drawText(s, cursorOn, pixels, pitch);
    else
        drawGraphics(s, pixels, pitch);
}

std::vector<std::uint8_t> frameRgb(const ConsoleState& s, bool cursorOn) {
    FrameSize size = frameSize(s.mode);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width) * size.height);
    drawFrame(s, cursorOn, pixels.data(), size.width);
    std::vector<std::uint8_t> rgb;
    rgb.reserve(pixels.size() * 3);
    for (std::uint32_t p : pixels) {
        rgb.push_back(static_cast<std::uint8_t>(p >> 16));
        rgb.push_back(static_cast<std::uint8_t>(p >> 8));
        rgb.push_back(static_cast<std::uint8_t>(p));
    }
    return rgb;
}

PictureRect changedPixels(const std::uint32_t* now, const std::uint32_t* was, int width, int height) {
    // The bounds start inside out, so the first difference sets all four, and x1 still at -1 means
    // none was found.
    int x0 = width, y0 = height, x1 = -1, y1 = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* a = now + static_cast<std::ptrdiff_t>(y) * width;
        const std::uint32_t* b = was + static_cast<std::ptrdiff_t>(y) * width;
        if (std::equal(a, a + width, b)) continue;
        y0 = std::min(y0, y);
        y1 = y;
        for (int x = 0; x < width; ++x)
            if (a[x] != b[x]) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
    }
    if (x1 < 0) return {0, 0, 0, 0};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

PictureRect pictureRect(int outputWidth, int outputHeight) {
    int w = outputWidth, h = outputHeight;
    // Cross-multiplying compares the shapes without fractions. 1920x1080 is wider than 4:3 (5760 >
    // 4320), so height rules: 1440x1080 at x 240.
    if (static_cast<long>(w) * 3 > static_cast<long>(h) * 4)
        w = h * 4 / 3;
    else
        h = w * 3 / 4;
    return {(outputWidth - w) / 2, (outputHeight - h) / 2, w, h};
}

}  // namespace console
