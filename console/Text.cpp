// Modes, the text cursor and text output: glyphs drawn into the graphics screen, or cells of
// the Text80 screen.
#include "console/ConsoleState.h"
#include "console/Font.h"
#include "console/Timing.h"
#include "console/Trace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace console {
namespace {

// Glyphs are 8 pixels wide, so 320 pixels hold 40 columns and 640 hold 80.
int columns() { return state().mode == Mode::Graphics320 ? 40 : 80; }

// Row and column count from 1. In the graphics modes the attribute plays no part: set bits get the
// mode's highest colour and clear bits get 0, so a glyph wipes out what was under it.
void drawGlyph(int row, int column, std::uint8_t c) {
    ConsoleState& s = state();
    if (s.mode == Mode::Text80) {
        s.text[(row - 1) * textColumns + (column - 1)] = {c, s.attribute};
        return;
    }
    int colour = s.mode == Mode::Graphics320 ? 3 : 1;
    int x0 = 8 * (column - 1), y0 = 8 * (row - 1);
    for (int y = 0; y < 8; ++y) {
        std::uint8_t bits = font8x8[c][y];
        for (int x = 0; x < 8; ++x) putPixel(x0 + x, y0 + y, (bits & (0x80 >> x)) ? colour : 0);
    }
}

// Moves the whole screen up one text row; the last row becomes blank.
void scrollUp() {
    ConsoleState& s = state();
    if (s.mode == Mode::Text80) {
        std::move(s.text.begin() + textColumns, s.text.end(), s.text.begin());
        std::fill(s.text.end() - textColumns, s.text.end(), TextCell{' ', s.attribute});
        return;
    }
    // Pixel row y lives in bank y % 2; eight rows up keeps the bank.
    for (int bank = 0; bank < 2; ++bank) {
        std::uint8_t* base = s.video.data() + 8192 * bank;
        // Each bank holds 100 lines of 80 bytes, and eight pixel rows are four lines in each bank.
        // Source and target overlap, which memmove allows and memcpy does not.
        std::memmove(base, base + 80 * 4, 80 * (100 - 4));
        std::memset(base + 80 * (100 - 4), 0, 80 * 4);
    }
}

void newLine() {
    ConsoleState& s = state();
    s.cursorColumn = 1;
    if (++s.cursorRow > textRows) {
        scrollUp();
        s.cursorRow = textRows;
    }
}

}  // namespace

void setMode(Mode mode) {
    ConsoleState& s = state();
    // Setting the current mode again keeps the screen, but before the console has started the call
    // still goes through and sets everything up.
    if (mode == s.mode && s.started) return;
    s.mode = mode;
    // Indexed by the value of Mode, so the order must match the enum's.
    static const char* names[] = {"Graphics320", "Graphics640", "Text80"};
    trace::event("mode", {{"mode", std::string(names[static_cast<int>(mode)])}});
    s.video.fill(0);
    s.text.fill(TextCell{' ', 0x07});
    s.attribute = 0x07;
    s.cursorRow = s.cursorColumn = 1;
    s.dirty = true;
    spend(timing::modeSwitch);
}

Mode currentMode() { return state().mode; }

void clearScreen() {
    ConsoleState& s = state();
    trace::event("clear");
    s.clearedSinceTakenBack = true;
    s.video.fill(0);
    // Text80 clears to the current background colour.
    s.text.fill(TextCell{' ', s.attribute});
    s.cursorRow = s.cursorColumn = 1;
    s.dirty = true;
    spend(timing::clear);
}

void setCursor(int row, int column) {
    ConsoleState& s = state();
    s.cursorRow = std::clamp(row, 1, textRows);
    s.cursorColumn = std::clamp(column, 1, columns());
    // In the graphics modes a cursor move changes no pixel, so the screen is not marked for
    // redrawing.
    if (s.mode == Mode::Text80) s.dirty = true;
    spend(timing::setCursor);
}

int cursorRow() { return state().cursorRow; }
// After a print that fills the row, the stored column is one past the edge; callers get the last
// column instead.
int cursorColumn() { return std::min(state().cursorColumn, columns()); }

void showCursor(bool on) {
    state().cursorVisible = on;
    state().dirty = true;
}

void setCursorShape(int startLine, int stopLine) {
    ConsoleState& s = state();
    s.cursorStart = startLine;
    s.cursorStop = stopLine;
    s.dirty = true;
}

void setColour(int foreground, int background) {
    // Background in the high four bits, foreground in the low four: 14 on 1 gives 0x1E. Only cells
    // written afterwards take the new colours.
    state().attribute = static_cast<std::uint8_t>(((background & 15) << 4) | (foreground & 15));
}

// Draws each byte as a glyph, line ends included, so only newLine moves to another row. An empty
// text returns early and costs no time on the timeline.
void print(std::string_view text) {
    ConsoleState& s = state();
    if (text.empty()) return;
    const int cols = columns();
    // A text that does not fit in the rest of the row starts on the next one.
    if (s.cursorColumn != 1 && static_cast<int>(text.size()) > cols - s.cursorColumn + 1) newLine();
    std::size_t i = 0;
    while (i < text.size()) {
        // A full row leaves the cursor one past the edge, and the move to the next row waits until
        // there is more to draw. Filling the bottom row therefore does not scroll by itself. From
        // column 1 of 80, 100 characters go out as 80 and then 20.
        if (s.cursorColumn > cols) newLine();
        int row = s.cursorRow, col = s.cursorColumn;
        std::size_t n = std::min<std::size_t>(text.size() - i, static_cast<std::size_t>(cols - col + 1));
        for (std::size_t k = 0; k < n; ++k)
            drawGlyph(row, col + static_cast<int>(k), static_cast<std::uint8_t>(text[i + k]));
        trace::event(
                "print",
                {{"row", (long long)row}, {"col", (long long)col}, {"text", std::string(text.substr(i, n))}});
        s.cursorColumn += static_cast<int>(n);
        i += n;
    }
    s.dirty = true;
    spend(timing::printCall + text.size() * timing::printCharacter);
}

// Because print leaves a full row's wrap pending, a line of exactly 80 characters in an 80-column
// mode takes one row, without a blank one after it.
void printLine(std::string_view text) {
    print(text);
    newLine();
}

std::string numberText(double value) {
    // Rounded to single precision first, so the digits and the choice of form below follow the
    // float and not the double passed in.
    float v = static_cast<float>(value);
    std::string sign = v < 0 ? "-" : " ";
    double a = std::fabs(static_cast<double>(v));
    char buffer[32];
    // Whole numbers below ten million are written plainly: 42 gives " 42 ". Zero goes this way too
    // and so never reaches log10.
    if (a == std::floor(a) && a < 1e7) {
        std::snprintf(buffer, sizeof buffer, "%.0f", a);
    } else if (a >= 1e7 || a < static_cast<double>(0.01f)) {
        // The bound in single precision, as the value is: .01 itself is not in exponent form.
        // Seven significant digits in exponent form, trailing zeros dropped: 1.5E+07, 1E-03.
        std::snprintf(buffer, sizeof buffer, "%.6E", a);
        std::string t = buffer;
        auto e = t.find('E');
        std::string mantissa = t.substr(0, e), exponent = t.substr(e);
        while (mantissa.back() == '0') mantissa.pop_back();
        if (mantissa.back() == '.') mantissa.pop_back();
        std::snprintf(buffer, sizeof buffer, "%s", (mantissa + exponent).c_str());
    } else {
        // Digits before the point, so that about seven are shown in all: 123.456 has 3 and gets 4
        // decimals. Below 1 the count is 0, which gives 7 decimals.
        int whole = a < 1 ? 0 : static_cast<int>(std::floor(std::log10(a))) + 1;
        std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, 7 - whole), a);
        std::string t = buffer;
        // Zeros are stripped only after a point. 1234560.25 is printed with no decimals as
        // 1234560, and its last zero must stay.
        if (t.find('.') != std::string::npos) {
            while (t.back() == '0') t.pop_back();
            if (t.back() == '.') t.pop_back();
        }
        // A leading zero is dropped, so 0.5 gives " .5 ".
        if (t.starts_with("0.")) t.erase(0, 1);
        std::snprintf(buffer, sizeof buffer, "%s", t.c_str());
    }
    return sign + buffer + " ";
}

void printNumber(double value, bool lineEnd) {
    if (lineEnd)
        printLine(numberText(value));
    else
        print(numberText(value));
}

// The cells row by row, counted from 0 and not from 1 as the cursor is. Writing through the
// pointer does not mark the screen dirty, so call textChanged afterwards.
TextCell* textCells() { return state().text.data(); }
void textChanged() { state().dirty = true; }

}  // namespace console
