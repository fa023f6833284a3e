/*
 * Picks the folder for a screenshot, finds a free name in it and words the message about the
 * result. The folder comes from a helper process read through a pipe, then from HOME, then falls
 * back to the current one. HOME is read afresh at each call, and failures turn into fallbacks or
 * text instead of errors for the caller.
 */
#include "console/sdl/Screenshots.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

extern char** environ;

namespace console {
namespace {

namespace fs = std::filesystem;

std::string home() {
    const char* h = std::getenv("HOME");
    // A relative HOME counts as unset.
    return h && *h == '/' ? std::string(h) : std::string();
}

// The first line `xdg-user-dir PICTURES` prints, "" when it is not there or fails.
std::string askXdgUserDir() {
    int out[2];
    // Close-on-exec keeps both pipe ends out of the child; only the copy made on its standard
    // output survives.
    if (pipe2(out, O_CLOEXEC) != 0) return "";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    char program[] = "xdg-user-dir", which[] = "PICTURES";
    char* arguments[] = {program, which, nullptr};
    pid_t pid = -1;
    const int spawned = posix_spawnp(&pid, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end must go before the reading starts, or read would never report end of
    // file.
    close(out[1]);
    std::string answer;
    if (spawned == 0) {
        char buffer[4096];
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            answer.append(buffer, static_cast<std::size_t>(n));
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        // Output from a helper that failed or was killed is dropped whole.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) answer.clear();
    }
    close(out[0]);
    answer = answer.substr(0, answer.find('\n'));
    return answer;
}

// The folder, made when missing, if a screenshot can be written there.
bool usable(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    // The folder's state decides, not the error from creating it. Adding a file needs both write
    // and search permission.
    return fs::is_directory(folder, error) && access(folder.c_str(), W_OK | X_OK) == 0;
}

}  // namespace

fs::path screenshotFolder() {
    const std::string h = home();
    const std::string pictures = askXdgUserDir();
    // usable comes last because it creates the folder: a rejected answer must leave nothing
    // behind.
    if (!pictures.empty() && pictures[0] == '/' &&
        fs::path(pictures).lexically_normal() != fs::path(h).lexically_normal() && usable(pictures))
        return pictures;
    if (!h.empty() && usable(fs::path(h) / "Pictures")) return fs::path(h) / "Pictures";
    return ".";
}

fs::path freeScreenshotPath(const fs::path& folder, const std::string& stamp) {
    fs::path path = folder / ("screen_" + stamp + ".png");
    std::error_code error;
    // exists follows links, so a dangling link needs its own test to count as taken.
    for (int n = 2; fs::exists(path, error) || fs::is_symlink(path, error); ++n)
        path = folder / ("screen_" + stamp + "_" + std::to_string(n) + ".png");
    return path;
}

std::string pathForPeople(const fs::path& path) {
    const std::string h = home(), p = path.string();
    // The slash test keeps siblings apart: with HOME /home/u, /home/u/a.png becomes ~/a.png but
    // /home/u2/a.png stays whole.
    if (h.size() > 1 && p.size() > h.size() && p.compare(0, h.size(), h) == 0 && p[h.size()] == '/')
        return "~" + p.substr(h.size());
    return p;
}

std::string screenshotNotice(const fs::path& path, const Status& written) {
    if (written) return "Saved the screen as " + pathForPeople(path);
    // The message names the path in full; the notice names it as people know it.
    const std::string full = path.string() + ": ";
    const std::string& error = written.error();
    const std::string reason = error.starts_with(full) ? error.substr(full.size()) : error;
    return "Cannot save the screen as " + pathForPeople(path) + ": " + reason;
}

}  // namespace console
