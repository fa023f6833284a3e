// The processes of a console host's session: the first program on the session's pseudo-terminal,
// and every process the session leaves behind (the host is their reaper).
#pragma once
#include "console/Files.h"
#include "console/Result.h"

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace console::host {

struct Terminal {
    FileDescriptor master;
    std::string slavePath;
};
// An 80x25 pseudo-terminal; its master is close-on-exec and non-blocking.
Result<Terminal> openTerminal();

// Starts `program` with `arguments` (arguments[0] its name) as the leader of a new session with
// the terminal as its controlling terminal and standard input, output and error; `env` is set
// on top of the host's environment.
Result<pid_t> startOnTerminal(const Terminal& terminal, const std::string& program,
                              const std::vector<std::string>& arguments,
                              const std::map<std::string, std::string>& env);

struct ProcessEntry {
    pid_t pid, parent, session;
};
// Every process of the machine (from /proc).
std::vector<ProcessEntry> allProcesses();
// The host's children, ended or not.
std::vector<pid_t> childProcesses();
// Kills every child left and reaps until no child is left.
void killAndReapAll();

}  // namespace console::host
