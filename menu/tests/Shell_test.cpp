// The shell (F3), the exit dialog (F5, Esc on the main menu, Alt+F5) and the locks on them, in
// headless sessions. The interactive interpreter is a stand-in script that records how it was
// started; its file name tells the runtime which kind of shell it is.
#include "LaunchSupport.h"
#include "tests/support/MenuSession.h"

#include "menu/LaunchBatch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using testsupport::fileLines;
using testsupport::snapshotRow;

namespace {

// A stand-in interpreter named `name` in the home folder's "fake" folder.
std::string fakeShell(const fs::path& home, const std::string& name) {
    fs::create_directories(home / "fake");
    const fs::path path = home / "fake" / name;
    // The temporary stream is closed at the end of this statement, so the script is complete
    // before it is run. It writes relative names, and the tests find them in the home folder
    // because the shell is started there.
    std::ofstream(path) << "#!/bin/sh\n"
                           "printf '%s\\n' \"$@\" > shell-args.txt\n"
                           "printf '%s' \"$ENV\" > shell-env.txt\n"
                           "ls -a > shell-ls.txt\n"
                           "if [ \"$1\" = --rcfile ]; then cp \"$2\" shell-rc.txt; fi\n"
                           "cd /\n";
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
}

std::string shellBatchText() {
    std::string text;
    for (const std::string& line : menu::shellBatchLines()) text += line + "\n";
    return text;
}

bool printed(const testsupport::RunResult& r, const std::string& text) {
    for (const auto& e : r.events("print"))
        if (testsupport::traceField(e, "text") == text) return true;
    return false;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(Shell, BashGetsTheShellBatchAsItsStartFileAndTheMenuComesBackOnTheSameItem) {
    const fs::path home = testsupport::makeMenuHome("launch.menu");
    const std::string shell = fakeShell(home, "bash");
    // The leading x answers the key wait of the day's first start. A second session in the same
    // home is past that wait and needs no x. Status 3 is what a session gives here when its keys
    // end at the menu, against 0 after a confirmed exit.
    const auto r = testsupport::runMenuSession(home, {"x<Down><Down><F3><snap:after>", shell});
    EXPECT_EQ(r.status, 3) << r.errorOutput;
    const std::vector<std::string> expected = {"--rcfile", (home / "$$HELL.bat").string(), "-i"};
    EXPECT_EQ(fileLines(home / "shell-args.txt"), expected);
    // Read from the script's own copy, since the batch itself is gone once the session returns.
    EXPECT_EQ(testsupport::readFile(home / "shell-rc.txt"), shellBatchText());
    EXPECT_FALSE(fs::exists(home / "$$HELL.bat")) << "removed after the shell";
    EXPECT_NE(r.snapshotText("after").find("Launch Test"), std::string::npos) << "the menu is back";
    EXPECT_TRUE(r.events("typeahead").size() >= 1);
    EXPECT_EQ(testsupport::traceField(r.events("typeahead").front(), "keys"), "$$HELL\r");

    // The same item is still chosen: Enter launches item 3.
    testsupport::runMenuSession(home, {"<Down><Down><F3><Enter>", shell});
    EXPECT_EQ(fileLines(home / "shell-args.txt"), std::vector<std::string>{(home / "WF.Bat").string()});
    EXPECT_NE(testsupport::readFile(home / "WF.Bat").find("\necho done >> out.txt\n"), std::string::npos);
}

TEST(Shell, ShellsThatReadEnvGetItWithTheDollarsEscaped) {
    const fs::path home = testsupport::makeMenuHome("launch.menu");
    const std::string shell = fakeShell(home, "dash");
    const auto r = testsupport::runMenuSession(home, {"x<F3>", shell});
    EXPECT_EQ(r.status, 3) << r.errorOutput;
    EXPECT_EQ(fileLines(home / "shell-args.txt"), std::vector<std::string>{"-i"});
    // A POSIX shell expands ENV before it opens the file, and a bare $$ would become its process
    // id: $$HELL.bat could turn into 1234HELL.bat. The backslashes keep both dollars literal.
    EXPECT_EQ(testsupport::readFile(home / "shell-env.txt"), home.string() + "/\\$\\$HELL.bat");
    EXPECT_TRUE(contains(fileLines(home / "shell-ls.txt"), "$$HELL.bat")) << "there while the shell runs";
    EXPECT_FALSE(fs::exists(home / "$$HELL.bat"));
}

TEST(Shell, OptionSPrintsTheNoticeAndLeavesNoShellBatch) {
    const fs::path home = testsupport::makeMenuHome("launch.menu");
    const std::string shell = fakeShell(home, "bash");
    // Upper-case .BAT is a different file from $$HELL.bat where file names are case-sensitive, so
    // the clean-up has to cover this spelling as well.
    std::ofstream(home / "$$HELL.BAT") << "left behind by an earlier run\n";
    const auto r = testsupport::runMenuSession(home, {"x<F3>", shell, {}, {"s"}});
    EXPECT_EQ(r.status, 3) << r.errorOutput;
    // With no arguments the script's printf still prints its format once, with an empty string, so
    // a single line end stands for an empty list.
    EXPECT_EQ(testsupport::readFile(home / "shell-args.txt"), "\n") << "started with no arguments";
    EXPECT_TRUE(printed(r, "Please do not load or unload Ram resident"));
    EXPECT_TRUE(printed(r, "programs while in Wayfinder Shell"));
    EXPECT_TRUE(printed(r, "Type Exit to return"));
    EXPECT_FALSE(fs::exists(home / "$$HELL.BAT")) << "an old shell batch is removed too";
}

TEST(Shell, AShellThatTakesNoStartFileGetsTheNoticeFromTheRuntime) {
    const fs::path home = testsupport::makeMenuHome("launch.menu");
    const std::string shell = fakeShell(home, "fish");
    const auto r = testsupport::runMenuSession(home, {"x<F3>", shell});
    EXPECT_EQ(r.status, 3) << r.errorOutput;
    EXPECT_EQ(testsupport::readFile(home / "shell-args.txt"), "\n");
    EXPECT_TRUE(printed(r, "Type Exit to return"));
    // The listing was taken while the shell ran, so this rules out a batch that was written and
    // then removed, which a look at the folder afterwards could not.
    EXPECT_FALSE(contains(fileLines(home / "shell-ls.txt"), "$$HELL.bat"));
}

TEST(Shell, TheMasterPasswordGuardsTheShell) {
    const fs::path home = testsupport::makeMenuHome("lock.menu");
    const std::string shell = fakeShell(home, "bash");
    // The password is boss, so Boss is refused for the case of one letter. The refusal has to be
    // tested first: shell-args.txt from a successful start would stay in the home and spoil the
    // check.
    auto r = testsupport::runMenuSession(home, {"x<F3><snap:dialog>Boss<Enter>", shell});
    EXPECT_EQ(r.status, 3) << r.errorOutput;
    EXPECT_FALSE(fs::exists(home / "shell-args.txt")) << "a wrong password starts no shell";
    EXPECT_NE(snapshotRow(r.snapshotText("dialog"), 20).find("Enter Password"), std::string::npos);
    r = testsupport::runMenuSession(home, {"<F3>boss<Enter>", shell});
    EXPECT_TRUE(fs::exists(home / "shell-args.txt"));
}

TEST(ExitDialog, YEndsTheRuntimeWithAClearScreen) {
    // Two pairs cover both ways into the dialog and both cases of the letter: F5 with y, Esc with
    // Y. Each gets a fresh home, so each needs its x.
    for (const char* keys : {"x<F5><snap:dialog>y", "x<Esc><snap:dialog>Y"}) {
        const fs::path home = testsupport::makeMenuHome("launch.menu");
        const auto r = testsupport::runMenuSession(home, {keys, "/bin/dash"});
        EXPECT_EQ(r.status, 0) << keys << r.errorOutput;
        EXPECT_TRUE(r.events("exec").empty()) << keys;
        const std::string dialog = r.snapshotText("dialog");
        EXPECT_NE(snapshotRow(dialog, 12).find("Exit To DOS?"), std::string::npos) << dialog;
        EXPECT_NE(snapshotRow(dialog, 13).find("Y/N"), std::string::npos) << dialog;
        const std::string final = r.snapshotText("final");
        for (int row = 1; row <= 25; ++row) EXPECT_EQ(snapshotRow(final, row), std::string(80, ' ')) << keys;
        // The alert tune has four notes, each one tone event; playing it twice would give eight.
        EXPECT_EQ(r.events("tone").size(), 4u) << "the alert tune, once";
    }
}

TEST(ExitDialog, AnyOtherKeyGoesBackToTheMenu) {
    const fs::path home = testsupport::makeMenuHome("launch.menu");
    // Refuses the dialog three times, with n, Esc and Enter. Only the first return is snapped;
    // status 3 shows that the other two did not end the runtime either.
    const auto r = testsupport::runMenuSession(
            home, {"x<snap:menu><F5>n<snap:after><F5><Esc><F5><Enter>", "/bin/dash"});
    EXPECT_EQ(r.status, 3) << r.errorOutput;
    const std::string after = r.snapshotText("after");
    EXPECT_EQ(after.find("Exit To DOS?"), std::string::npos) << "the menu is drawn again";
    EXPECT_EQ(snapshotRow(after, 8), snapshotRow(r.snapshotText("menu"), 8));
}

TEST(ExitDialog, AltF5WithoutMasterPasswordEndsAtOnce) {
    const fs::path home = testsupport::makeMenuHome("launch.menu");
    const auto r = testsupport::runMenuSession(home, {"x<Alt+F5>", "/bin/dash"});
    EXPECT_EQ(r.status, 0) << r.errorOutput;
    EXPECT_TRUE(r.events("tone").empty()) << "no dialog";
}

TEST(ExitDialog, WithAMasterPasswordThePasswordBoxDecides) {
    const fs::path home = testsupport::makeMenuHome("lock.menu");
    auto r = testsupport::runMenuSession(
            home, {"x<Alt+F5><wait:1><snap:dialog>nope<Enter><snap:after>", "/bin/dash"});
    EXPECT_EQ(r.status, 3) << "a wrong password goes back to the menu: " << r.errorOutput;
    const std::string dialog = r.snapshotText("dialog");
    EXPECT_NE(snapshotRow(dialog, 12).find("Exit To DOS?"), std::string::npos);
    EXPECT_EQ(snapshotRow(dialog, 13).find("Y/N"), std::string::npos) << "no Y/N with a master password";
    EXPECT_NE(snapshotRow(dialog, 20).find("Enter Password"), std::string::npos);
    EXPECT_EQ(r.snapshotText("after").find("Exit To DOS?"), std::string::npos);
    r = testsupport::runMenuSession(home, {"<F5>boss<Enter>", "/bin/dash"});
    EXPECT_EQ(r.status, 0) << r.errorOutput;
}

TEST(PasswordLockSession, ALockedItemRunsOnlyWithItsPassword) {
    const fs::path home = testsupport::makeMenuHome("lock.menu");
    // Down chooses the locked item and Enter opens its password box. kex is refused, the next
    // Enter opens the box again on the same item, and key lets it run.
    auto r = testsupport::runMenuSession(home, {"x<Down><Enter>kex<Enter><Enter>key<Enter>", "/bin/dash"});
    EXPECT_EQ(r.status, 3) << r.errorOutput;
    EXPECT_EQ(testsupport::readFile(home / "locked.txt"), "locked\n");
    // Two tries but one exec: the refused one must launch nothing.
    EXPECT_EQ(r.events("exec").size(), 1u);
    EXPECT_GE(r.events("tone").size(), 4u) << "the refusal sounds the alert tune";
}

}  // namespace
