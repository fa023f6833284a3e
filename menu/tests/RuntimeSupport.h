// Readers of what the runtime leaves, for the runtime tests: its trail file, and the rows of a
// menu screen that a text snapshot holds. The sessions themselves run with
// tests/support/MenuSession.h.
#pragma once

#include "tests/support/MenuSession.h"

#include <filesystem>
#include <string>
#include <vector>

namespace runtimetest {

// The lines of the trail file, without their CR LF; empty when there is none.
std::vector<std::string> trailLines(const std::filesystem::path& home);
void writeTrail(const std::filesystem::path& home, const std::vector<std::string>& lines);

// The snapshot with row 3 (the time and date) left out, for comparing screens taken at
// different times.
std::string withoutClockRow(const std::string& snapshot);
// The title shown in the title box of a menu snapshot (row 4 between its padding).
std::string shownTitle(const std::string& snapshot);

}  // namespace runtimetest
