// What the screen writer sends: everything once, then only the cells that changed.
#include "console/term/ScreenWriter.h"
#include "console/Cp437.h"
#include "console/Picture.h"
#include "console/term/TermInfo.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

using namespace console::term;

namespace {

// Checks frameBytes in two ways: small changes are compared with exact byte strings, and long
// series of random frames are replayed on a ReplayTerminal. The replay applies the bytes to its
// own grid, collects misuse in faults, and differenceFrom then compares the grid with the view
// that was sent. Writer and replay both keep their state from frame to frame, so each frame must
// be applied once and in the order it was made. The remaining tests cover which terminals repeat
// characters, the palette entries and the choice of colour depth.
CellView menuLikeView() {
    CellView v;
    for (int i = 0; i < viewRows * viewColumns; ++i) v[i] = {static_cast<char32_t>(U'░'), 1, 3};
    const char* clock = "12:34:56";
    for (int i = 0; i < 8; ++i) v[2 * viewColumns + 10 + i] = {static_cast<char32_t>(clock[i]), 14, 2};
    return v;
}

// Counts bytes sequences, not screen cells: a run sent as one character and a repeat code counts
// once. The search resumes one byte after each match, so overlapping matches would count too.
std::size_t count(const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

// A terminal of the 16 ANSI colours with autowrap off, as the backend sets it up: it applies what
// the writer sends and notes every misuse a real terminal would punish or that would wrap.
struct ReplayTerminal {
    struct Cell {
        char32_t character = ' ';
        int fg = -1, bg = -1;  // PC colours, -1 for the terminal's default
    };
    int rows, columns;
    // Row by row from the top left, indexed from 0 as row * columns + column.
    std::vector<Cell> cells;
    // Position and colours outlive a call to apply, because the writer relies on colours left in
    // effect by earlier frames.
    int row = 0, column = 0, fg = -1, bg = -1;
    bool afterCharacter = false;  // REP repeats only a character written right before it
    // Replay goes on after a fault, so a test has to check that this list is empty as well as
    // compare the picture.
    std::vector<std::string> faults;

    ReplayTerminal(int r, int c) : rows(r), columns(c), cells(static_cast<std::size_t>(r * c)) {}

    // Takes a foreground code, 30 to 37 or 90 to 97; a background code must be lowered by 10
    // first. For 91, base is 1 and bright is 8, and bit 0 moves to bit 2, giving 12, light red.
    // Code 34 gives 1, blue.
    static int pcColour(int sgr) {
        int base = sgr % 10, bright = sgr >= 90 ? 8 : 0;
        return bright | (base & 2) | ((base & 1) << 2) | ((base & 4) >> 2);  // ANSI RGB order to the PC's BGR
    }
    void put(char32_t ch) {
        cells[static_cast<std::size_t>(row * columns + column)] = {ch, fg, bg};
        if (column < columns - 1) ++column;  // autowrap off: the last column is written over
        afterCharacter = true;
    }
    // Nothing of an unfinished sequence is kept between calls, so a frame must arrive whole, with
    // no escape sequence or UTF-8 character split across two calls.
    void apply(const std::string& bytes) {
        std::size_t i = 0;
        while (i < bytes.size()) {
            unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
                // A control sequence ends at its first byte from 0x40 to 0x7e; what stands before
                // that byte is its parameters.
                std::size_t end = i + 2;
                while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7e)) ++end;
                std::string params = bytes.substr(i + 2, end - i - 2);
                char final = bytes[end];
                i = end + 1;
                std::vector<int> p;
                // Private sequences such as "?25h" would make std::stoi throw, and the cursor
                // shape code ends its parameters with a space. Both are left unparsed and have no
                // effect here beyond ending a possible repeat.
                if (!params.empty() && params[0] != '?' && params.back() != ' ') {
                    std::size_t at = 0;
                    // The test is <= so that an empty last parameter still yields an entry: "5;"
                    // gives 5 and 0, and "97;41" gives 97 and 41.
                    while (at <= params.size()) {
                        std::size_t semi = params.find(';', at);
                        if (semi == std::string::npos) semi = params.size();
                        p.push_back(semi > at ? std::stoi(params.substr(at, semi - at)) : 0);
                        at = semi + 1;
                    }
                }
                if (final == 'b') {
                    int n = p.empty() ? 1 : p[0];
                    if (!afterCharacter) faults.push_back("REP after a control");
                    // With 80 columns, one character at the left edge leaves column at 1, so a
                    // repeat of 79 just fits and 80 would be a fault.
                    if (column + n > columns) faults.push_back("REP past the right edge");
                    // The character to repeat is read back from the cell to the left of the
                    // cursor, since put has already moved on.
                    char32_t last =
                            column > 0 ? cells[static_cast<std::size_t>(row * columns + column - 1)].character
                                       : U'?';
                    for (int k = 0; k < n; ++k) put(last);
                    // Skips the reset of afterCharacter below, so a second repeat directly after
                    // this one is accepted.
                    continue;
                }
                afterCharacter = false;
                if (final == 'H') {
                    // A missing or zero parameter means 1, so "5H" goes to row index 4, column
                    // index 0.
                    row = (p.size() > 0 && p[0] ? p[0] : 1) - 1;
                    column = (p.size() > 1 && p[1] ? p[1] : 1) - 1;
                } else if (final == 'J') {
                    // Clears the whole grid whatever the parameter, and leaves the cursor where it
                    // is. Blanks take the background in effect, so a clear sent before the colour
                    // reset would show up as a wrong background.
                    for (auto& c : cells) c = {U' ', -1, bg};
                } else if (final == 'm') {
                    if (p.empty()) p.push_back(0);
                    // Codes apply from left to right, so a 0 wipes out colours set before it in
                    // the same sequence but not those after it.
                    for (int v : p) {
                        if (v == 0)
                            fg = bg = -1;
                        else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97))
                            fg = pcColour(v);
                        else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107))
                            bg = pcColour(v - 10);
                        else
                            faults.push_back("unknown colour " + std::to_string(v));
                    }
                }
                continue;
            }
            ++i;
            if (b == '\r') {
                column = 0;
                afterCharacter = false;
                continue;
            }
            if (b == '\n') {
                // A line feed keeps the column, so the writer needs the carriage return as well to
                // reach the start of the next row.
                if (row == rows - 1)
                    faults.push_back("line feed on the last row scrolls");
                else
                    ++row;
                afterCharacter = false;
                continue;
            }
            if (b < 0x20) {
                afterCharacter = false;
                continue;
            }
            char32_t ch = b;
            // The lead byte tells how many continuation bytes follow, and the mask drops its
            // length bits. For the shade E2 96 91, more is 2 and the mask is 0x0f, so ch goes 2,
            // 0x96, 0x2591. Index i already points past the lead byte here.
            int more = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : 0;
            if (more) ch = b & (0x3f >> more);
            for (int k = 0; k < more; ++k) ch = ch << 6 | (static_cast<unsigned char>(bytes[i++]) & 0x3f);
            put(ch);
        }
    }
    // Empty when the terminal shows `view` at (top, left); else the first difference.
    std::string differenceFrom(const CellView& view, int top, int left) const {
        for (int r = 0; r < viewRows; ++r)
            for (int c = 0; c < viewColumns; ++c) {
                const TermCell& want = view[r * viewColumns + c];
                const Cell& got = cells[static_cast<std::size_t>((top + r) * columns + left + c)];
                // A blank shows no foreground, so the writer is free to leave any colour there.
                // Its background is visible and must match.
                if (got.character != want.character || got.bg != want.background ||
                    (want.character != U' ' && got.fg != want.foreground))
                    return "row " + std::to_string(r + 1) + " column " + std::to_string(c + 1);
            }
        return "";
    }
};

// Runs of every length in several characters and colours, blanks of changing foregrounds among them.
CellView runsView(unsigned seed) {
    // The fixed seed makes a failing frame repeatable, though std::uniform_int_distribution may
    // give other lengths with another standard library.
    std::mt19937 random(seed);
    const char32_t characters[] = {U' ', U'░', U'x', U'═', U'█'};
    CellView v;
    // The inner loop advances i, which lets a run go on past the end of a row and stops the last
    // one at the end of the view.
    for (int i = 0; i < viewRows * viewColumns;) {
        int length = std::uniform_int_distribution<int>(1, 90)(random);
        // With three backgrounds against sixteen foregrounds, neighbouring runs often share a
        // background, which exercises changes of one colour alone.
        TermCell cell{characters[random() % 5], static_cast<std::uint8_t>(random() % 16),
                      static_cast<std::uint8_t>(random() % 3)};
        for (int k = 0; k < length && i < viewRows * viewColumns; ++k, ++i) {
            v[i] = cell;
            // The change comes after the cell is stored, so it shows from the next blank on. The
            // writer should still be able to treat such blanks as one run.
            if (cell.character == U' ' && random() % 2)
                cell.foreground = static_cast<std::uint8_t>(random() % 16);
        }
    }
    return v;
}

}  // namespace

TEST(ScreenWriter, TheTerminalShowsEachFrameWithAndWithoutRepeats) {
    // Offsets count from 0. The first layout fits the view exactly, the second leaves two rows and
    // ten columns on each side, and the third has side margins but no spare row, so a line feed
    // after the last row would scroll.
    struct Layout {
        int rows, columns, top, left;
    };
    for (Repeats repeats : {Repeats::none, Repeats::ascii, Repeats::any})
        for (Layout at : {Layout{25, 80, 0, 0}, Layout{29, 100, 2, 10}, Layout{25, 84, 0, 2}}) {
            SCOPED_TRACE("repeats " + std::to_string(static_cast<int>(repeats)) + ", view at column " +
                         std::to_string(at.left + 1));
            // The depth stays at its default, which has to be the sixteen ANSI colours:
            // ReplayTerminal reports the codes of the other depths as unknown.
            ScreenWriter w;
            w.repeats = repeats;
            w.top = at.top;
            w.left = at.left;
            ReplayTerminal terminal(at.rows, at.columns);
            CellView view = menuLikeView();
            terminal.apply(frameBytes(w, view, {}));
            EXPECT_EQ(terminal.differenceFrom(view, at.top, at.left), "");
            for (unsigned seed = 1; seed <= 20; ++seed) {
                // Every other frame changes only some cells of the last one.
                CellView next = runsView(seed);
                // Puts back cells of the previous frame at irregular distances. The step is read
                // after the copy, so it comes from the old cell: foreground 0 moves on by 1 and 15
                // by 16.
                if (seed % 2 == 0)
                    for (int i = 0; i < viewRows * viewColumns; i += 1 + static_cast<int>(next[i].foreground))
                        next[i] = view[i];
                view = next;
                terminal.apply(frameBytes(w, view, {}));
                // Stops at the first wrong frame, as later ones build on the same grid and could
                // fail merely because of it.
                ASSERT_EQ(terminal.differenceFrom(view, at.top, at.left), "") << "frame " << seed;
            }
            EXPECT_EQ(terminal.faults, std::vector<std::string>{});
            // Outside the view nothing was written.
            for (int r = 0; r < at.rows; ++r)
                for (int c = 0; c < at.columns; ++c)
                    if (r < at.top || r >= at.top + viewRows || c < at.left || c >= at.left + viewColumns) {
                        // Compares characters alone, since the clear also paints the cells outside
                        // the view with a background.
                        ASSERT_EQ(terminal.cells[static_cast<std::size_t>(r * at.columns + c)].character,
                                  U' ')
                                << r << "," << c;
                    }
        }
}

TEST(ScreenWriter, RepeatsARunWhereTheTerminalRepeatsItsCharacterAndThatIsShorter) {
    struct Case {
        char32_t character;
        int length;
        std::string repeated;  // the run as sent where the terminal repeats it
    };
    // The lengths lie around the break-even point. Two shades take 6 bytes against 7 with a
    // repeat, three take 9 against 7. Four x's take 4 against 5, six take 6 against 5. Five would
    // be a tie and is not covered.
    for (const Case& c : {Case{U'░', 80, "░\x1b[79b"}, Case{U'░', 3, "░\x1b[2b"}, Case{U'░', 2, "░░"},
                          Case{U'x', 6, "x\x1b[5b"}, Case{U'x', 4, "xxxx"}, Case{U' ', 38, " \x1b[37b"}}) {
        SCOPED_TRACE(c.length);
        std::string plain;
        for (int k = 0; k < c.length; ++k) console::appendUtf8(plain, c.character);
        for (Repeats repeats : {Repeats::any, Repeats::ascii, Repeats::none}) {
            ScreenWriter w;
            w.repeats = repeats;
            CellView view{};
            // Sends the empty screen first, so that the next frame holds the run and nothing else.
            frameBytes(w, view, {});
            // The run from column 1 of row 5, in one colour; blanks whatever their foreground.
            for (int k = 0; k < c.length; ++k)
                view[4 * viewColumns + k] = {c.character,
                                             static_cast<std::uint8_t>(c.character == U' ' ? k % 16 : 14), 1};
            // Blanks need their background alone, even though their foregrounds differ from cell
            // to cell; other characters need 93 for foreground 14 too.
            std::string colours = c.character == U' ' ? "\x1b[44m" : "\x1b[93;44m";
            // Under Repeats::ascii the shade has to go out in full, while x and the blank are
            // still repeated.
            bool repeated = repeats == Repeats::any || (repeats == Repeats::ascii && c.character < 0x80);
            // The jump leaves out the column because a missing one means column 1.
            EXPECT_EQ(frameBytes(w, view, {}), "\x1b[5H" + colours + (repeated ? c.repeated : plain));
        }
    }
    // The menu's background: a row costs 9 bytes instead of 240.
    ScreenWriter w;
    w.repeats = Repeats::any;
    std::string first = frameBytes(w, menuLikeView(), {});
    // Two rows do not match: the third is broken up by the clock, and the last has no line end
    // after it.
    EXPECT_EQ(count(first, "░\x1b[79b\r\n"), static_cast<std::size_t>(viewRows - 2));
    EXPECT_LT(first.size(), 400u);
}

TEST(ScreenWriter, AWholeScreenMovesToTheNextRowByLineEndAndSetsEachColourOnce) {
    ScreenWriter w;
    CellView view{};
    // A title bar: blanks on red, then white text; the blanks set the text's foreground already.
    for (int c = 0; c < viewColumns; ++c) view[c] = {U' ', 7, 4};
    for (int c = 0; c < 5; ++c) view[2 + c] = {static_cast<char32_t>("Title"[c]), 15, 4};
    std::string first = frameBytes(w, view, {});
    // The update opens, the cursor is hidden and colours are reset before the clear, so the clear
    // uses the default background. The leading blanks have foreground 7, yet 97 is sent at once to
    // save a second code at the title. Two blanks, five letters and 73 blanks fill the 80 columns.
    EXPECT_EQ(first.substr(0, first.find("\r\n")),
              "\x1b[?2026h\x1b[?25l\x1b[0m\x1b[H\x1b[2J\x1b[97;41m  Title" + std::string(73, ' '));
    // One line end between each pair of rows and none after the last, where it would scroll the
    // terminal.
    EXPECT_EQ(count(first, "\r\n"), static_cast<std::size_t>(viewRows - 1));
    EXPECT_EQ(count(first, "\x1b[?25l"), 1u);
    // Counts the bare letter, so the text in this view must not contain a capital H.
    EXPECT_EQ(count(first, "H"), 1u);  // the home position only
}

// An unknown or empty name answers false instead of failing.
TEST(TermInfo, RepeatsWhereTheEntryHasRep) {
    EXPECT_TRUE(repeatsCharacters("xterm-256color"));
    EXPECT_FALSE(repeatsCharacters("linux"));
    EXPECT_FALSE(repeatsCharacters("vt100"));
    EXPECT_FALSE(repeatsCharacters("no-such-terminal"));
    EXPECT_FALSE(repeatsCharacters(""));
}

TEST(ScreenWriter, WritesTheWholeScreenOnceThenOnlyWhatChanged) {
    for (ColourDepth depth : {ColourDepth::ansi16, ColourDepth::palette256, ColourDepth::direct24}) {
        ScreenWriter w;
        w.depth = depth;
        CellView view = menuLikeView();
        std::string first = frameBytes(w, view, {});
        EXPECT_TRUE(first.find("\x1b[2J") != std::string::npos);
        EXPECT_EQ(count(first, "░"), static_cast<std::size_t>(viewRows * viewColumns - 8));
        EXPECT_EQ(frameBytes(w, view, {}), "");
        // A clock tick: one cell. The first sets the clock's colours; they stay in effect, so
        // every later tick costs a jump and a character.
        view[2 * viewColumns + 17].character = U'7';
        EXPECT_LT(frameBytes(w, view, {}).size(), 50u);
        view[2 * viewColumns + 17].character = U'8';
        // The clock starts at index 10 of the third row and its last digit is 7 further on, which
        // makes column 18 when counted from 1.
        EXPECT_EQ(frameBytes(w, view, {}), "\x1b[3;18H8");
        // Ten seconds on, "12:34:58" becomes "12:35:08": the unchanged cells between the
        // changed ones are rewritten rather than jumped over.
        view[2 * viewColumns + 14].character = U'5';
        view[2 * viewColumns + 16].character = U'0';
        EXPECT_EQ(frameBytes(w, view, {}), "\x1b[3;15H5:0");
    }
}

TEST(ScreenWriter, SetsColoursOnlyWhenTheyChangeAndPlacesTheViewAtItsOffset) {
    ScreenWriter w;
    w.depth = ColourDepth::ansi16;
    w.top = 2;
    w.left = 10;
    CellView view = menuLikeView();
    frameBytes(w, view, {});
    view[0] = {U'A', 15, 4};   // white on red
    view[1] = {U'B', 15, 12};  // white on light red: a bright background
    // White stays in effect for B, so its code names the background alone: 101 for PC colour 12,
    // where plain red, 4, is 41.
    EXPECT_EQ(frameBytes(w, view, {}), "\x1b[3;11H\x1b[97;41mA\x1b[101mB");
}

TEST(ScreenWriter, ShowsHidesAndShapesTheCursor) {
    CellView view = menuLikeView();
    struct Case {
        CursorCodes codes;
        CursorShape shape;
        std::string code;
    };
    for (const Case& c : {Case{CursorCodes::decscusr, CursorShape::underline, "\x1b[3 q"},
                          Case{CursorCodes::decscusr, CursorShape::block, "\x1b[1 q"},
                          Case{CursorCodes::linuxConsole, CursorShape::block, "\x1b[?6c"},
                          Case{CursorCodes::none, CursorShape::block, ""}}) {
        ScreenWriter w;
        w.cursorCodes = c.codes;
        frameBytes(w, view, {});
        CursorLook cursor{true, 5, 9, c.shape};
        EXPECT_EQ(frameBytes(w, view, cursor), c.code + "\x1b[5;9H\x1b[?25h");
        // An unchanged cursor and view must cost nothing, not even the codes that open and close
        // an update.
        EXPECT_EQ(frameBytes(w, view, cursor), "");
        EXPECT_EQ(frameBytes(w, view, {}), "\x1b[?25l");
        EXPECT_EQ(frameBytes(w, view, {}), "");
    }
}

TEST(ScreenWriter, ForgettingTheScreenRedrawsItWhole) {
    ScreenWriter w;
    CellView view = menuLikeView();
    frameBytes(w, view, {});
    // Without this call the same view would give an empty string, since the writer believes that
    // it is already on the screen.
    forgetScreen(w);
    std::string again = frameBytes(w, view, {});
    EXPECT_EQ(again.find("\x1b[?2026h"), 0u);
    EXPECT_EQ(count(again, "░"), static_cast<std::size_t>(viewRows * viewColumns - 8));
}

TEST(TermColours, ThePaletteEntriesAreCloseAndKeepTheSixteenColoursApart) {
    std::set<int> used;
    for (int pc = 0; pc < 16; ++pc) {
        int n = nearestPaletteEntry(pc);
        ASSERT_GE(n, 16);
        used.insert(n);
        // Entry n's levels, as the 256-colour palette defines them.
        int r, g, b;
        // Entries from 232 up are greys in steps of 10. The others split into base-6 digits after
        // 16 is taken off: 130 leaves 114, digits 3, 1 and 0, hence levels 0xAF, 0x5F and 0.
        if (n >= 232)
            r = g = b = 8 + 10 * (n - 232);
        else {
            static constexpr int cube[6] = {0, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
            r = cube[(n - 16) / 36];
            g = cube[((n - 16) / 6) % 6];
            b = cube[(n - 16) % 6];
        }
        auto want = console::textColour(pc);
        EXPECT_LE(std::abs(r - want.r), 12) << pc;
        EXPECT_LE(std::abs(g - want.g), 12) << pc;
        EXPECT_LE(std::abs(b - want.b), 12) << pc;
    }
    // Being close is not enough: two PC colours sharing one entry could no longer be told apart,
    // and the set would then hold fewer than 16.
    EXPECT_EQ(used.size(), 16u);
}

TEST(TermColours, TheDepthComesFromWhatTheTerminalAnnounces) {
    EXPECT_EQ(colourDepthFor("truecolor", "xterm"), ColourDepth::direct24);
    // A direct-colour announcement wins even where the terminal name says nothing about colours.
    EXPECT_EQ(colourDepthFor("24bit", "screen"), ColourDepth::direct24);
    EXPECT_EQ(colourDepthFor("", "tmux-256color"), ColourDepth::palette256);
    EXPECT_EQ(colourDepthFor("", "linux"), ColourDepth::ansi16);
    EXPECT_EQ(colourDepthFor("yes", "xterm"), ColourDepth::ansi16);
}
