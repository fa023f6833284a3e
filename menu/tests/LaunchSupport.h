// In-process helpers for the launch, prompt, password and line-editor tests: keys typed ahead
// from a key script, the text cells, and a runtime state with a small menu.
#pragma once

#include "SessionSupport.h"
#include "TextCells.h"
#include "console/Console.h"
#include "menu/RuntimeState.h"
#include "tests/support/HeadlessRun.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace launchtest {

// A blank Text80 screen, no keys waiting.
void freshScreen();
// Puts the keys of a key script ("ab<Enter>") into the type-ahead buffer.
void typeKeys(const std::string& script);
// How many keys are still waiting.
std::size_t keysLeft();

using menutest::cell;
using menutest::rowText;
using menutest::screen;
bool sameScreen(const std::vector<console::TextCell>& a, const std::vector<console::TextCell>& b);
// The same, apart from rows 3 and 25 where waitKey keeps the clock and the indicators.
bool sameScreenApartFromStatus(const std::vector<console::TextCell>& a,
                               const std::vector<console::TextCell>& b);
// A screen in which every cell differs from its neighbours in character and attribute.
void busyScreen();

// A state with a menu of `items` items (labels "Item 1".."Item n"), item `selected` chosen,
// distinct colours, and no passwords anywhere.
menu::RuntimeState stateWithMenu(int items, int selected);

// A scratch folder made the current one for the life of the object.
struct ScratchFolder {
    ScratchFolder();
    ~ScratchFolder();
    std::string path;
    std::string previous;
};

// --- Whole sessions of the built WFRN on the headless console --------------------------------
// The launch batch really runs: WFRN ends into the interpreter, which runs the batch and starts
// WFRN again with the keys not yet read, until the keys run out (status 3) or the runtime ends.

inline constexpr const char* sessionClock = menusession::sessionClock;

// A new home folder with the menus compiled from fixtures/`source` and WFRN linked in.
std::filesystem::path makeLaunchHome(const std::string& source = "launch.menu");

struct LaunchSession {
    std::string keys;
    std::string interpreter = "/bin/dash";  // COMSPEC
    std::map<std::string, std::string> env{};
    std::vector<std::string> arguments{};
};
testsupport::RunResult runSession(const std::filesystem::path& home, const LaunchSession& session);

using menusession::fileText;
using menusession::snapshotRow;
// A file's lines without their CR LF or LF.
std::vector<std::string> fileLines(const std::filesystem::path& path);

}  // namespace launchtest
