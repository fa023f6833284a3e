// Shared by the game-flow tests: fixture data files, the text screens a trace shows, and
// in-process runs of single screens with their trace.
#pragma once
#include "tests/support/HeadlessRun.h"
#include "tests/support/TraceScreen.h"

#include "console/Console.h"

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace quiz::gameflow {

// names.pic, quiz.pic, POINTER and a small CITY: everything a game reads, in a folder made once.
const std::vector<std::filesystem::path>& fixtureFiles();
// Writes the same files into `folder` (for in-process runs that open the database).
void writeFixtureFiles(const std::filesystem::path& folder);

// The text of each screen a trace shows, with the keys read meanwhile: a new screen starts at
// every clear and every mode change.
using testsupport::screensOf;
using testsupport::TraceScreen;

// The screens on which the text appears.
std::vector<TraceScreen> screensShowing(const std::vector<TraceScreen>& screens, const std::string& text);

// The print events of a trace, as row, column and text.
struct Print {
    int row = 0, column = 0;
    std::string text;
};
std::vector<Print> printsOf(const std::vector<std::string>& trace);

// Runs `action` on the in-process headless console, on a blank screen of the mode, with the keys
// typed ahead, and returns the trace lines it wrote.
std::vector<std::string> traceOf(const std::string& keys, const std::function<void()>& action,
                                 console::Mode mode = console::Mode::Graphics640);

// Runs quiz headless with the fixture files and the key script.
testsupport::RunResult playQuiz(const std::string& keys);

}  // namespace quiz::gameflow
