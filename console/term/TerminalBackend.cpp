// Placeholder until the terminal backend lands.
#include "console/Backends.h"

namespace console {
std::unique_ptr<Backend> makeTerminalBackend(ConsoleState&, std::string& error) {
    error = "the terminal backend is not built";
    return nullptr;
}
}  // namespace console
