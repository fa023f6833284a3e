// The batch files on Linux and how the command interpreter gets them.
//
// The runtime never runs a program itself: it writes the launch batch "WF.Bat", types "WF" and
// Enter ahead and ends. Linux has no keyboard buffer to push keys into, so the runtime hands
// what it typed ahead to the command interpreter itself: when it ends with the name of a batch
// file of the current folder typed ahead, it restores the terminal and replaces its own process
// by the interpreter running that batch (same process, same terminal). The batch's last line
// replaces the interpreter by WFRN again, so any number of launches leave one process behind.
// The shell of F3 gets its typed-ahead "$$HELL.bat" as its start-up file instead.
//
// Batch lines: the item's own lines as the menu gives them (in UTF-8), the runtime's own lines
// in POSIX shell form with host paths as their bytes, each ended by a line feed.
#pragma once

#include "console/Files.h"
#include "menu/RuntimeState.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace menu {

inline constexpr std::string_view launchBatchName = "WF.Bat";
inline constexpr std::string_view shellBatchName = "$$HELL.bat";
// What the runtime types ahead to run a batch: its name without ".bat", then Enter.
inline constexpr std::string_view launchKeys = "WF\r";
inline constexpr std::string_view shellKeys = "$$HELL\r";

// --- Line texts --------------------------------------------------------------------------------
// A line of the menu (code page 437) in the terminal's UTF-8; plain ASCII stays as it is.
std::string hostText(std::string_view cp437);
// The first lines of the launch batch ("Echo Off", "CLS").
std::vector<std::string> launchHeaderLines();
// The return lines: the home drive, back to the home folder, the terminal's settings put back, a
// wait for Enter when the item's last command failed, "Echo Off", "CLS" and the restart of WFRN
// with its tail, the last one without its line end.
std::vector<std::string> returnLines(const RuntimeState& state);
// The line that puts back the terminal's settings saved by the header lines; the last line of a
// batch that does not return.
std::string restoreTerminalLine();
// The shell batch: no echo, the "Wayfinder Shell" prompt over the current path, a clear
// screen, the notice.
std::vector<std::string> shellBatchLines();

// --- Writing -------------------------------------------------------------------------------------
// A batch being written. It goes to a temporary file of its own, created exclusively beside its
// name (never through a link), and is renamed into place when it is whole: a batch that a shell
// is running is never changed under it, and a link named like the batch is replaced, never
// followed. Batches get mode 0600 (they hold what the user typed), whatever the umask.
// Dropped before close(), nothing is put in place and an older batch stays as it was.
//
// Every failure says what to tell the user: "WF.Bat cannot be written in the home folder: ...".
class BatchFile {
public:
    // Starts the batch `name` ("WF.Bat") in the current folder.
    static console::Result<BatchFile> create(std::string_view name);

    // A line of the menu (code page 437, turned into UTF-8), with or without its line end.
    void writeLine(std::string_view cp437Line, bool lineEnd = true);
    // One of the runtime's own lines, whose bytes are the host's (a path, say) and stay so.
    void writeOwnLine(std::string_view hostLine, bool lineEnd = true);
    // Puts the batch in place, replacing an older one. When any write or the close failed,
    // nothing is put in place: half a batch is never left to be run.
    console::Status close();

private:
    BatchFile(std::string name, console::AtomicFile file) : name_(std::move(name)), file_(std::move(file)) {}
    void write(std::string bytes);

    std::string name_;  // as the user knows it
    console::AtomicFile file_;
    console::Status firstFailure_;  // a write that failed: the later ones are not tried
};

// --- Handing the typed-ahead keys to the command interpreter -----------------------------------
// The interpreter that runs the batches: COMSPEC when set, else SHELL when it is a POSIX shell
// (sh, bash, dash, ksh, zsh and their kin), else /bin/sh.
std::string batchInterpreter();
// The interactive interpreter of the shell (F3): COMSPEC, else SHELL, else /bin/sh.
std::string interactiveInterpreter();
// True when the interactive interpreter can be given a start-up file: bash (--rcfile) and the
// shells that read the file named by ENV (sh, dash, ash, ksh, mksh, posh, yash, busybox).
bool interpreterTakesStartFile(std::string_view interpreter);

// The host path of the batch file that the keys typed ahead name (its name and Enter, as at a
// DOS prompt: "WF" runs "WF.BAT" of the current folder, in any case); "" when they name none.
// The keys are taken out of the type-ahead buffer either way.
std::string takeTypedAheadBatch();

// Ends the runtime. When the keys typed ahead name a batch file, the terminal is restored and
// the batch interpreter takes over the process to run it; otherwise the program just ends.
[[noreturn]] void endRuntime();

// Runs the interactive interpreter in the terminal and waits for it. When the keys typed ahead
// name a batch file, the interpreter runs it first (when it can take a start-up file).
void runInteractiveShell();

}  // namespace menu
