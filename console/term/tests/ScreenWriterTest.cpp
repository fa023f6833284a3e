// What the screen writer sends: everything once, then only the cells that changed.
#include "console/Picture.h"
#include "console/term/ScreenWriter.h"

#include <gtest/gtest.h>

#include <set>

using namespace console::term;

namespace {

// Feeds cell views to frameBytes and compares the bytes it returns with the escape sequences
// expected. A ScreenWriter remembers what it has sent, so the order of calls matters: the first
// frame on a new writer paints everything, and a later one carries the difference from the frame
// before. That is why the tests send a first frame and ignore or check it before they change a
// cell or the cursor. The TermColours tests need no writer and check the colour tables and the
// choice of depth directly.
CellView menuLikeView() {
    CellView v;
    for (int i = 0; i < viewRows * viewColumns; ++i) v[i] = {static_cast<char32_t>(U'░'), 1, 3};
    const char* clock = "12:34:56";
    for (int i = 0; i < 8; ++i) v[2 * viewColumns + 10 + i] = {static_cast<char32_t>(clock[i]), 14, 2};
    return v;
}

std::size_t count(const std::string& s, const std::string& what) {
    std::size_t n = 0;
    for (auto at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST(ScreenWriter, WritesTheWholeScreenOnceThenOnlyWhatChanged) {
    for (ColourDepth depth : {ColourDepth::ansi16, ColourDepth::palette256, ColourDepth::direct24}) {
        ScreenWriter w;
        w.depth = depth;
        CellView view = menuLikeView();
        std::string first = frameBytes(w, view, {});
        EXPECT_TRUE(first.find("\x1b[2J") != std::string::npos);
        // The eight clock cells replace shades, hence the 8 taken off the total.
        EXPECT_EQ(count(first, "░"), static_cast<std::size_t>(viewRows * viewColumns - 8));
        EXPECT_EQ(frameBytes(w, view, {}), "");
        // A clock tick: one cell. The first sets the clock's colours; they stay in effect, so
        // every later tick costs a jump and a character.
        view[2 * viewColumns + 17].character = U'7';
        // The colour codes differ in form and length between the three depths, so this frame is
        // bounded by size instead of being compared exactly.
        EXPECT_LT(frameBytes(w, view, {}).size(), 50u);
        view[2 * viewColumns + 17].character = U'8';
        EXPECT_EQ(frameBytes(w, view, {}), "\x1b[3;18H8");
        // Ten seconds on, "12:34:58" becomes "12:35:08": the unchanged cells between the
        // changed ones are rewritten rather than jumped over.
        view[2 * viewColumns + 14].character = U'5';
        view[2 * viewColumns + 16].character = U'0';
        // Rewriting the colon costs one byte, while even the shortest cursor movement sequence
        // takes three.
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
    // Offsets count from 0 and terminal positions from 1, so view cell 0 with top 2 and left 10
    // lands on row 3, column 11. B follows without a jump and changes the background alone,
    // because foreground 97 is still in effect.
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
        // The shape code comes before the move and the cursor is shown last. Row 5 and column 9
        // are sent unchanged, so a CursorLook counts from 1, unlike the writer's offsets.
        EXPECT_EQ(frameBytes(w, view, cursor), c.code + "\x1b[5;9H\x1b[?25h");
        EXPECT_EQ(frameBytes(w, view, cursor), "");
        EXPECT_EQ(frameBytes(w, view, {}), "\x1b[?25l");
        EXPECT_EQ(frameBytes(w, view, {}), "");
    }
}

TEST(ScreenWriter, ForgettingTheScreenRedrawsItWhole) {
    ScreenWriter w;
    CellView view = menuLikeView();
    frameBytes(w, view, {});
    forgetScreen(w);
    std::string again = frameBytes(w, view, {});
    // The redraw has to open with the start of a synchronized update, before any byte that changes
    // the picture.
    EXPECT_EQ(again.find("\x1b[?2026h"), 0u);
    EXPECT_EQ(count(again, "░"), static_cast<std::size_t>(viewRows * viewColumns - 8));
}

TEST(TermColours, ThePaletteEntriesAreCloseAndKeepTheSixteenColoursApart) {
    std::set<int> used;
    for (int pc = 0; pc < 16; ++pc) {
        int n = nearestPaletteEntry(pc);
        // Entries 0 to 15 are refused because terminals let users redefine them, while the cube
        // and grey entries have standard levels.
        ASSERT_GE(n, 16);
        used.insert(n);
        // Entry n's levels, as the 256-colour palette defines them.
        int r, g, b;
        if (n >= 232) r = g = b = 8 + 10 * (n - 232);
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
    EXPECT_EQ(used.size(), 16u);
}

TEST(TermColours, TheDepthComesFromWhatTheTerminalAnnounces) {
    EXPECT_EQ(colourDepthFor("truecolor", "xterm"), ColourDepth::direct24);
    EXPECT_EQ(colourDepthFor("24bit", "screen"), ColourDepth::direct24);
    EXPECT_EQ(colourDepthFor("", "tmux-256color"), ColourDepth::palette256);
    EXPECT_EQ(colourDepthFor("", "linux"), ColourDepth::ansi16);
    // An unrecognised announcement such as "yes" counts for nothing, and the terminal name then
    // decides.
    EXPECT_EQ(colourDepthFor("yes", "xterm"), ColourDepth::ansi16);
}
