// The key wait of every screen of the runtime: it keeps the clock, the date and the lock-key
// indicators up to date and runs the screen saver, and sleeps between clock seconds so that an
// idle menu costs nothing but one wake-up a second.
#pragma once

#include "menu/RuntimeState.h"

#include <cstdint>
#include <string>

namespace menu {

// Waits for a key and returns it (never ""). With `withStatus` the time, the date and the
// NUM/CAP indicators are kept up to date. The screen saver starts after `saverDelay` idle
// seconds when that is above 0; the key that ends it is dropped.
std::string waitKey(RuntimeState& state, bool withStatus);

// Writes the lock-key indicators, and the time and date when the time text has changed since
// it was last shown.
void updateStatus(RuntimeState& state);

// Makes the next updateStatus write the time and date even in the same second (after the
// frame with its empty clock boxes was drawn again).
void forgetShownClock();

// Blanks the screen and moves "Wayfinder" about until a key is pressed, once `saverDelay`
// seconds have passed since `idleStart` (a seconds-of-day value); then puts the screen and the
// cursor back, drops the key and sets `idleStart` to now. Returns whether the saver ran.
bool screenSaver(RuntimeState& state, std::int32_t& idleStart);

// Seconds from `start` to `now`, both seconds of the day: a passage of midnight counts as the
// time that really passed, not as a negative span.
std::int32_t secondsSince(std::int32_t start, std::int32_t now);

}  // namespace menu
