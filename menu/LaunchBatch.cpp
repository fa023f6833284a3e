#include "menu/LaunchBatch.h"

#include "console/Console.h"
#include "console/Cp437.h"
#include "menu/Platform.h"
#include "menu/Quoting.h"
#include "menu/Runtime.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

namespace menu {
namespace {

// --- Interpreters --------------------------------------------------------------------------------

std::string baseName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool isOneOf(std::string_view name, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names) {
        if (n == name) {
            return true;
        }
    }
    return false;
}

// Shells that read the start-up file named by ENV when they are interactive.
bool readsEnvFile(std::string_view name) {
    return isOneOf(name,
                   {"sh", "dash", "ash", "ksh", "ksh93", "mksh", "lksh", "pdksh", "oksh", "posh", "yash"});
}

bool isPosixShell(std::string_view name) { return name == "bash" || name == "zsh" || readsEnvFile(name); }

// ENV is subject to parameter expansion: "$$HELL.bat" must not become the shell's process id.
std::string escapedForEnv(std::string_view path) {
    std::string out;
    for (char c : path) {
        if (c == '\\' || c == '$' || c == '`') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

constexpr std::string_view clearScreenLine = "printf '\\033[H\\033[2J'";
constexpr std::string_view noEchoLine = "set +vx";
// The terminal's settings before the item, and a Ctrl+Z that sends no signal while it runs (see
// launchHeaderLines); put back after it, also when a program left the terminal in a mode of its
// own. Quiet where the batch has no terminal.
constexpr std::string_view saveTerminalLine = "wfrnTerminal=$(stty -g 2>/dev/null)";
constexpr std::string_view noSuspendKeyLine = "stty susp undef 2>/dev/null";
// A program that failed has its message on the screen: the menu, which clears it, waits for the
// user. Not after Ctrl+C (130), which the user gave.
constexpr std::string_view failedProgramWaitLine =
        "if [ \"$wfrnStatus\" -ne 0 ] && [ \"$wfrnStatus\" -ne 130 ]; then "
        "printf 'The program ended with status %s. Press Enter to return to the menu.' \"$wfrnStatus\"; "
        "read wfrnLine; fi";

}  // namespace

std::string hostText(std::string_view cp437) {
    std::string out;
    for (char c : cp437) {
        const auto code = static_cast<std::uint8_t>(c);
        if (code < 128) {
            out += c;
        } else {
            console::appendUtf8(out, console::cp437ToUnicode(code));
        }
    }
    return out;
}

std::vector<std::string> launchHeaderLines() {
    // No echo, a clear screen; Ctrl+C ends the program started, not the batch, so that the menu
    // still comes back after it. Ctrl+Z stops nothing: a shell with job control behind the
    // runtime would stop the whole job and give its prompt, which the master password keeps
    // the user from. The key sends no signal, and the signal is ignored by the batch and so by
    // what it starts (a pager that catches it and stops itself would hang the terminal).
    return {std::string(noEchoLine), std::string(clearScreenLine),  "trap : INT QUIT",
            "trap '' TSTP",          std::string(saveTerminalLine), std::string(noSuspendKeyLine)};
}

std::string restoreTerminalLine() { return "[ -z \"$wfrnTerminal\" ] || stty \"$wfrnTerminal\" 2>/dev/null"; }

std::vector<std::string> returnLines(const RuntimeState& state) {
    std::string home = state.homeDir;
    for (char& c : home) {
        if (c == '\\') {
            c = '/';
        }
    }
    // The program file as it is spelt in the home folder, which is the current one here.
    const console::Result<std::string> programPath = platform::hostPath(programFileName);
    std::string program = programPath ? std::filesystem::path(*programPath).filename().string() : "";
    if (program.empty()) {
        program = std::string(programFileName);
    }
    std::string restart = "exec " + shellWord("./" + program);
    std::string_view tail = state.restartCommand;
    const std::size_t space = tail.find(' ');
    tail = space == std::string_view::npos ? std::string_view() : tail.substr(space + 1);
    while (!tail.empty()) {
        const std::size_t end = tail.find(' ');
        const std::string_view word = tail.substr(0, end);
        if (!word.empty()) {
            restart += " " + shellWord(word);
        }
        tail = end == std::string_view::npos ? std::string_view() : tail.substr(end + 1);
    }
    return {
            // The status of the item's last command, before anything else changes it.
            "wfrnStatus=$?",
            "# " + state.homeDrive + ":",  // one drive holds the whole file system: nothing to select
            "cd " + shellWord(home),
            restoreTerminalLine(),
            std::string(failedProgramWaitLine),
            std::string(noEchoLine),
            std::string(clearScreenLine),
            restart,
    };
}

std::vector<std::string> shellBatchLines() {
    return {
            std::string(noEchoLine),
            // "Wayfinder Shell", a line break, the current folder and ">".
            "PS1='Wayfinder Shell\n$PWD>'",
            std::string(clearScreenLine),
            "echo 'Please do not load or unload RAM resident Programs while in Wayfinder Shell'",
            "echo 'Type Exit to Return'",
            // Commands are case-sensitive here: the words of the notice work as they are shown.
            "alias Exit=exit EXIT=exit",
    };
}

namespace {

// The host path of the batch this runtime put in place last, so that the keys typed ahead run
// the file written even when another one differs from it only in case (WF.Bat and WF.BAT).
std::string lastBatchWritten;

console::Error cannotWrite(std::string_view name, const std::string& fileMessage) {
    return console::fail(std::string(name) +
                         " cannot be written in the home folder: " + platform::reasonOf(fileMessage));
}

}  // namespace

console::Result<BatchFile> BatchFile::create(std::string_view name) {
    const console::Result<std::string> path = platform::hostPath(name);
    if (!path) {
        return cannotWrite(name, path.error());
    }
    console::Result<console::AtomicFile> file = console::AtomicFile::create(*path, {.mode = 0600});
    if (!file) {
        return cannotWrite(name, file.error());
    }
    return BatchFile(std::string(name), std::move(*file));
}

void BatchFile::write(std::string bytes) {
    if (!firstFailure_) {
        return;
    }
    if (console::Status written = file_.write(bytes); !written) {
        firstFailure_ = cannotWrite(name_, written.error());
    }
}

void BatchFile::writeLine(std::string_view cp437Line, bool lineEnd) {
    write(hostText(cp437Line) + (lineEnd ? "\n" : ""));
}

void BatchFile::writeOwnLine(std::string_view hostLine, bool lineEnd) {
    write(std::string(hostLine) + (lineEnd ? "\n" : ""));
}

console::Status BatchFile::close() {
    if (!firstFailure_) {
        return firstFailure_;  // the temporary goes with the file
    }
    // A full disk shows here at the latest, when the file is closed.
    if (const console::Status committed = file_.commit(); !committed) {
        return cannotWrite(name_, committed.error());
    }
    lastBatchWritten = file_.path();
    return {};
}

std::string interactiveInterpreter() { return platform::commandInterpreter(); }

std::string batchInterpreter() {
    if (const std::optional<std::string> comspec = platform::environment("COMSPEC");
        comspec && !comspec->empty()) {
        return *comspec;
    }
    const std::string shell = platform::commandInterpreter();
    return isPosixShell(baseName(shell)) ? shell : "/bin/sh";
}

bool interpreterTakesStartFile(std::string_view interpreter) {
    const std::string name = baseName(interpreter);
    return name == "bash" || readsEnvFile(name);
}

std::string takeTypedAheadBatch() {
    std::string keys = console::pendingTypeAhead();
    if (keys.empty()) {
        return "";
    }
    console::typeAhead("");
    if (keys.size() < 2 || keys.back() != '\r') {
        return "";
    }
    keys.pop_back();
    if (!platform::isPlainFileName(keys) ||
        keys.find_first_of(std::string_view(" \0\r", 3)) != std::string::npos) {
        return "";
    }
    const std::string batchName = keys + ".BAT";
    std::string path;
    if (platform::sameName(lastBatchWritten, batchName)) {
        path = lastBatchWritten;  // the file written, not another spelling of its name
    } else if (const console::Result<std::string> named = platform::hostPath(batchName)) {
        path = *named;
    }
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) {
        return "";
    }
    return std::filesystem::absolute(path, error).string();
}

void endRuntime() {
    const std::string batch = takeTypedAheadBatch();
    if (batch.empty()) {
        console::endProgram(0);
    }
    console::endIntoProgram({batchInterpreter(), batch});
}

void runInteractiveShell() {
    const std::string batch = takeTypedAheadBatch();
    const std::string shell = interactiveInterpreter();
    if (batch.empty() || !interpreterTakesStartFile(shell)) {
        console::runProgram({shell});
        return;
    }
    if (baseName(shell) == "bash") {
        console::runProgram({shell, "--rcfile", batch, "-i"});
        return;
    }
    const std::optional<std::string> oldEnv = platform::environment("ENV");
    setenv("ENV", escapedForEnv(batch).c_str(), 1);
    console::runProgram({shell, "-i"});
    if (oldEnv) {
        setenv("ENV", oldEnv->c_str(), 1);
    } else {
        unsetenv("ENV");
    }
}

}  // namespace menu
