// The web build has no terminal: the page is its console.
#include "console/Backends.h"

namespace console {
std::unique_ptr<Backend> makeTerminalBackend(ConsoleState&, std::string& error) {
    error = "this build has no terminal backend (it runs in a web page)";
    return nullptr;
}
}  // namespace console
