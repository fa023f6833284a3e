// The headless key script: the keys a test types ahead, with waits and snapshot marks.
//
// Every character stands for itself, line ends are skipped, and "<" starts a name: "<<" is "<",
// "<Enter>", "<F5>", "<Alt+M>", "<Ctrl+C>" and the others give the PC's key texts,
// "<ScanN>" is any key without a character by its scan code, "<wait:S>" lets S seconds pass
// before the next key, "<snap:NAME>" saves the screen.
#pragma once
#include "console/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace console {

struct ScriptEvent {
    enum class Kind { Key, Wait, Snap } kind;
    std::string text;    // the key text, or the snapshot's name
    double seconds = 0;  // for Wait
};

// The script's events, or what is wrong with it (a script is read whole or not at all).
Result<std::vector<ScriptEvent>> parseKeyScript(std::string_view script);
// Writes events back in the script's own notation (used to hand the rest to the next program).
std::string formatKeyScript(const std::vector<ScriptEvent>& events);

}  // namespace console
