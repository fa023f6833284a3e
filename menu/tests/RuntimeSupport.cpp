#include "RuntimeSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace runtimetest {
namespace {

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
    menusession::compileFixture(home, source);
    return home;
}

fs::path makeHome(const std::string& source) {
    const fs::path home = makeHomeWithoutProgram(source);
    menusession::linkProgram(home);
    return home;
}

testsupport::RunResult run(const fs::path& home, const Session& session) {
    return menusession::run(home, {session.keys, "/bin/true", session.env, session.arguments});
}

std::vector<std::string> trailLines(const fs::path& home) {
    return menusession::textLines(menusession::fileText(home / "Trail"));
}

void writeTrail(const fs::path& home, const std::vector<std::string>& trail) {
    std::ofstream out(home / "Trail", std::ios::binary);
    for (const std::string& line : trail) out << line << "\r\n";
}

std::string withoutClockRow(const std::string& snapshot) {
    std::string out;
    const std::vector<std::string> all = menusession::textLines(snapshot);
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
