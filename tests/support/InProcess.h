// Starts the headless console once in a test process, for tests that call console operations
// directly. `resetScreen` puts the screen back to a blank one of the given mode.
#pragma once
#include "console/Console.h"

namespace testsupport {
void startHeadlessConsole();
void resetScreen(console::Mode mode);
}  // namespace testsupport
