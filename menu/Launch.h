// Program launch: the item's command lines become the launch batch, line by line through
// processCommandLine, which shows the message boxes and prompts that the marker characters ask
// for. launchItem itself is declared with the other actions in Actions.h.
#pragma once

#include "menu/RuntimeState.h"

#include <string>
#include <string_view>

namespace menu {

// Marker characters of a command line (code page 437).
inline constexpr char noReturnMarker = static_cast<char>(234);
inline constexpr char alertMarker = static_cast<char>(235);
inline constexpr char boxOpenMarker = static_cast<char>(181);
inline constexpr char boxCloseMarker = static_cast<char>(198);
inline constexpr char inputMarker = static_cast<char>(251);

inline constexpr int promptLength = 50;       // the field of every prompt
inline constexpr int longestBoxMessage = 74;  // a longer one would push the box off the screen
inline constexpr std::string_view pressAnyKeyText = "\x11Press Any Key to Continue\x10";

enum class LineVerdict {
    skip = 0,         // nothing is written
    write = 1,        // the line is written with its line end
    cancel = 2,       // the user pressed Esc in a prompt: the launch is given up
    writeJoined = 3,  // written without its last character (";") and without a line end
    noReturn = 4,     // not written, and the batch gets no return lines
};

// Interprets one command line of the selected item in place: boxes, pauses, prompts, the alert,
// parameters %1..%9, ";" and ";;". A typed value is quoted for the place it goes to (see
// quoteTyped) and is never scanned for markers itself.
LineVerdict processCommandLine(RuntimeState& state, std::string& line);

struct PromptBox {
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
};
// The box of a message under the selected item: at least 50 wide, centred.
PromptBox promptBoxFor(const RuntimeState& state, std::size_t messageLength);

}  // namespace menu
