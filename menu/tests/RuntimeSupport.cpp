/*
 * Turns what a session leaves behind into values that tests can compare. The trail goes both ways,
 * written with CR LF and read back as lines. A snapshot is split into rows, to drop the clock or
 * to dig out the title.
 */
#include "RuntimeSupport.h"

#include <fstream>

namespace fs = std::filesystem;

namespace runtimetest {

std::vector<std::string> trailLines(const fs::path& home) { return testsupport::fileLines(home / "Trail"); }

void writeTrail(const fs::path& home, const std::vector<std::string>& trail) {
    std::ofstream out(home / "Trail", std::ios::binary);
    for (const std::string& line : trail) out << line << "\r\n";
}

std::string withoutClockRow(const std::string& snapshot) {
    std::string out;
    const std::vector<std::string> all = testsupport::splitLines(snapshot);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // Indexes start at 0 and screen rows at 1, so index 2 is row 3.
        if (i != 2) out += all[i] + "\n";
    }
    return out;
}

std::string shownTitle(const std::string& snapshot) {
    const std::string line = testsupport::snapshotRow(snapshot, 4);
    // Between "TIME" and "DATE" the title box is the run of non-pattern characters.
    const std::string pattern = "\u2591";  // the background character 176
    std::size_t start = line.find("TIME") + 4;
    std::size_t end = line.find("DATE");
    // The pattern character takes three bytes in UTF-8 and a space one, so each step moves by the
    // size of what was found. A fixed step of one would stop inside a character.
    while (line.compare(start, pattern.size(), pattern) == 0 || line[start] == ' ') {
        start += line[start] == ' ' ? 1 : pattern.size();
    }
    std::string middle = line.substr(start, end - start);
    while (!middle.empty() && (middle.back() == ' ' || middle.ends_with(pattern))) {
        middle.erase(middle.size() - (middle.back() == ' ' ? 1 : pattern.size()));
    }
    return middle;
}

}  // namespace runtimetest
