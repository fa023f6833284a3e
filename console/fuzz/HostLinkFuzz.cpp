// Messages from the console host's socket: any bytes are taken whole as a well-formed message of
// their kind, or refused, never read past their end.
#include "console/HostLink.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace console;
    const std::string_view message(reinterpret_cast<const char*>(data), size);
    static ConsoleState s;
    const bool accepted = hostlink::readScreenMessage(message, s);
    if (accepted != hostlink::isScreenMessage(message)) std::abort();  // the host checks, then reads
    if (accepted) {
        // Accepted: the screen sent again is the same message, but for the byte kept spare and
        // the cursor's visibility, any non-zero byte of which means shown.
        std::string again = hostlink::screenMessage(s);
        if (again.size() != message.size() || (again[4] != 0) != (message[4] != 0)) std::abort();
        again[4] = message[4];
        again[7] = message[7];
        if (again != message) std::abort();
    }
    if (auto tone = hostlink::readToneMessage(message); tone && hostlink::toneMessage(*tone) != message)
        std::abort();
    if (auto locks = hostlink::readLocksMessage(message); locks && message.size() != 3) std::abort();
    return 0;
}
