#include "console/term/CellViews.h"

#include "console/Cp437.h"
#include "console/Font.h"
#include "console/Picture.h"

#include <array>
#include <bit>
#include <unordered_map>

namespace console::term {
namespace {

using Pattern = std::uint64_t;  // 8 rows of 8 pixels, row 0 in the top byte, bit 7 leftmost

// Which character of the font has exactly this pattern. Blank and solid cells are left to the
// pixel view, which shows them as well; where several characters share a pattern, a printable
// ASCII one wins.
const std::unordered_map<Pattern, std::uint8_t>& glyphPatterns() {
    static const auto table = [] {
        std::unordered_map<Pattern, std::uint8_t> m;
        auto add = [&](int c) {
            Pattern p = 0;
            for (int y = 0; y < 8; ++y) p = (p << 8) | font8x8[c][y];
            if (p != 0 && p != ~Pattern{0}) m.emplace(p, static_cast<std::uint8_t>(c));
        };
        for (int c = 32; c < 127; ++c) add(c);
        for (int c = 0; c < 256; ++c) add(c);
        return m;
    }();
    return table;
}

struct CellPixels {
    int width = 8;                          // 8 pixels a cell in both modes
    std::array<std::uint8_t, 64> colour{};  // graphics colours, row by row
};

CellPixels cellPixels(const ConsoleState& s, int row, int column) {
    CellPixels p;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            p.colour[y * 8 + x] =
                    static_cast<std::uint8_t>(videoPixel(s.video, s.mode, 8 * column + x, 8 * row + y));
    return p;
}

Pattern patternOf(const CellPixels& p, int colour) {
    Pattern bits = 0;
    for (int i = 0; i < 64; ++i) bits = (bits << 1) | (p.colour[i] == colour ? 1 : 0);
    return bits;
}

bool printable(std::uint8_t c) { return c >= 33 && c < 127; }

// The character in the cell and its two colours, when the cell is exactly one.
bool matchGlyph(const CellPixels& p, std::uint8_t& character, int& fg, int& bg) {
    int first = p.colour[0], second = -1;
    for (int i = 1; i < 64; ++i)
        if (p.colour[i] != first) {
            if (second < 0)
                second = p.colour[i];
            else if (p.colour[i] != second)
                return false;
        }
    if (second < 0) return false;
    const auto& table = glyphPatterns();
    auto a = table.find(patternOf(p, first)), b = table.find(patternOf(p, second));
    if (a == table.end() && b == table.end()) return false;
    // Both readings are characters: the printable one, else the one with fewer lit pixels.
    bool useA = b == table.end() ||
                (a != table.end() && (printable(a->second) != printable(b->second)
                                              ? printable(a->second)
                                              : std::popcount(a->first) <= std::popcount(b->first)));
    character = useA ? a->second : b->second;
    fg = useA ? first : second;
    bg = useA ? second : first;
    return true;
}

constexpr char32_t quadrantCharacters[16] = {U' ', U'▘', U'▝', U'▀', U'▖', U'▌', U'▞', U'▛',
                                             U'▗', U'▚', U'▐', U'▜', U'▄', U'▙', U'▟', U'█'};

// Pixels x0..x0+w-1 of the cell as one terminal cell.
TermCell pixelCell(const CellPixels& p, int x0, int w, Mode mode) {
    int counts[4] = {0, 0, 0, 0};
    for (int y = 0; y < 8; ++y)
        for (int x = x0; x < x0 + w; ++x) ++counts[p.colour[y * 8 + x] & 3];
    int bg = 0;
    for (int c = 1; c < 4; ++c)
        if (counts[c] > counts[bg]) bg = c;
    int fg = -1;
    for (int c = 0; c < 4; ++c)
        if (c != bg && counts[c] > 0 && (fg < 0 || counts[c] > counts[fg])) fg = c;
    auto pc = [&](int c) { return static_cast<std::uint8_t>(graphicsPcColour(mode, c)); };
    if (fg < 0) return {U' ', pc(bg), pc(bg)};

    // Quadrants, when each quarter is one colour and the cell has only two.
    bool quadrants = counts[bg] + counts[fg] == 8 * w;
    int mask = 0;
    for (int q = 0; q < 4 && quadrants; ++q) {
        int qx = x0 + (q & 1) * (w / 2), qy = (q >> 1) * 4;
        int colour = p.colour[qy * 8 + qx];
        for (int y = qy; y < qy + 4; ++y)
            for (int x = qx; x < qx + w / 2; ++x)
                if (p.colour[y * 8 + x] != colour) quadrants = false;
        if (colour == fg) mask |= 1 << q;
    }
    if (quadrants) return {quadrantCharacters[mask], pc(fg), pc(bg)};

    // Braille: 2 x 4 dots, each dot lit when any pixel under it is not the background.
    static constexpr int dotBit[4][2] = {{0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};
    int dots = 0, dw = w / 2;
    for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            bool lit = false;
            for (int y = 2 * dy; y < 2 * dy + 2; ++y)
                for (int x = x0 + dx * dw; x < x0 + (dx + 1) * dw; ++x) lit |= p.colour[y * 8 + x] != bg;
            if (lit) dots |= dotBit[dy][dx];
        }
    return {static_cast<char32_t>(0x2800 + dots), pc(fg), pc(bg)};
}

}  // namespace

int graphicsPcColour(Mode mode, int c) {
    if (mode == Mode::Graphics640) return c ? 15 : 0;
    static constexpr int palette[4] = {0, 11, 13, 15};  // black, light cyan, light magenta, white
    return palette[c & 3];
}

CellView graphicsView(const ConsoleState& s) {
    CellView view;
    bool wide = s.mode == Mode::Graphics320;
    int cellColumns = wide ? 40 : 80;
    for (int r = 0; r < viewRows; ++r)
        for (int c = 0; c < cellColumns; ++c) {
            CellPixels p = cellPixels(s, r, c);
            TermCell* out = &view[r * viewColumns + (wide ? 2 * c : c)];
            std::uint8_t character;
            int fg, bg;
            if (matchGlyph(p, character, fg, bg)) {
                auto f = static_cast<std::uint8_t>(graphicsPcColour(s.mode, fg));
                auto b = static_cast<std::uint8_t>(graphicsPcColour(s.mode, bg));
                out[0] = {cp437ToUnicode(character), f, b};
                if (wide) out[1] = {U' ', f, b};
            } else if (wide) {
                out[0] = pixelCell(p, 0, 4, s.mode);
                out[1] = pixelCell(p, 4, 4, s.mode);
            } else {
                out[0] = pixelCell(p, 0, 8, s.mode);
            }
        }
    return view;
}

}  // namespace console::term
