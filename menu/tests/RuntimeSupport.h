// Sessions of the built WFRN program on the headless console, in a home folder made for the test:
// the program linked in as "WFRN" (the home check wants it there) and the fixture menus compiled
// by menuc.
#pragma once

#include "SessionSupport.h"
#include "tests/support/HeadlessRun.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace runtimetest {

inline constexpr const char* sessionClock = menusession::sessionClock;
inline constexpr const char* sessionDate = "05-01-2026";

// A new home folder with WFRN and the menus compiled from menu/tests/fixtures/`source`.
std::filesystem::path makeHome(const std::string& source = "runtime.menu");
// The same without the program file.
std::filesystem::path makeHomeWithoutProgram(const std::string& source = "runtime.menu");

struct Session {
    std::string keys;
    std::map<std::string, std::string> env{};  // added to (and overriding) the session clock
    std::vector<std::string> arguments{};
};
// Runs WFRN in `home` (again and again in the same folder, like the launch batch does).
testsupport::RunResult run(const std::filesystem::path& home, const Session& session);

// The lines of the trail file, without their CR LF; empty when there is none.
std::vector<std::string> trailLines(const std::filesystem::path& home);
void writeTrail(const std::filesystem::path& home, const std::vector<std::string>& lines);

// Row `row` (from 1) of a text snapshot, as UTF-8.
inline std::string row(const std::string& snapshot, int number) {
    return menusession::snapshotRow(snapshot, number);
}
// The snapshot with row 3 (the time and date) left out, for comparing screens taken at
// different times.
std::string withoutClockRow(const std::string& snapshot);
// The title shown in the title box of a menu snapshot (row 4 between its padding).
std::string shownTitle(const std::string& snapshot);

}  // namespace runtimetest
