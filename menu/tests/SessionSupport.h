// Whole sessions of the built WFRN on the headless console, for the launch and the runtime tests:
// a home folder with the menus compiled by menuc from a fixture and the program linked in as
// "WFRN" (the home check wants it there), and the texts the tests read back.
#pragma once

#include "tests/support/HeadlessRun.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace menusession {

inline constexpr const char* sessionClock = "2026-05-01 10:00:00";

// Compiles menu/tests/fixtures/`source` (or one of MENU_FIXTURE_DIR) into `home` with menuc;
// throws when menuc fails.
void compileFixture(const std::filesystem::path& home, const std::string& source);
// Links the built WFRN into `home`.
void linkProgram(const std::filesystem::path& home);

struct Run {
    std::string keys;
    std::string interpreter;                   // COMSPEC
    std::map<std::string, std::string> env{};  // added to (and overriding) the defaults
    std::vector<std::string> arguments{};
};
// Runs WFRN in `home` at the session clock, idle for at most 5 seconds.
testsupport::RunResult run(const std::filesystem::path& home, const Run& session);

// A file's bytes, "" when it does not exist.
std::string fileText(const std::filesystem::path& path);
// The lines of a text without their CR LF or LF.
std::vector<std::string> textLines(const std::string& text);
// Row `row` (from 1) of a text snapshot, as UTF-8; "" past its end.
std::string snapshotRow(const std::string& snapshot, int row);

}  // namespace menusession
