// Opens the window backend from its module, loaded only now: a program that runs in a terminal or
// headless never maps SDL2, X11 or the sound libraries.
#include "console/Backends.h"
#include "console/sdl/WindowModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace console {
namespace {

namespace fs = std::filesystem;

// The folders that may hold the module, in the order tried, all found from where the running
// program really is (a link's target counts, not the link): its own folder (the build's bin/, or
// the installed programs' folder, where the install puts the module too), then lib/geoquiz and
// libexec/geoquiz beside the program's folder (a program installed in bin/ of the same prefix).
// No fixed path: a tree installed under any prefix, or moved, finds its own module.
std::vector<fs::path> moduleFolders() {
    std::vector<fs::path> folders;
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error && program.has_parent_path()) {
        fs::path own = program.parent_path();
        folders.push_back(own);
        for (const char* sibling : {"lib", "libexec"}) {
            fs::path folder = (own / ".." / sibling / "geoquiz").lexically_normal();
            if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
        }
    }
    return folders;
}

// "... not found beside the program (in /a/bin) nor in /a/lib/geoquiz or /a/libexec/geoquiz"
std::string notFoundMessage(const std::vector<fs::path>& folders) {
    std::string message = std::string("the window backend module ") + windowModuleName +
                          " was not found beside the program";
    for (std::size_t i = 0; i < folders.size(); ++i) {
        if (i == 0)
            message += " (in " + folders[i].string() + ")";
        else
            message += (i == 1 ? " nor in " : " or ") + folders[i].string();
    }
    return message;
}

}  // namespace

std::string consoleHostPath() {
    for (const fs::path& folder : moduleFolders()) {
        fs::path candidate = folder / "pchost";
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return "";
}

BackendResult makeWindowBackend(ConsoleState& state, const WindowHooks& hooks) {
    // Loaded once and never unloaded: the backend's code lives in it until the process ends.
    static void* module = nullptr;
    static std::string modulePath;
    if (!module) {
        const std::vector<fs::path> folders = moduleFolders();
        for (const fs::path& folder : folders) {
            fs::path candidate = folder / windowModuleName;
            std::error_code missing;
            if (!fs::exists(candidate, missing)) continue;
            modulePath = candidate.string();
            module = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!module) {
                const char* why = dlerror();
                return fail("cannot load the window backend module " + modulePath + ": " +
                            (why ? why : "unknown error"));
            }
            break;
        }
        if (!module) return fail(notFoundMessage(folders));
    }
    auto open = reinterpret_cast<WindowModuleOpen>(dlsym(module, windowModuleEntry));
    if (!open)
        return fail("the window backend module " + modulePath + " has no entry point " + windowModuleEntry);
    WindowModuleHost host;
    host.endProgram = [](int status) { endProgram(status); };
    host.hooks = hooks;
    // The entry point keeps its plain signature, which modules of every build share: that is how
    // one of another build is called safely and refuses.
    std::string error;
    std::unique_ptr<Backend> backend(open(state, host, error));
    if (!backend) return fail(error);
    return backend;
}

}  // namespace console
