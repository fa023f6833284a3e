// The web build has no terminal and no console host: the page is its console.
#include "console/Backends.h"

namespace console {

std::unique_ptr<Backend> makeTerminalBackend(ConsoleState&, std::string& error) {
    error = "this build has no terminal backend (it runs in a web page)";
    return nullptr;
}

bool haveTerminal() { return false; }

std::unique_ptr<Backend> makeHostBackend(ConsoleState&, const std::string&, std::string& error) {
    error = "this build has no console host (it runs in a web page)";
    return nullptr;
}

}  // namespace console
