#include "console/WindowIdentity.h"

#include "console/Font.h"
#include "console/Picture.h"

#include <cmath>

namespace console {
namespace {

// The title picture's big letters: white, with a cyan copy two thirds of a font pixel to the
// lower right, on black.
const WindowIdentity game{"World Quiz", "geoquiz", 'Q', 15, 11, 0};
// The menu screen's colours: a yellow letter on blue.
const WindowIdentity menus{"Wayfinder", "wayfinder", 'W', 14, 0, 1};

// The icon is a square of 10 font pixels: the 8 of the letter, its shadow and a margin.
constexpr double cells = 10.0;
constexpr double shadowOffset = 2.0 / 3.0;
constexpr double margin = (cells - 8.0 - shadowOffset) / 2.0;
constexpr int subsamples = 6;  // per pixel and direction: smooth edges at every size

bool letterAt(char letter, double x, double y) {
    if (x < 0 || y < 0 || x >= 8 || y >= 8) return false;
    const std::uint8_t row = font8x8[static_cast<std::uint8_t>(letter)][static_cast<int>(y)];
    return row & (0x80 >> static_cast<int>(x));
}

}  // namespace

WindowIdentity windowIdentityFor(std::string_view programName) {
    if (programName == "quiz" || programName == "title") return game;
    if (programName == "WFRN") return menus;
    WindowIdentity own;
    own.title = own.className = std::string(programName);
    own.iconLetter = programName.empty() ? '?' : programName[0];
    return own;
}

std::vector<WindowIdentity> installedIdentities() { return {game, menus}; }

std::vector<std::uint8_t> iconRgba(const WindowIdentity& identity, int size) {
    const Rgb letter = textColour(identity.iconColour), shadow = textColour(identity.shadowColour),
              background = textColour(identity.backgroundColour);
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
    const double cellsPerSample = cells / (size * subsamples);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            int sum[3] = {0, 0, 0};
            for (int sy = 0; sy < subsamples; ++sy)
                for (int sx = 0; sx < subsamples; ++sx) {
                    const double x = ((px * subsamples + sx) + 0.5) * cellsPerSample - margin;
                    const double y = ((py * subsamples + sy) + 0.5) * cellsPerSample - margin;
                    const Rgb& c = letterAt(identity.iconLetter, x, y) ? letter
                                   : letterAt(identity.iconLetter, x - shadowOffset, y - shadowOffset)
                                           ? shadow
                                           : background;
                    sum[0] += c.r;
                    sum[1] += c.g;
                    sum[2] += c.b;
                }
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(py) * size + px) * 4];
            for (int i = 0; i < 3; ++i)
                p[i] = static_cast<std::uint8_t>(std::lround(sum[i] / double(subsamples * subsamples)));
            p[3] = 255;
        }
    return rgba;
}

}  // namespace console
