// The headless console as tests drive it: key scripts, waits, snapshots, the trace, the idle
// limit, and picture files.
#include "console/ConsoleState.h"
#include "console/Picture.h"
#include "console/Trace.h"
#include "tests/support/FullDisk.h"
#include "tests/support/HeadlessRun.h"
#include "tests/support/InProcess.h"
#include "tests/support/PngRead.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using testsupport::runHeadless;
using testsupport::RunOptions;
using testsupport::traceField;

namespace {

fs::path fixture(const std::string& name) { return fs::path(FIXTURES_DIR) / name; }

TEST(Headless, TraceRecordsEveryConsoleEvent) {
    // The script's three keys give the three key events counted below. The argument 320 picks the
    // mode, which the first trace line records.
    auto r = runHeadless("console_demo", {.keys = "a<F5><Esc>", .arguments = {"320"}});
    ASSERT_EQ(r.status, 0) << r.errorOutput;
    ASSERT_FALSE(r.trace.empty());
    EXPECT_EQ(traceField(r.trace.front(), "op"), "mode");
    EXPECT_EQ(traceField(r.trace.front(), "mode"), "Graphics320");
    auto fills = r.events("fill");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(traceField(fills[0], "x1"), "40");
    EXPECT_EQ(traceField(fills[0], "colour"), "2");
    ASSERT_EQ(r.events("flood").size(), 1u);
    EXPECT_EQ(traceField(r.events("flood")[0], "border"), "3");
    auto keys = r.events("key");
    // ASSERT stops the test here, so the indexing below cannot run past a list that came out too
    // short.
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(traceField(keys[0], "key"), "a");
    // An extended key is a NUL followed by one character, here "?" for F5. The string is built in
    // two parts because a NUL inside a literal would end it.
    EXPECT_EQ(traceField(keys[1], "key"), std::string(1, '\0') + "?");
    auto prints = r.events("print");
    ASSERT_GE(prints.size(), 2u);
    EXPECT_EQ(traceField(prints[0], "text"), "Known screen");
    EXPECT_EQ(traceField(prints[0], "row"), "2");
    EXPECT_EQ(traceField(prints[0], "col"), "3");
    EXPECT_EQ(traceField(r.trace.back(), "op"), "exit");
    EXPECT_EQ(traceField(r.trace.back(), "status"), "0");
    // Time only moves forward.
    double last = 0;
    // Events may share a time, so equal values pass. Only a step backwards fails, and the
    // offending line is printed.
    for (const auto& line : r.trace) {
        double t = std::stod(traceField(line, "t"));
        ASSERT_GE(t, last) << line;
        last = t;
    }
}

// The trace is streamed: a write that fails is said once, by name, and ends the trace.
TEST(Headless, ATraceThatCannotBeWrittenIsNamedOnce) {
    testsupport::startHeadlessConsole();
    const fs::path folder = testsupport::scratchFolder();
    // The scratch folder is there but its subfolder "none" is not, so this failure already shows
    // when the file is opened.
    EXPECT_EQ(console::trace::open(folder.string() + "/none/trace.jsonl", false).error(),
              folder.string() + "/none/trace.jsonl: cannot be written (No such file or directory)");
    // /dev/full opens like any file and refuses the data written to it for lack of space. That
    // puts the failure after a successful open, in the middle of the stream. Systems without the
    // device skip the rest.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(console::trace::open("/dev/full", false));
    testing::internal::CaptureStderr();
    // The failure need not show at the first event, so events are sent until the trace turns
    // itself off. The bound of 10000 ends the loop if that never happens.
    for (int i = 0; i < 10000 && console::trace::enabled(); ++i) console::trace::event("line", {{"x1", 1LL}});
    // Neither an event after the failure nor the close may add a second message: the captured
    // error output is compared whole.
    console::trace::event("line", {{"x1", 2LL}});
    console::trace::close();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "trace file /dev/full: cannot be written (no space left on the disk)\n");
    EXPECT_FALSE(console::trace::enabled());
}

TEST(Headless, SnapshotMatchesTheKnownDrawingPixelForPixel) {
    // Each mode has its own fixture, known320.png or known640.png. Both modes are 200 rows high
    // and differ in width.
    for (std::string mode : {"320", "640"}) {
        auto r = runHeadless("console_demo", {.keys = "<snap:known><Esc>", .arguments = {mode}});
        ASSERT_EQ(r.status, 0) << r.errorOutput;
        auto got = testsupport::readPng((r.snapDir / "known.png").string());
        auto want = testsupport::readPng(fixture("known" + mode + ".png").string());
        // Both pictures must hold pixels before they are compared, since two empty ones would
        // count as equal.
        ASSERT_FALSE(got.rgb.empty());
        ASSERT_FALSE(want.rgb.empty()) << "fixture known" << mode << ".png";
        EXPECT_EQ(got.width, mode == "320" ? 320 : 640);
        EXPECT_EQ(got.height, 200);
        // The comparison sits inside EXPECT_TRUE so that a mismatch prints the mode and not the
        // full pixel lists, which are 192000 bytes each for the 320 mode.
        EXPECT_TRUE(got.rgb == want.rgb) << "mode " << mode;
        // The script asks only for "known". The picture "final" comes from the end of the run.
        EXPECT_TRUE(fs::exists(r.snapDir / "final.png"));
    }
}

TEST(Headless, TextSnapshotIs25LinesOf80CharactersInUtf8) {
    auto r = runHeadless("console_demo", {.keys = "xy<Esc>", .arguments = {"text"}});
    ASSERT_EQ(r.status, 0) << r.errorOutput;
    std::string text = r.snapshotText("final");
    std::vector<std::string> lines;
    // Only text ended by a line feed becomes a line, so the count of 25 also shows that the last
    // row has its line feed. Anything after the last one would be left out.
    for (std::size_t at = 0, nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(text.substr(at, nl - at));
    ASSERT_EQ(lines.size(), 25u);
    // The frame and shade characters take three bytes each in UTF-8, so this row is compared from
    // its start as bytes and not cut by column.
    EXPECT_TRUE(lines[0].starts_with("╔══╗ Known screen ░▒▓█   ")) << lines[0];
    // Here a byte is a column, because the start of this row is plain ASCII.
    EXPECT_EQ(lines[2].substr(0, 10), "  Keys:xy ");
    // From position 69 to the end there must be exactly these 11 characters, and 69 + 11 = 80: the
    // blanks that end a row are kept, not trimmed.
    EXPECT_EQ(lines[24].substr(69), "row 25     ");
}

// A picture or snapshot is written whole or not at all: a failed write names the file and leaves
// the one there before as it was, with no temporary beside it.
TEST(Headless, PicturesAndSnapshotsAreWrittenWholeOrNotAtAll) {
    const fs::path folder = testsupport::scratchFolder();
    // Three bytes for each pixel: 320 * 200 * 3 = 192000, the number the message for a wrong pixel
    // count names below.
    const std::vector<std::uint8_t> grey(320 * 200 * 3, 0x80);
    const std::string png = (folder / "shot.png").string();
    ASSERT_EQ(console::writePng(png, 320, 200, grey).error(), "");
    const std::string before = testsupport::readFile(png);
    // White has the same size as the grey picture but other pixels, so a file replaced by mistake
    // would show in the comparisons below.
    const std::vector<std::uint8_t> white(320 * 200 * 3, 0xFF);

    // With files limited to 100 bytes the write starts and then fails partway, which is the case
    // that could leave half a picture behind.
    EXPECT_EQ(testsupport::errorWithFilesLimitedTo(100,
                                                   [&] { return console::writePng(png, 320, 200, white); }),
              png + ": cannot be written (File too large)");
    EXPECT_EQ(console::writePng(png, 320, 200, {1, 2, 3}).error(),
              png + ": a 320x200 picture needs 192000 bytes of pixels, not 3");
    // Compared after both failures, the refused write and the wrong pixel count: the bytes are the
    // old ones, and they still read as the grey picture.
    EXPECT_EQ(testsupport::readFile(png), before);
    EXPECT_EQ(testsupport::readPng(png).rgb, grey);

    testsupport::resetScreen(console::Mode::Text80);
    console::print("on a full disk");
    // A folder now holds the very name the snapshot needs, so the text file cannot take its place.
    fs::create_directory(folder / "final.txt");
    EXPECT_EQ(console::writeSnapshot(console::state(), folder.string(), "final").error(),
              (folder / "final.txt").string() + ": is a folder, not a file");
    // The stream is a temporary that closes at the end of this statement, so the old text is on
    // disk before the snapshot tries to replace it.
    std::ofstream(folder / "mid.txt") << "old screen";
    // The helper is given a function returning a Status, so the lambda passes on the error of
    // writeSnapshot and drops its value. The limit of 10 bytes is far below the 2000 characters of
    // a text screen.
    const std::string error = testsupport::errorWithFilesLimitedTo(10, [&]() -> console::Status {
        if (auto written = console::writeSnapshot(console::state(), folder.string(), "mid"); !written)
            return console::fail(written.error());
        return {};
    });
    EXPECT_EQ(error, (folder / "mid.txt").string() + ": cannot be written (File too large)");
    EXPECT_EQ(testsupport::readFile(folder / "mid.txt"), "old screen");
    // The three entries are shot.png, the folder final.txt and mid.txt. A temporary left by one of
    // the failed writes would be a fourth.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 3);
}

TEST(Headless, AWaitHoldsBackTheNextKeyAndTheSnapshotComesAtTheNextPoll) {
    auto r = runHeadless("console_demo", {.keys = "ab<wait:5><snap:mid>c<Esc>", .arguments = {"text"}});
    ASSERT_EQ(r.status, 0) << r.errorOutput;
    auto keys = r.events("key");
    // The keys are a, b, c and Esc. The wait and the snapshot are steps of the script but leave no
    // key event.
    ASSERT_EQ(keys.size(), 4u);
    double b = std::stod(traceField(keys[1], "t")), c = std::stod(traceField(keys[2], "t"));
    // The gap between b and c on the trace's own times is the 5 seconds of the wait, with up to a
    // tenth of a second allowed on top.
    EXPECT_GE(c - b, 5.0);
    EXPECT_LT(c - b, 5.1);
    // The blank after "ab" matters: had the snapshot been taken after c, the row would read
    // "Keys:abc".
    EXPECT_NE(r.snapshotText("mid").find("Keys:ab "), std::string::npos);
}

TEST(Headless, ProgramEndsWhenTheKeysRunOut) {
    // The script has no Esc, so the program goes on asking for keys after "a" until the idle limit
    // of 3 seconds ends it.
    auto r = runHeadless("console_demo",
                         {.keys = "a", .env = {{"PC_IDLE_LIMIT", "3"}}, .arguments = {"text"}});
    // The status 3 is not the limit's value: the handover test below sets a limit of 1 and expects
    // 3 as well.
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.errorOutput.find("no more keys"), std::string::npos);
    // The last trace line carries the time of the end, which must lie just past the limit of 3
    // seconds.
    double end = std::stod(traceField(r.trace.back(), "t"));
    EXPECT_GT(end, 3.0);
    EXPECT_LT(end, 3.5);
    // The final snapshot is written for this end too, not only when the program leaves by itself.
    EXPECT_TRUE(fs::exists(r.snapDir / "final.txt"));
}

// A key script handed over by the program before (as through a launch batch, where programs
// follow one another) is passed on: the keys left unread stay in it for the next program, it
// goes when none is left, and a missing one means that no key is left.
TEST(Headless, AHandedOverKeyScriptPassesTheUnreadKeysOnAndGoesWhenNoneIsLeft) {
    // The text in left is compared only when leftInFile is true. Otherwise the file itself must be
    // gone.
    struct Case {
        const char* keys;
        bool leftInFile;
        const char* left;
    };
    // The program ends at Esc. In the first case "cd<Enter>" is still unread and must be found in
    // the file in key-script notation; in the second nothing follows Esc, so the file goes.
    for (const Case& c : {Case{"ab<Esc>cd<Enter>", true, "cd<Enter>"}, Case{"ab<Esc>", false, ""}}) {
        // Each case names its folder, so the test knows where to look for keys.txt once the
        // program has ended.
        const fs::path folder = testsupport::scratchFolder();
        auto r = runHeadless("console_demo", {.keys = c.keys,
                                              .env = {{"PC_KEYS_HANDOVER", "1"}, {"PC_IDLE_LIMIT", "1"}},
                                              .folder = folder,
                                              .arguments = {"text"}});
        EXPECT_EQ(r.status, 0) << c.keys << ": " << r.errorOutput;
        EXPECT_EQ(fs::exists(folder / "keys.txt"), c.leftInFile) << c.keys;
        if (c.leftInFile) {
            EXPECT_EQ(testsupport::readFile(folder / "keys.txt"), c.left);
        }
    }
    const fs::path folder = testsupport::scratchFolder();
    // PC_KEYS names a file that was never made. Under a handover this is no error about the file:
    // the program runs without keys until the idle limit ends it with status 3.
    auto none = runHeadless("console_demo", {.env = {{"PC_KEYS", (folder / "gone.txt").string()},
                                                     {"PC_KEYS_HANDOVER", "1"},
                                                     {"PC_IDLE_LIMIT", "1"}},
                                             .folder = folder,
                                             .arguments = {"text"}});
    EXPECT_EQ(none.status, 3) << none.errorOutput;
    EXPECT_EQ(none.errorOutput, "console_demo: no more keys\n");
}

// A setting that cannot be used is named with what is wrong; one the program can do without
// (the trace) is named and the program goes on.
TEST(Headless, SettingsThatCannotBeUsedAreNamed) {
    struct Case {
        const char* name;
        const char* value;
        int status;
        const char* message;
    };
    // The first two settings stop the program with status 2. The trace that cannot be opened is
    // only reported, and the run still ends with 0.
    const Case cases[] = {
            {"PC_CLOCK", "yesterday", 2,
             "console_demo: PC_CLOCK=\"yesterday\" is not \"YYYY-MM-DD HH:MM:SS\"\n"},
            {"PC_CONSOLE", "paper", 2, "console_demo: PC_CONSOLE=paper is not one of headless, sdl, term\n"},
            {"PC_TRACE", "/nonexistent/trace.jsonl", 0,
             "console_demo: trace file /nonexistent/trace.jsonl: cannot be written (No such file or "
             "directory)\n"},
    };
    for (const Case& c : cases) {
        // The Esc lets a run that does start end normally. The whole error output is compared, so
        // a second message would fail the test.
        auto r = runHeadless("console_demo",
                             {.keys = "<Esc>", .env = {{c.name, c.value}}, .arguments = {"text"}});
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.errorOutput, c.message) << c.name;
    }
}

TEST(Headless, ClockAndLockKeysComeFromTheSettings) {
    testsupport::startHeadlessConsole();
    // The date text puts the month before the day, then the year with four digits.
    EXPECT_EQ(console::dateText(), "03-04-2026");
    EXPECT_FALSE(console::lockKeys().numLock);
}

// Picture files: the header, a payload in display-memory layout, and what BASIC writes after it.
std::vector<std::uint8_t> pictureBytes(std::size_t statedLength, std::size_t actualLength,
                                       std::uint8_t fill) {
    // The header is 7 bytes and ends with the stated length, low byte first: 20000 is 0x4E20,
    // stored as 0x20, 0x4E. Two bytes hold lengths up to 65535.
    std::vector<std::uint8_t> b = {0xFD,
                                   0x00,
                                   0xB8,
                                   0x00,
                                   0x00,
                                   static_cast<std::uint8_t>(statedLength & 0xFF),
                                   static_cast<std::uint8_t>(statedLength >> 8)};
    // The fill goes only into the bytes added after the header. An actual length below the stated
    // one gives a file that is cut short.
    b.resize(7 + actualLength, fill);
    return b;
}

fs::path writeTemp(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    fs::path p = testsupport::scratchFolder() / name;
    // The stream is a temporary, closed at the end of the statement, so the file is complete when
    // its path is returned. Binary mode keeps the bytes as they are.
    std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p;
}

TEST(Pictures, LoadCopiesThePayloadIntoDisplayMemory) {
    testsupport::resetScreen(console::Mode::Graphics640);
    // The payload of 20000 bytes is longer than the 16384 of display memory, and one more byte
    // follows it. Neither may disturb the load.
    auto bytes = pictureBytes(20000, 20000, 0xAA);
    bytes.push_back(0x1A);
    console::loadPicture(writeTemp("long.pic", bytes).string());  // only the screen's part is used
    // In this mode a pixel is one bit, the highest bit leftmost. 0xAA is 10101010, so even columns
    // are lit and odd ones dark, from the first pixel of the screen to the last.
    EXPECT_EQ(console::pixel(0, 0), 1);
    EXPECT_EQ(console::pixel(1, 0), 0);
    EXPECT_EQ(console::pixel(639, 199), 0);
    EXPECT_EQ(console::pixel(638, 199), 1);
}

TEST(Pictures, SaveThenLoadGivesTheSameScreen) {
    testsupport::resetScreen(console::Mode::Graphics320);
    // The line runs from corner to corner, so it puts pixels on even and odd rows alike, which
    // display memory keeps in separate halves.
    console::drawLine(0, 0, 319, 199, 2);
    console::fillBox(10, 10, 40, 30, 1);
    auto before = console::state().video;
    fs::path p = testsupport::scratchFolder() / "round.pic";
    console::savePicture(p.string());
    // The reset between saving and loading means the drawing can only come back from the file.
    testsupport::resetScreen(console::Mode::Graphics320);
    console::loadPicture(p.string());
    EXPECT_EQ(console::state().video, before);
}

TEST(Pictures, RealFilesSavedByBasicLoad) {
    fs::path dir = testsupport::sharedFixture("bsave");
    if (!fs::exists(dir / "BLOAD-SCREEN1.BSV")) GTEST_SKIP() << "no outside picture files in " << dir;
    testsupport::resetScreen(console::Mode::Graphics320);
    console::loadPicture((dir / "BLOAD-SCREEN1.BSV").string());
    long even = 0, odd = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) (y % 2 ? odd : even) += console::pixel(x, y) != 0;
    EXPECT_GT(even, 500);  // an 8000-byte image holds the even rows only
    EXPECT_EQ(odd, 0);
    // Without this reset, pixels of the first picture could be counted as pixels of the second.
    testsupport::resetScreen(console::Mode::Graphics320);
    console::loadPicture((dir / "DRAW_angle-DRAWING.BSV").string());  // states 32767 bytes
    long lit = 0;
    for (int y = 0; y < 200; ++y) lit += console::pixel(160, y) != 0;
    EXPECT_GT(lit, 0);
}

TEST(PicturesDeathTest, MissingOrTruncatedFilesStopWithAMessageNamingTheFile) {
    testsupport::startHeadlessConsole();
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program. The
    // text is a pattern looked for in the child's error output.
    EXPECT_EXIT(console::loadPicture("/nonexistent/names.pic"), ::testing::ExitedWithCode(1), "names.pic");
    // Three bytes cannot hold the 7-byte header, so the load stops before there is a length to
    // read.
    fs::path shortHeader = writeTemp("short.pic", {0xFD, 0, 0});
    EXPECT_EXIT(console::loadPicture(shortHeader.string()), ::testing::ExitedWithCode(1),
                "short.pic is too short");
    // The header is whole and states 16384 bytes, but only 100 follow.
    fs::path truncated = writeTemp("cut.pic", pictureBytes(16384, 100, 0));
    EXPECT_EXIT(console::loadPicture(truncated.string()), ::testing::ExitedWithCode(1),
                "cut.pic is truncated");
}

// The console a program starts on: one PC_CONSOLE does not know is named, and a window that
// cannot open (here under the console host, which hands the program over to open its own) says why.
TEST(ConsoleStart, AConsoleThatCannotStartIsNamedInTheMessage) {
    auto unknown = runHeadless("console_demo", {.env = {{"PC_CONSOLE", "bogus"}}, .arguments = {"text"}});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.errorOutput, "console_demo: PC_CONSOLE=bogus is not one of headless, sdl, term\n");
    // The x11 driver with an empty DISPLAY has no screen to connect to, so the window fails to
    // open even on a machine with a desktop.
    auto window = runHeadless("console_demo",
                              {.env = {{"PC_CONSOLE", "sdl"}, {"DISPLAY", ""}, {"SDL_VIDEODRIVER", "x11"}},
                               .arguments = {"text"}});
    EXPECT_EQ(window.status, 2);
    // rfind with position 0 finds the text only at the very start. What follows is the reason
    // given for the failure, which is left open here.
    EXPECT_EQ(window.errorOutput.rfind("console_demo: PC_CONSOLE=sdl: ", 0), 0U) << window.errorOutput;
}

}  // namespace
