/*
 * Builds and reads the packets exchanged by the console host and its programs. Each starts with
 * its kind byte, and a reader checks kind and exact size before it uses the payload, so a
 * malformed packet yields nothing. Screens have a fixed header followed by text cells or display
 * memory, as the mode decides. Writers and readers share these layouts by hand, so a change to one
 * side needs the same change to the other.
 */
#include "console/HostLink.h"

#include <sys/socket.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace console::hostlink {
namespace {

// Bytes 0 to 6 hold the kind, mode and cursor; byte 7 stays zero.
constexpr std::size_t screenHeader = 8;
// screenMessage writes two bytes a cell, so this size fits only while TextCell is exactly its
// character and attribute.
constexpr std::size_t textBytes = sizeof(TextCell) * textRows * textColumns;

// These numbers travel between processes; screenMode maps them back and must agree.
std::uint8_t modeByte(Mode m) {
    switch (m) {
        case Mode::Graphics320: return 0;
        case Mode::Graphics640: return 1;
        case Mode::Text80: return 2;
    }
    return 2;
}

// The mode of a well-formed screen message.
std::optional<Mode> screenMode(std::string_view m) {
    // The length comes first: it guarantees that the mode byte read next exists.
    if (m.size() < screenHeader || kindOf(m) != Kind::Screen) return std::nullopt;
    const auto byte = static_cast<std::uint8_t>(m[1]);
    if (byte > 2) return std::nullopt;
    const Mode mode = byte == 0 ? Mode::Graphics320 : byte == 1 ? Mode::Graphics640 : Mode::Text80;
    // A message of the wrong size for its mode is refused whole, never read past its end.
    if (m.size() != screenHeader + (mode == Mode::Text80 ? textBytes : videoBytes)) return std::nullopt;
    return mode;
}

}  // namespace

// The path needs room for its terminating zero: where sun_path has 108 bytes, the longest path
// accepted has 107.
Result<sockaddr_un> socketAddress(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path)
        return fail("the socket path " + path + " is too long (at most " +
                    std::to_string(sizeof address.sun_path - 1) + " bytes)");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

std::string helloMessage(std::string_view programName) {
    return kindMessage(Kind::Hello) + std::string(programName.substr(0, 200));
}

std::string screenMessage(const ConsoleState& s) {
    std::string m(screenHeader, '\0');
    m[0] = static_cast<char>(Kind::Screen);
    m[1] = static_cast<char>(modeByte(s.mode));
    // Clamped because a plain cast would wrap: 300 is sent as 255, not as 44.
    m[2] = static_cast<char>(std::clamp(s.cursorRow, 0, 255));
    m[3] = static_cast<char>(std::clamp(s.cursorColumn, 0, 255));
    m[4] = static_cast<char>(s.cursorVisible ? 1 : 0);
    m[5] = static_cast<char>(std::clamp(s.cursorStart, 0, 255));
    m[6] = static_cast<char>(std::clamp(s.cursorStop, 0, 255));
    if (s.mode == Mode::Text80) {
        for (const TextCell& c : s.text) {
            m += static_cast<char>(c.character);
            m += static_cast<char>(c.attribute);
        }
    } else {
        m.append(reinterpret_cast<const char*>(s.video.data()), s.video.size());
    }
    return m;
}

bool isScreenMessage(std::string_view m) { return screenMode(m).has_value(); }

// Nothing in `s` changes when the message is refused. An accepted one replaces only the cells or
// the display memory, whichever its mode uses; the other keeps its old content.
bool readScreenMessage(std::string_view m, ConsoleState& s) {
    const std::optional<Mode> mode = screenMode(m);
    if (!mode) return false;
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(m[i]); };
    s.mode = *mode;
    s.cursorRow = byte(2);
    s.cursorColumn = byte(3);
    s.cursorVisible = byte(4) != 0;
    s.cursorStart = byte(5);
    s.cursorStop = byte(6);
    const char* payload = m.data() + screenHeader;
    if (*mode == Mode::Text80) {
        for (std::size_t i = 0; i < s.text.size(); ++i)
            s.text[i] = {static_cast<std::uint8_t>(payload[2 * i]),
                         static_cast<std::uint8_t>(payload[2 * i + 1])};
    } else {
        std::memcpy(s.video.data(), payload, s.video.size());
    }
    return true;
}

// The doubles go in the machine's own byte order, which suits a local socket, where both ends run
// on one machine.
std::string toneMessage(const ToneRequest& tone) {
    std::string m = kindMessage(Kind::Tone);
    for (double v : {tone.hz, tone.start, tone.seconds})
        m.append(reinterpret_cast<const char*>(&v), sizeof v);
    return m;
}

std::optional<ToneRequest> readToneMessage(std::string_view m) {
    if (m.size() != 1 + 3 * sizeof(double) || kindOf(m) != Kind::Tone) return std::nullopt;
    double v[3];
    // Copied, not cast: the numbers start at byte 1, where a double is not aligned.
    std::memcpy(v, m.data() + 1, sizeof v);
    // One NaN or infinity refuses the whole tone, so callers get finite numbers only; their range
    // is not checked.
    for (double x : v)
        if (!std::isfinite(x)) return std::nullopt;
    return ToneRequest{v[0], v[1], v[2]};
}

// Cut to 8 bytes, so a key packet has at most 9 and fits the 64-byte buffer that HostBackend
// receives into.
std::string keyMessage(std::string_view key) {
    return kindMessage(Kind::Key) + std::string(key.substr(0, 8));
}

std::string locksMessage(LockKeys locks) {
    return kindMessage(Kind::Locks) + static_cast<char>(locks.numLock) + static_cast<char>(locks.capsLock);
}

std::optional<LockKeys> readLocksMessage(std::string_view m) {
    if (m.size() != 3 || kindOf(m) != Kind::Locks) return std::nullopt;
    // A nonzero byte counts as on, though locksMessage itself sends just 0 or 1.
    return LockKeys{m[1] != 0, m[2] != 0};
}

}  // namespace console::hostlink
