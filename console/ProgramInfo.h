// The two questions every program answers the same way, as command-line tools do: --help and
// --version. Each is answered only when it is the whole command line, so that any other command
// line keeps the meaning the program gives it (the menu runtime reads option letters anywhere).
#pragma once
#include "ProductVersion.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace console {

// The package all the programs come in.
inline constexpr const char* packageName = "geoquiz";

// The end of every console program's --help: how it chooses where to show itself.
inline constexpr const char* consoleHelp =
        "Environment:\n"
        "  PC_CONSOLE  sdl (a window), term (this terminal) or headless; unset: a window when\n"
        "              DISPLAY or WAYLAND_DISPLAY is set, else the terminal\n"
        "  PC_SOUND    off: no sound in the window\n"
        "  PC_HOST     off: a window of the program's own; otherwise the programs it hands over to\n"
        "              (the quiz after the title, the menu's shell and programs) share its window\n"
        "In the window: F11 or Alt+Enter switches to full screen; PrintScreen or F12 saves the\n"
        "screen in the pictures folder (xdg-user-dir PICTURES, else ~/Pictures).\n";

struct ProgramInfo {
    const char* name;          // the command, as typed
    const char* summary;       // one line: what the program is
    const char* usage;         // the command lines, each ending in a line end
    const char* details;       // paragraphs after the usage, ending in a line end
    bool usesConsole = false;  // ends with consoleHelp
};

// The whole --version answer: "quiz (geoquiz) 1.0.0".
inline void printVersion(const ProgramInfo& info) {
    std::printf("%s (%s) %s\n", info.name, packageName, productVersion);
}

inline void printHelp(const ProgramInfo& info) {
    std::printf("%s - %s\n\n%s\n%s", info.name, info.summary, info.usage, info.details);
    if (info.usesConsole) std::printf("\n%s", consoleHelp);
}

// Prints the answer on standard output and ends with status 0 when the command line is exactly
// "--help" or "--version"; otherwise returns and the program goes on.
inline void answerHelpOrVersion(int argc, char** argv, const ProgramInfo& info) {
    if (argc != 2) return;
    if (std::strcmp(argv[1], "--help") == 0)
        printHelp(info);
    else if (std::strcmp(argv[1], "--version") == 0)
        printVersion(info);
    else
        return;
    std::exit(std::fflush(stdout) == 0 ? 0 : 1);
}

}  // namespace console
