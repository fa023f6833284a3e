/*
 * Picks the descriptors to read from and draw on, trying the standard ones before /dev/tty.
 */
#include "console/term/TerminalDevice.h"

#include "console/Backends.h"

#include <fcntl.h>
#include <unistd.h>

namespace console {

std::optional<TerminalDevice> findTerminal() {
    if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) return TerminalDevice{STDIN_FILENO, STDOUT_FILENO};
    // A failed open is kept too: later calls do not try again.
    static const int controlling = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (controlling < 0 || !isatty(controlling)) return std::nullopt;
    return TerminalDevice{controlling, controlling};
}

bool haveTerminal() { return findTerminal().has_value(); }

}  // namespace console
