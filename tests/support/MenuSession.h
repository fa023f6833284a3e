// Sessions of the built WFRN on the headless console, in a home folder made for the test: the
// menus compiled by menuc from one of the menu test fixtures and, unless left out, the program
// linked in as "WFRN" (the home check wants it there). A home may see one session after another,
// as the launch batch starts WFRN again in it with the keys not yet read.
#pragma once

#include "tests/support/HeadlessRun.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

// The clock every session starts at, and its date as the menus show it.
inline constexpr const char* menuClock = "2026-05-01 10:00:00";
inline constexpr const char* menuDate = "05-01-2026";

// A new home folder with the menus compiled from the fixture `source` (in MENU_FIXTURE_DIR, by
// default the menu tests' fixtures folder), and with the program file unless `withProgram` is false.
std::filesystem::path makeMenuHome(const std::string& source, bool withProgram = true);

struct MenuSession {
    std::string keys;
    std::string interpreter = "/bin/true";     // COMSPEC, which runs the launch batch
    std::map<std::string, std::string> env{};  // added to (and overriding) the clock and the rest
    std::vector<std::string> arguments{};
};
// Runs WFRN in `home` with the session's keys; the status 3 says the keys ran out.
RunResult runMenuSession(const std::filesystem::path& home, const MenuSession& session);

// A file's lines without their CR LF or LF; none when there is no file.
std::vector<std::string> fileLines(const std::filesystem::path& path);
// Row `row` (from 1) of a text snapshot, as UTF-8; "" past its end.
std::string snapshotRow(const std::string& snapshot, int row);

}  // namespace testsupport
