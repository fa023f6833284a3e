// Whole sessions in one window, on a private X server with a window manager (openbox), as on a
// desktop: the title handing over to the quiz, and the windowed menu with its shell, an editor and
// the quiz it launches. Keys are typed with xdotool; the window is found by its process.
#include "console/sdl/tests/XSession.h"

#include "console/Cp437.h"
#include "console/Font.h"
#include "console/Picture.h"
#include "console/Utf8.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/PngRead.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <array>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Generous: the tests run many at a time on a loaded machine.
constexpr double windowWait = 60, stepWait = 60;

bool waitFor(const std::function<bool()>& condition, double seconds) {
    auto start = Clock::now();
    do {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::duration<double>(Clock::now() - start).count() < seconds);
    return condition();
}

using xsession::Letterbox;
using xsession::letterbox;

// Whether two pictures of the window are the same but for the menu's clock and date (text rows
// 3 and 25), which go on changing.
bool sameApartFromClock(const xsession::Shot& a, const xsession::Shot& b) {
    if (a.width != b.width || a.height != b.height) return false;
    const Letterbox box = letterbox(a.width, a.height);
    auto row = [&](int y) { return (y - box.y) * 25 / box.height + 1; };
    for (int y = 0; y < a.height; ++y) {
        const int r = row(y);
        if (y >= box.y && y < box.y + box.height && (r == 3 || r == 25)) continue;
        if (!std::equal(a.at(0, y), a.at(0, y) + a.width * 3, b.at(0, y))) return false;
    }
    return true;
}

// Whether the window shows the picture (each of its pixels read at the middle of its place).
bool showsPicture(const xsession::Shot& shot, const testsupport::Image& picture) {
    const Letterbox b = letterbox(shot.width, shot.height);
    for (int j = 0; j < picture.height; ++j)
        for (int i = 0; i < picture.width; ++i) {
            const int x = b.x + static_cast<int>((i + 0.5) * b.width / picture.width);
            const int y = b.y + static_cast<int>((j + 0.5) * b.height / picture.height);
            const std::uint8_t* p = shot.at(x, y);
            const std::uint8_t* q = &picture.rgb[(static_cast<std::size_t>(j) * picture.width + i) * 3];
            for (int k = 0; k < 3; ++k)
                if (std::abs(p[k] - q[k]) > 3) return false;
        }
    return true;
}

// The code points of UTF-8 text (a text snapshot holds nothing but well-formed UTF-8).
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size();) {
        const console::Utf8Character c = console::decodeUtf8(text, i);
        out += c.length > 0 ? c.code : U'\uFFFD';
        i += std::max<std::size_t>(c.length, 1);
    }
    return out;
}

// The cells of a Text80 window picture whose pixels do not show the expected character: each
// cell must split into the glyph's pixels in one colour and the rest in another. Text rows 3 and
// 25 (the clock and the date) are left out.
std::vector<std::string> cellsNotShowing(const xsession::Shot& shot, const std::string& snapshot) {
    std::vector<std::string> wrong;
    const Letterbox b = letterbox(shot.width, shot.height);
    const std::vector<std::string> lines = testsupport::splitLines(snapshot);
    for (int row = 0; row < 25; ++row) {
        if (row == 2 || row == 24) continue;
        const std::u32string text = decodeUtf8(row < static_cast<int>(lines.size()) ? lines[row] : "");
        for (int column = 0; column < 80; ++column) {
            const char32_t expected = column < static_cast<int>(text.size()) ? text[column] : U' ';
            const std::uint8_t code = console::unicodeToCp437(expected).value_or('?');
            std::optional<std::array<std::uint8_t, 3>> on, off;
            bool consistent = true;
            for (int y = 0; y < 16 && consistent; ++y)
                for (int x = 0; x < 8 && consistent; ++x) {
                    const int px = b.x + static_cast<int>((column * 8 + x + 0.5) * b.width / 640);
                    const int py = b.y + static_cast<int>((row * 16 + y + 0.5) * b.height / 400);
                    const std::uint8_t* p = shot.at(px, py);
                    const std::array<std::uint8_t, 3> colour{p[0], p[1], p[2]};
                    auto& kind = console::font8x16[code][y] & (0x80 >> x) ? on : off;
                    if (!kind) kind = colour;
                    consistent = *kind == colour;
                }
            if (!consistent || (on && off && *on == *off))
                wrong.push_back("row " + std::to_string(row + 1) + " column " + std::to_string(column + 1));
        }
    }
    return wrong;
}

// The name of a process, "" when it is gone.
std::string processName(pid_t pid) {
    std::string name = testsupport::readFile("/proc/" + std::to_string(pid) + "/comm");
    if (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

// The process and its descendants, by name.
std::vector<std::string> processTreeNames(pid_t top) {
    std::vector<pid_t> tree{top};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        std::ifstream in("/proc/" + std::to_string(tree[i]) + "/task/" + std::to_string(tree[i]) +
                         "/children");
        for (pid_t child; in >> child;) tree.push_back(child);
    }
    std::vector<std::string> names;
    for (pid_t p : tree) names.push_back(processName(p));
    return names;
}

bool runs(pid_t top, const std::string& name) {
    auto names = processTreeNames(top);
    return std::find(names.begin(), names.end(), name) != names.end();
}

class SessionTest : public ::testing::Test {
protected:
    xsession::Server x;
    fs::path folder;
    fs::path runtime;  // where the console hosts make their folders

    void SetUp() override {
        std::string error;
        if (!x.start(1280, 1024, error)) GTEST_SKIP() << "no X server for the session tests: " << error;
        if (!xsession::haveProgram("xdotool"))
            GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
        if (!x.startWindowManager(error)) GTEST_SKIP() << "no window manager: " << error;
        folder = testsupport::scratchFolder();
        runtime = folder / "runtime";
        fs::create_directory(runtime);
    }

    void TearDown() override {
        // Every program of the test has ended by now (the test's processes end with it).
        if (!runtime.empty()) {
            EXPECT_EQ(xsession::hostFoldersIn(runtime.string()), std::vector<std::string>{})
                    << "a console host left its folder behind";
        }
        std::error_code ignored;
        if (!folder.empty() && !HasFailure()) fs::remove_all(folder, ignored);
    }

    std::map<std::string, std::string> env() const {
        std::map<std::string, std::string> settings = xsession::hostFolderIn(runtime.string());
        settings.insert({{"DISPLAY", x.display()},
                         {"SDL_AUDIODRIVER", "dummy"},
                         {"PC_TRACE", (folder / "trace.jsonl").string()}});
        return settings;
    }

    void type(const std::string& xdotoolArguments) {
        ASSERT_EQ(xsession::run(x.display(), "xdotool " + xdotoolArguments), 0)
                << "xdotool " << xdotoolArguments;
    }

    std::optional<xsession::Shot> shot(unsigned long window) { return x.shot(window); }

    // A picture of the window that stays the same (apart from the clock) for half a second.
    std::optional<xsession::Shot> steadyPicture(unsigned long window) {
        std::optional<xsession::Shot> last, steady;
        auto since = Clock::now();
        waitFor(
                [&] {
                    auto now = shot(window);
                    if (!now) return false;
                    if (!last || !sameApartFromClock(*last, *now)) {
                        last = now;
                        since = Clock::now();
                        return false;
                    }
                    if (std::chrono::duration<double>(Clock::now() - since).count() < 0.5) return false;
                    steady = now;
                    return true;
                },
                stepWait);
        if (!steady && last) {
            EXPECT_EQ(console::writePng((folder / "unsteady-1.png").string(), last->width, last->height,
                                        last->rgb)
                              .error(),
                      "");
            if (auto now = shot(window)) {
                EXPECT_EQ(console::writePng((folder / "unsteady-2.png").string(), now->width, now->height,
                                            now->rgb)
                                  .error(),
                          "");
            }
        }
        return steady;
    }

    bool pictureDiffers(unsigned long window, const xsession::Shot& from) {
        return waitFor(
                [&] {
                    auto now = shot(window);
                    return now && !sameApartFromClock(*now, from);
                },
                stepWait);
    }

    // The window shows `expected` again, apart from the clock; saves the last picture otherwise.
    bool pictureBack(unsigned long window, const xsession::Shot& expected) {
        std::optional<xsession::Shot> last;
        bool back = waitFor(
                [&] {
                    last = shot(window);
                    return last && sameApartFromClock(*last, expected);
                },
                stepWait);
        if (!back && last) {
            EXPECT_EQ(console::writePng((folder / "window-shot.png").string(), last->width, last->height,
                                        last->rgb)
                              .error(),
                      "");
            EXPECT_EQ(console::writePng((folder / "expected-shot.png").string(), expected.width,
                                        expected.height, expected.rgb)
                              .error(),
                      "");
        }
        return back;
    }

    bool fileHolds(const fs::path& path, const std::string& text) {
        return waitFor([&] { return testsupport::readFile(path) == text; }, stepWait);
    }

    // A menu tree in the folder with WFRN beside it; items: an editor, the quiz.
    void makeMenuHome(const fs::path& folder) {
        std::ofstream(folder / "session.menu") << "menu: MENU\n"
                                                  "  title: Session Test\n"
                                                  "  item: Edit a note\n"
                                                  "    run: vi -u NONE note.txt\n"
                                                  "  item: Play the quiz\n"
                                                  "    run: ./quiz\n";
        const std::string command = testsupport::programPath("menuc").string() + " -o '" + folder.string() +
                                    "' '" + (folder / "session.menu").string() + "' >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        fs::create_symlink(testsupport::programPath("WFRN"), folder / "WFRN");
    }

    void copyQuizFiles() {
        for (const char* name : {"POINTER", "CITY", "names.pic", "quiz.pic", "TERRAPIN.PIC"})
            if (fs::exists(testsupport::dataPath(name)))
                fs::copy_file(testsupport::dataPath(name), folder / name);
        fs::create_symlink(testsupport::programPath("quiz"), folder / "quiz");
    }

    // The quiz's quit question as the headless console shows it.
    testsupport::Image quitQuestion() {
        testsupport::RunOptions options;
        for (const char* name : {"POINTER", "CITY", "names.pic", "quiz.pic"})
            if (fs::exists(testsupport::dataPath(name))) options.files.push_back(testsupport::dataPath(name));
        options.keys = "1Ann<Enter>611<Esc><wait:10><snap:quit>y";
        auto run = testsupport::runHeadless("quiz", options);
        testsupport::Image image = testsupport::readPng((run.snapDir / "quit.png").string());
        fs::remove_all(run.folder);
        return image;
    }

    // One player, six questions of capitals, one answer, then Escape and Y at the turn board.
    void playATurnAndQuit(unsigned long window, const xsession::Shot& start) {
        const testsupport::Image question = quitQuestion();
        ASSERT_GT(question.width, 0) << "no headless picture of the quit question";
        x.focus(window);
        type("type --delay 80 1Ann");
        type("key Return");
        type("type --delay 200 611k");
        ASSERT_TRUE(pictureDiffers(window, start));
        type("type --delay 200 Paris");
        type("key Return");
        // Escape brings the quit question from the turn board, and is let go where a key is only
        // waited for.
        auto quitAsked = [&] {
            auto s = shot(window);
            return s && showsPicture(*s, question);
        };
        bool asked = waitFor(
                [&] {
                    if (quitAsked()) return true;
                    type("key Escape");
                    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                    return quitAsked();
                },
                stepWait * 2);
        ASSERT_TRUE(asked) << "the quiz did not ask whether to quit";
        type("key y");
    }

    struct Menu {
        xsession::Process process;
        unsigned long window = 0;
        xsession::Shot picture;  // the menu as first shown
    };

    // Starts the menu runtime from the desktop (no terminal) and waits for its menu.
    void startMenu(Menu& menu) {
        ASSERT_NO_FATAL_FAILURE(makeMenuHome(folder));
        auto settings = env();
        settings["COMSPEC"] = xsession::haveProgram("bash") ? "/bin/bash" : "/bin/sh";
        menu.process = xsession::spawn((folder / "WFRN").string(), {}, folder.string(), settings);
        auto window = x.waitForWindow(menu.process.pid, windowWait);
        ASSERT_TRUE(window) << "no window appeared";
        menu.window = *window;
        x.focus(menu.window);
        // Past the start pause: a key until the menu, which fills the screen, is there.
        auto menuShown = [&] {
            auto s = shot(menu.window);
            if (!s) return false;
            std::size_t lit = 0;
            for (std::size_t i = 0; i < s->rgb.size(); i += 3)
                lit += s->rgb[i] || s->rgb[i + 1] || s->rgb[i + 2];
            return lit > s->rgb.size() / 3 / 4;
        };
        ASSERT_TRUE(waitFor(
                [&] {
                    type("key x");
                    return waitFor(menuShown, 2);
                },
                stepWait))
                << "the menu did not show";
        auto picture = steadyPicture(menu.window);
        ASSERT_TRUE(picture);
        menu.picture = *picture;
        // The menu is the one the headless console shows for the same key, cell for cell.
        testsupport::RunOptions headless;
        headless.folder = testsupport::scratchFolder();
        ASSERT_NO_FATAL_FAILURE(makeMenuHome(headless.folder));
        headless.keys = "x<snap:menu>";
        headless.env["PC_IDLE_LIMIT"] = "2";
        auto run = testsupport::runHeadless("WFRN", headless);
        const std::string expected = run.snapshotText("menu");
        fs::remove_all(headless.folder);
        ASSERT_FALSE(expected.empty()) << run.errorOutput;
        const std::vector<std::string> wrong = cellsNotShowing(menu.picture, expected);
        EXPECT_TRUE(wrong.empty()) << wrong.size() << " cells differ from the headless menu, the first at "
                                   << wrong.front() << ":\n"
                                   << expected;
    }

    void expectOneWindow(const Menu& menu) {
        EXPECT_EQ(x.windowsOf(menu.process.pid), std::vector<unsigned long>{menu.window});
    }

    // Closes the menu's window: the session ends cleanly, and nothing of it is left running.
    void closeMenu(Menu& menu) {
        x.close(menu.window);
        EXPECT_EQ(menu.process.waitExit(stepWait), 0) << testsupport::readFile(folder / "stderr.txt");
    }
};

TEST_F(SessionTest, TheTitleHandsOverToTheQuizInTheSameWindow) {
    copyQuizFiles();
    fs::create_symlink(testsupport::programPath("title"), folder / "title");
    auto title = xsession::spawn((folder / "title").string(), {}, folder.string(), env());
    auto window = x.waitForWindow(title.pid, windowWait);
    ASSERT_TRUE(window) << "no window appeared";
    // Every window of the session seen while the title plays and the quiz starts: just the one.
    std::set<unsigned long> seen;
    bool quiz = waitFor(
            [&] {
                for (unsigned long w : x.windowsOf(title.pid)) seen.insert(w);
                return runs(title.pid, "quiz");
            },
            stepWait);
    ASSERT_TRUE(quiz) << "the quiz did not start";
    auto first = shot(*window);
    ASSERT_TRUE(first);
    for (unsigned long w : x.windowsOf(title.pid)) seen.insert(w);
    EXPECT_EQ(seen, std::set<unsigned long>{*window});
    ASSERT_NO_FATAL_FAILURE(playATurnAndQuit(*window, *first));
    for (unsigned long w : x.windowsOf(title.pid)) seen.insert(w);
    EXPECT_EQ(title.waitExit(stepWait), 0) << testsupport::readFile(folder / "stderr.txt");
    EXPECT_EQ(seen, std::set<unsigned long>{*window}) << "one window from the title to the quiz's end";
    auto trace = testsupport::splitLines(testsupport::readFile(folder / "trace.jsonl"));
    ASSERT_FALSE(trace.empty());
    EXPECT_NE(trace.back().find("\"op\":\"exit\",\"status\":0"), std::string::npos) << trace.back();
}

TEST_F(SessionTest, WhyAProgramInTheWindowFailedIsLeftOnStandardError) {
    // No data files: the quiz stops at once, and its window goes with it.
    auto quiz = xsession::spawn(testsupport::programPath("quiz").string(), {}, folder.string(), env());
    EXPECT_EQ(quiz.waitExit(stepWait), 1);
    EXPECT_NE(testsupport::readFile(folder / "stderr.txt").find("quiz: cannot read the picture names.pic"),
              std::string::npos)
            << testsupport::readFile(folder / "stderr.txt");
}

TEST_F(SessionTest, TheMenusShellRunsInTheWindowAndTheMenuComesBackWhole) {
    Menu menu;
    ASSERT_NO_FATAL_FAILURE(startMenu(menu));
    type("key F3");
    ASSERT_TRUE(pictureDiffers(menu.window, menu.picture)) << "the shell did not show";
    type("type --delay 30 'echo hi > hi.txt'");
    type("key Return");
    EXPECT_TRUE(fileHolds(folder / "hi.txt", "hi\n")) << "the shell did not get the keys";
    type("type --delay 30 exit");
    type("key Return");
    EXPECT_TRUE(pictureBack(menu.window, menu.picture)) << "the menu did not come back whole: " << folder;
    expectOneWindow(menu);
    closeMenu(menu);
}

TEST_F(SessionTest, AnEditorLaunchedFromTheMenuRunsInTheWindow) {
    if (!xsession::haveProgram("vi")) GTEST_SKIP() << "no vi";
    Menu menu;
    ASSERT_NO_FATAL_FAILURE(startMenu(menu));
    type("key Return");  // the first item: the editor
    ASSERT_TRUE(pictureDiffers(menu.window, menu.picture)) << "the editor did not show";
    ASSERT_TRUE(
            waitFor([&] { return runs(menu.process.pid, "vi") || runs(menu.process.pid, "vim"); }, stepWait));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // keys before the editor reads are lost
    type("type --delay 30 ihello");
    type("key Escape");
    type("type --delay 30 :wq");
    type("key Return");
    EXPECT_TRUE(fileHolds(folder / "note.txt", "hello\n")) << "the editor did not get the keys";
    EXPECT_TRUE(pictureBack(menu.window, menu.picture)) << "the menu did not come back whole: " << folder;
    expectOneWindow(menu);
    closeMenu(menu);
}

TEST_F(SessionTest, TheQuizLaunchedFromTheMenuComesBackToTheMenu) {
    copyQuizFiles();
    Menu menu;
    ASSERT_NO_FATAL_FAILURE(startMenu(menu));
    type("key Down");
    auto selected = steadyPicture(menu.window);
    ASSERT_TRUE(selected);
    type("key Return");
    ASSERT_TRUE(waitFor([&] { return runs(menu.process.pid, "quiz"); }, stepWait))
            << "the quiz did not start";
    auto quizStart = shot(menu.window);
    ASSERT_TRUE(quizStart);
    ASSERT_NO_FATAL_FAILURE(playATurnAndQuit(menu.window, *quizStart));
    EXPECT_TRUE(waitFor([&] { return !runs(menu.process.pid, "quiz"); }, stepWait)) << "the quiz did not end";
    EXPECT_TRUE(pictureBack(menu.window, *selected)) << "the menu did not come back whole: " << folder;
    expectOneWindow(menu);
    closeMenu(menu);
}

TEST_F(SessionTest, ClosingTheWindowWhileTheEditorRunsEndsTheWholeSession) {
    if (!xsession::haveProgram("vi")) GTEST_SKIP() << "no vi";
    Menu menu;
    ASSERT_NO_FATAL_FAILURE(startMenu(menu));
    type("key Return");
    ASSERT_TRUE(
            waitFor([&] { return runs(menu.process.pid, "vi") || runs(menu.process.pid, "vim"); }, stepWait));
    const pid_t host = menu.process.pid;
    std::vector<pid_t> session;
    {
        std::ifstream in("/proc/" + std::to_string(host) + "/task/" + std::to_string(host) + "/children");
        for (pid_t child; in >> child;) session.push_back(child);
    }
    ASSERT_FALSE(session.empty());
    closeMenu(menu);
    for (pid_t p : session) EXPECT_NE(kill(p, 0), 0) << "process " << p << " outlived the session";
}

// As a desktop ends a session at logout, or a terminal that started it hangs up or is interrupted:
// the session ends as when its window is closed, and the host's folder goes with it.
TEST_F(SessionTest, ASignalThatEndsTheHostEndsTheSessionAsAClosedWindowDoes) {
    copyQuizFiles();
    for (int sig : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(sig));
        auto quiz = xsession::spawn((folder / "quiz").string(), {}, folder.string(), env());
        ASSERT_TRUE(x.waitForWindow(quiz.pid, windowWait)) << "no window appeared";
        ASSERT_TRUE(waitFor([&] { return runs(quiz.pid, "quiz"); }, stepWait)) << "the quiz did not start";
        ASSERT_EQ(xsession::hostFoldersIn(runtime.string()).size(), 1U);
        kill(quiz.pid, sig);
        EXPECT_EQ(quiz.waitExit(stepWait), 0) << testsupport::readFile(folder / "stderr.txt");
        EXPECT_EQ(xsession::hostFoldersIn(runtime.string()), std::vector<std::string>{});
        auto trace = testsupport::splitLines(testsupport::readFile(folder / "trace.jsonl"));
        ASSERT_FALSE(trace.empty());
        EXPECT_NE(trace.back().find("\"op\":\"exit\",\"status\":0"), std::string::npos) << trace.back();
    }
}

TEST_F(SessionTest, ClosingTheWindowInTheMenusShellEndsTheMenuCleanly) {
    Menu menu;
    ASSERT_NO_FATAL_FAILURE(startMenu(menu));
    type("key F3");
    const std::string shell = xsession::haveProgram("bash") ? "bash" : "sh";
    ASSERT_TRUE(waitFor([&] { return runs(menu.process.pid, shell); }, stepWait))
            << "the shell did not start";
    ASSERT_TRUE(pictureDiffers(menu.window, menu.picture));
    closeMenu(menu);
    // The runtime ended as when its own window is closed: its trace ends with its exit.
    auto trace = testsupport::splitLines(testsupport::readFile(folder / "trace.jsonl"));
    ASSERT_FALSE(trace.empty());
    EXPECT_NE(trace.back().find("\"op\":\"exit\",\"status\":0"), std::string::npos) << trace.back();
}

}  // namespace
