#include "console/term/ScreenWriter.h"

#include "console/Cp437.h"

#include <algorithm>
#include <vector>

namespace console::term {
namespace {

// Unchanged cells up to this many are rewritten rather than jumped over: a jump costs more.
constexpr int gapRewrite = 3;

void moveTo(ScreenWriter& w, std::string& out, int row, int column) {
    if (w.atRow == row && w.atColumn == column) return;
    if (w.atRow == row && column == 0) {
        out += '\r';
    } else if (w.atRow >= 0 && w.atRow + 1 == row && column == 0) {
        // Autowrap is off, so the row is known even after its last column; the next row is a
        // row of the view, so the line feed never scrolls.
        out += "\r\n";
    } else {
        out += "\x1b[" + std::to_string(row + 1);
        if (column > 0) out += ';' + std::to_string(column + 1);
        out += 'H';
    }
    w.atRow = row;
    w.atColumn = column;
}

// A blank shows no foreground: it is the same whatever the foreground, and keeps the one in effect.
bool blank(const TermCell& c) { return c.character == U' '; }

bool sameLook(const TermCell& a, const TermCell& b) {
    return a.character == b.character && a.background == b.background &&
           (blank(a) || a.foreground == b.foreground);
}

// `then` is the cell written right after this one (nullptr when none): a blank that changes the
// background sets that cell's foreground with it, which spares the cell a colour change of its own.
void setColours(ScreenWriter& w, std::string& out, const TermCell& cell, const TermCell* then) {
    bool bg = w.background != cell.background;
    int foreground = cell.foreground;
    bool fg = w.foreground != cell.foreground;
    if (blank(cell)) {
        bool thenNeeds = then && !blank(*then) && then->background == cell.background &&
                         then->foreground != w.foreground;
        if (thenNeeds && (bg || w.foreground < 0))
            foreground = then->foreground;
        else
            fg = w.foreground < 0;
    }
    if (!fg && !bg) return;
    out += "\x1b[";
    if (fg) appendColourParameters(out, w.depth, foreground, false);
    if (fg && bg) out += ';';
    if (bg) appendColourParameters(out, w.depth, cell.background, true);
    out += 'm';
    if (fg) w.foreground = foreground;
    w.background = cell.background;
}

void advance(ScreenWriter& w, int cells) {
    w.atColumn += cells;
    // At the view's right edge the terminal may hold the cursor or not; ask again next time.
    if (w.atColumn >= w.left + viewColumns) w.atColumn = -1;
}

void writeCell(ScreenWriter& w, std::string& out, const TermCell& cell, const TermCell* then) {
    setColours(w, out, cell, then);
    appendUtf8(out, cell.character);
    advance(w, 1);
}

// The character just written, `times` more, by REP where the terminal has it and it is shorter.
void writeRepeats(ScreenWriter& w, std::string& out, char32_t character, int times) {
    if (times <= 0) return;
    std::string one;
    appendUtf8(one, character);
    std::string control = "\x1b[" + std::to_string(times) + "b";
    bool repeats = w.repeats == Repeats::any || (w.repeats == Repeats::ascii && character < 0x80);
    if (repeats && control.size() < one.size() * static_cast<std::size_t>(times)) {
        out += control;
    } else {
        for (int k = 0; k < times; ++k) out += one;
    }
    advance(w, times);
}

// Writes `count` cells of one row from the cursor on, each run of one look as its first cell and
// the repeats. A span ends with its row, so a REP never reaches past the view's right edge, and
// the character it repeats is never the one in the last column, where a wrap could be pending.
void writeSpan(ScreenWriter& w, std::string& out, const TermCell* cells, int count) {
    for (int i = 0; i < count;) {
        int n = 1;
        while (i + n < count && sameLook(cells[i + n], cells[i])) ++n;
        writeCell(w, out, cells[i], i + n < count ? &cells[i + n] : nullptr);
        writeRepeats(w, out, cells[i].character, n - 1);
        i += n;
    }
}

std::string shapeBytes(CursorCodes codes, CursorShape shape) {
    switch (codes) {
        case CursorCodes::decscusr: return shape == CursorShape::block ? "\x1b[1 q" : "\x1b[3 q";
        case CursorCodes::linuxConsole: return shape == CursorShape::block ? "\x1b[?6c" : "\x1b[?2c";
        case CursorCodes::none: return "";
    }
    return "";
}

void writeCursor(ScreenWriter& w, std::string& out, const CursorLook& c) {
    bool wasVisible = w.cursorKnown && w.cursor.visible;
    if (!c.visible) {
        if (!w.cursorKnown || w.cursor.visible) out += "\x1b[?25l";
    } else {
        if (!w.cursorKnown || w.cursor.shape != c.shape || !w.cursor.visible)
            out += shapeBytes(w.cursorCodes, c.shape);
        moveTo(w, out, w.top + c.row - 1, w.left + c.column - 1);
        if (!wasVisible) out += "\x1b[?25h";
    }
    w.cursor = c;
    w.cursorKnown = true;
}

}  // namespace

void forgetScreen(ScreenWriter& w) {
    w.known = false;
    w.cursorKnown = false;
    w.foreground = w.background = -1;
    w.atRow = w.atColumn = -1;
}

std::string frameBytes(ScreenWriter& w, const CellView& view, const CursorLook& cursor) {
    std::string out;
    bool whole = !w.known;
    if (whole) {
        // Synchronised update where the terminal has it, so a whole screen appears at once.
        out += "\x1b[?2026h\x1b[?25l\x1b[0m\x1b[H\x1b[2J";
        w.cursorKnown = true;
        w.cursor = CursorLook{};  // hidden, as just told
        w.foreground = w.background = -1;
        w.atRow = w.atColumn = 0;
    }
    for (int r = 0; r < viewRows; ++r) {
        const TermCell* want = &view[r * viewColumns];
        TermCell* have = &w.shown[r * viewColumns];
        int row = w.top + r;
        for (int c = 0; c < viewColumns;) {
            if (!whole && sameLook(want[c], have[c])) {
                ++c;
                continue;
            }
            int column = w.left + c;
            int from = c;
            // Rewrite a short run of unchanged cells in the colours in effect instead of jumping.
            // The cursor may be left of the view (at the home position of a terminal a little wider).
            if (w.atRow == row && w.atColumn >= w.left && column > w.atColumn &&
                column - w.atColumn <= gapRewrite &&
                std::all_of(want + (w.atColumn - w.left), want + c, [&](const TermCell& t) {
                    return (blank(t) || t.foreground == w.foreground) && t.background == w.background;
                })) {
                from = w.atColumn - w.left;
            } else {
                moveTo(w, out, row, column);
            }
            // This cell and every changed one right after it, written in one go.
            int to = c + 1;
            while (to < viewColumns && (whole || !sameLook(want[to], have[to]))) ++to;
            writeSpan(w, out, want + from, to - from);
            std::copy(want + c, want + to, have + c);
            c = to;
        }
    }
    writeCursor(w, out, cursor);
    if (whole) out += "\x1b[?2026l";
    w.known = true;
    return out;
}

std::string tooSmallBytes(int rows, int columns) {
    std::string text = "This screen needs a terminal of 80 columns and 25 rows; this one has " +
                       std::to_string(columns) + " x " + std::to_string(rows) + ". Please make it larger.";
    std::string out = "\x1b[0m\x1b[?25l\x1b[H\x1b[2J";
    int width = std::max(columns, 10);
    std::vector<std::string> lines{""};
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        std::string word = text.substr(start, end - start);
        if (!lines.back().empty() && static_cast<int>(lines.back().size() + 1 + word.size()) > width)
            lines.emplace_back();
        if (!lines.back().empty()) lines.back() += ' ';
        lines.back() += word.substr(0, static_cast<std::size_t>(width));
        start = end + 1;
    }
    for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) < std::max(rows, 1); ++i)
        out += "\x1b[" + std::to_string(i + 1) + ";1H" + lines[i];
    return out;
}

std::string defaultCursorShapeBytes(CursorCodes codes) {
    switch (codes) {
        case CursorCodes::decscusr: return "\x1b[0 q";
        case CursorCodes::linuxConsole: return "\x1b[?0c";
        case CursorCodes::none: return "";
    }
    return "";
}

}  // namespace console::term
