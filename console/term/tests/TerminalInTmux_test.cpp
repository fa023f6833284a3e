// The terminal backend with tmux as the real terminal: screens read back, keys sent by name and as
// the bytes other terminals send, resizing, and the terminal given back on every way out.
#include "tests/support/TmuxTerminal.h"

#include "console/Cp437.h"
#include "console/Keys.h"
#include "console/Picture.h"
#include "console/term/TermColours.h"
#include "tests/support/HeadlessRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <map>
#include <sstream>

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

// Runs the demo program, and at the end the quiz, inside tmux and judges them from outside: by the
// captured screen, the raw bytes sent, the key trace and the terminal settings. A test starts a
// command through the fixture, waits for a text that shows the program is ready, sends keys, bytes
// or signals, and waits again before it compares, since the program runs on its own time. The
// fixture's scratch folder is the working folder of the commands, and small files in it pass
// process ids, settings and go-ahead signs between the shell scripts and the test.
fs::path scratch() { return testsupport::scratchFolder(); }

using testsupport::readFile;
std::vector<std::string> lines(const std::string& text) { return testsupport::splitLines(text); }

// For rows whose blanks on the right do not matter; blanks on the left stay, since they show where
// the screen is placed.
std::string rtrim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Builds a shell command, not an argument list, so that tests can put it into longer scripts. The
// settings are NAME=value words for env and come after PC_CONSOLE=term; the program's path is
// quoted, the settings and arguments are not.
std::string demo(const std::string& settings = "", const std::string& arguments = "") {
    return "env PC_CONSOLE=term " + settings + " " + shellQuote(programPath("termdemo").string()) + " " +
           arguments;
}

// The keys a run read, from its trace.
std::vector<std::string> keysRead(const fs::path& trace) {
    std::vector<std::string> names;
    for (const auto& line : lines(readFile(trace))) {
        if (line.find("\"op\":\"key\"") == std::string::npos) continue;
        // The 7 is the length of "key":" with its quotes, so that at points to the first character
        // of the value.
        auto at = line.find("\"key\":\"") + 7;
        std::string key;
        for (std::size_t i = at; i < line.size() && line[i] != '"'; ++i) {
            if (line[i] == '\\' && line[i + 1] == 'u') {
                key += static_cast<char>(std::stoi(line.substr(i + 2, 4), nullptr, 16));
                i += 5;
            } else if (line[i] == '\\') {
                // For an escaped quote or backslash the character after the backslash is taken as
                // it is. Stepping over it here also keeps an escaped quote from ending the value.
                key += line[++i];
            } else {
                key += line[i];
            }
        }
        names.push_back(console::keys::nameForKeyText(key));
    }
    return names;
}

class TerminalInTmux : public testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves out the test's body, but TearDown still runs; folder is then empty,
        // which is why TearDown asks before removing it.
        if (!tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        folder = scratch();
    }
    void TearDown() override {
        // The terminal goes first, as its commands work in the folder that is removed next.
        terminal.reset();
        if (!folder.empty()) fs::remove_all(folder);
    }
    void start(const std::string& command, int columns = 80, int rows = 25) {
        // The old terminal is ended before the new one is made. With the assignment alone, the new
        // one would be built while the old one still ran in the same folder.
        terminal.reset();
        terminal = std::make_unique<TmuxTerminal>(command, folder, columns, rows);
    }
    // Asks tmux until it reports the pane's command as finished. This fits only commands that end
    // with the program; scripts that go on with a sleep need another sign.
    bool ended() {
        return eventually([&] { return terminal->format("#{pane_dead}") == "1"; });
    }
    fs::path folder;
    std::unique_ptr<TmuxTerminal> terminal;
};

// --- Screens ---------------------------------------------------------------------------------------

// One cell of a captured pane: its character and colours as tmux reports them.
struct Cell {
    // Colours are kept as text: "default", "ansi:" with the SGR number, "256:" with the palette
    // index, or "rgb:" with three values. expectedColour writes the same forms, so a plain
    // comparison also tells whether the right kind of colour was sent.
    std::string character, fg, bg;
};

// Walks through each captured line, letting SGR sequences change the current colours and giving
// each character a cell with the colours in force at that point. A cell is one character, not one
// column, so the index equals the column only where characters are one column wide.
std::vector<std::vector<Cell>> parseColours(const std::string& captured) {
    std::vector<std::vector<Cell>> rows;
    std::string fg = "default", bg = "default";  // tmux carries them over line ends
    for (const auto& line : lines(captured)) {
        std::vector<Cell> row;
        for (std::size_t i = 0; i < line.size();) {
            if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
                std::size_t end = line.find('m', i);
                std::vector<int> p;
                std::stringstream params(line.substr(i + 2, end - i - 2));
                // A parameter left empty counts as 0, so ESC [;31m resets before it sets red.
                for (std::string n; std::getline(params, n, ';');) p.push_back(n.empty() ? 0 : std::stoi(n));
                // ESC [m has no parameters at all and means a reset, the same as ESC [0m.
                if (p.empty()) p.push_back(0);
                for (std::size_t k = 0; k < p.size(); ++k) {
                    int v = p[k];
                    // Reads the parameters that belong to 38 or 48 and moves k past them, so that
                    // they are not taken for codes of their own. 38;5;196 gives "256:196" and
                    // skips two; 38;2;85;85;255 gives "rgb:85,85,255" and skips four.
                    auto extended = [&](std::string& to) {
                        if (p[k + 1] == 5) {
                            to = "256:" + std::to_string(p[k + 2]);
                            k += 2;
                        } else {
                            to = "rgb:" + std::to_string(p[k + 2]) + "," + std::to_string(p[k + 3]) + "," +
                                 std::to_string(p[k + 4]);
                            k += 4;
                        }
                    };
                    // Foreground and background change independently, and one sequence may set
                    // both: 0;34;103 resets, then leaves "ansi:34" on "ansi:103". Codes not named
                    // here, such as bold, leave the colours alone.
                    if (v == 0)
                        fg = bg = "default";
                    else if (v == 38)
                        extended(fg);
                    else if (v == 48)
                        extended(bg);
                    else if (v == 39)
                        fg = "default";
                    else if (v == 49)
                        bg = "default";
                    else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97))
                        fg = "ansi:" + std::to_string(v);
                    else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107))
                        bg = "ansi:" + std::to_string(v);
                }
                i = end + 1;
                continue;
            }
            std::size_t n = 1;
            // The first byte of a UTF-8 character tells its length: the light shade begins with
            // 0xE2 and takes three bytes, a letter takes one. The cast matters because char may be
            // signed, and 0xE2 would then compare as negative.
            auto lead = static_cast<unsigned char>(line[i]);
            if (lead >= 0xF0)
                n = 4;
            else if (lead >= 0xE0)
                n = 3;
            else if (lead >= 0xC0)
                n = 2;
            row.push_back({line.substr(i, n), fg, bg});
            i += n;
        }
        rows.push_back(row);
    }
    return rows;
}

// Gives the colour a cell should have for a PC colour number from 0 to 15, in the form
// parseColours produces. The depth decides whether that is the exact RGB value, the nearest entry
// of the 256 or one of the 16 ANSI colours.
std::string expectedColour(console::term::ColourDepth depth, int pc, bool background) {
    using console::term::ColourDepth;
    if (depth == ColourDepth::direct24) {
        auto c = console::textColour(pc);
        return "rgb:" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }
    if (depth == ColourDepth::palette256)
        return "256:" + std::to_string(console::term::nearestPaletteEntry(pc));
    // The PC has blue in bit 0 and red in bit 2, ANSI the other way round, so those two bits
    // change places and green stays. PC 1 (blue) becomes 4, PC 4 (red) becomes 1, and PC 14
    // (yellow) becomes 3 with its bright bit left for the next line.
    int ansi = (pc & 2) | ((pc & 1) << 2) | ((pc & 4) >> 2);
    // Bit 3 chooses the bright range: yellow, 14, is 90 + 3 = 93 as a foreground, and blue, 1, is
    // 40 + 4 = 44 as a background.
    return "ansi:" + std::to_string((background ? (pc & 8 ? 100 : 40) : (pc & 8 ? 90 : 30)) + ansi);
}

TEST_F(TerminalInTmux, ShowsEveryCharacterAndEveryColourPairInEachColourDepth) {
    struct Depth {
        const char* settings;
        console::term::ColourDepth depth;
    };
    for (Depth d : {Depth{"COLORTERM=truecolor", console::term::ColourDepth::direct24},
                    Depth{"COLORTERM= TERM=tmux-256color", console::term::ColourDepth::palette256},
                    // tmux repeats characters; this entry says so, the tmux ones here do not.
                    Depth{"COLORTERM= TERM=xterm-256color", console::term::ColourDepth::palette256},
                    Depth{"COLORTERM= TERM=screen", console::term::ColourDepth::ansi16}}) {
        SCOPED_TRACE(d.settings);
        start(demo(d.settings));
        ASSERT_TRUE(terminal->waitForText("Ctrl+X ends"));
        auto text = lines(terminal->screen());
        ASSERT_GE(text.size(), 25u);
        EXPECT_EQ(rtrim(text[0]), "  Terminal check");
        // The sixteen rows from row 2 each show sixteen characters in code order: row 2 has codes
        // 0 to 15, row 17 has 240 to 255. What is expected is the Unicode form of each code.
        for (int hi = 0; hi < 16; ++hi) {
            std::string expected = "  |";
            for (int lo = 0; lo < 16; ++lo)
                console::appendUtf8(expected,
                                    console::cp437ToUnicode(static_cast<std::uint8_t>(hi * 16 + lo)));
            expected += "|         " + std::string(16, '#');
            EXPECT_EQ(text[2 + hi], expected) << "characters " << hi * 16 << "-" << hi * 16 + 15;
        }
        auto cells = parseColours(terminal->screenWithColours());
        ASSERT_GE(cells.size(), 18u);
        for (int bg = 0; bg < 16; ++bg)
            for (int fg = 0; fg < 16; ++fg) {
                // The colour table begins in column 29: two blanks, a bar, sixteen characters, a
                // bar and nine blanks come before it. Its row gives the background and its column
                // the foreground, so the attribute is bg * 16 + fg.
                ASSERT_GT(cells[2 + bg].size(), static_cast<std::size_t>(29 + fg));
                const Cell& c = cells[2 + bg][29 + fg];
                EXPECT_EQ(c.fg, expectedColour(d.depth, fg, false)) << "attribute " << (bg * 16 + fg);
                EXPECT_EQ(c.bg, expectedColour(d.depth, bg, true)) << "attribute " << (bg * 16 + fg);
            }
        // The text cursor where the program put it, shown.
        EXPECT_EQ(terminal->format("#{cursor_x},#{cursor_y},#{cursor_flag}"), "0,22,1");
        terminal->sendKeys({"C-x"});
        EXPECT_TRUE(ended());
    }
}

// Where TERM's entry has REP the backend asks which characters the terminal does repeat: tmux
// 3.3 repeats ASCII ones only, later versions any. Either way the screen must read back right.
TEST_F(TerminalInTmux, RunsOfOneCharacterAreRepeatedWhereTheTerminalHasRep) {
    struct Case {
        const char* term;
        bool entryHasRep;
        int columns;  // wider than the view: a repeat must end at the view's edge, not the terminal's
    };
    const std::string shade = "\u2591";
    std::string shades;
    for (int k = 0; k < 40; ++k) shades += shade;
    for (const Case& t : {Case{"xterm-256color", true, 90}, Case{"xterm-256color", true, 80},
                          Case{"tmux-256color", false, 90}, Case{"linux", false, 80}}) {
        SCOPED_TRACE(std::string(t.term) + " in " + std::to_string(t.columns) + " columns");
        fs::path output =
                folder / (std::string("output-") + t.term + "-" + std::to_string(t.columns) + ".bin");
        // The shell waits for the file go, so that recording is on before the program writes its
        // first byte; otherwise the first screen and the questions could be missing from the
        // record. The file is removed again because the next case runs in the same folder.
        start("while [ ! -f go ]; do sleep 0.02; done; rm go; exec " +
                      demo(std::string("COLORTERM= TERM=") + t.term + " TERMDEMO_COMMAND=true"),
              t.columns);
        terminal->recordOutput(output);
        std::ofstream(folder / "go") << "";
        ASSERT_TRUE(terminal->waitForText("Ctrl+X ends"));
        // Counts finished screens by the sequence that ends a synchronized update, reading the
        // record anew at each call because it is still growing.
        const auto frames = [&] {
            std::size_t n = 0;
            const std::string sent = readFile(output);
            for (std::size_t at = sent.find("\x1b[?2026l"); at != std::string::npos;
                 at = sent.find("\x1b[?2026l", at + 1))
                ++n;
            return n;
        };
        ASSERT_TRUE(eventually([&] { return frames() >= 1; }));
        // The first screen goes out before the terminal has answered whether it repeats: the
        // whole screen drawn again after a command interpreter (Ctrl+O) shows what it answered.
        const std::size_t firstFrames = frames();
        terminal->sendKeys({"C-o"});
        ASSERT_TRUE(eventually([&] { return frames() > firstFrames; }));
        // The 80-column screen is centred: 90 columns leave 5 on the left, 80 leave none.
        std::string margin((t.columns - 80) / 2, ' ');
        auto text = lines(terminal->screen());
        ASSERT_GE(text.size(), 25u);
        // Row 18 is one run of 80 shades, row 19 a run of 40 dashes and one of 40 shades, so both
        // an ASCII character and another one have a run to repeat.
        EXPECT_EQ(rtrim(text[18]), margin + shades + shades);
        EXPECT_EQ(rtrim(text[19]), margin + std::string(40, '-') + shades);
        auto depth = std::string(t.term) == "linux" ? console::term::ColourDepth::ansi16
                                                    : console::term::ColourDepth::palette256;
        auto cells = parseColours(terminal->screenWithColours());
        ASSERT_GE(cells.size(), 20u);
        ASSERT_GE(cells[18].size(), margin.size() + 80);
        ASSERT_GE(cells[19].size(), margin.size() + 80);
        // Characters put there by REP must have the run's colours as well, so each column is
        // checked. The text comparison above would pass even with wrong colours.
        for (int c = 0; c < 80; ++c) {
            const Cell& cell = cells[18][margin.size() + c];
            ASSERT_EQ(cell.fg + " on " + cell.bg,
                      expectedColour(depth, 1, false) + " on " + expectedColour(depth, 3, true))
                    << "column " << c + 1;
        }
        for (int c = 40; c < 80; ++c) {
            const Cell& cell = cells[19][margin.size() + c];
            ASSERT_EQ(cell.fg + " on " + cell.bg,
                      expectedColour(depth, 14, false) + " on " + expectedColour(depth, 4, true))
                    << "column " << c + 1;
        }
        // As sent: asked only where the entry has REP; a run as its character once and REP for
        // the rest, or every character.
        std::string sent = readFile(output);
        // From the last start of an update on, which leaves out the first screen, drawn before the
        // answers were in.
        const std::string redrawn = sent.substr(sent.rfind("\x1b[?2026h"));
        EXPECT_EQ(sent.find("\x1b[6n") != std::string::npos, t.entryHasRep);
        // One dash and 39 repeats make the run of 40.
        EXPECT_EQ(redrawn.find("-\x1b[39b") != std::string::npos, t.entryHasRep);
        // One shade and 79 repeats make the full row of 80. A repeat that ran on to the edge of a
        // 90-column terminal would carry a larger number.
        bool shadesRepeated = redrawn.find(shade + "\x1b[79b") != std::string::npos;
        // Exactly one of the two forms must be there: the run repeated or the run written out.
        // Which one depends on the tmux in use, so the test does not settle it in advance.
        EXPECT_NE(shadesRepeated, redrawn.find(shades + shades) != std::string::npos);
        if (!t.entryHasRep) {
            EXPECT_FALSE(shadesRepeated);
            // Without REP in the entry no sequence in the whole record may be digits followed by
            // b, whatever the character before it. If the record ends within a sequence, the blank
            // stands in for its final byte.
            for (std::size_t at = sent.find("\x1b["); at != std::string::npos;
                 at = sent.find("\x1b[", at + 1)) {
                std::size_t end = sent.find_first_not_of("0123456789", at + 2);
                ASSERT_NE(end == std::string::npos ? ' ' : sent[end], 'b') << "a REP at byte " << at;
            }
        }
        terminal->sendKeys({"C-x"});
        EXPECT_TRUE(ended());
    }
}

TEST_F(TerminalInTmux, KeysTypedAheadOfTheRepeatQuestionArriveInOrder) {
    // Typed while the shell still runs, so they come in together with the answers.
    start("while [ ! -f go ]; do sleep 0.02; done; exec " + demo("COLORTERM= TERM=xterm-256color"));
    terminal->sendKeys({"F5", "a", "M-q", "Up"});
    std::ofstream(folder / "go") << "";
    // The line break after Up makes sure that nothing follows it, such as a piece of an answer
    // taken for a key.
    ASSERT_TRUE(terminal->waitForText("Keys: F5 a Alt+Q Up\n")) << terminal->screen();
    terminal->sendKeys({"C-x"});
    EXPECT_TRUE(ended());
}

TEST_F(TerminalInTmux, ABeepRingsTheTerminalsBellOnce) {
    const fs::path output = folder / "output.bin";
    start("while [ ! -f go ]; do sleep 0.02; done; rm go; exec " + demo());
    terminal->recordOutput(output);
    std::ofstream(folder / "go") << "";
    ASSERT_TRUE(terminal->waitForText("Ctrl+X ends"));
    // F2 is sent behind the beep so that there is something to wait for on the screen: once F2
    // shows as the last key, the program has dealt with Ctrl+G.
    terminal->sendKeys({"C-g", "F2"});
    ASSERT_TRUE(terminal->waitForText("Last key: F2\n")) << "the beep is over";
    const auto bells = [&] {
        const std::string sent = readFile(output);
        return std::count(sent.begin(), sent.end(), '\a');
    };
    // The record is written apart from the screen and may lag behind it, hence the wait for a
    // first bell before the count.
    ASSERT_TRUE(eventually([&] { return bells() > 0; }));
    EXPECT_EQ(bells(), 1);
    terminal->sendKeys({"C-x"});
    EXPECT_TRUE(ended());
}

TEST_F(TerminalInTmux, ResizingAsksForRoomThenCentresTheScreen) {
    start(demo());
    ASSERT_TRUE(terminal->waitForText("Ctrl+X ends"));
    // Too small both ways, so the program can show only its request for room.
    terminal->resize(60, 20);
    EXPECT_TRUE(terminal->waitForText("needs a terminal of 80 columns and 25 rows; this\none has 60 x 20."));
    // Keys still count while the screen cannot be shown.
    terminal->sendKeys({"F7"});
    // 100 x 31 leaves (100 - 80) / 2 = 10 columns on the left and (31 - 25) / 2 = 3 rows above, so
    // row 0 appears in row 3 and row 24 in row 27.
    terminal->resize(100, 31);
    ASSERT_TRUE(terminal->waitForText("Last key: F7"));
    auto text = lines(terminal->screen());
    ASSERT_GE(text.size(), 28u);
    EXPECT_EQ(rtrim(text[3]), std::string(10, ' ') + "  Terminal check");
    EXPECT_EQ(rtrim(text[27]),
              std::string(10, ' ') + "Ctrl+X ends  Ctrl+N next mode  Ctrl+O shell  Ctrl+E fail");
    // Waiting for "Ctrl+X ends" would not do here, as the centred screen has it too. Only a screen
    // beginning with the heading, without the margin, shows that the new size was taken up.
    terminal->resize(80, 25);
    ASSERT_TRUE(
            terminal->waitForScreen([](const std::string& s) { return s.starts_with("  Terminal check"); }));
    EXPECT_EQ(rtrim(lines(terminal->screen())[24]),
              "Ctrl+X ends  Ctrl+N next mode  Ctrl+O shell  Ctrl+E fail");
    terminal->sendKeys({"C-x"});
    EXPECT_TRUE(ended());
}

TEST_F(TerminalInTmux, GraphicsModesShowTheirTextAsCharactersAndTheirPixelsAsDots) {
    start(demo("PC_TERM_GRAPHICS=ask", "g640"));
    ASSERT_TRUE(terminal->waitForText("Graphics640"));
    auto text = lines(terminal->screen());
    // One braille character holds two by four dots. The frame's left edge fills the left half of
    // the first column, and the text follows in its own columns as plain characters.
    EXPECT_TRUE(text[1].starts_with("⡇ Terminal check")) << text[1];
    EXPECT_TRUE(text[3].starts_with("⡇ Graphics640")) << text[3];
    EXPECT_TRUE(text[0].starts_with("⡏⠉⠉⠉")) << text[0];  // the frame's top left corner
    terminal->sendKeys({"F5"});
    EXPECT_TRUE(terminal->waitForText("Last key: F5"));
    // Graphics320: each 8x8 cell is two columns wide.
    terminal->sendKeys({"C-n", "C-n", "C-n"});
    ASSERT_TRUE(terminal->waitForText("G r a p h i c s 3 2 0"));
    text = lines(terminal->screen());
    // The heading has two blanks before it. At two columns a cell, the T stands in column 4, after
    // the frame's character and three blanks; a blank between words shows as three for the same
    // reason.
    EXPECT_TRUE(text[1].starts_with("⡇   T e r m i n a l   c h e c k")) << text[1];
    // F5 is still the last key although Ctrl+N was pressed three times since: the demo does not
    // count its mode change as one.
    EXPECT_TRUE(terminal->waitForText("L a s t   k e y :   F 5"));
    terminal->sendKeys({"C-x"});
    EXPECT_TRUE(ended());
}

// --- Keys ------------------------------------------------------------------------------------------

TEST_F(TerminalInTmux, KeysSentByNameArriveAsThePcKeys) {
    std::vector<std::pair<std::string, std::string>> keys;  // tmux's name, the PC key's name
    for (int f = 1; f <= 10; ++f) {
        keys.push_back({"F" + std::to_string(f), "F" + std::to_string(f)});
        keys.push_back({"M-F" + std::to_string(f), "Alt+F" + std::to_string(f)});
    }
    // Taking 32 from a small ASCII letter gives its capital, so M-a is expected as Alt+A. M-M in
    // the list below must give the same key as M-m.
    for (char c = 'a'; c <= 'z'; ++c)
        keys.push_back({std::string("M-") + c, std::string("Alt+") + static_cast<char>(c - 32)});
    for (auto [t, p] : std::vector<std::pair<const char*, const char*>>{{"Up", "Up"},
                                                                        {"Down", "Down"},
                                                                        {"Left", "Left"},
                                                                        {"Right", "Right"},
                                                                        {"Home", "Home"},
                                                                        {"End", "End"},
                                                                        {"PPage", "PgUp"},
                                                                        {"NPage", "PgDn"},
                                                                        {"IC", "Insert"},
                                                                        {"DC", "Delete"},
                                                                        {"Enter", "Enter"},
                                                                        {"BSpace", "Backspace"},
                                                                        {"C-h", "Backspace"},
                                                                        {"Tab", "Tab"},
                                                                        {"M-M", "Alt+M"},
                                                                        {"a", "a"},
                                                                        {"Z", "Z"},
                                                                        {"7", "7"},
                                                                        {"C-a", "Ctrl+A"}})
        keys.push_back({t, p});
    start(demo("PC_TRACE=trace.jsonl TERM=tmux-256color"));
    ASSERT_TRUE(terminal->waitForText("Ctrl+X ends"));
    std::vector<std::string> expected;
    // Keys go out in groups of eight, and only the last of each is waited for on the screen. A key
    // lost or swapped within a group shows up in the comparison with the trace at the end.
    for (std::size_t i = 0; i < keys.size(); i += 8) {
        std::vector<std::string> group;
        for (std::size_t k = i; k < std::min(keys.size(), i + 8); ++k) {
            group.push_back(keys[k].first);
            expected.push_back(keys[k].second);
        }
        terminal->sendKeys(group);
        ASSERT_TRUE(terminal->waitForText("Last key: " + expected.back() + "\n"))
                << "after " << keys[i].first;
    }
    // Esc alone, told from a sequence by the short wait; then a letter is just a letter.
    terminal->sendKeys({"Escape"});
    // The wait is needed: an m sent right behind the Esc could be read together with it, as Alt+M.
    ASSERT_TRUE(terminal->waitForText("Last key: Esc\n"));
    terminal->sendKeys({"m"});
    ASSERT_TRUE(terminal->waitForText("Last key: m\n"));
    expected.insert(expected.end(), {"Esc", "m"});
    terminal->sendKeys({"C-x"});
    ASSERT_TRUE(ended());
    // Ctrl+X ends the program but is read as a key first, so it is in the trace as well.
    expected.push_back("Ctrl+X");
    EXPECT_EQ(keysRead(folder / "trace.jsonl"), expected);
}

// Output sent to a file or a pipe, or input from elsewhere, leaves the program its controlling
// terminal: it still chooses the terminal by itself, shows itself there and reads its keys there.
TEST_F(TerminalInTmux, ARedirectedProgramStillPlaysInItsControllingTerminal) {
    for (const char* redirection : {"> out.txt", "| cat > out.txt", "< /dev/null", "< /dev/null > out.txt"}) {
        SCOPED_TRACE(redirection);
        // PC_CONSOLE and the two display variables are taken out of the environment, so that the
        // program has to settle on the terminal by itself. That is why demo(), which sets
        // PC_CONSOLE, is not used here.
        start("env -u PC_CONSOLE -u DISPLAY -u WAYLAND_DISPLAY TERM=tmux-256color PC_TRACE=trace.jsonl " +
              shellQuote(programPath("termdemo").string()) + " " + redirection);
        ASSERT_TRUE(terminal->waitForText("Ctrl+X ends")) << terminal->screen();
        terminal->sendKeys({"a"});
        ASSERT_TRUE(terminal->waitForText("Last key: a\n"));
        terminal->sendKeys({"C-x"});
        ASSERT_TRUE(ended());
        EXPECT_EQ(keysRead(folder / "trace.jsonl"), (std::vector<std::string>{"a", "Ctrl+X"}));
        // The next run must not be judged by the trace of this one.
        fs::remove(folder / "trace.jsonl");
    }
}

TEST_F(TerminalInTmux, BytesOfXtermAndTheLinuxConsoleArriveAsThePcKeys) {
    struct Terminal {
        const char* term;
        std::vector<std::pair<std::string, std::string>> keys;  // bytes, PC key name
    };
    const std::string e = "\x1b";
    // In xterm's sequences a second parameter of 3 means Alt and 5 means Ctrl, so ESC [15;3~ is
    // Alt+F5 and ESC [1;5C is Ctrl+Right, which is named by its scan code. Alt may also come as
    // the eighth bit: 0xF1 is q (0x71) plus 0x80.
    const std::vector<Terminal> terminals = {
            {"xterm-256color", {{e + "OP", "F1"},          {e + "OS", "F4"},        {e + "[15~", "F5"},
                                {e + "[21~", "F10"},       {e + "[1;3P", "Alt+F1"}, {e + "[15;3~", "Alt+F5"},
                                {e + "[21;3~", "Alt+F10"}, {e + "[H", "Home"},      {e + "[F", "End"},
                                {e + "OH", "Home"},        {e + "OA", "Up"},        {e + "[D", "Left"},
                                {e + "[2~", "Insert"},     {e + "[3~", "Delete"},   {e + "[5~", "PgUp"},
                                {e + "[6~", "PgDn"},       {"\x7f", "Backspace"},   {"\x08", "Backspace"},
                                {"\r", "Enter"},           {"\t", "Tab"},           {e + "q", "Alt+Q"},
                                {"\xf1", "Alt+Q"},         {e + "[1;5C", "Scan116"}}},
            {"linux",
             {{e + "[[A", "F1"},
              {e + "[[E", "F5"},
              {e + "[17~", "F6"},
              {e + "[21~", "F10"},
              {e + "[1~", "Home"},
              {e + "[4~", "End"},
              {e + "[A", "Up"},
              {e + "[2~", "Insert"},
              {e + "[3~", "Delete"},
              {"\x7f", "Backspace"},
              {e + "w", "Alt+W"}}},
    };
    for (const auto& t : terminals) {
        SCOPED_TRACE(t.term);
        start(demo(std::string("PC_TRACE=trace.jsonl TERM=") + t.term));
        ASSERT_TRUE(terminal->waitForText("Ctrl+X ends"));
        std::vector<std::string> expected;
        for (const auto& [bytes, name] : t.keys) {
            terminal->sendBytes(bytes);
            expected.push_back(name);
            // The line break keeps a longer name from passing for a shorter one, as F10 would for
            // F1.
            ASSERT_TRUE(terminal->waitForText("Last key: " + name + "\n")) << testing::PrintToString(bytes);
        }
        terminal->sendKeys({"C-x"});
        ASSERT_TRUE(ended());
        expected.push_back("Ctrl+X");
        // The waits above cannot tell when the same key comes twice running, as Backspace does
        // from 0x7F and 0x08, because the text is on the screen already. The trace shows that both
        // were read.
        EXPECT_EQ(keysRead(folder / "trace.jsonl"), expected);
        terminal.reset();
    }
}

// --- Leaving ---------------------------------------------------------------------------------------

TEST_F(TerminalInTmux, GivesTheTerminalBackOnEveryWayOut) {
    struct WayOut {
        const char* name;
        std::vector<std::string> keys;  // sent, or else
        // 0 means that no signal is sent and the keys are used instead.
        int signal;                     // sent to the program
        int status;                     // as the shell reports it
    };
    // A shell reports a program ended by a signal as 128 plus its number, so SIGTERM (15) gives
    // 143. Ctrl+C goes in as a key but must end the same way as SIGINT, with 130.
    const std::vector<WayOut> ways = {
            {"normal end", {"C-x"}, 0, 0},           {"failure", {"C-e"}, 0, 1},
            {"Ctrl+C", {"C-c"}, 0, 128 + SIGINT},    {"SIGTERM", {}, SIGTERM, 128 + SIGTERM},
            {"SIGHUP", {}, SIGHUP, 128 + SIGHUP},    {"SIGQUIT", {}, SIGQUIT, 128 + SIGQUIT},
            {"SIGSEGV", {}, SIGSEGV, 128 + SIGSEGV}, {"SIGABRT", {}, SIGABRT, 128 + SIGABRT},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        fs::remove(folder / "status.txt");
        // The pane lives on after the run: a dead pane is tmux's own screen, no longer the program's.
        start("trap : INT QUIT; ulimit -c 0; stty -g > before.txt; echo 'the shell before'; sh -c 'echo $$ > "
              "pid.txt; exec " +
              demo() +
              "'; status=$?; stty -g > after.txt; echo \"status $status\" > status.txt; exec sleep 600");
        ASSERT_TRUE(terminal->waitForText("Ctrl+X ends"));
        // The program has to be on the alternate screen now, or the check that it left it again
        // would prove nothing.
        EXPECT_EQ(terminal->format("#{alternate_on}"), "1");
        if (way.signal)
            kill(std::stoi(readFile(folder / "pid.txt")), way.signal);
        else
            terminal->sendKeys(way.keys);
        // The shell creates the file before echo fills it, so its being there is not enough. It is
        // also written after after.txt, which is therefore complete by the time this wait ends.
        ASSERT_TRUE(eventually([&] {
            return fs::exists(folder / "status.txt") && fs::file_size(folder / "status.txt") > 0;
        }));
        EXPECT_EQ(readFile(folder / "status.txt"), "status " + std::to_string(way.status) + "\n");
        // stty -g prints all settings of the terminal as one line, so equal text means that raw
        // mode and the rest were undone.
        EXPECT_EQ(readFile(folder / "after.txt"), readFile(folder / "before.txt"));
        EXPECT_EQ(terminal->format("#{alternate_on},#{cursor_flag}"), "0,1");
        std::string screen = terminal->screen();
        EXPECT_NE(screen.find("the shell before"), std::string::npos) << screen;
        // The message has to be on the main screen: written before the alternate screen was left,
        // it would have vanished along with it.
        if (way.status == 1) {
            EXPECT_NE(screen.find("termdemo: stopped on purpose"), std::string::npos) << screen;
        }
        terminal.reset();
    }
}

// Many ending signals at once: the terminal is given back whole, once, whatever arrives while
// that runs, and the program ends with the status of a signal sent.
TEST_F(TerminalInTmux, AStormOfSignalsStillGivesTheTerminalBack) {
    struct Storm {
        const char* name;
        std::vector<int> signals;  // sent in turn, 200 in all
    };
    const std::vector<Storm> storms = {{"SIGTERM", {SIGTERM}},
                                       {"SIGHUP", {SIGHUP}},
                                       {"SIGINT", {SIGINT}},
                                       {"mixed", {SIGTERM, SIGHUP, SIGINT}}};
    for (const auto& storm : storms) {
        // Each storm is run three times, as the moment at which the signals arrive differs from
        // run to run.
        for (int run = 0; run < 3; ++run) {
            SCOPED_TRACE(std::string(storm.name) + " run " + std::to_string(run));
            fs::remove(folder / "status.txt");
            start("trap : INT; stty -g > before.txt; sh -c 'echo $$ > pid.txt; exec " + demo() +
                  "'; status=$?; stty -g > after.txt; echo \"status $status\" > status.txt; exec sleep 600");
            ASSERT_TRUE(terminal->waitForText("Ctrl+X ends"));
            const pid_t program = std::stoi(readFile(folder / "pid.txt"));
            for (int i = 0; i < 200; ++i) {
                // The list is gone through in a circle: the mixed storm sends SIGTERM, SIGHUP,
                // SIGINT and begins again. The result of kill is not looked at, for the program
                // may be gone before all 200 are sent.
                kill(program, storm.signals[i % storm.signals.size()]);
            }
            ASSERT_TRUE(eventually([&] {
                return fs::exists(folder / "status.txt") && fs::file_size(folder / "status.txt") > 0;
            }));
            const std::string status = readFile(folder / "status.txt");
            bool bySignalSent = false;
            for (int sig : storm.signals) {
                // Which of several signals ends the program is left to chance, so the status of
                // any one that was sent will do, but an ordinary end or a crash will not.
                bySignalSent = bySignalSent || status == "status " + std::to_string(128 + sig) + "\n";
            }
            EXPECT_TRUE(bySignalSent) << status;
            EXPECT_EQ(readFile(folder / "after.txt"), readFile(folder / "before.txt"));
            EXPECT_EQ(terminal->format("#{alternate_on},#{cursor_flag}"), "0,1");
            terminal.reset();
        }
    }
}

TEST_F(TerminalInTmux, TheCommandInterpreterGetsTheMainScreenInCookedMode) {
    // The command saves the settings it finds and then waits for go, which holds the program in
    // this state until the test has looked at the screen.
    start("stty -g > before.txt; " +
          demo("TERMDEMO_COMMAND='stty -g > inshell.txt; while [ ! -f go ]; do sleep 0.02; done'"));
    ASSERT_TRUE(terminal->waitForText("Ctrl+X ends"));
    terminal->sendKeys({"C-o"});
    ASSERT_TRUE(eventually(
            [&] { return fs::exists(folder / "inshell.txt") && fs::file_size(folder / "inshell.txt") > 0; }));
    // The interpreter must find the settings from before the program started, not the raw ones the
    // program uses for its own keys.
    EXPECT_EQ(readFile(folder / "inshell.txt"), readFile(folder / "before.txt"));
    EXPECT_EQ(terminal->format("#{alternate_on},#{cursor_flag}"), "0,1");
    // Ends the command, so that the program takes the terminal back.
    std::ofstream(folder / "go") << "";
    // Taken back: the screen again, and keys read raw.
    ASSERT_TRUE(eventually([&] { return terminal->format("#{alternate_on}") == "1"; }));
    ASSERT_TRUE(terminal->waitForText("Ctrl+X ends"));
    terminal->sendKeys({"F2"});
    EXPECT_TRUE(terminal->waitForText("Last key: F2\n"));
    terminal->sendKeys({"C-x"});
    EXPECT_TRUE(ended());
}

TEST_F(TerminalInTmux, CtrlZStopsWithTheTerminalGivenBackAndContinuingRedraws) {
    // The program is no child of tmux, which would continue it at once.
    start("stty -g > before.txt; sh -c 'echo $$ > pid.txt; exec " + demo() + "'; sleep 600");
    ASSERT_TRUE(terminal->waitForText("Ctrl+X ends"));
    std::string tty = terminal->format("#{pane_tty}");
    pid_t program = std::stoi(readFile(folder / "pid.txt"));
    terminal->sendKeys({"C-z"});
    ASSERT_TRUE(eventually([&] { return terminal->format("#{alternate_on}") == "0"; }));
    std::string settings;
    // The shell in the pane is still waiting for the stopped program, so the settings are read
    // from outside, through the pane's device. The line break that stty prints is kept, as it is
    // in before.txt too.
    if (FILE* p = popen(("stty -g -F " + tty).c_str(), "r")) {
        char buffer[512];
        settings.assign(buffer, fread(buffer, 1, sizeof buffer, p));
        pclose(p);
    }
    EXPECT_EQ(settings, readFile(folder / "before.txt"));
    kill(program, SIGCONT);
    ASSERT_TRUE(eventually([&] { return terminal->format("#{alternate_on}") == "1"; }));
    EXPECT_TRUE(terminal->waitForText("Ctrl+X ends"));
    terminal->sendKeys({"F3"});
    EXPECT_TRUE(terminal->waitForText("Last key: F3\n"));
    terminal->sendKeys({"C-x"});
    // Signal 0 reaches nobody and only asks whether the process exists; the call fails once it has
    // ended and its shell has collected it.
    EXPECT_TRUE(eventually([&] { return kill(program, 0) != 0; }));
}

}  // namespace

// --- The quiz ----------------------------------------------------------------------------------------

namespace {

// DATA_DIR from the environment comes before the folder built in; set but empty, it counts as not
// set.
fs::path dataDir() {
    const char* dir = std::getenv("DATA_DIR");
    return dir && *dir ? dir : DEFAULT_DATA_DIR;
}

}  // namespace

TEST_F(TerminalInTmux, TheQuizCanBePlayedInTmux) {
    if (!fs::exists(programPath("quiz"))) GTEST_SKIP() << "the quiz is not built";
    // The quiz runs in the scratch folder, so its data files are copied there first.
    for (const char* file : {"POINTER", "CITY", "names.pic", "quiz.pic"})
        fs::copy_file(dataDir() / file, folder / file);
    start("stty -g > before.txt; sh -c 'echo $$ > pid.txt; exec env PC_CONSOLE=term COLORTERM=truecolor " +
          shellQuote(programPath("quiz").string()) +
          "'; stty -g > after.txt; echo done > done.txt; exec sleep 600");
    // The picture's text is read as characters as well as the printed text.
    ASSERT_TRUE(terminal->waitForText("H o w   m a n y   p l a y e r s ?")) << terminal->screen();
    terminal->sendKeys({"1"});
    ASSERT_TRUE(terminal->waitForText("P l e a s e   e n t e r   y o u r   n a m e   p l a y e r"))
            << terminal->screen();
    terminal->sendKeys({"A", "n", "n", "a"});
    ASSERT_TRUE(terminal->waitForText("A n n a")) << terminal->screen();
    terminal->sendKeys({"Enter"});
    ASSERT_TRUE(terminal->waitForText("P I C K   T I M E   T O   A N S W E R   Q U E S T I O N"))
            << terminal->screen();
    // The quiz is ended by a signal in the middle of a game, while it waits for a choice, so the
    // terminal has to be given back from there.
    kill(std::stoi(readFile(folder / "pid.txt")), SIGTERM);
    // done.txt is written last, so after.txt is complete once it has something in it.
    ASSERT_TRUE(eventually(
            [&] { return fs::exists(folder / "done.txt") && fs::file_size(folder / "done.txt") > 0; }));
    EXPECT_EQ(readFile(folder / "after.txt"), readFile(folder / "before.txt"));
    EXPECT_EQ(terminal->format("#{alternate_on},#{cursor_flag}"), "0,1");
}
