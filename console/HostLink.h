// What passes between the console host (the process that owns a session's window) and a program
// of ours drawing in that window. One message a packet on a local SOCK_SEQPACKET socket, its
// first byte the kind. The socket's path is in PC_HOST.
#pragma once
#include "console/ConsoleState.h"
#include "console/Result.h"

#include <sys/un.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace console::hostlink {

inline constexpr const char* socketVariable = "PC_HOST";
// The largest message: a graphics screen.
inline constexpr std::size_t maxMessage = 16 + videoBytes;

enum class Kind : std::uint8_t {
    // program -> host
    Hello = 1,  // the program's name
    Screen,     // the whole screen: mode, cursor, cells or display memory
    Tone,       // hz, start and length on the program's timeline
    Suspend,    // a handed-over program (a shell, an editor) has the screen now
    Resume,     // the screen is back
    // host -> program
    Key = 16,  // one PC key text
    Locks,     // Num Lock and Caps Lock
    Close,     // the window was closed: end as when a program's own window is closed
};

// The address of the socket at `path`, or why there is none (a path too long for one).
Result<sockaddr_un> socketAddress(const std::string& path);

std::string helloMessage(std::string_view programName);
std::string screenMessage(const ConsoleState& s);
// Whether the message is a well-formed screen: a header of a known mode and the payload of its
// size. Cheap, for a receiver that keeps a screen to show later.
bool isScreenMessage(std::string_view message);
// Takes a screen message into `s` (mode, display memory or cells, cursor); false when the
// message is not a well-formed screen.
bool readScreenMessage(std::string_view message, ConsoleState& s);
std::string toneMessage(const ToneRequest& tone);
std::optional<ToneRequest> readToneMessage(std::string_view message);
std::string keyMessage(std::string_view key);
std::string locksMessage(LockKeys locks);
std::optional<LockKeys> readLocksMessage(std::string_view message);
inline std::string kindMessage(Kind kind) { return std::string(1, static_cast<char>(kind)); }
inline std::optional<Kind> kindOf(std::string_view message) {
    if (message.empty()) return std::nullopt;
    return static_cast<Kind>(message[0]);
}

}  // namespace console::hostlink
