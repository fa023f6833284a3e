// Asking the terminal what it can show, and the pictures sent to those that can.
#include "console/Console.h"
#include "console/ConsoleState.h"
#include "console/Picture.h"
#include "console/term/TerminalPictures.h"
#include "console/term/TerminalQuery.h"

#include <sixel/sixel.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>

using namespace console;
using namespace console::term;

// Feeds ready-made terminal replies to the parsers, and decodes the pictures made from a drawn
// screen, so no real terminal takes part. readAnswers is given a reply in one piece, while
// takeRepeatAnswers gathers into one RepeatProbe over several reads before repeatAnswers sums it
// up; in both, bytes that are no answer must come out again as typed keys. The picture tests share
// a headless console started once for the suite, draw the same scene before each test, and compare
// the decoded pixels with those the console itself reports.
TEST(TerminalQuery, ReadsWhatEachKindOfTerminalAnswers) {
    struct Case {
        const char* terminal;
        std::string answer;
        bool kitty, sixel, complete;
        // The size report gives the height first: ESC [6;20;10t stands for cells 10 wide and 20
        // high. Both stay 0 when no such report comes.
        int cellWidth, cellHeight;
    };
    // The device-attributes reply, the one ending in c, is what makes the answers complete: the
    // last case has kitty's OK but no such reply. Sixel shows as a 4 among the attributes, so
    // 63;1;2;4 has it and 62 alone does not.
    const std::vector<Case> cases = {
            {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c", true, false, true, 10, 20},
            {"xterm -ti vt340", "\x1b[6;16;8t\x1b[?63;1;2;4;6;9;15;16;22;28c", false, true, true, 8, 16},
            {"tmux", "\x1b[?1;2c", false, false, true, 0, 0},
            {"the Linux console", "\x1b[?6c", false, false, true, 0, 0},
            {"kitty protocol refused", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c", false, false, true, 0,
             0},
            {"not answered yet", "\x1b_Gi=31;OK\x1b\\", true, false, false, 0, 0},
    };
    for (const auto& c : cases) {
        std::string rest;
        TerminalAnswers a = readAnswers(c.answer, rest);
        EXPECT_EQ(a.kitty, c.kitty) << c.terminal;
        EXPECT_EQ(a.sixel, c.sixel) << c.terminal;
        EXPECT_EQ(a.complete, c.complete) << c.terminal;
        EXPECT_EQ(a.cellWidth, c.cellWidth) << c.terminal;
        EXPECT_EQ(a.cellHeight, c.cellHeight) << c.terminal;
        EXPECT_EQ(rest, "") << c.terminal;
    }
}

TEST(TerminalQuery, KeysTypedWhileAskingAreKeptInOrder) {
    std::string rest;
    // The attributes reply stands between two key sequences that also begin with ESC [, so taking
    // it out must neither swallow its neighbours nor change their order.
    TerminalAnswers a = readAnswers("q\x1b[A\x1b[?63;4c\x1b[15;3~", rest);
    EXPECT_TRUE(a.sixel);
    EXPECT_EQ(rest, "q\x1b[A\x1b[15;3~");
}

TEST(TerminalQuery, ReadsWhichCharactersTheTerminalRepeats) {
    struct Case {
        const char* terminal;
        std::vector<std::string> reads;  // the answers as they come, keys typed meanwhile among them
        bool complete, ascii, any;
        std::string keys, held;
    };
    // The first answer is for the shade, the second for the ASCII character. Column 2 means that
    // one character was shown, column 4 that three were; three wide shades end in column 7 (1 + 3
    // x 2), which counts as repeated too. With one answer still to come, both results stay false.
    const std::vector<Case> cases = {
            {"xterm", {"\x1b[1;4R\x1b[1;4R"}, true, true, true, "", ""},
            {"tmux 3.3", {"\x1b[1;2R\x1b[1;4R"}, true, true, false, "", ""},
            {"no REP at all", {"\x1b[1;2R\x1b[1;2R"}, true, false, false, "", ""},
            {"a wide shade", {"\x1b[1;7R\x1b[1;4R"}, true, true, true, "", ""},
            {"keys among the answers",
             {"a\x1b[1;4R\x1b[15;3~\x1b[1;4R\x1b[A"},
             true,
             true,
             true,
             "a\x1b[15;3~\x1b[A",
             ""},
            {"an answer cut between two reads", {"\x1b[1;4R\x1b[1;", "4Rb"}, true, true, true, "b", ""},
            {"cut after its Esc", {"x\x1b", "[1;4R\x1b", "[1;4R"}, true, true, true, "x", ""},
            {"one answer so far", {"\x1b[1;4R\x1b[1;"}, false, false, false, "", "\x1b[1;"},
            {"a lone Esc is held, for it may begin an answer",
             {"\x1b[1;4R\x1b"},
             false,
             false,
             false,
             "",
             "\x1b"},
            {"keys after both answers are no answers",
             {"\x1b[1;4R\x1b[1;4R\x1b[1;2R"},
             true,
             true,
             true,
             "\x1b[1;2R",
             ""},
            {"no answer", {""}, false, false, false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.terminal);
        RepeatProbe probe;
        std::string keys;
        // The same probe goes through all reads of a case, since the start of an answer cut off at
        // the end of one read has to wait in it for the next.
        for (const std::string& bytes : c.reads) takeRepeatAnswers(probe, bytes, keys);
        RepeatAnswers a = repeatAnswers(probe);
        EXPECT_EQ(a.complete, c.complete);
        EXPECT_EQ(a.ascii, c.ascii);
        EXPECT_EQ(a.any, c.any);
        EXPECT_EQ(keys, c.keys);
        EXPECT_EQ(probe.held, c.held);
        // Once no more answers are awaited, the held bytes must follow the keys already handed
        // out, or a lone Esc would be lost.
        releaseHeld(probe, keys);
        EXPECT_EQ(keys, c.keys + c.held) << "what was held back is typed after all";
    }
}

namespace {

class TerminalPictures : public testing::Test {
protected:
    // The variables are set before start, so that they are in place when the console comes up. The
    // suite shares that one console.
    static void SetUpTestSuite() {
        setenv("PC_CONSOLE", "headless", 1);
        setenv("PC_IDLE_LIMIT", "1e9", 1);
        start("term_tests");
    }
    void SetUp() override {
        state().started = true;
        setMode(Mode::Graphics320);
        clearScreen();
        fillBox(10, 10, 100, 60, 1);
        drawLine(0, 199, 319, 0, 2);
        setCursor(20, 3);
        print("Sixel");
    }
};

// Gathers six bits per digit and gives out a byte as soon as eight are there. For "TWFu", T (19)
// and W (22) make 12 bits, whose upper eight are 77, "M"; the four left over begin the next byte.
// Padding and characters outside the alphabet are passed over.
std::string unbase64(const std::string& text) {
    std::string out;
    int bits = 0, value = 0;
    for (char c : text) {
        const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
        const char* at = std::strchr(digits, c);
        if (c == '=' || !at) continue;
        value = (value << 6) | static_cast<int>(at - digits);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    return out;
}

}  // namespace

TEST_F(TerminalPictures, KittyPicturesCarryTheScreenInItsOwnPixels) {
    std::string out = kittyPicture(state(), 7, 80, 25);
    std::map<std::string, std::string> keys;
    std::string payload;
    bool last = false;
    // The picture comes as a row of escape sequences, each with control keys, a semicolon and a
    // piece of the base64 text. The pieces are joined before decoding, and each sequence must
    // begin exactly where the last one ended.
    for (std::size_t at = 0; at < out.size();) {
        ASSERT_EQ(out.compare(at, 3, "\x1b_G"), 0);
        std::size_t semicolon = out.find(';', at), end = out.find("\x1b\\", at);
        std::string control = out.substr(at + 3, semicolon - at - 3);
        for (std::size_t p = 0; p < control.size();) {
            std::size_t comma = control.find(',', p);
            if (comma == std::string::npos) comma = control.size();
            std::string kv = control.substr(p, comma - p);
            // The map outlives the loop: a key given only in an early piece is still there for the
            // checks below, while m takes the value of the latest piece that names it.
            keys[kv.substr(0, kv.find('='))] = kv.substr(kv.find('=') + 1);
            p = comma + 1;
        }
        // The kitty protocol allows at most 4096 bytes of base64 in one piece.
        ASSERT_LE(end - semicolon - 1, 4096u);
        payload += out.substr(semicolon + 1, end - semicolon - 1);
        last = keys["m"] == "0";
        at = end + 2;
    }
    EXPECT_TRUE(last);
    EXPECT_EQ(keys["s"], "320");
    EXPECT_EQ(keys["v"], "200");
    EXPECT_EQ(keys["c"], "80");
    EXPECT_EQ(keys["r"], "25");
    EXPECT_EQ(keys["i"], "7");
    EXPECT_EQ(keys["f"], "24");
    EXPECT_EQ(keys["o"], "z");
    std::string packed = unbase64(payload);
    std::vector<std::uint8_t> rgb(320 * 200 * 3);
    uLongf size = rgb.size();
    // size goes in as the room in the buffer and comes back as the bytes unpacked, so the check
    // after it also catches a picture that is too short.
    ASSERT_EQ(uncompress(rgb.data(), &size, reinterpret_cast<const Bytef*>(packed.data()), packed.size()),
              Z_OK);
    EXPECT_EQ(size, rgb.size());
    EXPECT_TRUE(rgb == graphicsRgb(state()));
}

TEST_F(TerminalPictures, SixelPicturesAreTheScreenScaledToTheCells) {
    std::string out = sixelPicture(state(), 800, 480);  // 80 x 24 cells of 10 x 20 pixels
    ASSERT_FALSE(out.empty());
    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int width = 0, height = 0, colours = 0;
    ASSERT_TRUE(SIXEL_SUCCEEDED(sixel_decode_raw(reinterpret_cast<unsigned char*>(out.data()),
                                                 static_cast<int>(out.size()), &pixels, &width, &height,
                                                 &palette, &colours, nullptr)));
    ASSERT_EQ(width, 800);
    ASSERT_EQ(height, 480);
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The decoder gives one palette index per pixel and three bytes per palette entry.
            const unsigned char* p = palette + 3 * pixels[y * width + x];
            // Whole-number division picks the source pixel: across, 0 to 2 come from 0, 3 and 4
            // from 1, and 799 from 319; down, 479 comes from 199.
            Rgb want = graphicsColour(Mode::Graphics320, videoPixel(state().video, Mode::Graphics320,
                                                                    x * 320 / 800, y * 200 / 480));
            // Sixel gives colours in whole percent: 0x55 comes back as 84.
            if (std::abs(p[0] - want.r) > 3 || std::abs(p[1] - want.g) > 3 || std::abs(p[2] - want.b) > 3)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0);
    // The decoder allocated both buffers, and the caller has to free them.
    free(pixels);
    free(palette);
}
