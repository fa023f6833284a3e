// Code page 437 and Unicode: every one of the 256 characters as the glyph the PC shows.
#pragma once
#include "console/Utf8.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console {
char32_t cp437ToUnicode(std::uint8_t code);
std::optional<std::uint8_t> unicodeToCp437(char32_t c);
std::string cp437ToUtf8(std::string_view text);
}  // namespace console
