// Faults around the menu runtime: a full disk while the trail, the launch batch or the shell batch
// is written, a home folder that cannot be read, menu files taken away between two menus, and the
// signals that end it at a menu on a real terminal.
#include "LaunchSupport.h"
#include "tests/support/MenuSession.h"

#include "tests/support/TmuxTerminal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace fs = std::filesystem;
using testsupport::fileLines;
using testsupport::snapshotRow;

namespace {

const std::string todaysTrail = "WFRN \r\n05-01-2026\r\nMENU\r\n 1\r\n";  // the session clock's day

bool shows(const testsupport::RunResult& r, const std::string& snapshot, const std::string& text) {
    return r.snapshotText(snapshot).find(text) != std::string::npos;
}

// The words that start the runtime held to the modes of files and folders: as root, without the
// given capabilities (e.g. "-dac_override"); none when that cannot be done here.
std::optional<std::string> heldToFileModes(const std::string& capabilities) {
    if (::geteuid() != 0) return "";
    if (std::system("command -v setpriv >/dev/null 2>&1") != 0) return std::nullopt;
    return "setpriv --bounding-set " + capabilities + " --inh-caps " + capabilities;
}

// The characters of a snapshot row (written as UTF-8).
std::u32string characters(const std::string& utf8) {
    std::u32string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if ((c & 0xC0) != 0x80)
            out += c < 0x80 ? c : c < 0xE0 ? c & 0x1F : c < 0xF0 ? c & 0x0F : c & 0x07;
        else
            out.back() = (out.back() << 6) | (c & 0x3F);
    }
    return out;
}

std::string quoted(const fs::path& p) { return testsupport::shellQuote(p.string()); }

// A headless session of WFRN in `home` started through `launcher` (shell words put in front of
// the program, "" for none). The trace, the snapshots and standard error go to `out`, outside the
// home folder.
testsupport::RunResult runThrough(const std::string& launcher, const fs::path& home, const std::string& keys,
                                  const fs::path& out) {
    fs::create_directories(out / "snaps");
    std::ofstream(out / "keys.txt", std::ios::binary) << keys;
    const std::string command =
            "cd " + quoted(home) + " && env PC_CONSOLE=headless PC_KEYS=" + quoted(out / "keys.txt") +
            " PC_TRACE=" + quoted(out / "trace.jsonl") + " PC_SNAPDIR=" + quoted(out / "snaps") +
            " PC_CLOCK='" + testsupport::menuClock +
            "' PC_IDLE_LIMIT=5 COMSPEC=/bin/sh SEED=" + quoted(out / "seed") + " OUT=" + quoted(out) + " " +
            launcher + " ./WFRN </dev/null >/dev/null 2>" + quoted(out / "stderr.txt");
    const int status = std::system(command.c_str());
    testsupport::RunResult r;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.errorOutput = testsupport::readFile(out / "stderr.txt");
    r.folder = out;
    r.snapDir = out / "snaps";
    std::istringstream lines(testsupport::readFile(out / "trace.jsonl"));
    for (std::string line; std::getline(lines, line);) r.trace.push_back(line);
    return r;
}

// --- A full disk -------------------------------------------------------------------------------

// Runs WFRN in a home folder on a file system of its own that is full: a small tmpfs mounted over
// the folder in a mount namespace of the run (unshare: root may, and an ordinary user where user
// namespaces are allowed). The home folder's files come from out/seed; what the run left is
// copied to out/home, since the file system goes with the namespace.
class FullDisk : public testing::Test {
protected:
    void SetUp() override {
        out = testsupport::scratchFolder();
        home = testsupport::scratchFolder();
        const fs::path made = testsupport::makeMenuHome("faults.menu");
        fs::rename(made, out / "seed");
        std::ofstream(out / "seed" / "Trail", std::ios::binary) << todaysTrail;
        std::ofstream(out / "fulldisk.sh") << "set -e\n"
                                              "home=$(pwd)\n"
                                              "mount -t tmpfs -o size=64k tmpfs \"$home\"\n"
                                              "cd \"$home\"\n"
                                              "cp -a \"$SEED\"/. .\n"
                                              "cat /dev/zero > .filler 2>/dev/null || true\n"
                                              "set +e\n"
                                              "\"$@\"\n"
                                              "status=$?\n"
                                              "rm -f .filler\n"
                                              "mkdir -p \"$OUT/home\" && cp -a . \"$OUT/home\"/\n"
                                              "exit $status\n";
        for (const char* unshare : {"unshare --user --map-root-user --mount", "unshare --mount"}) {
            const std::string probe = std::string(unshare) + " sh -c 'mount -t tmpfs tmpfs " + home.string() +
                                      "' >/dev/null 2>&1";
            if (std::system(probe.c_str()) == 0) {
                launcher = std::string(unshare) + " sh " + quoted(out / "fulldisk.sh");
                return;
            }
        }
        GTEST_SKIP() << "no file system of its own can be mounted here (unshare and mount)";
    }
    testsupport::RunResult run(const std::string& keys) { return runThrough(launcher, home, keys, out); }

    fs::path out, home;
    std::string launcher;
};

TEST_F(FullDisk, TheTrailThatCannotBeWrittenIsNamedAndStaysAsItWas) {
    // Into the submenu (the trail cannot take the step), a key, back with Esc; then a launch,
    // whose trail step and batch both fail.
    const auto r =
            run("<Enter><snap:trail>k<snap:tools><Esc><snap:back><Down><Enter><snap:launch>k<snap:batch>k<"
                "snap:after>");
    EXPECT_EQ(r.status, 3) << r.errorOutput;
    EXPECT_TRUE(shows(r, "trail", "Cannot write the trail file Trail: no space left on the disk"))
            << r.snapshotText("trail");
    EXPECT_TRUE(shows(r, "trail", "Press any key to go on"));
    EXPECT_TRUE(shows(r, "tools", "Remove this menu")) << "the submenu is shown all the same";
    EXPECT_TRUE(shows(r, "back", "Fault Test")) << r.snapshotText("back");
    EXPECT_TRUE(shows(r, "launch", "Cannot write the trail file Trail")) << r.snapshotText("launch");
    EXPECT_TRUE(shows(r, "batch", "WF.Bat cannot be written in the home folder: no space left on the disk"))
            << r.snapshotText("batch");
    EXPECT_TRUE(shows(r, "after", "Fault Test")) << r.snapshotText("after");
    EXPECT_TRUE(r.events("exec").empty()) << "nothing was launched";
    // The trail is the one from before, whole; no temporary file and no half batch are left.
    EXPECT_EQ(testsupport::readFile(out / "home" / "Trail"), todaysTrail);
    for (const auto& entry : fs::directory_iterator(out / "home")) {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.starts_with("Trail.")) << name;
        EXPECT_NE(name, "WF.Bat");
    }
}

// Links named like the batches: a batch is written to a file of its own and renamed over the
// link, which is replaced, never followed (it could lead out of the home folder or to a device).
class LinkedBatch : public testing::Test {
protected:
    void SetUp() override {
        home = testsupport::makeMenuHome("faults.menu");
        elsewhere = testsupport::scratchFolder();
        std::ofstream(elsewhere / "target") << "kept\n";
    }
    void TearDown() override { fs::remove_all(elsewhere); }
    fs::path home, elsewhere;
};

TEST_F(LinkedBatch, ALaunchBatchReplacesALinkAndRuns) {
    for (const fs::path& target : {fs::path("/dev/full"), elsewhere / "target"}) {
        SCOPED_TRACE(target.string());
        fs::remove(home / "WF.Bat");
        fs::remove(home / "out.txt");
        fs::create_symlink(target, home / "WF.Bat");
        const auto r = testsupport::runMenuSession(home, {"x<Down><Enter>", "/bin/dash"});
        EXPECT_EQ(r.status, 3) << r.errorOutput;
        EXPECT_EQ(r.events("exec").size(), 1u);
        EXPECT_EQ(testsupport::readFile(home / "out.txt"), "done\n");
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(home / "WF.Bat"))) << "the link was replaced";
        EXPECT_EQ((fs::status(home / "WF.Bat").permissions() & fs::perms::all),
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    EXPECT_EQ(testsupport::readFile(elsewhere / "target"), "kept\n")
            << "the file the link led to is untouched";
}

TEST_F(LinkedBatch, AShellBatchReplacesALinkAndTheShellGetsIt) {
    fs::create_symlink(elsewhere / "target", home / "$$HELL.bat");
    // A stand-in for dash, which gets the shell batch through ENV.
    fs::create_directories(home / "fake");
    std::ofstream(home / "fake" / "dash") << "#!/bin/sh\ncat \"$HOME_BATCH\" > shell-ran.txt\n";
    fs::permissions(home / "fake" / "dash", fs::perms::owner_all);
    const auto r = testsupport::runMenuSession(home, {"x<F3><snap:after>",
                                                      (home / "fake" / "dash").string(),
                                                      {{"HOME_BATCH", (home / "$$HELL.bat").string()}}});
    EXPECT_EQ(r.status, 3) << r.errorOutput;
    EXPECT_NE(testsupport::readFile(home / "shell-ran.txt").find("Wayfinder Shell"), std::string::npos)
            << "the shell batch was written in the home folder";
    EXPECT_TRUE(shows(r, "after", "Fault Test")) << "the menu is back";
    EXPECT_EQ(testsupport::readFile(elsewhere / "target"), "kept\n");
}

// --- A home folder that cannot be read ---------------------------------------------------------

TEST(UnreadableHome, EndsWithTheDiskError) {
    const fs::path home = testsupport::makeMenuHome("faults.menu");
    const fs::path out = testsupport::scratchFolder();
    // Root reads any folder: without those two capabilities it is held to the folder's mode.
    const std::optional<std::string> launcher = heldToFileModes("-dac_override,-dac_read_search");
    if (!launcher) GTEST_SKIP() << "setpriv is not installed";
    fs::permissions(home, fs::perms::owner_write | fs::perms::owner_exec);  // no reading its entries
    const auto r = runThrough(*launcher, home, "x", out);
    fs::permissions(home, fs::perms::owner_all);
    EXPECT_EQ(r.status, 1) << r.errorOutput;
    const std::string screen = r.snapshotText("final");
    EXPECT_EQ(snapshotRow(screen, 1).substr(0, 49), "Disk Error - Please correct and restart Wayfinder")
            << screen;
    EXPECT_NE(r.errorOutput.find("Disk Error - Please correct and restart Wayfinder"), std::string::npos)
            << "also after the terminal is given back: " << r.errorOutput;
    EXPECT_EQ(screen.find("Please start Wayfinder Runtime"), std::string::npos)
            << "the program file is there";
}

// --- A home folder that cannot be written ------------------------------------------------------

// A launch in a read-only home: the trail's box, then the batch's, then the exit dialog (there is
// no trail to go back to), drawn over the menu as it was, not over the remains of the boxes.
TEST(ReadOnlyHome, TheExitDialogIsDrawnOverTheWholeMenu) {
    const fs::path home = testsupport::makeMenuHome("faults.menu");
    const fs::path out = testsupport::scratchFolder();
    const std::optional<std::string> launcher = heldToFileModes("-dac_override");
    if (!launcher) GTEST_SKIP() << "setpriv is not installed";
    fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec);
    const auto r =
            runThrough(*launcher, home,
                       "<snap:start>kx<snap:menu><Down><Enter><snap:trail>k<snap:batch>k<snap:exit>", out);
    fs::permissions(home, fs::perms::owner_all);
    EXPECT_TRUE(shows(r, "start", "Cannot write the trail file Trail")) << r.snapshotText("start");
    EXPECT_TRUE(shows(r, "trail", "Cannot write the trail file Trail")) << r.snapshotText("trail");
    EXPECT_TRUE(shows(r, "batch", "WF.Bat cannot be written in the home folder")) << r.snapshotText("batch");
    const std::string menu = r.snapshotText("menu"), exit = r.snapshotText("exit");
    ASSERT_FALSE(exit.empty());
    EXPECT_EQ(exit.find("Cannot write"), std::string::npos) << exit;
    EXPECT_EQ(exit.find("cannot be written"), std::string::npos) << exit;
    // Outside the exit dialog and its shadow every row of the box area is the menu's.
    for (int row = 10; row <= 16; ++row) {
        const std::u32string before = characters(snapshotRow(menu, row)),
                             after = characters(snapshotRow(exit, row));
        ASSERT_EQ(before.size(), 80u);
        ASSERT_EQ(after.size(), 80u);
        EXPECT_TRUE(after.substr(0, 27) == before.substr(0, 27)) << "row " << row;
        EXPECT_TRUE(after.substr(52) == before.substr(52)) << "row " << row;
    }
    fs::remove_all(home);
    fs::remove_all(out);
}

// --- Menu files taken away between two menus ---------------------------------------------------

TEST(MenuFileRemoved, BetweenTwoMenusIsNamedAndTheRuntimeGoesOnOrStops) {
    struct Case {
        const char* name;
        std::string keys;
        int status;
        std::string fault;  // the last screen but one names the file
        std::string last;   // on the last screen
    };
    const std::vector<Case> cases = {
            // A program of TOOLS removes TOOLS.WFM; the restarted runtime comes back to TOOLS, cannot
            // show it and goes back to the main menu.
            {"the submenu", "x<Enter><Enter><snap:fault>k<snap:last>", 3,
             "TOOLS.WFM is not in the home directory", "Fault Test"},
            // A program removes MENU.WFM; the runtime comes back to TOOLS, and Esc leads to the main
            // menu, which is gone: the build-all stop, a key, the end.
            {"the main menu", "x<Enter><Down><Enter><snap:tools><Esc><wait:1><snap:fault>k", 1,
             "MENU.WFM is not in the home directory", "Please build all with Wayfinder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path home = testsupport::makeMenuHome("faults.menu");
        const auto r = testsupport::runMenuSession(home, {c.keys, "/bin/dash"});
        EXPECT_EQ(r.status, c.status) << r.errorOutput;
        EXPECT_EQ(r.events("exec").size(), 1u) << "the one launch";
        EXPECT_TRUE(shows(r, "fault", c.fault)) << r.snapshotText("fault");
        if (c.status == 3) {
            EXPECT_TRUE(shows(r, "last", c.last)) << r.snapshotText("last");
            EXPECT_EQ(fileLines(home / "Trail"),
                      (std::vector<std::string>{"WFRN ", "05-01-2026", "MENU", " 1"}));
        } else {
            EXPECT_TRUE(shows(r, "tools", "Remove the main menu")) << r.snapshotText("tools");
            EXPECT_TRUE(shows(r, "fault", c.last));
        }
    }
}

// --- Signals at a menu on a real terminal -------------------------------------------------------

TEST(SignalAtAMenu, SigtermAndSighupGiveTheTerminalBack) {
    if (!testsupport::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        const fs::path home = testsupport::makeMenuHome("faults.menu");
        testsupport::TmuxTerminal pane(
                "stty -g > before.txt; sh -c 'echo $$ > pid.txt; exec env PC_CONSOLE=term ./WFRN'; "
                "status=$?; stty -g > after.txt; echo \"status $status\" > status.txt; exec sleep 600",
                home);
        ASSERT_TRUE(testsupport::eventually([&] { return pane.format("#{alternate_on}") == "1"; }))
                << pane.screen();
        pane.sendKeys({"x"});  // the day's first start waits for a key
        ASSERT_TRUE(pane.waitForText("Fault Test")) << pane.screen();
        ::kill(std::stoi(testsupport::readFile(home / "pid.txt")), signal);
        ASSERT_TRUE(testsupport::eventually([&] {
            return !testsupport::readFile(home / "status.txt").empty();
        })) << pane.screen();
        EXPECT_EQ(testsupport::readFile(home / "status.txt"),
                  "status " + std::to_string(128 + signal) + "\n");
        EXPECT_EQ(testsupport::readFile(home / "after.txt"), testsupport::readFile(home / "before.txt"))
                << "the terminal's settings";
        EXPECT_EQ(pane.format("#{alternate_on},#{cursor_flag}"), "0,1") << "the main screen and the cursor";
    }
}

}  // namespace
