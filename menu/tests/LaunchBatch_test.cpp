// The batch files' own lines, checked against real shells, and the interpreters that run them.
#include "LaunchSupport.h"

#include "menu/LaunchBatch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Runs `script` with the shell and returns what it printed.
std::string runShell(const std::string& shell, const std::string& script) {
    // The script travels in the environment, so the shell that popen starts expands
    // "$QUOTING_SCRIPT" once and does not scan the result again. Quotes, dollar signs and
    // backslashes in it reach the tested shell unchanged.
    setenv("QUOTING_SCRIPT", script.c_str(), 1);
    const std::string command = shell + " -c \"$QUOTING_SCRIPT\" 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    // If popen fails, the loop is skipped and the result is an empty string.
    for (std::size_t n; pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        out.append(buffer, n);
    }
    if (pipe) pclose(pipe);
    unsetenv("QUOTING_SCRIPT");
    return out;
}

// Checks the return lines one by one by index. Index 4, the line that waits for Enter, is left out
// of the comparison here; the next test runs it in real shells instead.
TEST(LaunchBatchLines, TheRuntimesOwnLinesInShellForm) {
    launchtest::ScratchFolder folder;
    menu::RuntimeState state = launchtest::stateWithMenu(1, 1);
    state.homeDrive = "C";
    state.homeDir = "\\home\\my menus";
    state.restartCommand = "WFRN D N";
    const std::vector<std::string> lines = menu::returnLines(state);
    ASSERT_EQ(lines.size(), 8u);
    // The status has to be saved first, because the next command would overwrite $?.
    EXPECT_EQ(lines[0], "wfrnStatus=$?");
    const std::vector<std::string> expected = {
            "# C:",    "cd '/home/my menus'",      menu::restoreTerminalLine(),
            "set +vx", "printf '\\033[H\\033[2J'", "exec ./WFRN D N",
    };
    EXPECT_EQ(std::vector<std::string>({lines[1], lines[2], lines[3], lines[5], lines[6], lines[7]}),
              expected);
    // The blank after the name must not turn into an empty argument.
    state.restartCommand = "WFRN ";
    EXPECT_EQ(menu::returnLines(state).back(), "exec ./WFRN");
    // Unquoted, the semicolon would end the exec line and start RM as a command of its own. Only
    // the word that needs quotes gets them, so X stays a separate plain argument.
    state.restartCommand = "WFRN D;RM X";
    EXPECT_EQ(menu::returnLines(state).back(), "exec ./WFRN 'D;RM' X") << "the tail cannot add commands";
    // The scratch folder is the current one, so this file is there to be found. "exec ./wfrn" is
    // 11 characters, hence the substr.
    std::ofstream(fs::path(folder.path) / "wfrn") << "";
    EXPECT_EQ(menu::returnLines(state).back().substr(0, 11), "exec ./wfrn")
            << "the program file as it is spelt";

    // The two traps differ on purpose. A signal trapped with ":" goes back to its default in the
    // programs the batch starts, so Ctrl-C can end the program while the batch carries on. A
    // signal ignored with '' stays ignored in those programs too.
    const std::vector<std::string> header = {"set +vx",
                                             "printf '\\033[H\\033[2J'",
                                             "trap : INT QUIT",
                                             "trap '' TSTP",
                                             "wfrnTerminal=$(stty -g 2>/dev/null)",
                                             "stty susp undef 2>/dev/null"};
    EXPECT_EQ(menu::launchHeaderLines(), header);
}

// Runs the return lines after commands with different exit statuses and compares the whole output.
// Status 0 and status 130 (128 plus signal 2, the interrupt) go straight on; 1 and 127 show the
// message and read a line first.
TEST(LaunchBatchLines, AFailedLastCommandWaitsForEnter) {
    launchtest::ScratchFolder folder;
    menu::RuntimeState state = launchtest::stateWithMenu(1, 1);
    state.homeDrive = "C";
    state.homeDir = "\\tmp";
    const std::vector<std::string> lines = menu::returnLines(state);
    struct Case {
        const char* lastCommand;
        std::string shown;
    };
    for (const char* shell : {"/bin/dash", "/bin/bash"}) {
        // The parentheses make a subshell, so "exit 127" sets $? without ending the script before
        // the return lines.
        for (const Case& c :
             {Case{"true", ""},
              Case{"false", "The program ended with status 1. Press Enter to return to the menu."},
              Case{"(exit 127)", "The program ended with status 127. Press Enter to return to the menu."},
              Case{"(exit 130)", ""}}) {
            // The return lines up to the restart, after the item's last command; Enter typed.
            std::string script = std::string(c.lastCommand) + "\n";
            // The last line is left out, since its exec would replace the shell before the echo
            // below could report.
            for (std::size_t k = 0; k + 1 < lines.size(); ++k) script += lines[k] + "\n";
            // Shows what the read took in: "typed" if the batch waited, nothing if it went past.
            script += "echo '|read:'\"$wfrnLine\"";
            setenv("ENTER_TYPED", "typed", 1);
            // runShell adds its -c after the whole text given as the shell, so here it belongs to
            // the shell behind the pipe, and that shell's standard input is the typed line.
            const std::string out =
                    runShell("printf '%s\\n' \"$ENTER_TYPED\" | " + std::string(shell), script);
            unsetenv("ENTER_TYPED");
            // The screen is cleared after the wait, so the message stands before these bytes in
            // the output.
            const std::string cleared = "\x1b[H\x1b[2J";
            EXPECT_EQ(out, c.shown + cleared + (c.shown.empty() ? "|read:\n" : "|read:typed\n"))
                    << shell << " after " << c.lastCommand;
        }
    }
}

TEST(LaunchBatchLines, TheShellBatchSetsThePromptAndShowsTheNotice) {
    launchtest::ScratchFolder folder;
    const std::vector<std::string> lines = menu::shellBatchLines();
    std::string script;
    for (const std::string& line : lines) script += line + "\n";
    // The first printf shows PS1 as stored, with $PWD still unexpanded. The eval expands it after
    // the cd, as a shell does when it prompts, so the second copy must end in /tmp.
    script += "printf '%s' \"$PS1\"; cd /tmp; printf '|'; eval \"printf '%s' \\\"$PS1\\\"\"";
    // The prompt is "Wayfinder Shell", a line break and the current folder with ">".
    const std::string out = runShell("/bin/dash", script);
    EXPECT_NE(out.find("Please do not load or unload RAM resident Programs while in Wayfinder Shell\n"
                       "Type Exit to Return\n"),
              std::string::npos)
            << out;
    EXPECT_NE(out.find("Wayfinder Shell\n$PWD>|Wayfinder Shell\n/tmp>"), std::string::npos) << out;
}

TEST(LaunchBatchLines, MenuTextBecomesUtf8) {
    // In code page 437, B0 is the light shade and 82 is the e with an acute accent.
    EXPECT_EQ(menu::hostText("echo \xB0 caf\x82"), "echo \u2591 caf\u00e9");
    // Only the encoding changes; shell characters pass through, so quoting has to happen
    // elsewhere.
    EXPECT_EQ(menu::hostText("plain ascii ;|&"), "plain ascii ;|&");
}

TEST(LaunchBatchInterpreter, PosixShellsRunTheBatchesOthersGiveWayToSh) {
    // The values are copied because a later setenv may invalidate what getenv returned. The
    // pointers then serve only to tell an unset variable from an empty one.
    const char* comspec = std::getenv("COMSPEC");
    const std::string savedComspec = comspec ? comspec : "";
    const char* shell = std::getenv("SHELL");
    const std::string savedShell = shell ? shell : "";
    // COMSPEC wins over SHELL, so it must be gone before the SHELL cases can show anything.
    unsetenv("COMSPEC");
    setenv("SHELL", "/usr/bin/fish", 1);
    EXPECT_EQ(menu::batchInterpreter(), "/bin/sh");
    EXPECT_EQ(menu::interactiveInterpreter(), "/usr/bin/fish");
    setenv("SHELL", "/bin/bash", 1);
    EXPECT_EQ(menu::batchInterpreter(), "/bin/bash");
    setenv("COMSPEC", "/opt/my-shell", 1);
    EXPECT_EQ(menu::batchInterpreter(), "/opt/my-shell") << "COMSPEC is the user's explicit choice";
    EXPECT_TRUE(menu::interpreterTakesStartFile("/bin/bash"));
    EXPECT_TRUE(menu::interpreterTakesStartFile("/usr/bin/dash"));
    EXPECT_TRUE(menu::interpreterTakesStartFile("/bin/sh"));
    EXPECT_FALSE(menu::interpreterTakesStartFile("/usr/bin/fish"));
    EXPECT_FALSE(menu::interpreterTakesStartFile("/usr/bin/zsh"));
    // The checks above are EXPECTs, which do not leave the test on failure, so the environment is
    // put back either way.
    if (comspec)
        setenv("COMSPEC", savedComspec.c_str(), 1);
    else
        unsetenv("COMSPEC");
    if (shell)
        setenv("SHELL", savedShell.c_str(), 1);
    else
        unsetenv("SHELL");
}

TEST(LaunchBatchInterpreter, TheTypedAheadKeysNameABatchOfTheCurrentFolder) {
    launchtest::ScratchFolder folder;
    launchtest::freshScreen();
    // The keys say "wf" and the file is WF.Bat: the lookup adds the extension, ignores case and
    // returns the full path in the file's own spelling.
    std::ofstream(fs::path(folder.path) / "WF.Bat") << "true\n";
    console::typeAhead("wf\r");
    EXPECT_EQ(menu::takeTypedAheadBatch(), (fs::path(folder.path) / "WF.Bat").string())
            << "names in any case";
    EXPECT_EQ(console::pendingTypeAhead(), "") << "the keys were handed over";
    console::typeAhead("NOPE\r");
    EXPECT_EQ(menu::takeTypedAheadBatch(), "");
    console::typeAhead("WF");
    EXPECT_EQ(menu::takeTypedAheadBatch(), "") << "no Enter, no command";
    // A name with a folder in it is not taken as a batch of the current folder.
    console::typeAhead("../WF\r");
    EXPECT_EQ(menu::takeTypedAheadBatch(), "");
}

}  // namespace
