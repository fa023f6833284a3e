// Small routines through which the runtime reaches files, drives, the clock, the speaker, the
// type-ahead buffer and the lock keys. The DOS notions behind them map to Linux in Platform.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace menu {

// True when a file (not a folder) matches the name; wildcards * and ?, any case.
bool fileExists(std::string_view name);
// "C": the one drive, the whole file system.
std::string currentDriveLetter();
// "\" and the path of the current directory of the drive, "\" for the root; "" on failure.
std::string currentDirectory(std::string_view drive);
// Makes the drive current; an empty or invalid drive changes nothing.
void selectDrive(std::string_view drive);

// hh*3600 + mm*60 + ss of "hh:mm:ss"; a field that is no pair of digits counts as 0.
std::int32_t secondsOfDay(std::string_view timeText);

struct Note {
    int hz;
    int ticks;
};
inline constexpr int tuneCount = 10;
inline constexpr int silentTune = 99;
// The notes of tune 1..10; an empty list for any other number.
const std::vector<Note>& tuneNotes(int tune);
// Waits for the next clock tick, then plays tune 1..10; other numbers play nothing.
void playTune(int tune);

// Waits until the clock-tick count has changed n times; n <= 0 does not wait.
void waitTicks(long n);
// Waits until n seconds have passed (also across midnight).
void waitSeconds(double n);
// Waits idly for a key and returns it (never ""). No status updates.
std::string waitForAnyKey();

// Replaces the type-ahead buffer with the keys (at most 15; "\0" and a scan code is one key),
// so that the command interpreter that runs after the runtime ends receives them.
void typeAhead(std::string_view keys);
// How many keys a key text holds.
int keyCount(std::string_view keys);
inline constexpr int typeAheadLimit = 15;

bool numLockOn();
bool capsLockOn();
// The display is monochrome when the setting WF_MONOCHROME is on (1, yes, on or true).
bool isMonochrome();
inline constexpr const char* monochromeSetting = "WF_MONOCHROME";

struct SplitColour {
    int foreground;
    int background;
};
SplitColour splitColour(int attribute);

}  // namespace menu
