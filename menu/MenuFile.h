// The compiled menu file: a text part of CR LF lines (title, item count, options line, eight
// colour lines, then per item a kind line, a label line and up to 20 command lines ended by an
// empty line) followed by a binary part (one skipped byte, the menu's 8-byte password slot, one
// 8-byte slot per item). In the main menu file the last 8 bytes are the master password slot.
//
// Reading and writing live together here so that the runtime and the menu compiler cannot
// disagree. Nothing here touches the screen or the file system.
#pragma once

#include "console/Result.h"
#include "menu/RuntimeState.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace menu {

inline constexpr std::string_view mainMenuName = "MENU";
inline constexpr std::string_view menuFileExtension = ".WFM";
// The byte between the text part and the password slots; DOS's end-of-text mark, so that
// typing the file shows its text part only.
inline constexpr char binaryMarker = 0x1A;
// The largest menu file the runtime loads; the compiler refuses a menu whose file would be larger.
inline constexpr std::size_t largestMenuFile = 1 << 20;

struct MenuFileContent {
    LoadedMenu menu;                                // title, count, options, items, slots, display lines
    std::array<long, colourCount> colourNumbers{};  // the colour lines' numbers as written
    Verifier lastEight{};                           // the file's last 8 bytes (the master slot of MENU.WFM)
    std::size_t binaryStart = 0;                    // offset of the skipped byte
    bool labelsCut = false;                         // a label was longer than 30 characters and was cut
};

// The content of a menu file's bytes, or what makes the file unusable, after its name
// ("GAMES.WFM ends inside item 3"). Never reads outside `bytes`. Labels over 30 characters are
// cut to 30.
console::Result<MenuFileContent> parseMenuFile(std::string_view bytes, std::string_view fileName);

// The bytes of a menu file for `content.menu` and `content.colourNumbers`; `master` is appended
// as the last 8 bytes when given (the main menu). The content must already be valid: lines
// without CR or LF, labels not empty, 0..20 non-empty command lines per item.
std::string writeMenuFile(const MenuFileContent& content, const Verifier* master);

// The number at the start of `text` after leading blanks; 0 when there is none. Saturates
// instead of overflowing.
long numberOf(std::string_view text);

// An attribute as the runtime shows it: 7 for a colour whose foreground equals its background,
// for 0 and 8, and for a number that is no attribute byte.
std::uint8_t fixColour(long colour);

// The palette used when a menu asks for the default colours.
Colours defaultPalette(bool monochrome);

struct MenuOptions {
    std::uint8_t fillChar = 176;
    int saverDelay = 0;
    std::uint8_t shadowAttr = 8;
};
// The options line applied to the present options: "-" keeps them, "P*S=H" or "P*S" sets
// pattern, saver delay and shadow (8 without "="), anything else sets the pattern alone.
MenuOptions applyOptionsLine(std::string_view line, MenuOptions present);

// "GAMES.WFM" of "GAMES".
std::string menuFileName(std::string_view baseName);

// " 3  Editor" for item 3 labelled Editor.
std::string displayLine(int item, std::string_view label);

}  // namespace menu
