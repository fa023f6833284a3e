/*
 * Decides whether the user may go on, asking for a password when a lock is set. checkPassword
 * picks the verifier to compare with, saves the screen, lets askFor run the dialog and puts the
 * screen back whatever the answer. passwordDialog collects the keys and returns their scrambled
 * form, so the comparison is between verifiers and not plain texts.
 */
#include "menu/PasswordDialog.h"

#include "console/Console.h"
#include "console/Keys.h"
#include "menu/Actions.h"
#include "menu/MenuLoader.h"
#include "menu/MenuScreen.h"
#include "menu/Passwords.h"
#include "menu/ScreenRoutines.h"
#include "menu/WaitKey.h"

#include <string>

namespace menu {
namespace {

constexpr int fieldRow = 21;
constexpr int fieldMarkColumn = 35;  // the field's cells are the 8 columns after it

void saveWholeScreen(RuntimeState& state) {
    saveRect(1, 1, console::textRows, console::textColumns, state.saveBuffer, dialogSlot);
}

void restoreWholeScreen(RuntimeState& state) {
    restoreRect(1, 1, console::textRows, console::textColumns, state.saveBuffer, dialogSlot);
}

void printAt(int row, int column, std::string_view text, int attribute) {
    console::setCursor(row, column);
    fastPrint(text, attribute);
}

// The dialog over the hidden help bar; allowed when the typed password forms `expected`.
bool askFor(RuntimeState& state, const Verifier& expected) {
    clearHelpBar(state);
    const std::optional<Verifier> typed = passwordDialog(state);
    // A cancelled dialog holds no verifier and so counts as refused.
    return typed && *typed == expected;
}

}  // namespace

std::optional<Verifier> passwordDialog(RuntimeState& state) {
    const int colour = state.colours.backgroundColour;
    std::string typed;
    shadeRect(21, 28, 23, 54, state.shadowAttr);
    fillRect(20, 27, 22, 53, colour, ' ');
    printAt(20, 29, "Enter Password", colour);
    printAt(22, 29, "Press <ESC> to Re-Enter", colour);
    printAt(fieldRow, fieldMarkColumn, "\xAF        \xAE", colour);

    // i is the cell to fill next, one more than the number of characters typed; the loop ends by
    // itself after the eighth, without Enter.
    for (int i = 1; i <= passwordLength;) {
        std::string key = waitKey(state, true);
        if (key == console::keys::extended(console::keys::scanLeft)) {
            key = "\b";
        } else if ((key.size() == 2 && key[0] == '\0') || key == "\x03" || key == "\x1c" || key == "\x1a") {
            continue;  // keys without a character, and the signal keys
        }
        // Enter on an empty field counts as cancelling; scrambling an empty text would yield the
        // bare scramble constant.
        if (key == "\x1b" || (key == "\r" && typed.empty())) {
            return std::nullopt;
        }
        if (key == "\r") {
            break;
        }
        if (key == "\b") {
            // With three characters typed i is 4: it becomes 3, the text is cut to two and column
            // 38 is blanked. On an empty field i stays 1.
            i = i > 1 ? i - 1 : 1;
            typed.resize(i - 1);
            printAt(fieldRow, fieldMarkColumn + i, " ", colour);
        } else {
            typed += key;
            printAt(fieldRow, fieldMarkColumn + i, "*", colour);
            ++i;
        }
    }
    return scramblePassword(typed);
}

bool checkPassword(RuntimeState& state, PasswordUse use) {
    switch (use) {
        case PasswordUse::readMaster: readMasterPassword(state); return true;
        case PasswordUse::verifyMaster: {
            saveWholeScreen(state);
            // Read afresh, so that the slot now in the file decides; if it cannot be read, the
            // earlier one stays in force.
            readMasterPassword(state);
            const bool allowed = isNoPassword(state.masterPassword) || askFor(state, state.masterPassword);
            restoreWholeScreen(state);
            return allowed;
        }
        case PasswordUse::checkItem: {
            const int i = state.selectedItem;
            // The range is tested first because the number then indexes the slots.
            if (i < 1 || i > maxItems || isNoPassword(state.menu.itemPasswords[i])) {
                return true;
            }
            saveWholeScreen(state);
            // Item locks count only while a master password is set.
            const bool allowed =
                    isNoPassword(state.masterPassword) || askFor(state, state.menu.itemPasswords[i]);
            restoreWholeScreen(state);
            return allowed;
        }
    }
    return false;
}

}  // namespace menu
