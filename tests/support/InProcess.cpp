/*
 * Starts the console at most once in a process, with a fixed clock and no key, trace or snapshot
 * settings from outside, and resets the screen between tests.
 */
#include "tests/support/InProcess.h"

#include "console/ConsoleState.h"

#include <cstdlib>

namespace testsupport {

void startHeadlessConsole() {
    static bool started = false;
    if (started) return;
    started = true;
    setenv("PC_CONSOLE", "headless", 1);
    unsetenv("PC_KEYS");
    unsetenv("PC_TRACE");
    unsetenv("PC_SNAPDIR");
    setenv("PC_CLOCK", "2026-03-04 05:06:07", 1);
    console::start("test");
}

void resetScreen(console::Mode mode) {
    startHeadlessConsole();
    // Goes through a different mode first, so that the next call is a change even when `mode` is
    // already set.
    console::setMode(mode == console::Mode::Text80 ? console::Mode::Graphics320 : console::Mode::Text80);
    console::setMode(mode);
    console::state().keys.clear();
}

}  // namespace testsupport
