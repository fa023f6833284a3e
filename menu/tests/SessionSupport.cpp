/*
 * Prepares a home folder and runs one headless session of the program in it. compileFixture and
 * linkProgram fill the folder and come before run, which can be called again on the same home to
 * carry its state into a second session. The remaining helpers read back what a session left:
 * snapshotRow cuts a text with textLines and picks one line. Nothing is kept in memory between
 * calls.
 */
#include "SessionSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace menusession {

void compileFixture(const fs::path& home, const std::string& source) {
    const char* dir = std::getenv("MENU_FIXTURE_DIR");
    const fs::path fixture = fs::path(dir && *dir ? dir : DEFAULT_MENU_FIXTURE_DIR) / source;
    const std::string command = testsupport::programPath("menuc").string() + " -o '" + home.string() + "' '" +
                                fixture.string() + "' >/dev/null";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("menuc could not compile " + fixture.string());
    }
}

void linkProgram(const fs::path& home) {
    // Throws when the link is already there, so it is called once for each home.
    fs::create_symlink(testsupport::programPath("WFRN"), home / "WFRN");
}

testsupport::RunResult run(const fs::path& home, const Run& session) {
    testsupport::RunOptions options;
    options.folder = home;
    options.keys = session.keys;
    options.env = {{"PC_CLOCK", sessionClock}, {"PC_IDLE_LIMIT", "5"}, {"COMSPEC", session.interpreter}};
    for (const auto& [name, value] : session.env) options.env[name] = value;
    options.arguments = session.arguments;
    // Snapshots of an earlier run in this home would otherwise pass for this one's.
    fs::remove_all(home / "snaps");
    return testsupport::runHeadless("WFRN", options);
}

std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> textLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

std::string snapshotRow(const std::string& snapshot, int row) {
    const std::vector<std::string> all = textLines(snapshot);
    return row >= 1 && row <= static_cast<int>(all.size()) ? all[row - 1] : "";
}

}  // namespace menusession
