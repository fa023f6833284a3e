// Built when SDL2 is not there: the console runs headless or in a terminal only.
#include "console/Backends.h"

namespace console {
std::unique_ptr<Backend> makeWindowBackend(ConsoleState&, std::string& error, const WindowHooks&) {
    error = "this build has no window backend (it was built without SDL2)";
    return nullptr;
}
std::string consoleHostPath() { return ""; }
}  // namespace console
