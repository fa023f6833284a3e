// The terminal a program shows itself on: standard input and output when both are one, else the
// controlling terminal, so that `./quiz > out` or `scripts/play.sh | tee log` still plays in the
// terminal it was started from.
#pragma once
#include <optional>

namespace console {

struct TerminalDevice {
    int in = -1, out = -1;
};

// Nothing when the program has no terminal at all. The controlling terminal is opened once and
// kept for the process (closed on exec).
std::optional<TerminalDevice> findTerminal();

}  // namespace console
