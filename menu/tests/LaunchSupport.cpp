/*
 * Prepares and compares console state inside the test process, without starting a session. The
 * screen and the key buffer are shared by the whole process, so a test resets them before it types
 * keys or draws. The scratch folder changes the process's current folder and puts it back when the
 * object goes.
 */
#include "LaunchSupport.h"

#include "console/ConsoleState.h"
#include "console/KeyScript.h"
#include "menu/MenuFile.h"
#include "menu/Passwords.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/InProcess.h"

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace launchtest {

void freshScreen() {
    testsupport::resetScreen(console::Mode::Text80);
    console::state().keys.clear();
}

void typeKeys(const std::string& script) {
    const console::Result<std::vector<console::ScriptEvent>> parsed = console::parseKeyScript(script);
    if (!parsed) {
        // A mistyped script throws, so the test fails instead of running with fewer keys.
        throw std::invalid_argument("key script: " + parsed.error());
    }
    for (const console::ScriptEvent& e : *parsed) {
        // Other script events, such as snapshots, are dropped; only keys go into the buffer.
        if (e.kind == console::ScriptEvent::Kind::Key) {
            console::state().keys.push_back(e.text);
        }
    }
}

std::size_t keysLeft() { return console::state().keys.size(); }

bool sameScreen(const std::vector<console::TextCell>& a, const std::vector<console::TextCell>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i].character != b[i].character || a[i].attribute != b[i].attribute) {
            return false;
        }
    }
    // The loop stops at the shorter screen, so a difference in length is caught here.
    return a.size() == b.size();
}

bool sameScreenApartFromStatus(const std::vector<console::TextCell>& a,
                               const std::vector<console::TextCell>& b) {
    std::vector<console::TextCell> x = a, y = b;
    for (int row : {3, 25}) {
        // Blanks the rows in the copies only. Row 3 is cells 160 to 239; a screen that is not 80
        // by 25 is compared whole.
        for (int c = 0; c < 80 && x.size() == 2000 && y.size() == 2000; ++c) {
            x[(row - 1) * 80 + c] = y[(row - 1) * 80 + c] = {};
        }
    }
    return sameScreen(x, y);
}

void busyScreen() {
    freshScreen();
    console::TextCell* cells = console::textCells();
    for (int i = 0; i < 2000; ++i) {
        // Characters run from 33 to 122 and attributes from 1 to 250, so both fit a byte.
        cells[i].character = static_cast<std::uint8_t>(33 + i % 90);
        cells[i].attribute = static_cast<std::uint8_t>(1 + i % 250);
    }
    console::textChanged();
}

menu::RuntimeState stateWithMenu(int items, int selected) {
    menu::RuntimeState state;
    state.currentMenu = "MENU";
    state.selectedItem = selected;
    state.colours = {0x1F, 0x31, 0x1E, 0x70, 0x2F, 0x4E, 0x2E, 0x1B};
    state.fillChar = 176;
    state.fillTriple = std::string(3, static_cast<char>(176));
    state.alertTune = 99;
    state.homeDrive = "C";
    state.homeDir = "\\";
    state.restartCommand = "WFRN ";
    state.masterPassword = menu::noPasswordValue();
    state.menu.itemCount = items;
    state.menu.menuTitle = "Test";
    // Covers every slot, also those past the item count.
    for (int i = 0; i <= menu::maxItems; ++i) {
        state.menu.itemPasswords[i] = menu::noPasswordValue();
    }
    for (int i = 1; i <= items; ++i) {
        state.menu.items[i].kind = "P";
        state.menu.items[i].label = "Item " + std::to_string(i);
        state.menu.displayLines[i] = menu::displayLine(i, state.menu.items[i].label);
    }
    return state;
}

ScratchFolder::ScratchFolder() {
    previous = fs::current_path().string();
    path = testsupport::scratchFolder().string();
    fs::current_path(path);
}

ScratchFolder::~ScratchFolder() {
    std::error_code error;
    // The folder is left before it is removed, and the error_code forms keep the destructor from
    // throwing.
    fs::current_path(previous, error);
    fs::remove_all(path, error);
}

}  // namespace launchtest
