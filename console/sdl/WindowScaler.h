// Enlarges the native picture into the window's 4:3 picture on the CPU, with sharp pixels at any
// size: as if enlarged by whole pixels first and only the last fraction smoothed, so each PC
// pixel keeps its share and its hard edges, and only the one window pixel at a boundary blends.
// Only the part of the picture that changed is scaled again, which keeps a blinking cursor or a
// blinking prompt nearly free.
#pragma once
#include "console/sdl/WindowFrame.h"

#include <cstdint>
#include <vector>

namespace console {

struct WindowScaler {
    struct Tap {
        int first, second;  // native pixels blended
        int weight;         // of the second, 0..256
    };
    int nativeWidth = 0, nativeHeight = 0;
    PictureRect picture{0, 0, 0, 0};
    std::vector<Tap> columns, rows;  // one per window column / row of the picture

    void configure(int nativeWidth, int nativeHeight, PictureRect picture);

    // Window pixels of the picture that show native pixels x0..x1, y0..y1 (inclusive).
    PictureRect affected(int x0, int y0, int x1, int y1) const;

    // Scales the window pixels of `area` (inside the picture) from `native` (0xRRGGBB,
    // `nativePitch` pixels a row) into `window` (same format, `windowPitch` pixels a row).
    void scale(const std::uint32_t* native, int nativePitch, std::uint32_t* window, int windowPitch,
               PictureRect area) const;
};

}  // namespace console
