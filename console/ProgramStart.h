// The start of every console program: --help and --version answered as command-line tools
// answer them, otherwise the console started under the program's name.
#pragma once
#include "console/Console.h"
#include "console/ProgramInfo.h"

namespace console {

inline void startProgram(int argc, char** argv, const ProgramInfo& info, bool preferTerminal = false) {
    answerHelpOrVersion(argc, argv, info);
    start(info.name, preferTerminal);
}

}  // namespace console
