// Turning the console's screen into pictures: RGB pixels in true CGA colours, PNG files, and the
// Text80 screen as UTF-8 text.
#pragma once
#include "console/ConsoleState.h"
#include "console/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace console {

struct Rgb {
    std::uint8_t r, g, b;
};
// The 16 text colours as a CGA monitor shows them (levels 00, 55, AA, FF; brown AA5500).
Rgb textColour(int index);
// Colour c of a graphics mode: Graphics320 uses the high-intensity palette 1.
Rgb graphicsColour(Mode mode, int c);

int screenWidth(Mode mode);   // 320 or 640 (640 for Text80, 8 pixels a cell)
int screenHeight(Mode mode);  // 200
// Colour index of a pixel of the display memory in a graphics mode.
int videoPixel(const VideoMemory& video, Mode mode, int x, int y);

// The graphics screen at native resolution as RGB bytes, row by row.
std::vector<std::uint8_t> graphicsRgb(const ConsoleState& s);
// The Text80 screen: 25 lines of 80 characters, UTF-8.
std::string textScreenUtf8(const ConsoleState& s);

// PNG bytes of an 8-bit RGB picture of exactly width * height * 3 bytes (writePng checks).
Result<std::string> encodePng(int width, int height, const std::vector<std::uint8_t>& rgb);
// A PNG file written whole or not at all: on a failure (a full disk, a folder in the way) any
// old file of that name is left as it was.
Status writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb);
// The current screen as NAME.png (graphics) or NAME.txt (Text80) in the folder, written as
// writePng writes; the path written.
Result<std::string> writeSnapshot(const ConsoleState& s, const std::string& folder, const std::string& name);

}  // namespace console
