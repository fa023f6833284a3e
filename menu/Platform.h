// The one place where the runtime's DOS notions meet Linux.
//
// - Drives: there is one drive, C, and it holds the whole file system; "C:\" is "/".
// - Paths: "\" separates folders (a "/" is taken as well); a path is resolved against the
//   current directory like on DOS. Every name is matched without regard to case, so "Trail",
//   "TRAIL" and "trail" are one file; when a folder holds several spellings, the exact one wins,
//   else the first in sorted order.
// - Wildcards: "*" stands for any run of characters, "?" for exactly one; a pattern ending in
//   ".*" also matches a name without any dot, as "*.*" does on DOS.
// - The command interpreter: COMSPEC, else SHELL, else /bin/sh.
// - Disk errors never reach the user as prompts: every call reports failure instead.
#pragma once

#include "console/Result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace menu::platform {

inline constexpr char onlyDrive = 'C';
inline constexpr std::size_t longestFileName = 64;

// The Linux path of a DOS file name, each folder and the file matched without regard to case.
// A file that does not exist yet keeps the spelling given. A name on another drive, or an empty
// one, has none; the message names it.
console::Result<std::string> hostPath(std::string_view dosName);

// The reason in a message of the file layer ("NAME: cannot be written (reason)"), without the
// name, for messages that name the file their own way.
std::string reasonOf(const std::string& fileMessage);
// Two file names spelt alike without regard to case.
bool sameName(std::string_view a, std::string_view b);
// Case-insensitive DOS wildcard match of one file name.
bool wildcardMatch(std::string_view pattern, std::string_view name);

// True when at least one entry that is not a folder matches the name (wildcards allowed in its
// last part). False for an empty name, one longer than 64 characters, or any error.
bool anyFileMatches(std::string_view dosName);

// A name with no folder part and no drive, safe to form a file name in the current folder.
bool isPlainFileName(std::string_view name);
// True when the entries of the current folder can be listed (false: no read permission, an I/O
// error, a folder that was removed).
bool currentFolderReadable();

// The current directory of a drive as "\" and the path, "\" alone for the root; empty for any
// other drive than C (a small letter counts as its capital) and on failure.
std::string currentDirectory(std::string_view drive);
bool changeDirectory(std::string_view dosPath);

bool removeFile(std::string_view dosName);

inline constexpr std::size_t largestReadFile = 1 << 20;
// The whole of a regular file of at most `limit` bytes, or why not, the message naming the file by
// its DOS name ("GAMES.WFM: is a folder, not a file"). `whenMissing`, when given, is the message
// for a file that is not there (or not on drive C), which callers often word their own way.
console::Result<std::string> readWholeFile(std::string_view dosName, std::size_t limit = largestReadFile,
                                           std::string_view whenMissing = {});

// The program that runs commands and the interactive shell.
std::string commandInterpreter();

// The value of an environment variable, or none.
std::optional<std::string> environment(const char* name);

}  // namespace menu::platform
