// Loading menu files into the runtime state, in a scratch home folder.
#include "menu/MenuLoader.h"
#include "console/Console.h"
#include "menu/Passwords.h"
#include "menu/ScreenRoutines.h"
#include "menu/SystemHelpers.h"
#include "tests/support/DeathTests.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/InProcess.h"

#include "TextCells.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each string gets its own CR LF, the last one too, so an empty string becomes an empty line and
// {"Title", "1"} becomes "Title\r\n1\r\n".
std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

// A one-item menu file with the given options and colour lines.
std::string menuBytes(const std::string& options, const std::vector<std::string>& colours,
                      const std::string& master = "NOPASSWD") {
    // The order is fixed: title, item count, options, colour lines, then the item. The options
    // must stay on the third line and the colours directly below it, because the tests change just
    // these two parts.
    std::vector<std::string> lines{"Title", "1", options};
    lines.insert(lines.end(), colours.begin(), colours.end());
    lines.insert(lines.end(), {"P", "Item", "dir", ""});
    // After the 0x1A byte come slots of 8 bytes each, with the master slot last. The master text
    // therefore has to be exactly 8 characters long; a shorter or longer one would shift the bytes
    // read from the end of the file.
    return crlf(lines) + "\x1A" + "NOPASSWD" + "NOPASSWD" + master;
}

// Colour lines are decimal attribute bytes: 95 is 0x5F, background 5 and foreground 15. The tests
// copy this list and spoil single entries, so the order must match that of menu::Colours.
const std::vector<std::string> fixedColours{"95", "49", "27", "96", "32", "78", "33", "30"};

// Each test runs with a scratch folder as its current directory, so files written under plain
// names are the ones the loader finds. The state carries over between loads within one test, and
// several tests depend on that.
class Loader : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetScreen(console::Mode::Text80);
        // The setting lives in the process environment and would change the palette, so a value
        // from outside must not reach the colour checks.
        unsetenv(menu::monochromeSetting);
        // Saved before the move below, since TearDown needs it to get back.
        previous_ = fs::current_path();
        folder_ = testsupport::scratchFolder();
        fs::current_path(folder_);
        menu::defaultColours(state_);
    }
    void TearDown() override {
        // The process leaves the folder before it is deleted; otherwise the next SetUp would ask
        // for the path of a current directory that no longer exists.
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }
    static void write(const std::string& name, const std::string& bytes) {
        // Binary mode keeps the CR LF pairs and the 0x1A byte as given. The temporary stream
        // closes at the end of the statement, so the file is complete when the loader opens it.
        std::ofstream(name, std::ios::binary) << bytes;
    }
    // Returns the whole row from column 1, so index n of the string is column n + 1.
    static std::string rowText(int row) { return menutest::rowText(row, 1, console::textColumns); }
    menu::RuntimeState state_;
    fs::path previous_, folder_;
};

// All cases load into the same state, one after another, so each also checks that values of the
// load before do not linger: "219" names no saver delay and must give 0 after the 300 of the case
// before it.
TEST_F(Loader, OptionsAndColoursOfAMenuFile) {
    struct Case {
        std::string options;
        std::vector<std::string> colours;
        // These are the three parts of the options line, in its order: "176*300=8" gives fill 176,
        // saver 300 and shadow 8.
        int fill, saver, shadow;
        menu::Colours expected;
    };
    // The same eight values as fixedColours, in hexadecimal: 95 is 0x5F, 49 is 0x31, and so on to
    // 30, which is 0x1E.
    const menu::Colours fixed{0x5F, 0x31, 0x1B, 0x60, 0x20, 0x4E, 0x21, 0x1E};
    const menu::Colours palette = menu::defaultPalette(false);
    std::vector<std::string> withBadOnes = fixedColours;
    withBadOnes[0] = "68";  // 0x44: foreground equals background
    // Both spoiled entries are expected to become 7 on their own, while the other six colours keep
    // the values from the file.
    withBadOnes[1] = "8";
    menu::Colours fixedBad = fixed;
    fixedBad.titleColour = 7;
    fixedBad.backgroundColour = 7;
    std::vector<std::string> oneZero = fixedColours;
    // A single zero, unlike the entries spoiled above, makes the loader drop all eight colours for
    // the default palette. The shadow goes with them, so the 112 in that case's options ends up as
    // 8.
    oneZero[4] = "0";
    std::vector<std::string> oneEmpty = fixedColours;
    // An empty colour line has the same effect as a zero. Its case follows the one that set the
    // shadow to 112 and still expects 8.
    oneEmpty[7] = "";
    const std::vector<Case> cases = {
            {"176*300=8", fixedColours, 176, 300, 8, fixed},
            {"219", fixedColours, 219, 0, 8, fixed},
            {"176*300=8", withBadOnes, 176, 300, 8, fixedBad},
            {"176*60=112", oneZero, 176, 60, 8, palette},  // the default palette resets the shadow
            {"177*60=112", fixedColours, 177, 60, 112, fixed},
            {"178", oneEmpty, 178, 0, 8, palette},
    };
    for (const Case& c : cases) {
        write("MENU.WFM", menuBytes(c.options, c.colours));
        state_.currentMenu = "MENU";
        ASSERT_EQ(menu::loadMenu(state_), menu::LoadStatus::loaded) << c.options;
        EXPECT_EQ(state_.fillChar, c.fill) << c.options;
        EXPECT_EQ(state_.saverDelay, c.saver) << c.options;
        EXPECT_EQ(state_.shadowAttr, c.shadow) << c.options;
        // Comparing by index lets a failure name the one colour that differs.
        for (int k = 0; k < menu::colourCount; ++k) {
            EXPECT_EQ(menu::colourAt(state_.colours, k), menu::colourAt(c.expected, k))
                    << c.options << " colour " << k;
        }
    }
}

// Two loads into one state: the first sets all three options to values that differ from those in
// the other tests, the second has only a dash on its options line.
TEST_F(Loader, DashOnASubmenuKeepsThePatternSaverAndShadowOfTheMenuBefore) {
    write("MENU.WFM", menuBytes("219*45=112", fixedColours));
    write("SUB.WFM", menuBytes("-", fixedColours));
    state_.currentMenu = "MENU";
    ASSERT_EQ(menu::loadMenu(state_), menu::LoadStatus::loaded);
    state_.currentMenu = "SUB";
    ASSERT_EQ(menu::loadMenu(state_), menu::LoadStatus::loaded);
    EXPECT_EQ(state_.fillChar, 219);
    EXPECT_EQ(state_.saverDelay, 45);
    EXPECT_EQ(state_.shadowAttr, 112);
}

TEST_F(Loader, MonochromePalette) {
    setenv(menu::monochromeSetting, "1", 1);
    // Eight zero lines make the loader take the default palette, and the environment setting then
    // decides which palette that is. With usable colour lines the setting would not show in the
    // result.
    write("MENU.WFM", menuBytes("176", std::vector<std::string>(8, "0")));
    state_.currentMenu = "MENU";
    ASSERT_EQ(menu::loadMenu(state_), menu::LoadStatus::loaded);
    EXPECT_EQ(state_.colours.titleColour, 0x70);
    EXPECT_EQ(state_.colours.alertColour, 0x0F);
    EXPECT_EQ(state_.colours.spareColour, 0x07);
    unsetenv(menu::monochromeSetting);
}

TEST_F(Loader, TheMasterPasswordComesFromTheEndOfTheMainMenuFile) {
    write("menu.wfm", menuBytes("176", fixedColours, "SECRET!!"));  // any spelling of the name
    // The submenu's own last slot holds NOPASSWD, so the value expected below can only have come
    // from the main menu's file.
    write("SUB.WFM", menuBytes("176", fixedColours));
    state_.currentMenu = "SUB";
    ASSERT_EQ(menu::loadMenu(state_), menu::LoadStatus::loaded);
    // The slot holds the verifier itself, not the password, so the expected value is the eight
    // bytes unchanged and not their scrambled form.
    EXPECT_EQ(state_.masterPassword, menu::verifierFrom("SECRET!!"));
    // Items and display lines are counted from 1, matching the digit shown in front of the label.
    EXPECT_EQ(state_.menu.items[1].label, "Item");
    EXPECT_EQ(state_.menu.displayLines[1], " 1  Item");
    fs::remove("menu.wfm");
    menu::readMasterPassword(state_);
    EXPECT_EQ(state_.masterPassword, menu::verifierFrom("SECRET!!"));  // left as it was

    // The main menu gives its own master slot: the one of the bytes loaded, even when the file
    // has changed since.
    write("MENU.WFM", menuBytes("176", fixedColours, "LOADED!!"));
    // Reading and applying are separate steps here so that the file can be rewritten in between.
    // If applyMenu went back to the disk, the last check would see CHANGED! instead of LOADED!!.
    const console::Result<menu::MenuFileContent> content = menu::readMenuFile("MENU");
    ASSERT_TRUE(content) << content.error();
    write("MENU.WFM", menuBytes("176", fixedColours, "CHANGED!"));
    state_.currentMenu = "MENU";
    menu::applyMenu(state_, *content);
    EXPECT_EQ(state_.masterPassword, menu::verifierFrom("LOADED!!"));
}

// Each bad file is tried twice: readMenuFile returns the reason as text, then loadMenu shows a
// message, waits for a key and returns unusable instead of ending the program.
TEST_F(Loader, AnUnusableSubmenuIsNamedOnTheScreenAndReportedToTheCaller) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string shown;
    };
    // Cases with empty bytes get no file from the loop: GONE and ../MENU have none, the others are
    // created below. HUGE is one byte over 1 << 20, so it sits just past the limit.
    const std::vector<Case> cases = {
            {"BROKEN", crlf({"Title", "12", "176"}), "BROKEN.WFM its item count must be 1 to 9, not 12"},
            {"EMPTY", crlf({"Title", ""}), "EMPTY.WFM its item count line is empty"},
            {"GONE", "", "GONE.WFM is not in the home directory"},
            {"../MENU", "", "The menu name \"../MENU\" is not a plain file name"},
            {"FOLDER", "", "FOLDER.WFM: is a folder, not a file"},
            {"FIFO", "", "FIFO.WFM: is a FIFO, not a file"},
            {"DEVICE", "", "DEVICE.WFM: is a device, not a file"},
            // Reading the process's memory at offset 0 fails: a file that fails to read.
            {"FAILING", "", "FAILING.WFM: could not be read (I/O error)"},
            {"HUGE", std::string((1 << 20) + 1, 'x'),
             "HUGE.WFM: is over the limit of 1048576 bytes for this file"},
    };
    fs::create_directory("FOLDER.WFM");
    // Opening a FIFO for reading normally blocks until a writer comes, so the loader has to
    // recognise it by its type. Otherwise this test would hang rather than fail.
    ASSERT_EQ(mkfifo("FIFO.WFM", 0600), 0);
    // A link gives a device under a menu name without the rights needed to create one. It also
    // shows that the target's type counts, not that of the link.
    fs::create_symlink("/dev/zero", "DEVICE.WFM");
    fs::create_symlink("/proc/self/mem", "FAILING.WFM");
    for (const Case& c : cases) {
        if (!c.bytes.empty()) write(c.name + ".WFM", c.bytes);
        const console::Result<menu::MenuFileContent> content = menu::readMenuFile(c.name);
        ASSERT_FALSE(content) << c.name;
        EXPECT_EQ(content.error(), c.shown);
        console::typeAhead("x");  // the key that closes the message
        state_.currentMenu = c.name;
        // Row 12 is read before the load and again after it, because the message box covers it in
        // between.
        const std::string before = rowText(12);
        EXPECT_EQ(menu::loadMenu(state_), menu::LoadStatus::unusable) << c.name;
        EXPECT_EQ(rowText(12), before) << "the screen under the box is given back";
        // One key was queued, so an empty result shows that the message did wait for a key and
        // took it.
        EXPECT_EQ(console::pollKey(), "");
        EXPECT_EQ(state_.menu.itemCount, 0);
    }
}

// Without a main menu there is nothing to go back to, so loadMenu ends the process with code 1.
// That can only be observed in a child process, hence the death tests.
TEST_F(Loader, MainMenuMissingOrUnusableEndsTheProgram) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    state_.currentMenu = "MENU";
    // In the threadsafe style the child runs this test again from its start, so it queues this key
    // for itself. The parent does not run the statement and keeps its own key.
    console::typeAhead("x");
    EXPECT_EXIT(
            {
                testsupport::endChildAfter();
                menu::loadMenu(state_);
            },
            ::testing::ExitedWithCode(1),
            "Please build all with Wayfinder before using runtime version \\(MENU.WFM");
    // Now the file exists but its item count 0 lies outside 1 to 9, which must end the program
    // just like a missing file.
    write("MENU.WFM", crlf({"Title", "0"}));
    EXPECT_EXIT(
            {
                testsupport::endChildAfter();
                menu::loadMenu(state_);
            },
            ::testing::ExitedWithCode(1), "Please build all with Wayfinder");
}

TEST_F(Loader, BuildAllStopShowsItsTextsAndTheReasonOverTheScreen) {
    // The whole screen gets one pattern and one attribute first, so any cell the stop message
    // leaves alone can be recognised.
    menu::fillRect(1, 1, 25, 80, 0x31, 176);
    state_.colours.messageColour = 0x60;
    menu::drawBuildAllStop(state_, "MENU.WFM its item count line is empty");
    // The text is 60 characters long, which leaves 10 columns on either side of an 80 column row;
    // index 9 is column 10.
    EXPECT_EQ(rowText(11).substr(9, 60), "Please build all with Wayfinder before using runtime version");
    EXPECT_EQ(rowText(12).substr(24, 30), "press any key to return to DOS");
    EXPECT_NE(rowText(14).find("MENU.WFM its item count line is empty"), std::string::npos);
    // Cells lie row by row from 0, so row 11, column 10 is 10 * 80 + 9. The check below takes the
    // cell just left of the text.
    EXPECT_EQ(console::textCells()[10 * 80 + 9].attribute, 0x60);
    EXPECT_EQ(console::textCells()[10 * 80 + 8].attribute, 0x31);  // the rest stays
    EXPECT_EQ(rowText(11)[8], '\xB0');
}

TEST_F(Loader, TheShippedDemoTreeLoads) {
    for (const char* name : {"MENU.WFM", "TOOLS.WFM"}) {
        // The files are copied so that the loader finds them in the current directory.
        fs::copy_file(fs::path(MENU_DATA_DIR) / "menus" / name, folder_ / name);
    }
    state_.currentMenu = "MENU";
    ASSERT_EQ(menu::loadMenu(state_), menu::LoadStatus::loaded);
    // This is a reference into the state, not a copy, so the next load changes what it shows. It
    // is used only before TOOLS is loaded.
    const menu::LoadedMenu& main = state_.menu;
    EXPECT_EQ(main.menuTitle, "Wayfinder Demo");
    ASSERT_EQ(main.itemCount, 5);
    EXPECT_EQ(main.items[2].kind, "M");
    // For this item of kind M the command is the name of the submenu, the same name that is loaded
    // further down.
    EXPECT_EQ(main.items[2].commands, std::vector<std::string>{"TOOLS"});
    // The literal is split because a hex escape takes in every hex digit after it: written
    // together, the F of "File" would become part of \xB5.
    EXPECT_EQ(main.items[3].commands.front(),
              "\xB5"
              "File to edit?"
              "\xC6"
              "%1");
    // The file stores verifiers, so the expected value is the scrambled password. Index 5 belongs
    // to item 5.
    EXPECT_EQ(main.itemPasswords[5], menu::scramblePassword("secret"));
    EXPECT_TRUE(menu::isNoPassword(main.itemPasswords[1]));
    EXPECT_EQ(state_.masterPassword, menu::scramblePassword("demo"));
    EXPECT_EQ(state_.saverDelay, 300);
    EXPECT_EQ(state_.colours.titleColour, 0x5F);

    state_.currentMenu = "TOOLS";
    ASSERT_EQ(menu::loadMenu(state_), menu::LoadStatus::loaded);
    EXPECT_EQ(state_.menu.menuTitle, "Tools");
    EXPECT_EQ(state_.saverDelay, 300);  // options: keep
    EXPECT_EQ(state_.colours.menuColour, 0x1B);
    // Loading the submenu must not lose the master password.
    EXPECT_EQ(state_.masterPassword, menu::scramblePassword("demo"));
    EXPECT_EQ(state_.menu.items[4].commands.back(), "\xEA");
}

// The comparison is by exact letters, although the file itself is found under other spellings such
// as menu.wfm. An empty name does not count as the main menu either.
TEST_F(Loader, OnlyMenuInCapitalsIsTheMainMenu) {
    state_.currentMenu = "MENU";
    EXPECT_TRUE(menu::isMainMenu(state_));
    state_.currentMenu = "menu";
    EXPECT_FALSE(menu::isMainMenu(state_));
    state_.currentMenu = "";
    EXPECT_FALSE(menu::isMainMenu(state_));
}

}  // namespace
