#pragma once
// The command interpreter a program starts for a command or a shell: COMSPEC, else SHELL, else
// /bin/sh; a setting that is empty counts as unset. Header-only, so that the menu core, which is
// built without the console library, uses the same rule.
#include <cstdlib>
#include <string>

namespace console {

inline std::string commandInterpreter() {
    for (const char* name : {"COMSPEC", "SHELL"}) {
        if (const char* value = std::getenv(name); value && *value) return value;
    }
    return "/bin/sh";
}

}  // namespace console
