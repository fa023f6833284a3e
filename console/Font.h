// Code page 437 glyphs: 8x8 for the graphics modes, 8x16 for text in a window. Bit 7 is the
// leftmost pixel of a glyph row.
#pragma once
#include <cstdint>

namespace console {
extern const std::uint8_t font8x8[256][8];
extern const std::uint8_t font8x16[256][16];
}  // namespace console
