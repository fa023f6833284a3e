// The window's title, class and icon: the table of identities, the icon's pixels, and what a
// real window on a private X server tells the desktop.
#include "XSession.h"

#include "console/Picture.h"
#include "console/WindowIdentity.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <set>

namespace fs = std::filesystem;

namespace {

TEST(WindowIdentity, TheGameAndTheMenusHaveTheirOwnNamesAndClasses) {
    struct Case {
        const char *program, *title, *className;
    };
    for (const Case& c :
         {Case{"quiz", "World Quiz", "geoquiz"}, Case{"title", "World Quiz", "geoquiz"},
          Case{"WFRN", "Wayfinder", "wayfinder"}, Case{"window_probe", "window_probe", "window_probe"}}) {
        const console::WindowIdentity id = console::windowIdentityFor(c.program);
        EXPECT_EQ(id.title, c.title) << c.program;
        EXPECT_EQ(id.className, c.className) << c.program;
    }
}

// The icon shows the letter in its colour over the background at every size, and only the
// colours of the title picture (with their blends along the edges).
TEST(WindowIdentity, TheIconIsTheLetterInItsColoursAtEverySize) {
    const console::WindowIdentity game = console::windowIdentityFor("quiz");
    const console::Rgb white = console::textColour(game.iconColour), black = console::textColour(0);
    for (int size : console::iconSizes) {
        const std::vector<std::uint8_t> rgba = console::iconRgba(game, size);
        ASSERT_EQ(rgba.size(), static_cast<std::size_t>(size) * size * 4);
        int letter = 0, background = 0;
        for (std::size_t i = 0; i < rgba.size(); i += 4) {
            EXPECT_EQ(rgba[i + 3], 255);
            if (rgba[i] == white.r && rgba[i + 1] == white.g && rgba[i + 2] == white.b) ++letter;
            if (rgba[i] == black.r && rgba[i + 1] == black.g && rgba[i + 2] == black.b) ++background;
        }
        // The letter covers about a fifth of the square, the background about half.
        EXPECT_GT(letter, size * size / 12) << size;
        EXPECT_GT(background, size * size / 4) << size;
        // The corner is background.
        EXPECT_EQ(rgba[0], black.r) << size;
    }
    EXPECT_NE(console::iconRgba(game, 48), console::iconRgba(console::windowIdentityFor("WFRN"), 48));
}

class WindowIdentityInX : public ::testing::Test {
protected:
    xsession::Server x;
    fs::path folder;

    void SetUp() override {
        std::string error;
        if (!x.start(1024, 768, error)) GTEST_SKIP() << "no X server for the window tests: " << error;
        folder = testsupport::scratchFolder();
        // With its data the quiz waits at its first screen, so its window stays up until the
        // test has read it (without, the quiz ends at once and its window may come and go
        // between two looks).
        for (const char* name : {"POINTER", "CITY", "names.pic", "quiz.pic"}) {
            if (!fs::exists(testsupport::dataPath(name))) GTEST_SKIP() << "no shipped " << name;
            fs::copy_file(testsupport::dataPath(name), folder / name);
        }
    }

    // `host`: "off" for the program's own window, "" for the session's window of the console host.
    xsession::WindowIdentity identityOf(const std::string& program, const std::string& host) {
        // The menus have none of theirs here: the window opens all the same, and stays.
        std::map<std::string, std::string> env = xsession::hostFolderIn(runtime().string());
        env.insert({{"DISPLAY", x.display()}, {"PC_CONSOLE", "sdl"}, {"SDL_AUDIODRIVER", "dummy"}});
        if (!host.empty()) env["PC_HOST"] = host;
        auto process = xsession::spawn(testsupport::programPath(program).string(), {}, folder.string(), env);
        auto window = x.waitForWindow(process.pid, 20);
        if (!window) return {};
        xsession::WindowIdentity id = x.identity(*window);
        process.kill();
        EXPECT_EQ(xsession::hostFoldersIn(runtime().string()), std::vector<std::string>{})
                << "the console host left its folder behind";
        return id;
    }

    fs::path runtime() const {
        fs::create_directories(folder / "runtime");
        return folder / "runtime";
    }
};

TEST_F(WindowIdentityInX, TheQuizAndTheMenusShowTheirTitleClassAndIcon) {
    struct Case {
        const char *program, *title, *className;
    };
    for (const std::string host : {"off", ""})
        for (const Case& c :
             {Case{"quiz", "World Quiz", "geoquiz"}, Case{"WFRN", "Wayfinder", "wayfinder"}}) {
            const xsession::WindowIdentity id = identityOf(c.program, host);
            const std::string where = std::string(c.program) + (host.empty() ? " under the host" : " alone");
            EXPECT_EQ(id.title, c.title) << where;
            EXPECT_EQ(id.className, c.className) << where;
            EXPECT_EQ(id.instance, c.className) << where;
            EXPECT_EQ(id.iconSizes, std::vector<int>{console::windowIconSize}) << where;
        }
}

}  // namespace
