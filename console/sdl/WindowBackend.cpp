// Placeholder until the window backend lands.
#include "console/Backends.h"

namespace console {
std::unique_ptr<Backend> makeWindowBackend(ConsoleState&, std::string& error) {
    error = "the window backend is not built";
    return nullptr;
}
}  // namespace console
