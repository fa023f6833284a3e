/*
 * Compiles a menu fixture into a new home folder with menuc, then runs WFRN there through
 * runHeadless. A home can serve several sessions: only the snapshots are removed before a run, so
 * what the previous session left in the folder can still be found by the next.
 */
#include "tests/support/MenuSession.h"

#include <cstdlib>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testsupport {
namespace {

fs::path menuFixture(const std::string& name) {
    const char* dir = std::getenv("MENU_FIXTURE_DIR");
    return fs::path(dir && *dir ? dir : DEFAULT_MENU_FIXTURE_DIR) / name;
}

}  // namespace

fs::path makeMenuHome(const std::string& source, bool withProgram) {
    const fs::path home = scratchFolder();
    const fs::path fixture = menuFixture(source);
    const std::string command = shellQuote(programPath("menuc").string()) + " -o " +
                                shellQuote(home.string()) + " " + shellQuote(fixture.string()) +
                                " >/dev/null";
    // Stops the test here instead of letting it run on a home without its menus.
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("menuc could not compile " + fixture.string());
    // A link is enough, and removing the scratch folder later removes the link, not the program it
    // points to.
    if (withProgram) fs::create_symlink(programPath("WFRN"), home / "WFRN");
    return home;
}

RunResult runMenuSession(const fs::path& home, const MenuSession& session) {
    RunOptions options;
    options.folder = home;
    options.keys = session.keys;
    options.env = {{"PC_CLOCK", menuClock}, {"PC_IDLE_LIMIT", "5"}, {"COMSPEC", session.interpreter}};
    // Assigned after the defaults, so a session's own PC_CLOCK, for example, replaces menuClock.
    for (const auto& [name, value] : session.env) options.env[name] = value;
    options.arguments = session.arguments;
    // Each session's snapshots are its own.
    fs::remove_all(home / "snaps");
    return runHeadless("WFRN", options);
}

std::vector<std::string> fileLines(const fs::path& path) {
    std::vector<std::string> lines = splitLines(readFile(path));
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    return lines;
}

std::string snapshotRow(const std::string& snapshot, int row) {
    const std::vector<std::string> rows = splitLines(snapshot);
    // Row 1 is rows[0]; a row of 0 or less gives "" too.
    return row >= 1 && row <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(row - 1)] : "";
}

}  // namespace testsupport
