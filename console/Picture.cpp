/*
 * Renders the console state as a file: the graphics modes become RGB pixels and then a PNG, Text80
 * becomes UTF-8 text. writeSnapshot picks the path by mode. For graphics, videoPixel decodes a
 * colour index from display memory, graphicsColour turns it into RGB, and writePng checks the size
 * and encodes before it touches the disk.
 */
#include "console/Picture.h"

#include "console/Cp437.h"
#include "console/Files.h"

#include <algorithm>
#include <filesystem>

namespace console {

Rgb textColour(int index) {
    index &= 15;
    if (index == 6) return {0xAA, 0x55, 0x00};
    // Bit 3 lifts all three levels by 0x55, and bits 2, 1 and 0 add 0xAA to red, green and blue:
    // 12 gives FF5555.
    std::uint8_t base = (index & 8) ? 0x55 : 0x00;
    std::uint8_t on = static_cast<std::uint8_t>(base + 0xAA);
    return {(index & 4) ? on : base, (index & 2) ? on : base, (index & 1) ? on : base};
}

Rgb graphicsColour(Mode mode, int c) {
    if (mode == Mode::Graphics640) return c ? Rgb{0xFF, 0xFF, 0xFF} : Rgb{0, 0, 0};
    static constexpr Rgb palette[4] = {{0, 0, 0}, {0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0xFF}};
    return palette[c & 3];
}

int screenWidth(Mode mode) { return mode == Mode::Graphics320 ? 320 : 640; }
int screenHeight(Mode) { return 200; }

int videoPixel(const VideoMemory& video, Mode mode, int x, int y) {
    // Even rows lie in the first 8192-byte bank and odd rows in the second, 80 bytes each. In
    // Graphics320, x = 5, y = 3 is byte 8192 + 80 + 1 = 8273, shifted right by 4, as the leftmost
    // pixel sits in the highest bits. x and y must be on the screen.
    int row = 8192 * (y & 1) + 80 * (y >> 1);
    if (mode == Mode::Graphics320) return (video[row + (x >> 2)] >> (6 - 2 * (x & 3))) & 3;
    return (video[row + (x >> 3)] >> (7 - (x & 7))) & 1;
}

std::vector<std::uint8_t> graphicsRgb(const ConsoleState& s) {
    int w = screenWidth(s.mode), h = screenHeight(s.mode);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
    std::size_t i = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgb c = graphicsColour(s.mode, videoPixel(s.video, s.mode, x, y));
            rgb[i++] = c.r;
            rgb[i++] = c.g;
            rgb[i++] = c.b;
        }
    return rgb;
}

std::string textScreenUtf8(const ConsoleState& s) {
    std::string out;
    for (int r = 0; r < textRows; ++r) {
        for (int c = 0; c < textColumns; ++c)
            appendUtf8(out, cp437ToUnicode(s.text[r * textColumns + c].character));
        out += '\n';
    }
    return out;
}

Status writePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgb) {
    // Negative sizes count as 0, as they would turn into huge unsigned numbers.
    const std::size_t needed = static_cast<std::size_t>(std::max(width, 0)) * std::max(height, 0) * 3;
    if (width <= 0 || height <= 0 || rgb.size() < needed)
        return fail(path + ": a " + std::to_string(width) + "x" + std::to_string(height) + " picture needs " +
                    std::to_string(needed) + " bytes of pixels, not " + std::to_string(rgb.size()));
    const Result<std::string> png = encodePng(width, height, rgb);
    if (!png) return fail(path + ": " + png.error());
    return writeFileAtomically(path, *png);
}

Result<std::string> writeSnapshot(const ConsoleState& s, const std::string& folder, const std::string& name) {
    std::error_code ignored;  // a folder that cannot be made shows in the failed write below
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    // With no folder the name is used as a path by itself.
    const std::string base = folder.empty() ? name : folder + "/" + name;
    const bool text = s.mode == Mode::Text80;
    const std::string path = base + (text ? ".txt" : ".png");
    const Status written = text ? writeFileAtomically(path, textScreenUtf8(s))
                                : writePng(path, screenWidth(s.mode), screenHeight(s.mode), graphicsRgb(s));
    if (!written) return fail(written.error());
    return path;
}

}  // namespace console
