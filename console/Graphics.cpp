// Pixel drawing straight into the colour-graphics display memory image, and picture files.
#include "console/ConsoleState.h"
#include "console/Files.h"
#include "console/Picture.h"
#include "console/Timing.h"
#include "console/Trace.h"

#include <algorithm>
#include <vector>

namespace console {
namespace {

bool graphics() { return state().mode != Mode::Text80; }
int width() { return screenWidth(state().mode); }
constexpr int height = 200;
// A picture holds at most a screen's 16 KiB; a file far larger is not a picture.
constexpr std::size_t largestPictureFile = 1 << 20;
int highestColour() { return state().mode == Mode::Graphics320 ? 3 : 1; }
bool onScreen(int x, int y) { return x >= 0 && y >= 0 && x < width() && y < height; }

// Must run before putPixel, which keeps only the low bits. In the 640 mode colour 2 becomes 1
// here, while its low bit alone would give 0. A negative colour asks for the highest one, 3 or 1;
// in the 320 mode 5 wraps to 1.
int drawColour(int colour) {
    if (colour < 0) return highestColour();
    if (state().mode == Mode::Graphics640) return colour ? 1 : 0;
    return colour & 3;
}

}  // namespace

void putPixel(int x, int y, int colour) {
    if (!onScreen(x, y)) return;
    ConsoleState& s = state();
    // Even rows lie in the first 8192 bytes and odd rows in the second, 80 bytes each. Row 3
    // starts at 8192 + 80 = 8272.
    int row = 8192 * (y & 1) + 80 * (y >> 1);
    if (s.mode == Mode::Graphics320) {
        std::uint8_t& b = s.video[row + (x >> 2)];
        // Four pixels share a byte, the leftmost in the top bits. For x = 5 that is byte 1 of the
        // row and shift 4, so bits 5 and 4 are replaced and the other three pixels kept.
        int shift = 6 - 2 * (x & 3);
        b = static_cast<std::uint8_t>((b & ~(3 << shift)) | ((colour & 3) << shift));
    } else {
        std::uint8_t& b = s.video[row + (x >> 3)];
        int bit = 7 - (x & 7);
        b = static_cast<std::uint8_t>((b & ~(1 << bit)) | ((colour & 1) << bit));
    }
}

int pixel(int x, int y) {
    // Reading 0 outside the screen lets getBlock copy a block that hangs over an edge.
    if (!graphics() || !onScreen(x, y)) return 0;
    return videoPixel(state().video, state().mode, x, y);
}

void drawLine(int x1, int y1, int x2, int y2, int colour) {
    int c = drawColour(colour);
    trace::event("line", {{"x1", (long long)x1},
                          {"y1", (long long)y1},
                          {"x2", (long long)x2},
                          {"y2", (long long)y2},
                          {"colour", (long long)c}});
    if (!graphics()) return;
    // Bresenham's line with `dy` kept negative, so one error term serves all directions. From
    // (0,0) to (4,2) err starts at 2, and the pixels are (0,0), (1,1), (2,1), (3,2) and (4,2).
    int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int err = dx + dy, x = x1, y = y1;
    long count = 0;
    for (;;) {
        putPixel(x, y, c);
        // Counts pixels off the screen too, so the time spent follows the line's full length.
        // rectangle counts only what it draws.
        ++count;
        if (x == x2 && y == y2) break;
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    state().dirty = true;
    spend(timing::lineBase + count * timing::linePixel);
}

namespace {
// The part of a rectangle on the screen; false when none of it is.
bool clip(int& x1, int& y1, int& x2, int& y2) {
    // The corners must be in order before the test below, which looks at the smaller one for the
    // right and bottom edges and at the larger one for the left and top.
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x2 < 0 || y2 < 0 || x1 >= width() || y1 >= height) return false;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, width() - 1);
    y2 = std::min(y2, height - 1);
    return true;
}

void rectangle(const char* op, int x1, int y1, int x2, int y2, int colour, bool filled) {
    int c = drawColour(colour);
    trace::event(op, {{"x1", (long long)x1},
                      {"y1", (long long)y1},
                      {"x2", (long long)x2},
                      {"y2", (long long)y2},
                      {"colour", (long long)c}});
    if (!graphics()) return;
    // The unclipped edges are kept to decide what belongs to the outline. A box from x = -10 to 50
    // is drawn from x = 0, but gets no left side there, because its real one is off the screen.
    int ax = std::min(x1, x2), bx = std::max(x1, x2), ay = std::min(y1, y2), by = std::max(y1, y2);
    int cx1 = ax, cy1 = ay, cx2 = bx, cy2 = by;
    if (!clip(cx1, cy1, cx2, cy2)) return;
    long count = 0;
    for (int y = cy1; y <= cy2; ++y)
        for (int x = cx1; x <= cx2; ++x)
            if (filled || x == ax || x == bx || y == ay || y == by) {
                putPixel(x, y, c);
                ++count;
            }
    state().dirty = true;
    spend(count * timing::boxPixel);
}
}  // namespace

void drawBox(int x1, int y1, int x2, int y2, int colour) { rectangle("box", x1, y1, x2, y2, colour, false); }
void fillBox(int x1, int y1, int x2, int y2, int colour) { rectangle("fill", x1, y1, x2, y2, colour, true); }

void floodFill(int x, int y, int fill, int border) {
    int f = drawColour(fill), b = drawColour(border);
    trace::event(
            "flood",
            {{"x", (long long)x}, {"y", (long long)y}, {"fill", (long long)f}, {"border", (long long)b}});
    if (!graphics() || !onScreen(x, y) || pixel(x, y) == b) return;
    int w = width();
    // Marks what has been filled. The colour alone cannot tell: a filled pixel differs from the
    // border unless both colours are the same, and would be filled again without end.
    std::vector<bool> seen(static_cast<std::size_t>(w) * height);
    std::vector<std::pair<int, int>> todo{{x, y}};
    long count = 0;
    while (!todo.empty()) {
        auto [px, py] = todo.back();
        todo.pop_back();
        // A pixel can be queued more than once, from the row above and the row below, so it is
        // checked when taken out as well.
        if (!onScreen(px, py) || seen[py * w + px] || pixel(px, py) == b) continue;
        // Fill the run on this row, then queue the rows above and below.
        int left = px, right = px;
        while (left > 0 && !seen[py * w + left - 1] && pixel(left - 1, py) != b) --left;
        while (right < w - 1 && !seen[py * w + right + 1] && pixel(right + 1, py) != b) ++right;
        for (int i = left; i <= right; ++i) {
            seen[py * w + i] = true;
            putPixel(i, py, f);
            ++count;
            // Rows above and below are queued without looking at their colour; the check at the
            // top of the loop drops border pixels.
            if (py > 0) todo.emplace_back(i, py - 1);
            if (py < height - 1) todo.emplace_back(i, py + 1);
        }
    }
    state().dirty = true;
    spend(count * timing::floodPixel);
}

namespace {
int blockBytes(int w, int h) {
    int bits = state().mode == Mode::Graphics320 ? 2 : 1;
    // Rounds each row up to whole bytes: 5 pixels of 2 bits are 10 bits, so 2 bytes. This size
    // only sets the time spent, as the block itself keeps one byte per pixel.
    return h * ((w * bits + 7) / 8);
}
}  // namespace

void getBlock(int x1, int y1, int x2, int y2) {
    ConsoleState& s = state();
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    Block& b = s.block;
    // Both corners belong to the block, hence the + 1: from x = 3 to 3 is one pixel wide.
    b.width = x2 - x1 + 1;
    b.height = y2 - y1 + 1;
    b.pixels.assign(static_cast<std::size_t>(b.width) * b.height, 0);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            b.pixels[y * b.width + x] = static_cast<std::uint8_t>(pixel(x1 + x, y1 + y));
    spend(blockBytes(b.width, b.height) * timing::getBlockByte);
}

void putBlockXor(int x, int y) {
    ConsoleState& s = state();
    trace::event("putxor", {{"x", (long long)x}, {"y", (long long)y}});
    if (!graphics()) return;
    const Block& b = s.block;
    // XOR with the same block at the same place a second time brings the old picture back. Zeros
    // in the block leave the screen as it is.
    for (int j = 0; j < b.height; ++j)
        for (int i = 0; i < b.width; ++i)
            if (onScreen(x + i, y + j))
                putPixel(x + i, y + j, pixel(x + i, y + j) ^ b.pixels[j * b.width + i]);
    s.dirty = true;
    spend(timing::blockBase + blockBytes(b.width, b.height) * timing::blockByte);
}

Result<std::vector<std::uint8_t>> readPictureImage(const std::vector<std::uint8_t>& bytes,
                                                   const std::string& fileName) {
    if (bytes.size() < 7) return fail("the picture " + fileName + " is too short for its 7-byte header");
    // The length is stored low byte first: 0x00 and 0x40 give 0x4000, or 16384. Bytes after the
    // stated length are ignored.
    std::size_t length = bytes[5] | (bytes[6] << 8);
    if (bytes.size() < 7 + length)
        return fail("the picture " + fileName + " is truncated: it states " + std::to_string(length) +
                    " bytes of image but holds " + std::to_string(bytes.size() - 7));
    // Only the screen's part of a longer image is used.
    return std::vector<std::uint8_t>(
            bytes.begin() + 7,
            bytes.begin() + 7 + static_cast<long>(std::min<std::size_t>(length, videoBytes)));
}

void loadPicture(const std::string& fileName) {
    ConsoleState& s = state();
    trace::event("picture", {{"file", fileName}});
    const Result<std::string> file = readWholeFile(fileName, largestPictureFile);
    // The lines below use the contents without another check, so they rely on stopProgram not
    // returning.
    if (!file) stopProgram("cannot read the picture " + file.error());
    const std::vector<std::uint8_t> bytes(file->begin(), file->end());
    const Result<std::vector<std::uint8_t>> read = readPictureImage(bytes, fileName);
    if (!read) stopProgram(read.error());
    const std::vector<std::uint8_t>& image = *read;
    if (s.mode == Mode::Text80) {
        // Each cell takes two bytes, the character at the even index and the attribute at the odd
        // one: bytes 6 and 7 go to cell 3. A short image leaves the remaining cells unchanged.
        std::size_t n = std::min(image.size(), s.text.size() * 2);
        for (std::size_t i = 0; i < n; ++i) {
            TextCell& cell = s.text[i / 2];
            (i % 2 ? cell.attribute : cell.character) = image[i];
        }
    } else {
        std::copy(image.begin(), image.end(), s.video.begin());
    }
    s.dirty = true;
    spend(timing::picture);
}

void savePicture(const std::string& fileName) {
    ConsoleState& s = state();
    // A list of characters, since a string literal would end at the first zero byte. The last two
    // are the length that readPictureImage reads, 0x4000, and have to agree with `videoBytes`.
    std::string bytes = {'\xFD', '\x00', '\xB8', '\x00', '\x00', '\x00', '\x40'};
    bytes.append(reinterpret_cast<const char*>(s.video.data()), videoBytes);
    if (Status written = writeFileAtomically(fileName, bytes); !written) {
        stopProgram("cannot write the picture " + written.error());
    }
}

}  // namespace console
