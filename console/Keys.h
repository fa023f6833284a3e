// The PC's key texts and the names the key scripts and the backends give them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace console::keys {

// A key without a character: character 0, then its scan code.
inline std::string extended(int scanCode) { return std::string(1, '\0') + static_cast<char>(scanCode); }

inline constexpr int scanF1 = 59;      // F1..F10 are 59..68
inline constexpr int scanAltF1 = 104;  // Alt+F1..Alt+F10 are 104..113
inline constexpr int scanHome = 71, scanUp = 72, scanPgUp = 73, scanLeft = 75, scanRight = 77, scanEnd = 79,
                     scanDown = 80, scanPgDn = 81, scanInsert = 82, scanDelete = 83;
int altLetterScanCode(char letter);  // the scan code of the letter's key, for Alt+letter

// "Enter", "F5", "Alt+M", "Ctrl+C", ... as in the key scripts, without the angle brackets.
std::optional<std::string> keyTextForName(std::string_view name);
// The name of a key text, or the character itself for a printable one.
std::string nameForKeyText(std::string_view keyText);

}  // namespace console::keys
