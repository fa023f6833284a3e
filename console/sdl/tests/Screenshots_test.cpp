// Where the window's screenshots go and how they are named to the user.
#include "console/sdl/Screenshots.h"
#include "console/Picture.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the life of the object.
class Setting {
public:
    // The old value is copied into a string before setenv runs, because the pointer getenv returns
    // may not survive the change.
    Setting(const char* name, const std::string& value) : name(name) {
        if (const char* v = std::getenv(name)) before = v;
        setenv(name, value.c_str(), 1);
    }
    // A variable that was unset is removed again rather than left as an empty string.
    ~Setting() {
        if (before)
            setenv(name, before->c_str(), 1);
        else
            unsetenv(name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name;
    std::optional<std::string> before;
};

// A stand-in xdg-user-dir in `bin` that prints `answer`.
void standInXdgUserDir(const fs::path& bin, const std::string& answer) {
    fs::create_directories(bin);
    // The answer sits inside single quotes in the script, so it must not contain one. The
    // temporary stream closes at the end of this statement, so the script is complete before it
    // can be run.
    std::ofstream(bin / "xdg-user-dir") << "#!/bin/sh\n[ \"$1\" = PICTURES ] && echo '" << answer << "'\n";
    fs::permissions(bin / "xdg-user-dir", fs::perms::owner_all);
}

TEST(Screenshots, GoToThePicturesFolderTheDesktopNamesElsePicturesInHomeElseHere) {
    const fs::path root = fs::canonical(testsupport::scratchFolder());
    struct Case {
        const char* what;
        std::string answer;  // what the stand-in says; "-" for no xdg-user-dir at all
        fs::path home, expected;
    };
    // Serves two cases: as an answer that is no folder, and as the parent of a home in which no
    // folder can be created.
    std::ofstream(root / "a-file") << "not a folder\n";
    const Case cases[] = {
            {"the desktop's pictures folder, made", (root / "Bilder").string(), root / "h1", root / "Bilder"},
            {"its answer HOME means none is set", (root / "h2").string(), root / "h2",
             root / "h2" / "Pictures"},
            {"no xdg-user-dir", "-", root / "h3", root / "h3" / "Pictures"},
            {"an answer that is no folder", (root / "a-file").string(), root / "h4",
             root / "h4" / "Pictures"},
            {"no pictures folder can be made", "-", root / "a-file" / "home", "."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A bin per case, named after its home (h1, h2, ...), keeps one case's script from
        // answering in the next.
        const fs::path bin = root / "bin" / c.home.filename();
        if (c.answer != "-") standInXdgUserDir(bin, c.answer);
        // PATH is replaced, not extended, so an xdg-user-dir installed on the machine is not
        // found; the script still runs because it names /bin/sh in full and needs only shell
        // built-ins.
        Setting path("PATH", bin.string()), home("HOME", c.home.string());
        EXPECT_EQ(console::screenshotFolder(), c.expected);
    }
    fs::remove_all(root);
}

TEST(Screenshots, TakeAFreeNameAndAreShownUnderHomeAsTilde) {
    const fs::path root = fs::canonical(testsupport::scratchFolder());
    const std::string stamp = "2026-12-21_06-30-00";
    EXPECT_EQ(console::freeScreenshotPath(root, stamp), root / ("screen_" + stamp + ".png"));
    // Empty files are enough to take a name. With the plain name and _2 gone, the next is _3.
    std::ofstream(root / ("screen_" + stamp + ".png")) << "";
    std::ofstream(root / ("screen_" + stamp + "_2.png")) << "";
    EXPECT_EQ(console::freeScreenshotPath(root, stamp), root / ("screen_" + stamp + "_3.png"));

    Setting home("HOME", root.string());
    EXPECT_EQ(console::pathForPeople(root / "Pictures" / "s.png"), "~/Pictures/s.png");
    // Joined as strings to get a sibling of home: for home /tmp/a this is /tmp/ax/s.png, which a
    // bare prefix comparison would wrongly shorten.
    EXPECT_EQ(console::pathForPeople(root.string() + "x/s.png"), root.string() + "x/s.png");
    EXPECT_EQ(console::pathForPeople("/elsewhere/s.png"), "/elsewhere/s.png");
    fs::remove_all(root);
}

// The notice names the screenshot as people know it, and why it could not be saved.
TEST(Screenshots, TheNoticeSaysWhereOrWhyNot) {
    const fs::path root = fs::canonical(testsupport::scratchFolder());
    Setting home("HOME", root.string());
    const fs::path path = root / "Pictures" / "screen_1.png";
    // Makes a folder at the picture's own path, so the first write must fail, and leaves its
    // parent ready for the second.
    fs::create_directories(path);
    const std::vector<std::uint8_t> black(320 * 200 * 3, 0);
    EXPECT_EQ(console::screenshotNotice(path, console::writePng(path.string(), 320, 200, black)),
              "Cannot save the screen as ~/Pictures/screen_1.png: is a folder, not a file");
    // Works because the folder is still empty; fs::remove does not delete a filled one.
    fs::remove(path);
    EXPECT_EQ(console::screenshotNotice(path, console::writePng(path.string(), 320, 200, black)),
              "Saved the screen as ~/Pictures/screen_1.png");
    EXPECT_TRUE(fs::is_regular_file(path));
    fs::remove_all(root);
}

}  // namespace
