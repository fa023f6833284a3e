// The window backend in a real window on a private X server: the picture against the headless
// snapshot of the same screen, keys typed with xdotool, the window keys, resizing and closing.
#include "XSession.h"

#include "console/Font.h"
#include "console/Picture.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;
using testsupport::runHeadless;

namespace {

std::string readText(const fs::path& p) { return testsupport::readFile(p); }
std::vector<std::string> lines(const std::string& text) { return testsupport::splitLines(text); }

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

Image readPng(const fs::path& path) {
    Image image;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return image;
    png.format = PNG_FORMAT_RGB;
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) return {};
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    return image;
}

// What the Text80 screen of the probe must look like at 8x16 pixels a cell.
Image expectedProbeText(bool cursorOn) {
    Image image{640, 400, std::vector<std::uint8_t>(640 * 400 * 3)};
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 640; ++x) {
            int cell = (y / 16) * 80 + x / 8;
            int character = cell % 256, attribute = (cell * 7) % 256;
            bool on = console::font8x16[character][y % 16] & (0x80 >> (x % 8));
            // The cursor sits at row 12, column 40, scan lines 4-7 of 8: pixel rows 8-15 of 16.
            if (cursorOn && y / 16 == 11 && x / 8 == 39 && y % 16 >= 8) on = true;
            console::Rgb c = console::textColour(on ? attribute & 15 : attribute >> 4);
            std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * 640 + x) * 3];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
        }
    return image;
}

using xsession::Letterbox;
using xsession::letterbox;

bool close(const std::uint8_t* a, const std::uint8_t* b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 3) return false;
    return true;
}

// How many pixels of the native picture the window shows wrongly (each read at the middle of its
// place in the 4:3 picture), plus every non-black pixel of the bars around the picture.
long wrongPixels(const xsession::Shot& shot, const Image& expected) {
    Letterbox b = letterbox(shot.width, shot.height);
    long wrong = 0;
    for (int j = 0; j < expected.height; ++j)
        for (int i = 0; i < expected.width; ++i) {
            int x = b.x + static_cast<int>((i + 0.5) * b.width / expected.width);
            int y = b.y + static_cast<int>((j + 0.5) * b.height / expected.height);
            if (!close(shot.at(x, y), &expected.rgb[(static_cast<std::size_t>(j) * expected.width + i) * 3]))
                ++wrong;
        }
    static const std::uint8_t black[3] = {0, 0, 0};
    for (int y = 0; y < shot.height; y += 4)
        for (int x = 0; x < shot.width; x += 4) {
            bool inside = x >= b.x - 1 && x <= b.x + b.width && y >= b.y - 1 && y <= b.y + b.height;
            if (!inside && !close(shot.at(x, y), black)) ++wrong;
        }
    return wrong;
}

class WindowTest : public ::testing::Test {
protected:
    xsession::Server x;
    fs::path folder;

    void SetUp() override {
        std::string error;
        if (!x.start(1280, 1024, error)) GTEST_SKIP() << "no X server for the window tests: " << error;
        folder = testsupport::scratchFolder();
    }

    std::map<std::string, std::string> windowEnv() const {
        return {{"DISPLAY", x.display()},
                {"PC_CONSOLE", "sdl"},
                {"PC_TRACE", (folder / "trace.jsonl").string()},
                {"SDL_AUDIODRIVER", "dummy"}};
    }

    xsession::Process startProbe(const std::string& mode) {
        return xsession::spawn(testsupport::programPath("window_probe").string(), {mode}, folder.string(),
                               windowEnv());
    }

    fs::path shotPath() const { return folder / "window-shot.png"; }

    // Takes pictures of the window until one shows `expected`; the smallest count of wrong pixels.
    long waitForPicture(unsigned long window, const Image& expected, double seconds = 10) {
        long best = -1;
        auto start = std::chrono::steady_clock::now();
        do {
            if (auto shot = x.shot(window)) {
                long wrong = wrongPixels(*shot, expected);
                if (best < 0 || wrong < best) {
                    best = wrong;
                    // For a failure: what the window showed, next to the program's files.
                    EXPECT_EQ(console::writePng(shotPath().string(), shot->width, shot->height, shot->rgb)
                                      .error(),
                              "");
                }
                if (wrong == 0) return 0;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds);
        return best;
    }

    void type(const std::string& xdotoolArguments) {
        ASSERT_EQ(xsession::run(x.display(), "xdotool " + xdotoolArguments), 0)
                << "xdotool " << xdotoolArguments;
    }

    std::vector<std::string> tracedKeys() const {
        std::vector<std::string> keys;
        for (const auto& line : lines(readText(folder / "trace.jsonl")))
            if (line.find("\"op\":\"key\"") != std::string::npos)
                keys.push_back(testsupport::traceField(line, "key"));
        return keys;
    }
};

Image headlessProbeScreen(const std::string& mode) {
    testsupport::RunOptions options;
    options.keys = "<snap:screen><Ctrl+Q>";
    options.arguments = {mode};
    auto run = runHeadless("window_probe", options);
    EXPECT_EQ(run.status, 0) << run.errorOutput;
    return readPng(run.snapDir / "screen.png");
}

TEST_F(WindowTest, GraphicsModesFillTheFourThreePictureLikeTheHeadlessSnapshot) {
    for (std::string mode : {"320", "640"}) {
        SCOPED_TRACE("mode " + mode);
        Image expected = headlessProbeScreen(mode);
        ASSERT_EQ(expected.width, mode == "320" ? 320 : 640);
        auto probe = startProbe(mode);
        auto window = x.waitForWindow(probe.pid, 10);
        ASSERT_TRUE(window) << "no window appeared";
        int w, h;
        ASSERT_TRUE(x.geometry(*window, w, h));
        EXPECT_EQ(w, 960);
        EXPECT_EQ(h, 720);
        EXPECT_EQ(waitForPicture(*window, expected), 0);
        x.close(*window);
        EXPECT_EQ(probe.waitExit(10), 0);
    }
}

TEST_F(WindowTest, TextModeShowsEveryCharacterAndColourWithTheCursorShape) {
    auto probe = startProbe("text");
    auto window = x.waitForWindow(probe.pid, 10);
    ASSERT_TRUE(window);
    // The cursor blinks: both of its phases must be seen.
    EXPECT_EQ(waitForPicture(*window, expectedProbeText(true)), 0);
    EXPECT_EQ(waitForPicture(*window, expectedProbeText(false)), 0);
    x.close(*window);
    EXPECT_EQ(probe.waitExit(10), 0);
}

TEST_F(WindowTest, AResizedWindowKeepsTheFourThreePictureBetweenBlackBars) {
    Image expected = headlessProbeScreen("320");
    auto probe = startProbe("320");
    auto window = x.waitForWindow(probe.pid, 10);
    ASSERT_TRUE(window);
    ASSERT_EQ(waitForPicture(*window, expected), 0);
    // Sizes where every PC pixel gets at least two of the window's each way, so that its middle
    // shows its own colour.
    for (auto [w, h] : {std::pair{1000, 600}, std::pair{700, 900}, std::pair{1280, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        x.resize(*window, w, h);
        EXPECT_EQ(waitForPicture(*window, expected), 0) << "the window as it was: " << shotPath();
        fs::rename(shotPath(),
                   folder / ("window-shot-" + std::to_string(w) + "x" + std::to_string(h) + ".png"));
    }
    x.close(*window);
    EXPECT_EQ(probe.waitExit(10), 0);
}

TEST_F(WindowTest, KeysTypedInTheWindowArriveAsThePcKeyTexts) {
    if (!xsession::haveProgram("xdotool"))
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    auto probe = startProbe("320");
    auto window = x.waitForWindow(probe.pid, 10);
    ASSERT_TRUE(window);
    x.focus(*window);
    struct Case {
        const char* xdotool;
        std::string key;
    };
    const std::string nul(1, '\0');
    const std::vector<Case> cases = {
            {"a", "a"},
            {"shift+b", "B"},
            {"z", "z"},
            {"1", "1"},
            {"shift+1", "!"},
            {"space", " "},
            {"Return", "\r"},
            {"BackSpace", "\b"},
            {"Escape", "\x1b"},
            {"Tab", "\t"},
            {"shift+Tab", nul + "\x0f"},
            {"F1", nul + "\x3b"},
            {"F10", nul + "\x44"},
            {"alt+F5", nul + "\x6c"},
            {"alt+m", nul + "\x32"},
            {"ctrl+c", "\x03"},
            {"Up", nul + "\x48"},
            {"Down", nul + "\x50"},
            {"Left", nul + "\x4b"},
            {"Right", nul + "\x4d"},
            {"Home", nul + "\x47"},
            {"End", nul + "\x4f"},
            {"Prior", nul + "\x49"},
            {"Next", nul + "\x51"},
            {"Insert", nul + "\x52"},
            {"Delete", nul + "\x53"},
            {"KP_Home", nul + "\x47"},  // the keypad without Num Lock
            {"F11", ""},
            {"F11", ""},  // fullscreen and back: no key for the program
    };
    std::string sequence, expectedLog;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        sequence += std::string(" ") + c.xdotool;
        if (!c.key.empty()) expected.push_back(c.key);
    }
    type("key --delay 40" + sequence);
    // Typed while the program is busy: all wait, in order, more than the PC's 15.
    type("key p");
    type("type --delay 10 thequickbrownfox1234");
    expected.push_back("p");
    for (char c : std::string("thequickbrownfox1234")) expected.push_back(std::string(1, c));
    // Caps Lock changes letters and shows in the lock keys; Num Lock turns the keypad to digits.
    // The program reads the lock keys when it reads a key, which may be well after the key was
    // typed: so they stay on to the end.
    type("key --delay 40 Caps_Lock a shift+a Num_Lock KP_Home");
    for (std::string k : {"A", "a", "7"}) expected.push_back(k);
    type("key ctrl+q");
    expected.push_back("\x11");

    ASSERT_EQ(probe.waitExit(20), 0) << readText(folder / "stderr.txt");
    auto keys = tracedKeys();
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(keys[i], expected[i]) << "key " << i;

    auto log = lines(readText(folder / "keys.log"));
    auto lockFor = [&](std::size_t keyIndex) {
        return log.at(keyIndex + 1).substr(log.at(keyIndex + 1).find(' ') + 1);
    };
    std::size_t capsA = cases.size() - 2 + 21;  // two F11 cases gave no key; then p and 20 letters
    EXPECT_NE(lockFor(capsA).find("caps=1"), std::string::npos) << lockFor(capsA);
    EXPECT_EQ(lockFor(capsA + 2), "num=1 caps=1");
    EXPECT_EQ(lockFor(0), "num=0 caps=0");
}

// Both screenshot keys save the screen in ~/Pictures (no pictures folder of the desktop's is set
// for this HOME), and the window's title says where for a few seconds.
TEST_F(WindowTest, PrintScreenAndF12SaveTheScreenInPicturesAndTheTitleSaysWhere) {
    if (!xsession::haveProgram("xdotool"))
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    Image expected = headlessProbeScreen("640");
    auto env = windowEnv();
    env["HOME"] = (folder / "home").string();
    env.erase("XDG_CONFIG_HOME");
    auto probe =
            xsession::spawn(testsupport::programPath("window_probe").string(), {"640"}, folder.string(), env);
    auto window = x.waitForWindow(probe.pid, 10);
    ASSERT_TRUE(window);
    ASSERT_EQ(waitForPicture(*window, expected), 0);
    x.focus(*window);
    const fs::path pictures = folder / "home" / "Pictures";
    auto saved = [&] {
        std::vector<fs::path> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(pictures, error))
            if (entry.path().filename().string().starts_with("screen_")) found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    };
    auto waitForSaved = [&](std::size_t count) {
        for (int i = 0; i < 200 && saved().size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return saved();
    };
    type("key Print");
    ASSERT_EQ(waitForSaved(1).size(), 1u) << "PrintScreen saved no picture in " << pictures;
    const fs::path first = saved()[0];
    // screen_YYYY-MM-DD_HH-MM-SS.png
    EXPECT_EQ(first.filename().string().size(), std::string("screen_2024-01-31_12-00-00.png").size())
            << first;
    EXPECT_TRUE(first.filename().string().starts_with("screen_20") && first.extension() == ".png") << first;
    std::string title;
    for (int i = 0; i < 100 && title.find("Saved") == std::string::npos; ++i) {
        title = x.identity(*window).title;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(title, "Saved the screen as ~/Pictures/" + first.filename().string() + " - window_probe");
    type("key F12");
    EXPECT_EQ(waitForSaved(2).size(), 2u) << "F12 saved no picture";
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the files are written whole
    for (const fs::path& p : saved()) {
        Image image = readPng(p);
        EXPECT_EQ(image.width, 640) << p;
        EXPECT_EQ(image.height, 200) << p;
        EXPECT_TRUE(image.rgb == expected.rgb) << p;
    }
    // A few seconds later the title is the program's again.
    for (int i = 0; i < 200 && title != "window_probe"; ++i) {
        title = x.identity(*window).title;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(title, "window_probe");
    type("key ctrl+q");
    EXPECT_EQ(probe.waitExit(10), 0);
    // Only the program's own keys were traced: the screenshot keys are not.
    EXPECT_EQ(tracedKeys(), std::vector<std::string>{"\x11"});
}

TEST_F(WindowTest, ClosingTheWindowEndsTheProgramAtOnceAndCleanly) {
    auto probe = startProbe("320");
    auto window = x.waitForWindow(probe.pid, 10);
    ASSERT_TRUE(window);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    x.close(*window);
    EXPECT_EQ(probe.waitExit(5), 0);
    // The program's buffered file output reached the file, the trace ends with the exit, and
    // nothing was said on standard error.
    EXPECT_EQ(readText(folder / "keys.log"), "started\n");
    auto trace = lines(readText(folder / "trace.jsonl"));
    ASSERT_FALSE(trace.empty());
    EXPECT_NE(trace.back().find("\"op\":\"exit\",\"status\":0"), std::string::npos) << trace.back();
    EXPECT_EQ(readText(folder / "stderr.txt"), "");
}

// A window manager destroys the frame it put around a window as the window is hidden, while the
// program may still be asking about it: the X error that answers does not end the program (the
// console host among them, which would leave its session behind).
TEST_F(WindowTest, AnXErrorAboutAWindowThatHasGoneDoesNotEndTheProgram) {
    auto env = windowEnv();
    env["PC_HOST"] = "off";  // the probe's own window, in its own process
    auto probe = xsession::spawn(testsupport::programPath("window_probe").string(), {"x-error"},
                                 folder.string(), env);
    auto window = x.waitForWindow(probe.pid, 30);
    ASSERT_TRUE(window) << readText(folder / "stderr.txt");
    bool asked = false;
    for (auto start = std::chrono::steady_clock::now();
         !asked && std::chrono::steady_clock::now() - start < std::chrono::seconds(60);
         std::this_thread::sleep_for(std::chrono::milliseconds(50)))
        asked = readText(folder / "keys.log") == "started\nx-error\n";
    EXPECT_TRUE(asked) << readText(folder / "keys.log") << readText(folder / "stderr.txt");
    x.close(*window);
    EXPECT_EQ(probe.waitExit(30), 0) << readText(folder / "stderr.txt");
    EXPECT_EQ(readText(folder / "stderr.txt"), "");
}

TEST_F(WindowTest, TheQuizRunsInTheWindowShowingWhatTheHeadlessConsoleShows) {
    std::vector<fs::path> files;
    for (const char* name : {"POINTER", "CITY", "names.pic", "quiz.pic"})
        if (fs::exists(testsupport::dataPath(name))) files.push_back(testsupport::dataPath(name));
    // Until the pictures ship, stand-ins of the right form.
    for (const char* name : {"names.pic", "quiz.pic"}) {
        if (fs::exists(testsupport::dataPath(name))) continue;
        std::string picture = std::string("\xFD\x00\xB8\x00\x00\x00\x40", 7) + std::string(16384, '\x55');
        std::ofstream(folder / name, std::ios::binary) << picture;
    }
    testsupport::RunOptions options;
    options.files = files;
    options.folder = folder;
    options.env["PC_IDLE_LIMIT"] = "2";
    auto headless = runHeadless("quiz", options);
    // The screen where the quiz first waits for a key, or its last screen.
    ASSERT_TRUE(headless.status == 0 || headless.status == 3) << headless.errorOutput;
    Image expected = readPng(headless.snapDir / "final.png");
    ASSERT_GT(expected.width, 0);

    auto quiz = xsession::spawn(testsupport::programPath("quiz").string(), {}, folder.string(), windowEnv());
    auto window = x.waitForWindow(quiz.pid, 10);
    ASSERT_TRUE(window);
    EXPECT_EQ(waitForPicture(*window, expected, 20), 0);
    x.close(*window);
    EXPECT_EQ(quiz.waitExit(10), 0);
}

TEST_F(WindowTest, ClosingTheQuizWindowInTheMiddleOfAQuestionEndsItAtOnceAndCleanly) {
    if (!xsession::haveProgram("xdotool"))
        GTEST_SKIP() << "xdotool is not installed (Debian package xdotool)";
    std::vector<fs::path> files;
    for (const char* name : {"POINTER", "CITY", "names.pic", "quiz.pic"}) {
        if (!fs::exists(testsupport::dataPath(name))) GTEST_SKIP() << "no shipped " << name;
        fs::copy_file(testsupport::dataPath(name), folder / name);
    }
    auto quiz = xsession::spawn(testsupport::programPath("quiz").string(), {}, folder.string(), windowEnv());
    auto window = x.waitForWindow(quiz.pid, 10);
    ASSERT_TRUE(window);
    x.focus(*window);
    // One player, Ann, six questions, capitals, and the first question: while its countdown
    // runs, the program polls for the answer without waiting.
    type("type --delay 60 1Ann");
    type("key Return");
    type("type --delay 60 611k");
    // The question's frame, from (280, 0) to (638, 100) of the 640-pixel screen, is on: its left
    // side is lit all the way down (on the turn board only a few of those pixels are).
    const auto questionShown = [&] {
        const auto shot = x.shot(*window);
        if (!shot) return false;
        const Letterbox b = letterbox(shot->width, shot->height);
        for (int y = 0; y <= 100; ++y) {
            const std::uint8_t* p = shot->at(b.x + static_cast<int>(280.5 * b.width / 640),
                                             b.y + static_cast<int>((y + 0.5) * b.height / 200));
            if (p[0] < 128 || p[1] < 128 || p[2] < 128) return false;
        }
        return true;
    };
    bool shown = false;
    for (int i = 0; i < 600 && !(shown = questionShown()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(shown) << "the question did not come";
    x.close(*window);
    EXPECT_EQ(quiz.waitExit(5), 0);
    auto trace = lines(readText(folder / "trace.jsonl"));
    ASSERT_FALSE(trace.empty());
    std::vector<std::string> keys = tracedKeys();
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.back(), "k") << "the question was under way";
    EXPECT_NE(trace.back().find("\"op\":\"exit\",\"status\":0"), std::string::npos) << trace.back();
    EXPECT_EQ(readText(folder / "stderr.txt"), "");
}

}  // namespace
