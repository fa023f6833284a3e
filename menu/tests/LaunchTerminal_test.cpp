// Launching on a real terminal: WFRN in a tmux pane with bash and with dash as the user's shell
// (SHELL, no COMSPEC). The runtime ends into the shell running WF.Bat, whose last line starts
// WFRN again in the same process.
#include "LaunchSupport.h"
#include "tests/support/MenuSession.h"

#include "tests/support/TmuxTerminal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using testsupport::fileLines;

namespace {

// The processes below `pid`, all generations.
std::vector<int> descendants(int pid) {
    // All pairs are gathered before the search, because /proc lists processes in no order that
    // puts parents before children.
    std::vector<std::pair<int, int>> parents;  // (pid, parent)
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Process folders in /proc have names of digits alone; the others, such as "meminfo", are
        // passed over, and std::stoi further down relies on that.
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text;
        std::getline(stat, text);
        // The command name stands in parentheses and may itself hold spaces or ')', so the search
        // is for the last ')'. With "42 (a) b) S 7" the state read is S and the parent 7.
        const std::size_t close = text.rfind(')');
        // A process that ended after it was listed gives an empty text, which has no ')' and is
        // skipped.
        if (close == std::string::npos) continue;
        // Two characters on from the ')' lies the state letter, past the blank between them.
        std::istringstream rest(text.substr(close + 2));
        std::string state;
        int parent = 0;
        rest >> state >> parent;
        parents.emplace_back(std::stoi(name), parent);
    }
    // The vector is result and work queue in one: each process found is later searched for
    // children of its own. From 10, with 11 below 10 and 12 below 11, it grows to {10, 11} and
    // then {10, 11, 12}.
    std::vector<int> found{pid};
    // An index is used because push_back may move the elements, which would leave an iterator
    // dangling.
    for (std::size_t i = 0; i < found.size(); ++i)
        for (const auto& [p, parent] : parents)
            if (parent == found[i]) found.push_back(p);
    // The starting process is not its own descendant. Direct children stay in front of
    // grandchildren, which runtimePid depends on.
    found.erase(found.begin());
    return found;
}

// The open files of a process, pipes without their numbers.
std::multiset<std::string> openFiles(int pid) {
    // An entry is the descriptor number and its target, such as "0 /dev/pts/3", so a descriptor
    // left open shows up as one entry more.
    std::multiset<std::string> files;
    std::error_code error;
    // With the error code a process whose folder cannot be opened gives an empty set instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "fd", error)) {
        std::string target = fs::read_symlink(entry.path(), error).string();
        // The link of a pipe reads like "pipe:[12345]". The number differs for each new pipe, so
        // two otherwise equal snapshots would not match if it were kept.
        if (target.starts_with("pipe:")) target = "pipe";
        files.insert(entry.path().filename().string() + " " + target);
    }
    return files;
}

// The fixture brings WFRN up to its menu before a test begins. The parameter is the path of the
// shell WFRN finds in SHELL; derived fixtures change the menu, the home folder or the start
// command through the virtual functions, which SetUp calls.
class LaunchTerminal : public testing::TestWithParam<const char*> {
protected:
    // A skip or a fatal failure in here keeps the test body from running, so a test may count on a
    // menu on the screen and on home and pane being set.
    void SetUp() override {
        if (!testsupport::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        if (!fs::exists(GetParam())) GTEST_SKIP() << GetParam() << " is not installed";
        // The home folder needs its final path before the pane is made, since placeHome may rename
        // it and the pane is given that path.
        home = placeHome(testsupport::makeMenuHome(menuSource()));
        // The env prefix reaches the first command of startCommand alone: in "env ... ./WFRN; echo
        // ...; sleep 600" the echo and the sleep belong to the shell of the pane.
        pane = std::make_unique<testsupport::TmuxTerminal>(
                std::string("env -u COMSPEC SHELL=") + GetParam() + " PC_CONSOLE=term " + startCommand(),
                home);
        // Either outcome stops the waiting, so a WFRN that ends at once does not use up the whole
        // time limit. The second takenOver() then tells which of the two it was.
        if (!testsupport::eventually([&] { return takenOver() || ended(); }) || !takenOver()) {
            const std::string screen = pane->screen();
            if (screen.find("terminal backend is not built") != std::string::npos)
                GTEST_SKIP() << "the terminal backend is not built yet";
            FAIL() << "WFRN did not take over the terminal:\n" << screen;
        }
        pane->sendKeys({"x"});  // the day's first start waits for a key
        ASSERT_TRUE(menuShown()) << pane->screen();
    }
    virtual std::string menuSource() const { return "launch.menu"; }
    // How the pane starts WFRN, and says when it has ended.
    virtual std::string startCommand() const { return "./WFRN; echo \"ended $?\"; sleep 600"; }
    // A fixture that moves the folder returns the new path, and that is what home holds from then
    // on.
    virtual fs::path placeHome(const fs::path& home) const { return home; }
    virtual std::string menuTitle() const { return "Launch Test"; }
    // tmux reports 1 while the pane shows the alternate screen. The runtime's menu uses it, and a
    // batch runs on the normal one.
    bool takenOver() { return pane->format("#{alternate_on}") == "1"; }
    // The text comes from the echo in startCommand, which runs once WFRN has returned. The sleep
    // after it keeps the pane open so that the screen can still be read.
    bool ended() { return pane->screen().find("ended ") != std::string::npos; }
    // The menu drawn by a running WFRN.
    bool menuShown() {
        // Both conditions have to hold in the same poll: the title alone does not show that the
        // runtime has the terminal, and the alternate screen alone may not be drawn yet.
        return testsupport::eventually(
                [&] { return takenOver() && pane->screen().find(menuTitle()) != std::string::npos; });
    }
    // After a launch of the counting item: its line written and the menu back.
    bool launchedAndBack(std::size_t launches) {
        // The file is waited for first. Right after the Enter the old menu is still on the screen,
        // so asking for the menu first could succeed before the batch had even started.
        return testsupport::eventually([&] { return fileLines(home / "pids.txt").size() >= launches; }) &&
               menuShown();
    }
    int runtimePid() {
        // pane_pid is the process tmux started in the pane. The first process below it is its
        // direct child, and 0 stands for no child at all.
        const std::vector<int> below = descendants(std::stoi(pane->format("#{pane_pid}")));
        return below.empty() ? 0 : below.front();
    }

    fs::path home;
    std::unique_ptr<testsupport::TmuxTerminal> pane;
};

// Test names may not hold a slash, so the parameter "/bin/bash" appears as "bash".
INSTANTIATE_TEST_SUITE_P(Shells, LaunchTerminal, testing::Values("/bin/bash", "/bin/dash"),
                         [](const auto& info) { return fs::path(info.param).filename().string(); });

TEST_P(LaunchTerminal, AHundredLaunchesComeBackToTheSameItemInOneProcess) {
    pane->sendKeys({"Down", "Down", "Down", "Down", "Down", "Enter"});  // item 6 counts
    ASSERT_TRUE(launchedAndBack(1)) << pane->screen();
    const int pid = runtimePid();
    ASSERT_GT(pid, 0);
    // The processes and files to compare with are taken after one launch, so that whatever a first
    // launch changes once is not counted as growth.
    const std::vector<int> processesAfterOne = descendants(std::stoi(pane->format("#{pane_pid}")));
    const std::multiset<std::string> filesAfterOne = openFiles(pid);
    for (std::size_t launch = 2; launch <= 100; ++launch) {
        pane->sendKeys({"Enter"});  // the same item again: the menu came back to it
        ASSERT_TRUE(launchedAndBack(launch)) << "launch " << launch << ":\n" << pane->screen();
    }
    // The set folds the hundred lines into their distinct values. It equals the single runtime pid
    // if every batch wrote that same number.
    const auto pids = fileLines(home / "pids.txt");
    EXPECT_EQ(std::set<std::string>(pids.begin(), pids.end()), std::set<std::string>{std::to_string(pid)})
            << "every batch ran in the runtime's own process";
    // Whole lists are compared, so a child left behind and a runtime with a new pid would both be
    // noticed.
    EXPECT_EQ(descendants(std::stoi(pane->format("#{pane_pid}"))), processesAfterOne);
    EXPECT_EQ(processesAfterOne.size(), 1u) << "WFRN alone, no shell waiting behind it";
    // Open descriptors can outlive the change from runtime to shell and back; one left open per
    // launch would have added 99 by now.
    EXPECT_EQ(openFiles(pid), filesAfterOne);
}

TEST_P(LaunchTerminal, AParameterHoldingShellSyntaxRunsNothing) {
    pane->sendKeys({"Enter"});
    ASSERT_TRUE(pane->waitForText("Name?")) << pane->screen();
    // With -l tmux types the text as it stands instead of looking for key names in it. Enter
    // therefore needs a call of its own, or it would be typed as a word.
    pane->sendKeys({"-l", "; touch X"});
    pane->sendKeys({"Enter"});
    // The shell creates the file before echo writes to it, so its content is read after the menu
    // is back and the batch is past that line.
    ASSERT_TRUE(testsupport::eventually([&] { return fs::exists(home / "said.txt"); }));
    ASSERT_TRUE(menuShown()) << pane->screen();
    EXPECT_EQ(testsupport::readFile(home / "said.txt"), "; touch X\n");
    // A ';' that split the command line would have run touch and made X in the folder of the
    // batch.
    EXPECT_FALSE(fs::exists(home / "X"));
}

TEST_P(LaunchTerminal, TheShellGoesElsewhereAndExitComesBackHome) {
    pane->sendKeys({"Down", "Down", "F3"});
    ASSERT_TRUE(pane->waitForText("Wayfinder Shell\n" + home.string() + ">")) << pane->screen();
    EXPECT_NE(pane->screen().find(
                      "Please do not load or unload RAM resident Programs while in Wayfinder Shell\n"
                      "Type Exit to Return\n"),
              std::string::npos)
            << pane->screen();
    pane->sendKeys({"-l", "cd /tmp"});
    pane->sendKeys({"Enter"});
    // The folder in the prompt has to follow the cd, so the text waited for differs from that of
    // the first prompt.
    ASSERT_TRUE(pane->waitForText("Wayfinder Shell\n/tmp>")) << pane->screen();
    pane->sendKeys({"-l", "Exit"});  // as the notice says it
    pane->sendKeys({"Enter"});
    ASSERT_TRUE(menuShown()) << pane->screen();
    EXPECT_FALSE(fs::exists(home / "$$HELL.bat"));
    // Still on item 3, and at home: its relative file lands in the home folder.
    pane->sendKeys({"Enter"});
    ASSERT_TRUE(testsupport::eventually([&] { return fs::exists(home / "out.txt"); })) << pane->screen();
    EXPECT_TRUE(menuShown()) << pane->screen();
}

TEST_P(LaunchTerminal, CtrlCEndsTheProgramStartedAndTheMenuComesBack) {
    pane->sendKeys({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down", "Enter"});  // item 9
    ASSERT_TRUE(testsupport::eventually([&] { return !takenOver(); }));
    // The shell running the batch has the pid of the runtime, so sleep is its one child. A Ctrl+C
    // sent before that could reach something other than sleep.
    ASSERT_TRUE(testsupport::eventually([&] { return descendants(runtimePid()).size() == 1; }))
            << "sleep runs under the batch";
    // The terminal sends the interrupt to its whole foreground process group, so the shell reading
    // the batch is hit along with sleep, and the menu has to come back all the same.
    pane->sendKeys({"C-c"});
    EXPECT_TRUE(menuShown()) << pane->screen();
    EXPECT_FALSE(ended());
}

TEST_P(LaunchTerminal, TheExitDialogsYEndsTheRuntimeAndRestoresTheTerminal) {
    // The pid is noted before the exit: afterwards the first child of the pane would be the sleep
    // from startCommand.
    const int pid = runtimePid();
    pane->sendKeys({"F5"});
    ASSERT_TRUE(pane->waitForText("Exit To DOS?")) << pane->screen();
    pane->sendKeys({"y"});
    ASSERT_TRUE(testsupport::eventually([&] { return ended(); })) << pane->screen();
    EXPECT_NE(pane->screen().find("ended 0"), std::string::npos);
    EXPECT_EQ(pane->format("#{alternate_on}"), "0");
    EXPECT_EQ(pane->format("#{cursor_flag}"), "1") << "the cursor is shown again";
    EXPECT_TRUE(testsupport::eventually([&] { return !fs::exists(fs::path("/proc") / std::to_string(pid)); }))
            << "the runtime's process has ended";
}

// --- Ctrl+C, Ctrl+\ and Ctrl+Z at the runtime's own screens -----------------------------------

const std::string signalKeys = "\x03\x1c\x1a";

// The runtime's process neither ended nor stopped.
bool runsOn(int pid) {
    // A process that is gone gives an empty text and so the answer false. With "812 (WFRN) S 800"
    // the letter is S and the answer true; T means stopped, Z ended but not yet collected by its
    // parent.
    std::ifstream stat(fs::path("/proc") / std::to_string(pid) / "stat");
    std::string text;
    std::getline(stat, text);
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && text.size() > close + 2 && text[close + 2] != 'T' &&
           text[close + 2] != 'Z';
}

TEST_P(LaunchTerminal, SignalKeysAreKeysAtTheMenuAndInAPrompt) {
    const int pid = runtimePid();
    // These are the raw bytes. A terminal with its signals switched on would turn them into
    // interrupt, quit and stop.
    pane->sendBytes(signalKeys);
    pane->sendKeys({"Enter"});  // read after the three: the runtime took them as keys
    ASSERT_TRUE(pane->waitForText("Name?")) << pane->screen();
    EXPECT_TRUE(runsOn(pid));
    pane->sendBytes(signalKeys);
    pane->sendKeys({"-l", "ann"});
    pane->sendKeys({"Enter"});
    ASSERT_TRUE(testsupport::eventually([&] { return fs::exists(home / "said.txt"); })) << pane->screen();
    EXPECT_EQ(testsupport::readFile(home / "said.txt"), "ann\n") << "the keys typed nothing";
    ASSERT_TRUE(menuShown()) << pane->screen();
    // The same pid shows that the launch went through the process that was sent the signal keys,
    // not through a new one.
    EXPECT_EQ(runtimePid(), pid);
    EXPECT_FALSE(ended());
}

// The tests of this fixture run on a menu that asks for passwords. SetUp needs no change, since
// menuShown looks for the title given here.
class LockedTerminal : public LaunchTerminal {
protected:
    std::string menuSource() const override { return "lock.menu"; }
    std::string menuTitle() const override { return "Locked"; }
};

INSTANTIATE_TEST_SUITE_P(Shells, LockedTerminal, testing::Values("/bin/bash", "/bin/dash"),
                         [](const auto& info) { return fs::path(info.param).filename().string(); });

TEST_P(LockedTerminal, ThePasswordDialogsTakeSignalKeysAndTheShellGetsThemBack) {
    const int pid = runtimePid();
    pane->sendBytes(signalKeys);
    pane->sendKeys({"F3"});
    ASSERT_TRUE(pane->waitForText("Enter Password")) << pane->screen();
    pane->sendBytes(signalKeys);
    pane->sendKeys({"-l", "boss"});  // still the whole password: the keys counted for nothing
    pane->sendKeys({"Enter"});
    ASSERT_TRUE(pane->waitForText("Wayfinder Shell\n" + home.string() + ">")) << pane->screen();
    // The shell has the terminal with its signals: Ctrl+C ends what it runs.
    pane->sendKeys({"-l", "sleep 60"});
    pane->sendKeys({"Enter"});
    // One process below the runtime is the shell, so a second one means that sleep has started and
    // can take the Ctrl+C.
    ASSERT_TRUE(testsupport::eventually([&] { return descendants(pid).size() >= 2; })) << pane->screen();
    pane->sendBytes("\x03");
    pane->sendKeys({"-l", "echo \"slept $?\""});
    pane->sendKeys({"Enter"});
    // A shell reports a program ended by a signal as 128 plus the signal number; the interrupt is
    // signal 2, which gives 130.
    ASSERT_TRUE(pane->waitForText("slept 130")) << pane->screen();
    pane->sendKeys({"-l", "exit"});
    pane->sendKeys({"Enter"});
    ASSERT_TRUE(menuShown()) << pane->screen();
    EXPECT_EQ(runtimePid(), pid);
    pane->sendKeys({"F5"});
    ASSERT_TRUE(pane->waitForText("Enter Password")) << pane->screen();
    pane->sendBytes(signalKeys);
    EXPECT_TRUE(runsOn(pid));
    pane->sendKeys({"-l", "boss"});
    pane->sendKeys({"Enter"});
    ASSERT_TRUE(testsupport::eventually([&] { return ended(); })) << pane->screen();
    // Status 0 rules out an end by one of the signal keys, which would show as a number above 128.
    EXPECT_NE(pane->screen().find("ended 0"), std::string::npos) << pane->screen();
}

// --- Started from a shell with job control ----------------------------------------------------

// Processes named `name` below `pid`.
std::vector<int> processesNamed(int pid, const std::string& name) {
    // The kernel cuts the name in comm to 15 characters and the comparison is exact, so a longer
    // name would find nothing. A process that has ended meanwhile is passed over.
    std::vector<int> found;
    for (int p : descendants(pid)) {
        std::ifstream comm(fs::path("/proc") / std::to_string(p) / "comm");
        std::string text;
        if (std::getline(comm, text) && text == name) found.push_back(p);
    }
    return found;
}

// The title "Locked" is inherited, so the menu used here has to carry it too, or SetUp would fail
// waiting for it.
class JobControlTerminal : public LockedTerminal {
protected:
    std::string menuSource() const override { return "sleep.menu"; }
    // An interactive bash, whose Ctrl+Z stops a whole job and gives its prompt.
    std::string startCommand() const override {
        // The single quotes keep the whole line in one argument, so the variables set by env in
        // SetUp reach WFRN through bash. The two --no options keep startup files from changing the
        // outcome.
        return "bash --norc --noprofile -i -c './WFRN; echo \"ended $?\"; sleep 600'";
    }
};

INSTANTIATE_TEST_SUITE_P(Shells, JobControlTerminal, testing::Values("/bin/bash", "/bin/dash"),
                         [](const auto& info) { return fs::path(info.param).filename().string(); });

TEST_P(JobControlTerminal, CtrlZInAProgramStartedStopsNothingAndTheLockedMenuComesBack) {
    pane->sendKeys({"-l", "1"});  // the item that waits
    const int panePid = std::stoi(pane->format("#{pane_pid}"));
    // Exactly one match is waited for, which makes front() valid below and makes sure that the
    // program is there to get the keys.
    ASSERT_TRUE(testsupport::eventually([&] { return processesNamed(panePid, "perl").size() == 1; }))
            << pane->screen();
    const int program = processesNamed(panePid, "perl").front();
    pane->sendBytes("\x1a");
    pane->sendBytes("\x03");  // after the Ctrl+Z, which the terminal acted on first
    ASSERT_TRUE(menuShown()) << pane->screen();
    // Had the job been stopped, bash would have reported it and gone on to the echo; this check
    // and the next look for those two traces.
    EXPECT_FALSE(ended()) << pane->screen();
    EXPECT_EQ(pane->screen().find("Stopped"), std::string::npos) << pane->screen();
    EXPECT_FALSE(fs::exists(fs::path("/proc") / std::to_string(program))) << "Ctrl+C ended the program";
}

// --- A home folder whose name is not ASCII --------------------------------------------------

class AccentedHomeTerminal : public LaunchTerminal {
protected:
    std::string menuSource() const override { return "home.menu"; }
    std::string menuTitle() const override { return "Home Test"; }
    fs::path placeHome(const fs::path& home) const override {
        // The letter takes more than one byte in UTF-8, so code that counts or cuts bytes as
        // characters would miss the folder. The new name stays beside the old one, hence on the
        // same file system, as rename requires.
        const fs::path accented = home.parent_path() / (home.filename().string() + "-Men\u00fcs");
        fs::rename(home, accented);
        return accented;
    }
    // The pane goes first, so that it is closed before its folder is deleted. After a skip in
    // SetUp both members may still be empty, and both calls then do nothing.
    void TearDown() override {
        pane.reset();
        fs::remove_all(home);
    }
};

INSTANTIATE_TEST_SUITE_P(Shells, AccentedHomeTerminal, testing::Values("/bin/bash", "/bin/dash"),
                         [](const auto& info) { return fs::path(info.param).filename().string(); });

TEST_P(AccentedHomeTerminal, AnItemThatLeavesTheHomeFolderComesBackToIt) {
    const int pid = runtimePid();
    // The item goes to /tmp: only the batch's cd back home lets it start again.
    for (std::size_t launch = 1; launch <= 2; ++launch) {
        pane->sendKeys({"Enter"});
        // Written after the runtime left the screen: the menu seen then is the restarted one's.
        ASSERT_TRUE(testsupport::eventually([&] {
            // The count must match exactly, so an Enter that started the item twice would not
            // pass.
            return fileLines(home / "launches.txt").size() == launch;
        })) << pane->screen();
        ASSERT_TRUE(menuShown()) << "launch " << launch << ":\n" << pane->screen();
    }
    // The pid from before the first launch still holds, so the way back from the other folder did
    // not start a second runtime.
    EXPECT_EQ(runtimePid(), pid);
    EXPECT_FALSE(ended()) << pane->screen();
}

}  // namespace
