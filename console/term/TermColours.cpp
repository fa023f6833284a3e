/*
 * Turns a PC text colour number into SGR parameters at the depth picked from COLORTERM and TERM.
 * At 24 bits the values of textColour go out unchanged; at 256 colours a table of nearest palette
 * entries, filled on first use, is looked up; at 16 colours the bits of the number are only
 * reordered.
 */
#include "console/term/TermColours.h"

#include "console/Picture.h"

#include <array>

namespace console::term {
namespace {

struct Level {
    int r, g, b;
};

// Holds for n from 16 to 255. Up to 231 it is a 6x6x6 cube with red as the highest digit: 196
// gives i = 180, digits 5, 0, 0 and so {255, 0, 0}. From 232 on, greys climb from 8 to 238.
Level paletteEntry(int n) {
    if (n >= 232) {
        int v = 8 + 10 * (n - 232);
        return {v, v, v};
    }
    static constexpr int cube[6] = {0, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
    int i = n - 16;
    return {cube[i / 36], cube[(i / 6) % 6], cube[i % 6]};
}

// The PC's order is blue 1, green 2, red 4; ANSI's is red 1, green 2, blue 4.
int ansiIndex(int pcColour) { return (pcColour & 2) | ((pcColour & 1) << 2) | ((pcColour & 4) >> 2); }

}  // namespace

ColourDepth colourDepthFor(std::string_view colorterm, std::string_view term) {
    if (colorterm == "truecolor" || colorterm == "24bit") return ColourDepth::direct24;
    if (term.find("256color") != std::string_view::npos || term.find("direct") != std::string_view::npos)
        return ColourDepth::palette256;
    return ColourDepth::ansi16;
}

int nearestPaletteEntry(int pcColour) {
    Rgb c = textColour(pcColour);
    int best = 16;
    long bestDistance = -1;
    for (int n = 16; n < 256; ++n) {
        Level p = paletteEntry(n);
        long dr = p.r - c.r, dg = p.g - c.g, db = p.b - c.b;
        long d = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest entry when two are equally near.
        if (bestDistance < 0 || d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}

void appendColourParameters(std::string& out, ColourDepth depth, int pcColour, bool background) {
    // Keeps the index into the 16 entries below in range.
    pcColour &= 15;
    switch (depth) {
        case ColourDepth::direct24: {
            Rgb c = textColour(pcColour);
            out += background ? "48;2;" : "38;2;";
            out += std::to_string(c.r) + ';' + std::to_string(c.g) + ';' + std::to_string(c.b);
            return;
        }
        case ColourDepth::palette256: {
            static const auto entries = [] {
                std::array<int, 16> e{};
                for (int i = 0; i < 16; ++i) e[i] = nearestPaletteEntry(i);
                return e;
            }();
            out += background ? "48;5;" : "38;5;";
            out += std::to_string(entries[pcColour]);
            return;
        }
        case ColourDepth::ansi16: {
            // PC colour 12 as foreground: bit 8 picks 90, the remaining 4 becomes ANSI 1, giving
            // 91.
            int base = background ? (pcColour & 8 ? 100 : 40) : (pcColour & 8 ? 90 : 30);
            out += std::to_string(base + ansiIndex(pcColour & 7));
            return;
        }
    }
}

}  // namespace console::term
