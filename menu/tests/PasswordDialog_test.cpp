// The password lock: the dialog's keys, and the three uses of checkPassword with the screen
// put back exactly.
#include "LaunchSupport.h"

#include "menu/Actions.h"
#include "menu/PasswordDialog.h"
#include "menu/Passwords.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using launchtest::rowText;
using menu::Verifier;

namespace {

// One run of the dialog: the keys typed, with names in angle brackets for special keys, and what
// must be returned, left unread and shown afterwards.
struct DialogCase {
    const char* what;
    const char* keys;
    std::optional<std::string> typed;  // what the verifier is formed of; none for cancelled
    std::size_t keysLeft;
    const char* field;  // row 21 from column 35 after the dialog
};

// The field is eight places between two brackets. Typing "abcdefghZ" submits at the h, so no Enter
// is needed and the Z stays unread. After Esc the stars typed so far are still shown, as the
// dialog does not clear its field on the way out.
const DialogCase dialogCases[] = {
        {"Enter after 3 characters", "abc<Enter>", "abc", 0, "\xAF***     \xAE"},
        {"the eighth character submits", "abcdefghZ", "abcdefgh", 1, "\xAF********\xAE"},
        {"Enter after 5 characters", "abcde<Enter>", "abcde", 0, "\xAF*****   \xAE"},
        {"Enter on an empty field cancels", "<Enter>", std::nullopt, 0, "\xAF        \xAE"},
        {"Esc cancels at any time", "ab<Esc>Z", std::nullopt, 1, "\xAF**      \xAE"},
        {"Backspace on an empty field stays at the first place", "<Backspace><Backspace>a<Enter>", "a", 0,
         "\xAF*       \xAE"},
        {"Backspace takes back the last character", "ab<Backspace>c<Enter>", "ac", 0, "\xAF**      \xAE"},
        {"Left erases like Backspace", "ab<Left><Enter>", "a", 0, "\xAF*       \xAE"},
        {"Right and other function keys do nothing", "a<Right><F1><Up>b<Enter>", "ab", 0, "\xAF**      \xAE"},
        {"all taken back, Enter cancels", "ab<Backspace><Backspace><Enter>", std::nullopt, 0,
         "\xAF        \xAE"},
};

TEST(PasswordDialog, Keys) {
    for (const DialogCase& c : dialogCases) {
        launchtest::freshScreen();
        menu::RuntimeState state = launchtest::stateWithMenu(3, 1);
        launchtest::typeKeys(c.keys);
        // An empty result means cancelled. Enter on an empty field gives the same, so no verifier
        // is ever formed from an empty password in these cases.
        const std::optional<Verifier> got = menu::passwordDialog(state);
        ASSERT_EQ(got.has_value(), c.typed.has_value()) << c.what;
        // For cancelled cases both sides are empty and there is no verifier to compare.
        if (got) {
            EXPECT_EQ(*got, menu::scramblePassword(*c.typed)) << c.what;
        }
        EXPECT_EQ(launchtest::keysLeft(), c.keysLeft) << c.what;
        // The width of 10 covers the eight places and both brackets. The row can still be read
        // because the dialog leaves its box standing; putting the screen back is left to
        // checkPassword.
        EXPECT_EQ(rowText(21, 35, 10), c.field) << c.what;
    }
}

TEST(PasswordDialog, TheBoxAndItsTexts) {
    launchtest::freshScreen();
    menu::RuntimeState state = launchtest::stateWithMenu(3, 1);
    // Esc is queued first so that the dialog draws its box and returns without waiting.
    launchtest::typeKeys("<Esc>");
    menu::passwordDialog(state);
    EXPECT_EQ(rowText(20, 27, 27), "  Enter Password           ");
    EXPECT_EQ(rowText(22, 27, 27), "  Press <ESC> to Re-Enter  ");
    const std::uint8_t box = state.colours.backgroundColour;
    EXPECT_EQ(launchtest::cell(20, 27).attribute, box);
    EXPECT_EQ(launchtest::cell(22, 53).attribute, box);
    // The box covers rows 20 to 22 and columns 27 to 53, so its shadow ends one further each way,
    // at row 23, column 54.
    EXPECT_EQ(launchtest::cell(23, 54).attribute, state.shadowAttr) << "the shadow's corner";
    EXPECT_EQ(launchtest::cell(23, 27).attribute, 0x07) << "no shadow left of the box";
}

TEST(PasswordDialog, CapitalsAndSmallLettersDiffer) {
    launchtest::freshScreen();
    menu::RuntimeState state = launchtest::stateWithMenu(3, 1);
    launchtest::typeKeys("ABC<Enter>");
    EXPECT_NE(*menu::passwordDialog(state), menu::scramblePassword("abc"));
}

// Sets up one password check: a state, a screen full of content and a copy of that screen to
// compare with afterwards. A null password means none is set.
struct Lock {
    menu::RuntimeState state = launchtest::stateWithMenu(3, 2);
    std::vector<console::TextCell> before;

    Lock(const char* itemPassword, const char* master) {
        launchtest::busyScreen();
        // The copy is taken after the screen is filled and before any check draws on it;
        // screenBack depends on this order.
        before = launchtest::screen();
        if (itemPassword) state.menu.itemPasswords[2] = menu::scramblePassword(itemPassword);
        if (master) state.masterPassword = menu::scramblePassword(master);
    }
    // Queues the keys first, because the dialog reads them while checkPassword runs. Keys it does
    // not read stay in the queue, and the tests count them to see whether anything was asked.
    bool check(const char* keys) {
        launchtest::typeKeys(keys);
        return menu::checkPassword(state, menu::PasswordUse::checkItem);
    }
    bool screenBack() const { return launchtest::sameScreen(launchtest::screen(), before); }
};

// The Z is there as a probe: a dialog would have read it, so one key left means that no box was
// opened, even though a master password is set.
TEST(PasswordLock, AnItemWithoutPasswordIsAllowedWithoutABox) {
    Lock lock(nullptr, "boss");
    EXPECT_TRUE(lock.check("Z"));
    EXPECT_EQ(launchtest::keysLeft(), 1u);
    EXPECT_TRUE(lock.screenBack());
}

TEST(PasswordLock, ItemPasswordsCountOnlyWhileAMasterPasswordIsSet) {
    Lock lock("open", nullptr);
    EXPECT_TRUE(lock.check("Z"));
    EXPECT_EQ(launchtest::keysLeft(), 1u) << "nothing was asked";
    EXPECT_TRUE(lock.screenBack());
}

// Passwords are compared after being repeated to eight characters: "open" becomes "openopen",
// while "ope" becomes "opeopeop" and "opener" becomes "openerop", so neither a shorter nor a
// longer start passes.
TEST(PasswordLock, RightWrongAndCancelledWithTheScreenBackExactly) {
    const struct {
        const char* keys;
        bool allowed;
    } cases[] = {{"open<Enter>", true}, {"Open<Enter>", false},   {"ope<Enter>", false},
                 {"<Esc>", false},      {"opener<Enter>", false}, {"<Enter>", false}};
    for (const auto& c : cases) {
        Lock lock("open", "boss");
        EXPECT_EQ(lock.check(c.keys), c.allowed) << c.keys;
        EXPECT_TRUE(lock.screenBack()) << c.keys << ": dialog, help bar and clock all gone";
        // The dialog must have taken all keys, including the Enter that ends the shorter entries.
        EXPECT_EQ(launchtest::keysLeft(), 0u) << c.keys;
    }
}

TEST(PasswordLock, AShortPasswordIsRepeatedToFormItsVerifier) {
    // "abc" and "abcabcab" form the same verifier.
    Lock lock("abc", "boss");
    // No Enter is needed here, since the eighth character submits by itself.
    EXPECT_TRUE(lock.check("abcabcab"));
}

// A main menu file whose last 8 bytes are the master slot.
void writeMainMenu(const std::string& folder, const Verifier& master) {
    std::ofstream out(fs::path(folder) / "MENU.WFM", std::ios::binary);
    // The filler fills nine slots of 8 bytes in front of the master slot. It differs from any
    // verifier used here, so reading the wrong slot would show.
    out << "some menu text\x1A" << std::string(9 * 8, 'x');
    // Written as raw bytes, because a verifier may contain zeros or other unprintable values.
    out.write(reinterpret_cast<const char*>(master.data()), static_cast<std::streamsize>(master.size()));
}

// The state starts with a master password the file does not have, and afterwards must hold what
// the file says. With no master password in the file the check passes without a question.
TEST(PasswordLock, VerifyMasterRereadsTheMainMenuFile) {
    launchtest::ScratchFolder folder;
    {
        Lock lock(nullptr, "stale");
        writeMainMenu(folder.path, menu::noPasswordValue());
        launchtest::typeKeys("Z");
        EXPECT_TRUE(menu::checkPassword(lock.state, menu::PasswordUse::verifyMaster));
        EXPECT_EQ(launchtest::keysLeft(), 1u) << "no master password: nothing asked";
        EXPECT_TRUE(menu::isNoPassword(lock.state.masterPassword));
        EXPECT_TRUE(lock.screenBack());
    }
    // Here the state starts without a master password, so the dialog can only appear because the
    // file was read first. The capital B shows that the answer is really compared.
    for (const auto& [keys, allowed] : {std::pair{"boss<Enter>", true}, std::pair{"Boss<Enter>", false}}) {
        Lock lock(nullptr, nullptr);
        writeMainMenu(folder.path, menu::scramblePassword("boss"));
        launchtest::busyScreen();
        lock.before = launchtest::screen();
        launchtest::typeKeys(keys);
        EXPECT_EQ(menu::checkPassword(lock.state, menu::PasswordUse::verifyMaster), allowed) << keys;
        EXPECT_EQ(lock.state.masterPassword, menu::scramblePassword("boss"));
        EXPECT_TRUE(lock.screenBack()) << keys;
    }
}

// This use loads the master password into the state and returns true without asking, although the
// file has a password set. The unread Z and the unchanged screen show it.
TEST(PasswordLock, ReadMasterOnlyReads) {
    launchtest::ScratchFolder folder;
    Lock lock(nullptr, nullptr);
    writeMainMenu(folder.path, menu::scramblePassword("boss"));
    launchtest::typeKeys("Z");
    EXPECT_TRUE(menu::checkPassword(lock.state, menu::PasswordUse::readMaster));
    EXPECT_EQ(lock.state.masterPassword, menu::scramblePassword("boss"));
    EXPECT_EQ(launchtest::keysLeft(), 1u);
    EXPECT_TRUE(lock.screenBack());
}

}  // namespace
