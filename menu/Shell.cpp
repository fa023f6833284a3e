/*
 * Runs the interactive shell from the menu and handles leaving the program. dosShell asks for the
 * master password, tries to prepare a start batch, prints the notice itself where that is not
 * possible, and returns to the home drive and folder once the shell ends. exitDialog gets a yes or
 * the master password, then sets exitNow and calls launchItem.
 */
#include "menu/Shell.h"

#include "console/Console.h"
#include "menu/Actions.h"
#include "menu/LaunchBatch.h"
#include "menu/Passwords.h"
#include "menu/Platform.h"
#include "menu/Runtime.h"
#include "menu/ScreenRoutines.h"
#include "menu/SystemHelpers.h"
#include "menu/WaitKey.h"

namespace menu {
namespace {

// Writes the shell batch and types its name ahead; a failure says what to tell the user.
console::Status prepareShellBatch() {
    console::Result<BatchFile> batch = BatchFile::create(shellBatchName);
    if (!batch) {
        return console::fail(batch.error());
    }
    for (const std::string& line : shellBatchLines()) {
        batch->writeOwnLine(line);
    }
    // The keys are typed only after the batch has closed without error, so the shell is not told
    // to run a file that failed to be written.
    if (console::Status closed = batch->close(); !closed) {
        return closed;
    }
    typeAhead(shellKeys);
    return {};
}

void printShellNotice() {
    for (std::string_view line : shellNoticeLines) {
        console::printLine(line);
    }
}

}  // namespace

void dosShell(RuntimeState& state) {
    if (!checkPassword(state, PasswordUse::verifyMaster)) {
        return;
    }
    console::setColour(7, 0);
    console::clearScreen();
    // Either condition means that no batch is written and the runtime prints the notice before the
    // shell starts.
    bool noticeByRuntime =
            startOptionsOf(state).shellNotice || !interpreterTakesStartFile(interactiveInterpreter());
    if (!noticeByRuntime) {
        if (const console::Status prepared = prepareShellBatch(); !prepared) {
            // A full disk, say: the shell still starts, without its start file.
            console::printLine(prepared.error());
            noticeByRuntime = true;
        }
    }
    if (noticeByRuntime) {
        printShellNotice();
    }
    runInteractiveShell();
    // homeDir holds no drive letter, so the drive is selected before the folder.
    selectDrive(state.homeDrive);
    platform::changeDirectory(state.homeDir);
    if (fileExists("$$HELL.BAT")) {
        platform::removeFile("$$HELL.BAT");
    }
}

// Any key but Y or y counts as no, Enter and Esc included.
bool askYesNo(RuntimeState& state) {
    const std::string key = waitKey(state, true);
    return key == "Y" || key == "y";
}

void exitDialog(RuntimeState& state) {
    // Must come before the box is drawn. The 4 rows of 22 cells take 88 words, places 4000 to
    // 4087.
    saveRect(11, 29, 14, 50, state.saveBuffer, exitSlot);
    shadeRect(12, 30, 15, 51, state.shadowAttr);
    fillRect(11, 29, 14, 50, state.colours.alertColour, ' ');
    console::setCursor(12, 34);
    // The letters keep the alert colour that the fill has just set.
    fastPrint("Exit To DOS?", keepAttribute);
    const bool noMaster = isNoPassword(state.masterPassword);
    if (noMaster) {
        console::setCursor(13, 39);
        fastPrint("Y/N", keepAttribute);
    }
    playTune(state.alertTune);
    if (noMaster) {
        if (askYesNo(state)) {
            state.action = MenuAction::exitNow;
            launchItem(state);
        }
        return;  // the box stays until the menu is drawn again
    }
    if (checkPassword(state, PasswordUse::verifyMaster)) {
        // Set before the call, so that launchItem finds exitNow in the state.
        state.action = MenuAction::exitNow;
        launchItem(state);
    }
    restoreRect(11, 29, 14, 50, state.saveBuffer, exitSlot);
}

void exitToDos(RuntimeState& state) {
    platform::changeDirectory(state.homeDrive + ":\\");
    console::setColour(7, 0);
    console::clearScreen();
    console::endProgram(0);
}

}  // namespace menu
