/*
 * Polls for a key in a loop and, between polls, refreshes the status cells, checks for the screen
 * saver and sleeps until just past the next second. waitKey owns the idle start, which screenSaver
 * moves forward when it ends. The last time text and the second of the last saver move are kept at
 * file level, so they outlive a single wait.
 */
#include "menu/WaitKey.h"

#include "console/Console.h"
#include "menu/ScreenRoutines.h"
#include "menu/SystemHelpers.h"

#include <cmath>

namespace menu {
namespace {

constexpr std::int32_t secondsPerDay = 24 * 3600;
// Past the clock second, so that a wake-up finds the new second already there.
constexpr double pastTheSecond = 0.002;
// Without clock or saver there is nothing to do until a key comes.
constexpr double longIdleWait = 3600;

std::string lastClockText;
std::int32_t lastSaverSecond = 0;

std::int32_t secondsNow() { return secondsOfDay(console::timeText()); }

double untilNextSecond() {
    const double now = console::clockSeconds();
    // At 5.25 this gives 0.752. At exactly 5.0 the small addend lifts the ceiling to 6, so the
    // wait is a full second and not almost nothing.
    return std::ceil(now + 1e-9) - now + pastTheSecond;
}

// Writes `text` at the place keeping attributes, unless the cells already show it: an idle
// wake-up then changes nothing on the screen. True when it wrote.
bool showKept(int row, int column, std::string_view text) {
    const console::TextCell* cells = console::textCells();
    // Screen positions count from 1, cells from 0: with 80 columns, row 3 and column 4 is cell
    // 163.
    const int at = (row - 1) * console::textColumns + (column - 1);
    bool same = true;
    for (std::size_t k = 0; k < text.size() && same; ++k) {
        same = cells[at + k].character == static_cast<std::uint8_t>(text[k]);
    }
    if (same) {
        return false;
    }
    console::setCursor(row, column);
    fastPrint(text, keepAttribute);
    return true;
}

void blankScreen() { fillRect(1, 1, console::textRows, console::textColumns, 7, ' '); }

}  // namespace

std::int32_t secondsSince(std::int32_t start, std::int32_t now) {
    std::int32_t span = now - start;
    // From 86390 to 5 the difference is -86385, and adding a day gives 15.
    return span < 0 ? span + secondsPerDay : span;
}

void forgetShownClock() { lastClockText.clear(); }

void updateStatus(RuntimeState& state) {
    const int row = console::cursorRow();
    const int column = console::cursorColumn();
    bool wrote = showKept(25, 71, numLockOn() ? "NUM" : state.fillTriple);
    // The call stands before "|| wrote" so that short-circuiting cannot skip it.
    wrote = showKept(25, 75, capsLockOn() ? "CAP" : state.fillTriple) || wrote;
    const std::string time = console::timeText();
    if (time != lastClockText) {
        wrote = showKept(3, 4, time) || wrote;
        wrote = showKept(3, 68, console::dateText()) || wrote;
        lastClockText = time;
    }
    if (wrote) {
        console::setCursor(row, column);  // the cursor stays where it was, and hidden
    }
}

bool screenSaver(RuntimeState& state, std::int32_t& idleStart) {
    // A delay of 0 would pass this test at once, so waitKey calls here only when the delay is
    // above 0.
    if (secondsSince(idleStart, secondsNow()) < state.saverDelay) {
        return false;
    }
    const int row = console::cursorRow();
    const int column = console::cursorColumn();
    saveRect(1, 1, console::textRows, console::textColumns, state.saveBuffer, saverSlot);
    blankScreen();
    bool shown = false;
    while (console::pollKey().empty()) {
        const std::int32_t second = secondsNow();
        // The flag makes the first word appear even when the second equals the one left from an
        // earlier run.
        if (!shown || second != lastSaverSecond) {
            blankScreen();
            // For random values from 0 to 1 the row is 1 to 24 and the column 1 to 71, so the nine
            // letters end by column 79.
            const int wordRow = static_cast<int>(std::nearbyint(console::random() * 23 + 1));
            const int wordColumn = static_cast<int>(std::nearbyint(console::random() * 70 + 1));
            console::setCursor(wordRow, wordColumn);
            fastPrint("Wayfinder", keepAttribute);
            lastSaverSecond = second;
            shown = true;
        }
        console::waitForKey(untilNextSecond());
    }
    idleStart = secondsNow();
    console::setCursor(row, column);
    restoreRect(1, 1, console::textRows, console::textColumns, state.saveBuffer, saverSlot);
    return true;
}

std::string waitKey(RuntimeState& state, bool withStatus) {
    std::int32_t idleStart = secondsNow();
    for (;;) {
        if (withStatus) {
            updateStatus(state);
        }
        std::string key = console::pollKey();
        if (!key.empty()) {
            return key;
        }
        if (state.saverDelay > 0 && screenSaver(state, idleStart)) {
            // The key that ended the saver is gone, so the loop starts over and refreshes the
            // status first.
            continue;
        }
        const bool ticking = withStatus || state.saverDelay > 0;
        console::waitForKey(ticking ? untilNextSecond() : longIdleWait);
    }
}

}  // namespace menu
