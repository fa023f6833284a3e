// The 16 PC text colours on a terminal: exact in 24-bit colour, else the nearest of the 256-colour
// palette, else the 16 ANSI colours (bright backgrounds through codes 100-107).
#pragma once
#include <string>
#include <string_view>

namespace console::term {

enum class ColourDepth { ansi16, palette256, direct24 };

// From COLORTERM ("truecolor", "24bit") and TERM ("...256color..."), as terminals announce them.
ColourDepth colourDepthFor(std::string_view colorterm, std::string_view term);

// The 256-colour palette entry (16-255) nearest to a PC colour; entries 0-15 are left out because
// users recolour them.
int nearestPaletteEntry(int pcColour);

// Appends the SGR parameters (without ESC [ and m) that set a PC colour as foreground or background.
void appendColourParameters(std::string& out, ColourDepth depth, int pcColour, bool background);

}  // namespace console::term
