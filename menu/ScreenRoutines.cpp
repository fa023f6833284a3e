/*
 * Turns rectangles and texts given in rows and columns into writes on the console's flat cell
 * array. The rectangle routines cut their corners with clip, then reach each cell through
 * cellIndex; where characters are written, put decides whether the old attribute is replaced or
 * kept. fastPrint and printBlock start at the console's cursor, so a caller sets it first.
 * saveRect and restoreRect share a SaveBuffer that keeps no sizes, so a restore needs the same
 * corners and place as its save.
 */
#include "menu/ScreenRoutines.h"

#include "console/Console.h"

#include <algorithm>

namespace menu {
namespace {

constexpr int cellCount = console::textRows * console::textColumns;

// Takes the int before it is narrowed to a byte, so -1 and 255 are both caught here. It follows
// that put cannot write attribute 255.
bool keeps(int attribute) { return attribute == keepAttribute || attribute == -1; }

// Row 1, column 1 is cell 0, and with 80 columns row 2, column 1 is cell 80. There is no range
// check, so callers clip first or test the result.
int cellIndex(int row, int column) { return (row - 1) * console::textColumns + (column - 1); }

// The rectangle cut to the screen; false when nothing of it is left.
bool clip(int& r1, int& c1, int& r2, int& c2) {
    // Works on the caller's variables in place: 20,70 to 30,90 becomes 20,70 to 25,80. A reversed
    // rectangle, or one wholly off the screen, fails the final test.
    r1 = std::max(r1, 1);
    c1 = std::max(c1, 1);
    r2 = std::min(r2, console::textRows);
    c2 = std::min(c2, console::textColumns);
    return r1 <= r2 && c1 <= c2;
}

void put(console::TextCell& cell, std::uint8_t character, int attribute) {
    cell.character = character;
    if (!keeps(attribute)) {
        cell.attribute = static_cast<std::uint8_t>(attribute);
    }
}

// Writes `width` cells of a text's characters start.. from cell `at`, padded with spaces.
void writeSlice(console::TextCell* cells, int at, std::string_view text, int start, int width,
                int attribute) {
    // Only the end of the screen stops a slice; one that passes column 80 goes on in the next row.
    for (int k = 0; k < width && at + k < cellCount; ++k) {
        // `start` counts from 1, so start 3 begins at text[2]. A start below 1 gives leading
        // spaces, because negative places count as outside the text.
        const long from = static_cast<long>(start) - 1 + k;
        const bool inside = from >= 0 && from < static_cast<long>(text.size());
        put(cells[at + k], inside ? static_cast<std::uint8_t>(text[from]) : ' ', attribute);
    }
}

template <typename List>
void printBlockOf(const List& texts, int first, int count, int start, int width, int attribute) {
    if (count < 1 || width < 1) {
        return;
    }
    count = std::min(count, 255);
    console::TextCell* cells = console::textCells();
    const int row = console::cursorRow();
    const int column = console::cursorColumn();
    for (int k = 0; k < count && row + k <= console::textRows; ++k) {
        const long index = static_cast<long>(first) + k;
        // A missing text still writes a full row of spaces, which wipes whatever stood there.
        const std::string_view text = (index >= 0 && index < static_cast<long>(texts.size()))
                                              ? std::string_view(texts[index])
                                              : std::string_view();
        const int at = cellIndex(row + k, column);
        if (at >= 0) {
            writeSlice(cells, at, text, start, width, attribute);
        }
    }
    console::textChanged();
}

}  // namespace

// Unlike printBlock it pads nothing, so cells behind a shorter text keep their old content.
void fastPrint(std::string_view text, int attribute) {
    if (text.empty()) {
        return;
    }
    console::TextCell* cells = console::textCells();
    const int at = cellIndex(console::cursorRow(), console::cursorColumn());
    for (std::size_t k = 0; k < text.size() && at + static_cast<long>(k) < cellCount; ++k) {
        if (at + static_cast<long>(k) >= 0) {
            put(cells[at + k], static_cast<std::uint8_t>(text[k]), attribute);
        }
    }
    console::textChanged();
}

void fillRect(int r1, int c1, int r2, int c2, int attribute, int character) {
    if (!clip(r1, c1, r2, c2)) {
        return;
    }
    console::TextCell* cells = console::textCells();
    const auto ch = static_cast<std::uint8_t>(character & 0xFF);
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            put(cells[cellIndex(r, c)], ch, attribute);
        }
    }
    console::textChanged();
}

void shadeRect(int r1, int c1, int r2, int c2, int attribute) {
    if (keeps(attribute) || !clip(r1, c1, r2, c2)) {
        return;
    }
    console::TextCell* cells = console::textCells();
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            // Written directly instead of through put, since the keep values have already returned
            // above.
            cells[cellIndex(r, c)].attribute = static_cast<std::uint8_t>(attribute);
        }
    }
    console::textChanged();
}

void saveRect(int r1, int c1, int r2, int c2, SaveBuffer& buffer, int place) {
    if (!clip(r1, c1, r2, c2) || place < 0) {
        return;
    }
    const console::TextCell* cells = console::textCells();
    // Counts only the cells left after clipping. The same corners clip the same way on restore, so
    // each word finds its own cell again.
    int word = place;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2 && word < saveBufferWords; ++c, ++word) {
            const console::TextCell& cell = cells[cellIndex(r, c)];
            // Character 0x41 with attribute 0x1F is stored as 0x1F41.
            buffer.words[word] = static_cast<std::uint16_t>(cell.character | (cell.attribute << 8));
        }
    }
}

void restoreRect(int r1, int c1, int r2, int c2, const SaveBuffer& buffer, int place) {
    if (!clip(r1, c1, r2, c2) || place < 0) {
        return;
    }
    console::TextCell* cells = console::textCells();
    int word = place;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2 && word < saveBufferWords; ++c, ++word) {
            console::TextCell& cell = cells[cellIndex(r, c)];
            cell.character = static_cast<std::uint8_t>(buffer.words[word] & 0xFF);
            // Bypasses put so that a saved attribute of 255 comes back as it was instead of being
            // taken for "keep".
            cell.attribute = static_cast<std::uint8_t>(buffer.words[word] >> 8);
        }
    }
    console::textChanged();
}

void printBlock(const std::vector<std::string>& texts, int first, int count, int start, int width,
                int attribute) {
    printBlockOf(texts, first, count, start, width, attribute);
}

void printBlock(const std::array<std::string, maxItems + 1>& texts, int first, int count, int start,
                int width, int attribute) {
    printBlockOf(texts, first, count, start, width, attribute);
}

}  // namespace menu
