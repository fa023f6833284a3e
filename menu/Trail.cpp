#include "menu/Trail.h"

#include "console/Console.h"
#include "console/Files.h"
#include "menu/Actions.h"
#include "menu/MenuFile.h"
#include "menu/MenuLoader.h"
#include "menu/Platform.h"
#include "menu/ScreenRoutines.h"
#include "menu/SystemHelpers.h"

#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>

namespace menu {
namespace {

std::vector<std::string> linesOf(std::string_view bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.emplace_back(bytes.substr(start));
            break;
        }
        lines.emplace_back(bytes.substr(start, end - start));
        start = end + ((bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1);
    }
    return lines;
}

std::string itemLine(int item) { return " " + std::to_string(item); }

// Keeps the first entry (the main menu) and the latest ones, at most trailEntryLimit in all, so
// that a trail grown through menus that lead round in a circle still goes back step by step.
void keepWithinLimit(Trail& trail) {
    auto& entries = trail.entries;
    if (static_cast<int>(entries.size()) > trailEntryLimit) {
        entries.erase(entries.begin() + 1, entries.end() - (trailEntryLimit - 1));
    }
}

// Tells the user that the trail could not be written, so that a menu that does not come back
// after a program is explained; waits for a key.
void showProblem(const RuntimeState& state, const console::Status& written) {
    if (!written) {
        showFaultBox(state, written.error(), "Press any key to go on", FaultText::leftAligned);
    }
}

// Holds the lock of the home folder, which holds the trail, for one read and write of it: two
// runtimes in one home folder then never lose each other's steps. Nothing waits for the user
// while it is held.
class TrailLock {
public:
    TrailLock() : folder_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        while (folder_.isOpen() && ::flock(folder_.get(), LOCK_EX) != 0 && errno == EINTR) {}
    }

private:
    console::FileDescriptor folder_;  // closing it lets the lock go
};

// The trail written to a new file in the same folder, then renamed over the old one: a reader
// sees the old trail or the new one, never part of one. Not synced to the disk: every step
// through the menus would wait for it.
console::Status writeTrailFile(const Trail& trail) {
    const console::Result<std::string> path = platform::hostPath(trailFileName);
    const console::Status written =
            path ? console::writeFileAtomically(*path, formatTrail(trail), {.mode = 0644})
                 : console::fail(path.error());
    if (!written) {
        return console::fail("Cannot write the trail file " + std::string(trailFileName) + ": " +
                             platform::reasonOf(written.error()));
    }
    return {};
}

// A new trail at the main menu with the selected item.
console::Status startTrail(RuntimeState& state) {
    if (state.selectedItem < 1) {
        state.selectedItem = 1;
    }
    state.trailDate = console::dateText();
    state.currentMenu = std::string(mainMenuName);
    return writeTrailFile(
            Trail{state.restartCommand, state.trailDate, {{state.currentMenu, state.selectedItem}}});
}

enum class Back { stepped, noEntries };

// goBack's read and write of the trail, under the lock. A failure is a trail that could not be
// written after the step was taken.
console::Result<Back> stepBack(RuntimeState& state) {
    const TrailLock lock;
    console::Result<Trail> trail = readTrail();
    if (!trail || trail->entries.empty()) {
        deleteTrail();
        return Back::noEntries;
    }
    state.trailDate = trail->date;
    keepWithinLimit(*trail);
    const TrailEntry last = trail->entries.back();
    if (last.menuName.empty()) {
        state.currentMenu = std::string(mainMenuName);
        return Back::stepped;
    }
    state.selectedItem = last.item;
    if (trail->entries.size() == 1) {
        // The first entry stays, and it is always the main menu whatever the line says.
        state.currentMenu = std::string(mainMenuName);
        return Back::stepped;
    }
    state.currentMenu = last.menuName;
    trail->entries.pop_back();
    trail->restartLine = state.restartCommand;
    trail->date = console::dateText();
    state.trailDate = trail->date;
    if (console::Status written = writeTrailFile(*trail); !written) {
        return console::fail(written.error());
    }
    return Back::stepped;
}

}  // namespace

Trail parseTrail(std::string_view bytes) {
    const std::vector<std::string> lines = linesOf(bytes);
    Trail trail;
    if (!lines.empty()) {
        trail.restartLine = lines[0];
    }
    if (lines.size() > 1) {
        trail.date = lines[1];
    }
    for (std::size_t at = 2; at < lines.size(); at += 2) {
        const long item = at + 1 < lines.size() ? numberOf(lines[at + 1]) : 0;
        trail.entries.push_back({lines[at], static_cast<int>(std::clamp<long>(item, 0, 65535))});
    }
    return trail;
}

std::string formatTrail(const Trail& trail) {
    std::string out = trail.restartLine + "\r\n" + trail.date + "\r\n";
    for (const TrailEntry& entry : trail.entries) {
        out += entry.menuName + "\r\n" + itemLine(entry.item) + "\r\n";
    }
    return out;
}

bool trailExists() { return fileExists(trailFileName); }

console::Result<Trail> readTrail() {
    // A trail that is not there fails to be read like one that cannot be: no folder scan first.
    const console::Result<std::string> bytes = platform::readWholeFile(trailFileName);
    if (!bytes) {
        return console::fail(bytes.error());
    }
    return parseTrail(*bytes);
}

void deleteTrail() { platform::removeFile(trailFileName); }

void createTrail(RuntimeState& state) {
    console::Status written;
    {
        const TrailLock lock;
        if (!trailExists()) {
            written = startTrail(state);
        }
    }
    showProblem(state, written);
}

void pushTrail(RuntimeState& state) {
    console::Status written;
    {
        const TrailLock lock;
        console::Result<Trail> trail = readTrail();
        if (!trail) {
            written = startTrail(state);  // none, or one that cannot be read and is of no use
        } else {
            trail->entries.push_back({state.currentMenu, state.selectedItem});
            keepWithinLimit(*trail);
            written = writeTrailFile(*trail);
        }
    }
    showProblem(state, written);
}

void goBack(RuntimeState& state) {
    const console::Result<Back> back = stepBack(state);
    if (back && *back == Back::noEntries) {
        state.currentMenu = std::string(mainMenuName);
        exitDialog(state);
        return;
    }
    if (!back) {
        showProblem(state, console::fail(back.error()));
    }
}

}  // namespace menu
