// The platform layer: wildcards, file existence, drives and directories, name resolution.
#include "menu/Platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
namespace platform = menu::platform;

namespace {

// The table fixes the rules of the matcher: letter case is ignored, and the pattern has to use up
// the whole name.
TEST(Wildcards, MatchWithoutRegardToCase) {
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // A trailing ".*" also accepts a name without a dot, so "*.*" takes README and "TRAIL.*" takes
    // Trail. A pattern without an extension does not reach one: "WF" refuses WF.BAT. "*A*B"
    // refuses xAyyBz because the z is left over.
    const Case cases[] = {
            {"MENU.WFM", "menu.wfm", true}, {"*.WFM", "games.Wfm", true},
            {"*.WFM", "games.wfx", false},  {"?ENU.WFM", "MENU.WFM", true},
            {"?ENU.WFM", "ENU.WFM", false}, {"M*U.*", "MENU.WFM", true},
            {"*.*", "README", true},        {"TRAIL.*", "Trail", true},
            {"*", "anything.at.all", true}, {"WF.BAT", "WF.Bat", true},
            {"WF", "WF.BAT", false},        {"*A*B", "xAyyB", true},
            {"*A*B", "xAyyBz", false},      {"", "x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// Gives each test a fresh folder of mixed-case names and makes it the current one. The current
// folder belongs to the whole process, so the old one has to be kept and put back.
class InScratchFolder : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = fs::current_path();
        // The process id keeps test programs that run at the same time out of each other's folder.
        // An id can come round again, hence the removal of leftovers before the folder is made.
        folder_ = fs::temp_directory_path() / ("menu-platform-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "Sub");
        // The relative names passed to touch below land in the scratch folder only after this
        // change, and Sub has to exist by then because a stream does not create folders.
        fs::current_path(folder_);
        touch("WFRN");
        touch("Trail");
        touch(".hidden");
        touch("Sub/Report.TXT");
        // A folder with a file's extension: "*.WFM" fits its name, so a match by name alone would
        // wrongly count it.
        fs::create_directories(folder_ / "FOLDER.WFM");
    }
    void TearDown() override {
        // Step out of the folder before deleting it; otherwise the process would be left in a
        // current folder that no longer exists.
        fs::current_path(previous_);
        fs::remove_all(folder_);
    }
    // The temporary stream closes at the end of the statement, so the single byte is in the file
    // before the next call looks at it.
    static void touch(const std::string& name) { std::ofstream(name) << "x"; }
    fs::path previous_, folder_;
};

TEST_F(InScratchFolder, FileExistsCountsFilesButNeverFolders) {
    struct Case {
        std::string name;
        bool exists;
    };
    // "C:WFRN" has no backslash after the drive and is looked up in the current folder. Wildcards
    // work in the last part of a path, after either kind of slash, while another drive or a path
    // that ends at a folder gives false.
    const std::vector<Case> cases = {
            {"WFRN", true},
            {"wfrn", true},
            {"WFRN.EXE", false},
            {"TRAIL", true},
            {".HIDDEN", true},
            {"*.WFM", false},
            {"FOLDER.WFM", false},
            {"SUB", false},
            {"SUB\\*.TXT", true},
            {"sub\\report.txt", true},
            {"Sub/REPORT.*", true},
            {"C:WFRN", true},
            {"A:WFRN", false},
            {"", false},
            {std::string(65, 'x'), false},
            {"NOSUCH\\*.TXT", false},
            {"SUB\\", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::anyFileMatches(c.name), c.exists) << c.name;
    // A name over the length limit never matches, and a long TMPDIR can make this one that long.
    const std::string absolute = "C:" + (folder_ / "sub" / "*.txt").string();
    EXPECT_EQ(platform::anyFileMatches(absolute), absolute.size() <= platform::longestFileName) << absolute;
}

TEST_F(InScratchFolder, NamesResolveToTheSpellingOnDisk) {
    EXPECT_EQ(platform::hostPath("TRAIL").value(), "Trail");
    EXPECT_EQ(platform::hostPath("sub\\report.txt").value(), "Sub/Report.TXT");
    EXPECT_EQ(platform::hostPath("NEW.BAT").value(), "NEW.BAT");  // not there yet: as given
    EXPECT_EQ(platform::hostPath("B:\\X").error(), "B:\\X: is not on drive C");
    EXPECT_FALSE(platform::hostPath(""));
    touch("TRAIL");  // two spellings: the exact one wins
    EXPECT_EQ(platform::hostPath("TRAIL").value(), "TRAIL");
    // In byte order 'R' (0x52) comes before 'r' (0x72), so TRAIL sorts ahead of Trail.
    EXPECT_EQ(platform::hostPath("trail").value(), "TRAIL");  // else the first in sorted order
}

TEST_F(InScratchFolder, CurrentDirectoryIsTheDosFormOfTheLinuxOne) {
    // The expected form is the host path with its slashes turned round and no drive letter: /tmp/a
    // becomes \tmp\a.
    std::string expected = folder_.string();
    std::replace(expected.begin(), expected.end(), '/', '\\');
    EXPECT_EQ(platform::currentDirectory("C"), expected);
    EXPECT_EQ(platform::currentDirectory("c"), expected);
    EXPECT_EQ(platform::currentDirectory("D"), "");
    EXPECT_EQ(platform::currentDirectory(""), "");
    ASSERT_TRUE(platform::changeDirectory("C:\\"));
    EXPECT_EQ(platform::currentDirectory("c"), "\\");
    ASSERT_TRUE(platform::changeDirectory(expected + "\\SUB"));
    EXPECT_EQ(fs::current_path(), folder_ / "Sub");
    EXPECT_FALSE(platform::changeDirectory("A:\\"));
}

TEST_F(InScratchFolder, ReadWholeFileAndRemoveFile) {
    EXPECT_EQ(platform::readWholeFile("trail").value(), "x");
    // The caller's words for a missing file, and only for one.
    const std::string gone = "not here";
    // The caller's words do not hide other failures: a folder and a file over the limit keep their
    // own messages. The file holds one byte, so a limit of 0 is enough to refuse it.
    EXPECT_EQ(platform::readWholeFile("folder.wfm", 10, gone).error(), "folder.wfm: is a folder, not a file");
    EXPECT_EQ(platform::readWholeFile("trail", 0, gone).error(),
              "trail: is over the limit of 0 bytes for this file");
    EXPECT_EQ(platform::readWholeFile("NONE", 10, gone).error(), gone);
    // A name on another drive counts as missing when the caller gives words for that; without them
    // the drive is named as the reason.
    EXPECT_EQ(platform::readWholeFile("D:\\TRAIL", 10, gone).error(), gone);
    EXPECT_EQ(platform::readWholeFile("D:\\TRAIL", 10).error(), "D:\\TRAIL: is not on drive C");
    EXPECT_TRUE(platform::removeFile("TRAIL"));
    EXPECT_FALSE(platform::anyFileMatches("Trail"));
    // The first call deleted the file spelled Trail, so the second finds nothing to remove and
    // reports failure.
    EXPECT_FALSE(platform::removeFile("TRAIL"));
}

TEST(Platform, PlainFileNames) {
    EXPECT_TRUE(platform::isPlainFileName("GAMES"));
    EXPECT_TRUE(platform::isPlainFileName("A-B_C"));
    for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "C:X"})
        EXPECT_FALSE(platform::isPlainFileName(bad)) << bad;
    // The length of 3 is needed to get the zero byte into the string; without it the string would
    // end at "a", which is a plain name.
    EXPECT_FALSE(platform::isPlainFileName(std::string("a\0b", 3)));
}

TEST(Platform, CommandInterpreterFallsBackFromComspecToShellToBinSh) {
    // Both values are read before the test overwrites them, since the environment is shared by all
    // tests in the process.
    const auto comspec = platform::environment("COMSPEC");
    const auto shell = platform::environment("SHELL");
    setenv("COMSPEC", "/x/comspec", 1);
    setenv("SHELL", "/x/shell", 1);
    EXPECT_EQ(platform::commandInterpreter(), "/x/comspec");
    unsetenv("COMSPEC");
    EXPECT_EQ(platform::commandInterpreter(), "/x/shell");
    unsetenv("SHELL");
    EXPECT_EQ(platform::commandInterpreter(), "/bin/sh");
    // A variable that was not set at the start needs no step here, because the test has already
    // unset it. The checks above are EXPECT and not ASSERT, so a failure still reaches this point.
    if (comspec) setenv("COMSPEC", comspec->c_str(), 1);
    if (shell) setenv("SHELL", shell->c_str(), 1);
}

}  // namespace
