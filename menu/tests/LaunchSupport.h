// In-process helpers for the launch, prompt, password and line-editor tests: keys typed ahead
// from a key script, the text cells, and a runtime state with a small menu.
#pragma once

#include "TextCells.h"
#include "console/Console.h"
#include "menu/RuntimeState.h"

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

}  // namespace launchtest
