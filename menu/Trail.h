// The navigation trail: the file "Trail" in the home folder holds the path from the main menu to
// the menu shown, so that the runtime, restarted by the launch batch, comes back to the menu and
// item a program was started from. Lines end in CR LF:
//   the restart command (read back and ignored), the date "mm-dd-yyyy" of the last whole write,
//   then per entry a menu base name and the item number as " " and its digits, oldest first.
// The first entry is the main menu. Every write goes to a new file that is then renamed over the
// old one, so the trail is never left half written.
#pragma once

#include "console/Result.h"
#include "menu/RuntimeState.h"

#include <string>
#include <string_view>
#include <vector>

namespace menu {

inline constexpr std::string_view trailFileName = "Trail";
// At most this many entries are kept: the first one and the latest ones.
inline constexpr int trailEntryLimit = 50;

struct TrailEntry {
    std::string menuName;
    int item = 0;  // 0 when the item line is missing or holds no number
};
struct Trail {
    std::string restartLine;
    std::string date;
    std::vector<TrailEntry> entries;
};

// The trail in a file's bytes: lines end at CR, LF or CR LF; a menu line at the end without its
// item line gives an entry with item 0.
Trail parseTrail(std::string_view bytes);
std::string formatTrail(const Trail& trail);
// The trail file, or why it cannot be read (it is not there, say).
console::Result<Trail> readTrail();
bool trailExists();
void deleteTrail();

// Starts a trail at the main menu with `selectedItem` (at least 1) unless one exists; sets
// `currentMenu` to the main menu and `trailDate` to today.
void createTrail(RuntimeState& state);
// Records `currentMenu` and `selectedItem` as the latest entry (starts a trail if none).
void pushTrail(RuntimeState& state);
// Sets `currentMenu` and `selectedItem` to the latest entry and removes it; the first entry
// stays. Without any entry: the exit dialog, then the main menu.
void goBack(RuntimeState& state);

}  // namespace menu
