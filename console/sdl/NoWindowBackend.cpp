// Built when SDL2 is not there: the console runs headless or in a terminal only.
#include "console/Backends.h"

namespace console {
BackendResult makeWindowBackend(ConsoleState&, const WindowHooks&) {
    return fail("this build has no window backend (it was built without SDL2)");
}
std::string consoleHostPath() { return ""; }
}  // namespace console
