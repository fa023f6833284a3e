/*
 * Lets DOS-style file names work on the host's file system. withoutDrive strips the drive and
 * turns the backslashes, resolve then finds each part of the path without regard to case, and
 * hostPath joins the two for the calls that read, remove or change folder. anyFileMatches goes its
 * own way, since its last part may hold wildcards and must be compared with the folder's entries
 * rather than looked up. Relative names depend on the process's current folder, which
 * changeDirectory alters for later calls.
 */
#include "menu/Platform.h"

#include "console/CommandInterpreter.h"
#include "console/Files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace menu::platform {
namespace {

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// On a mismatch the last "*" takes in one more character and matching resumes behind it. "*AB"
// against "AAB": "A" matches, "B" fails on the second "A", the star takes the first "A", and "AB"
// then fits.
bool globMatch(std::string_view pattern, std::string_view name) {
    // Iterative match with one backtrack point for the last "*".
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || upper(pattern[p]) == upper(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

// The DOS name without its drive, with "/" for "\".
console::Result<std::string> withoutDrive(std::string_view dosName) {
    if (dosName.size() >= 2 && dosName[1] == ':') {
        if (upper(dosName[0]) != onlyDrive) {
            return console::fail(std::string(dosName) + ": is not on drive C");
        }
        dosName.remove_prefix(2);
    }
    std::string path(dosName);
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// The entry of `folder` spelt like `name` without regard to case: the exact one when it exists.
std::string matchInFolder(const fs::path& folder, const std::string& name) {
    std::error_code error;
    // The link itself is examined, so a link with a missing target still counts as the exact
    // entry.
    if (name == "." || name == ".." || fs::exists(fs::symlink_status(folder / name, error))) {
        return name;
    }
    std::vector<std::string> found;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string entry = it->path().filename().string();
        if (sameName(entry, name)) {
            found.push_back(entry);
        }
    }
    if (found.empty()) {
        // An unknown name goes back as given, so that the path can still be formed and the later
        // file operation meets the missing entry.
        return name;
    }
    // Directory order is not fixed; sorting makes the choice repeatable, "README" before "Readme".
    std::sort(found.begin(), found.end());
    return found.front();
}

fs::path resolve(const std::string& path) {
    fs::path result = (!path.empty() && path[0] == '/') ? fs::path("/") : fs::path();
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) {
            slash = path.size();
        }
        const std::string part = path.substr(start, slash - start);
        if (!part.empty()) {
            // Each part is looked up in the folder resolved so far, so the parts must be taken
            // from left to right. Doubled and trailing slashes give empty parts, which are
            // skipped.
            result /= matchInFolder(result, part);
        }
        start = slash + 1;
    }
    return result;
}

}  // namespace

std::string reasonOf(const std::string& message) {
    const std::size_t open = message.rfind(" (");
    if (open != std::string::npos && message.ends_with(')')) {
        // Drops the " (" and the closing bracket: "a (b)" has open = 1 and length 5, so one
        // character from offset 3 is taken, "b".
        return message.substr(open + 2, message.size() - open - 3);
    }
    const std::size_t colon = message.rfind(": ");
    return colon == std::string::npos ? message : message.substr(colon + 2);
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

bool wildcardMatch(std::string_view pattern, std::string_view name) {
    if (globMatch(pattern, name)) {
        return true;
    }
    // "NAME.*" also matches "NAME", as on DOS.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        name.find('.') == std::string_view::npos) {
        // This also lets "*.*" match names without a dot.
        return globMatch(pattern.substr(0, pattern.size() - 2), name);
    }
    return false;
}

console::Result<std::string> hostPath(std::string_view dosName) {
    const console::Result<std::string> path = withoutDrive(dosName);
    if (!path) {
        return path;
    }
    if (path->empty()) {
        return console::fail("\"" + std::string(dosName) + "\": is no file name");
    }
    return resolve(*path).string();
}

bool anyFileMatches(std::string_view dosName) {
    if (dosName.empty() || dosName.size() > longestFileName) {
        return false;
    }
    const console::Result<std::string> path = withoutDrive(dosName);
    if (!path || path->empty() || path->back() == '/') {
        return false;
    }
    const std::size_t slash = path->rfind('/');
    const std::string pattern = slash == std::string::npos ? *path : path->substr(slash + 1);
    fs::path folder;
    if (slash != std::string::npos) {
        // The slash is kept so that a pattern in the root resolves to "/" and not to an empty
        // path.
        folder = resolve(path->substr(0, slash + 1));
        if (folder.empty()) {
            folder = "/";
        }
    } else {
        folder = ".";
    }
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!wildcardMatch(pattern, it->path().filename().string())) {
            continue;
        }
        // A separate error code, so that an entry that cannot be examined is passed over without
        // ending the loop.
        std::error_code statError;
        const fs::file_status status = fs::status(it->path(), statError);
        if (!statError && fs::exists(status) && !fs::is_directory(status)) {
            return true;
        }
    }
    return false;
}

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > longestFileName || name == "." || name == "..") {
        return false;
    }
    // The length is given because the set holds a zero byte, at which a plain literal would end.
    return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}

bool currentFolderReadable() {
    std::error_code error;
    fs::directory_iterator it(".", error);
    return !error;
}

std::string currentDirectory(std::string_view drive) {
    if (drive.size() != 1 || upper(drive[0]) != onlyDrive) {
        return "";
    }
    std::error_code error;
    const std::string path = fs::current_path(error).string();
    if (error || path.empty() || path[0] != '/' || path.find('\\') != std::string::npos) {
        return "";  // a folder name with "\" in it has no DOS spelling
    }
    // No drive is put in front: "/home/games" gives "\home\games".
    std::string dos = path;
    std::replace(dos.begin(), dos.end(), '/', '\\');
    return dos;
}

bool changeDirectory(std::string_view dosPath) {
    const console::Result<std::string> path = hostPath(dosPath);
    std::error_code error;
    // Nothing is changed when the name has no host path; otherwise the comma runs the change first
    // and then yields its outcome.
    return path && (fs::current_path(*path, error), !error);
}

bool removeFile(std::string_view dosName) {
    const console::Result<std::string> path = hostPath(dosName);
    std::error_code error;
    // Removing a file that does not exist sets no error but returns false, so it counts as a
    // failure.
    return path && fs::remove(*path, error) && !error;
}

console::Result<std::string> readWholeFile(std::string_view dosName, std::size_t limit,
                                           std::string_view whenMissing) {
    const console::Result<std::string> path = hostPath(dosName);
    console::ReadFailure failure = console::ReadFailure::none;
    console::Result<std::string> bytes =
            path ? console::readWholeFile(*path, limit, &failure, dosName) : path;
    // A name without a host path leaves failure at none and is therefore tested for itself; a file
    // that is there but cannot be read keeps its own message.
    if (!bytes && !whenMissing.empty() && (!path || failure == console::ReadFailure::missing)) {
        return console::fail(std::string(whenMissing));
    }
    return bytes;
}

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable gives nothing, while one set to an empty text gives an empty string.
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

std::string commandInterpreter() { return console::commandInterpreter(); }

}  // namespace menu::platform
