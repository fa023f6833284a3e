// Start-up: the home check, the home drive and folder, the options, the clock check and the
// trail, then the menu loop.
#include "console/Console.h"
#include "menu/MenuLoader.h"
#include "menu/Platform.h"
#include "menu/Runtime.h"
#include "menu/ScreenRoutines.h"
#include "menu/SystemHelpers.h"
#include "menu/Trail.h"
#include "menu/WaitKey.h"

#include <filesystem>
#include <string>

namespace menu {
namespace {

constexpr std::string_view restartPrefix = "WFRN ";

// The end of a folder path that fits in `width` characters.
std::string fitPath(const std::string& path, std::size_t width) {
    return path.size() <= width ? path : "..." + path.substr(path.size() - (width - 3));
}

// On the screen as on the PC, and again after the terminal is given back, where the screen of
// the runtime is gone.
[[noreturn]] void diskError() {
    constexpr std::string_view message = "Disk Error - Please correct and restart Wayfinder";
    constexpr std::string_view reason = "(the current folder cannot be read, or its path holds a \"\\\")";
    console::setCursor(1, 1);
    console::printLine(message);
    console::printLine(reason);
    console::stopProgram(std::string(message) + " " + std::string(reason));
}

void homeCheck(RuntimeState& state) {
    if (fileExists(programFileName)) {
        return;
    }
    // A folder that cannot be read is a disk error, not a folder without the program file.
    if (!platform::currentFolderReadable()) {
        diskError();
    }
    const int colour = state.colours.alertColour;
    fillRect(11, 12, 14, 68, colour, ' ');
    console::setCursor(12, 13);
    fastPrint("Please start Wayfinder Runtime from its home directory.", colour);
    console::setCursor(13, 25);
    fastPrint("Press any key to return to DOS", colour);
    // Which file was looked for, and where.
    const std::string prefix = std::string(programFileName) + " is not in ";
    console::setCursor(14, 13);
    fastPrint(prefix + fitPath(currentDirectory(currentDriveLetter()), 55 - prefix.size()), colour);
    playTune(state.alertTune);
    waitKey(state, false);
    console::clearScreen();
    // The cleared screen is gone with the terminal's alternate screen: the message stays on
    // standard error, and the status tells a script that the runtime did not run.
    std::error_code error;
    console::stopProgram("Please start Wayfinder Runtime from its home directory: " + prefix +
                         std::filesystem::current_path(error).string());
}

void homeFolder(RuntimeState& state) {
    state.homeDrive = currentDriveLetter();
    state.homeDir = state.homeDrive.empty() ? "" : currentDirectory(state.homeDrive);
    if (state.homeDrive.empty() || state.homeDir.empty()) {
        diskError();
    }
}

void clockCheck() {
    if (console::dateText() != unsetClockDate) {
        return;
    }
    console::clearScreen();
    console::printLine("Please set the date & Time or press enter to skip");
    console::runCommandInterpreter(std::string(showDateCommand));
    console::runCommandInterpreter(std::string(showTimeCommand));
}

// A trail written today brings back the menu and item stored last; any other is started anew,
// after the blank pause of the day's first start.
void trailOnStart(RuntimeState& state) {
    const std::string today = console::dateText();
    if (trailExists()) {
        const console::Result<Trail> trail = readTrail();
        state.trailDate = trail ? trail->date : "";
        // A trail of today without any entry is of no use: started anew like an old one.
        if (trail && state.trailDate == today && !trail->entries.empty()) {
            goBack(state);
            return;
        }
        deleteTrail();
    }
    state.trailDate = today;
    createTrail(state);
    startPause(state);
}

}  // namespace

std::string normalisedTail(std::string_view tail) {
    const std::size_t start = tail.find_first_not_of(" \t");
    std::string out(start == std::string_view::npos ? std::string_view() : tail.substr(start));
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

StartOptions parseStartOptions(std::string_view normalised) {
    const auto has = [&](char letter) { return normalised.find(letter) != std::string_view::npos; };
    return StartOptions{has('D'), has('N'), has('S')};
}

StartOptions startOptionsOf(const RuntimeState& state) {
    std::string_view command = state.restartCommand;
    if (command.starts_with(restartPrefix)) {
        command.remove_prefix(restartPrefix.size());
    }
    return parseStartOptions(normalisedTail(command));
}

std::string restartCommandFor(std::string_view commandTail) {
    return std::string(restartPrefix) + normalisedTail(commandTail);
}

void startPause(RuntimeState& state) {
    console::clearScreen();
    waitKey(state, false);
    console::clearScreen();
}

void runMenuRuntime(RuntimeState& state, std::string_view commandTail) {
    console::clearScreen();
    defaultColours(state);
    state.fillChar = 176;
    state.saverDelay = 0;
    console::setMode(console::Mode::Text80);
    state.alertTune = 6;
    homeCheck(state);
    homeFolder(state);
    state.restartCommand = restartCommandFor(commandTail);
    const StartOptions options = parseStartOptions(normalisedTail(commandTail));
    if (!options.skipClockCheck) {
        clockCheck();
    }
    if (options.silent) {
        state.alertTune = silentTune;
    }
    trailOnStart(state);
    menuLoop(state);
}

}  // namespace menu
