#include "RuntimeSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace runtimetest {
namespace {

fs::path fixture(const std::string& name) {
    const char* dir = std::getenv("MENU_FIXTURE_DIR");
    return fs::path(dir && *dir ? dir : DEFAULT_MENU_FIXTURE_DIR) / name;
}

void compileMenus(const fs::path& home, const std::string& source) {
    const std::string command = testsupport::programPath("menuc").string() + " -o '" + home.string() + "' '" +
                                fixture(source).string() + "' >/dev/null";
    if (std::system(command.c_str()) != 0) {
        throw std::runtime_error("menuc could not compile " + fixture(source).string());
    }
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    return out;
}

// The home folders of a test are removed when it passed; a failed test leaves them to look at.
class HomeCleaner : public ::testing::EmptyTestEventListener {
public:
    static std::vector<fs::path>& homes() {
        static std::vector<fs::path> list;
        return list;
    }
    void OnTestEnd(const ::testing::TestInfo& test) override {
        if (test.result() != nullptr && test.result()->Passed()) {
            std::error_code error;
            for (const fs::path& home : homes()) fs::remove_all(home, error);
        }
        homes().clear();
    }
};

void registerHome(const fs::path& home) {
    static const bool registered = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new HomeCleaner);
        return true;
    }();
    (void)registered;
    HomeCleaner::homes().push_back(home);
}

}  // namespace

fs::path makeHomeWithoutProgram(const std::string& source) {
    const fs::path home = testsupport::scratchFolder();
    registerHome(home);
    compileMenus(home, source);
    return home;
}

fs::path makeHome(const std::string& source) {
    const fs::path home = makeHomeWithoutProgram(source);
    fs::create_symlink(testsupport::programPath("WFRN"), home / "WFRN");
    return home;
}

testsupport::RunResult run(const fs::path& home, const Session& session) {
    testsupport::RunOptions options;
    options.folder = home;
    options.keys = session.keys;
    options.env = {{"PC_CLOCK", sessionClock}, {"PC_IDLE_LIMIT", "5"}, {"COMSPEC", "/bin/true"}};
    for (const auto& [name, value] : session.env) options.env[name] = value;
    options.arguments = session.arguments;
    fs::remove_all(home / "snaps");
    return testsupport::runHeadless("WFRN", options);
}

std::vector<std::string> trailLines(const fs::path& home) {
    std::ifstream in(home / "Trail", std::ios::binary);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    return lines(text.str());
}

void writeTrail(const fs::path& home, const std::vector<std::string>& trail) {
    std::ofstream out(home / "Trail", std::ios::binary);
    for (const std::string& line : trail) out << line << "\r\n";
}

std::string row(const std::string& snapshot, int number) {
    const std::vector<std::string> all = lines(snapshot);
    return number >= 1 && number <= static_cast<int>(all.size()) ? all[number - 1] : "";
}

std::string withoutClockRow(const std::string& snapshot) {
    std::string out;
    const std::vector<std::string> all = lines(snapshot);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i != 2) out += all[i] + "\n";
    }
    return out;
}

std::string shownTitle(const std::string& snapshot) {
    const std::string line = row(snapshot, 4);
    // Between "TIME" and "DATE" the title box is the run of non-pattern characters.
    const std::string pattern = "\u2591";  // the background character 176
    std::size_t start = line.find("TIME") + 4;
    std::size_t end = line.find("DATE");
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
