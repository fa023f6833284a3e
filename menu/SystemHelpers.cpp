/*
 * Turns the runtime's small requests about files, time, sound and keys into console and platform
 * calls, doing the arithmetic and parsing here. Tunes are note lists built once, looked up by
 * number and played from a tick boundary. Key texts are byte strings in which a NUL and the byte
 * after it form one key, and both keyCount and typeAhead step through them by that rule.
 */
#include "menu/SystemHelpers.h"

#include "console/Console.h"
#include "menu/Platform.h"

#include <array>
#include <cctype>
#include <cmath>

namespace menu {
namespace {

// Slot 0 stays empty so that a tune's number is its index, hence the extra slot.
std::array<std::vector<Note>, tuneCount + 1> makeTunes() {
    std::array<std::vector<Note>, tuneCount + 1> t;
    t[1] = {{100, 5}};
    t[2] = {{200, 5}};
    t[3] = {{400, 5}};
    t[4] = {{800, 5}};
    t[5] = {{1600, 5}};
    t[6] = {{659, 1}, {523, 1}, {659, 1}, {523, 1}};
    for (int hz = 300; hz <= 750; hz += 50) {
        t[7].push_back({hz, 1});
    }
    for (int hz = 1000; hz <= 1700; hz += 100) {
        t[8].push_back({hz, 1});
    }
    for (int hz : {200, 400, 800, 1600, 3200, 6400}) {
        t[9].push_back({hz, 1});
    }
    for (int hz : {220, 330, 440, 660, 880, 1319, 1760}) {
        t[10].push_back({hz, 1});
    }
    return t;
}

int twoDigits(std::string_view text, std::size_t at) {
    // The length test must come first, since it guards both reads. isdigit needs the cast because
    // a negative char is undefined for it.
    if (at + 2 > text.size() || !std::isdigit(static_cast<unsigned char>(text[at])) ||
        !std::isdigit(static_cast<unsigned char>(text[at + 1]))) {
        return 0;
    }
    return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

}  // namespace

bool fileExists(std::string_view name) { return platform::anyFileMatches(name); }

std::string currentDriveLetter() { return std::string(1, platform::onlyDrive); }

std::string currentDirectory(std::string_view drive) { return platform::currentDirectory(drive); }

void selectDrive(std::string_view) {
    // Drive C is the only drive and always current.
}

// "01:02:03" gives 3600 + 120 + 3 = 3723.
std::int32_t secondsOfDay(std::string_view timeText) {
    // Fields at 0, 3 and 6: the ":" before a field is skipped.
    return twoDigits(timeText, 0) * 3600 + twoDigits(timeText, 3) * 60 + twoDigits(timeText, 6);
}

const std::vector<Note>& tuneNotes(int tune) {
    static const auto tunes = makeTunes();
    static const std::vector<Note> none;
    // The range is checked before indexing, so silentTune (99) gets the empty list.
    return (tune >= 1 && tune <= tuneCount) ? tunes[tune] : none;
}

void playTune(int tune) {
    // The wait happens for a silent tune too.
    waitTicks(1);
    const std::vector<Note>& notes = tuneNotes(tune);
    if (!notes.empty()) {
        console::bell();  // a terminal has no speaker: its bell stands for the tune
    }
    for (const Note& note : notes) {
        console::tone(note.hz, note.ticks);
    }
}

void waitTicks(long n) {
    if (n <= 0) {
        return;
    }
    // Sleep to the n-th tick boundary from now; counting by time keeps midnight out of it.
    const double now = console::clockSeconds();
    // With the clock at 10.3 ticks and n = 1, the target is tick 11, a sleep of 0.7 tick.
    const double boundary =
            (std::floor(now * console::ticksPerSecond) + static_cast<double>(n)) / console::ticksPerSecond;
    console::sleep(boundary - now);
}

void waitSeconds(double n) {
    // Keys typed meanwhile stay in the buffer; the wait is the same across midnight.
    console::sleep(n);
}

std::string waitForAnyKey() {
    for (;;) {
        std::string key = console::pollKey();
        if (!key.empty()) {
            return key;
        }
        console::waitForKey(1.0);
    }
}

int keyCount(std::string_view keys) {
    int count = 0;
    for (std::size_t i = 0; i < keys.size(); ++i, ++count) {
        // A NUL as the last byte has no partner and counts as one key by itself.
        if (keys[i] == '\0' && i + 1 < keys.size()) {
            ++i;
        }
    }
    return count;
}

void typeAhead(std::string_view keys) {
    std::size_t end = 0;
    for (int count = 0; end < keys.size() && count < typeAheadLimit; ++count) {
        // Advancing by whole keys keeps the cut from splitting a pair; 15 keys can take up to 30
        // bytes.
        end += (keys[end] == '\0' && end + 1 < keys.size()) ? 2 : 1;
    }
    console::typeAhead(keys.substr(0, end));
}

bool numLockOn() { return console::lockKeys().numLock; }

bool capsLockOn() { return console::lockKeys().capsLock; }

bool isMonochrome() {
    const std::optional<std::string> value = platform::environment(monochromeSetting);
    if (!value) {
        return false;
    }
    std::string v;
    for (char c : *value) {
        v.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return v == "1" || v == "yes" || v == "on" || v == "true";
}

// Attribute 30 splits into foreground 14 and background 1.
SplitColour splitColour(int attribute) { return {attribute % 16, attribute / 16}; }

}  // namespace menu
