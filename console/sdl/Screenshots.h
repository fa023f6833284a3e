// Where the window saves its screenshots, and how it names them to the user. A program started
// from the desktop runs in its install folder, often read-only and never looked at, so the
// screens go to the user's pictures folder.
#pragma once
#include "console/Result.h"

#include <filesystem>
#include <string>

namespace console {

// The user's pictures folder as `xdg-user-dir PICTURES` names it (the program looked up in PATH
// and run without a shell; its answer HOME, which it gives when no pictures folder is set, does
// not count), else ~/Pictures; either is made when missing. The current folder when neither can
// be written.
std::filesystem::path screenshotFolder();

// screen_STAMP.png in the folder, or screen_STAMP_2.png, _3... when that is taken.
std::filesystem::path freeScreenshotPath(const std::filesystem::path& folder, const std::string& stamp);

// The path as the user knows it: "~/Pictures/screen_....png" under HOME.
std::string pathForPeople(const std::filesystem::path& path);

// What the window says about a screenshot written, or not, at `path`: "Saved the screen as
// ~/Pictures/...", or "Cannot save the screen as ~/Pictures/...: the reason".
std::string screenshotNotice(const std::filesystem::path& path, const Status& written);

}  // namespace console
