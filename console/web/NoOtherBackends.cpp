// The web build has no terminal and no console host: the page is its console.
#include "console/Backends.h"

namespace console {

BackendResult makeTerminalBackend(ConsoleState&) {
    return fail("this build has no terminal backend (it runs in a web page)");
}

bool haveTerminal() { return false; }

BackendResult makeHostBackend(ConsoleState&, const std::string&) {
    return fail("this build has no console host (it runs in a web page)");
}

}  // namespace console
