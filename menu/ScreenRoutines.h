// Boxes, shadows and texts written straight into the console's 80x25 text cells. Each routine
// writes its cells in one pass and tells the console once; the cursor never moves. Rows and
// columns count from 1; anything that would fall off the screen or out of the save buffer is
// left out.
#pragma once

#include "menu/RuntimeState.h"

#include <string>
#include <string_view>
#include <vector>

namespace menu {

// Given as the attribute, a routine writes characters only and keeps each cell's attribute.
// Callers may pass -1 for it as well.
inline constexpr int keepAttribute = 255;

// The text into consecutive cells from the cursor (running on into the next rows).
void fastPrint(std::string_view text, int attribute);
// Every cell of the rectangle gets the character (low byte) and the attribute.
void fillRect(int r1, int c1, int r2, int c2, int attribute, int character);
// Every cell of the rectangle gets the attribute; characters stay.
void shadeRect(int r1, int c1, int r2, int c2, int attribute);
// Copies the rectangle's cells, row by row without gaps, into the buffer from word `place`.
void saveRect(int r1, int c1, int r2, int c2, SaveBuffer& buffer, int place);
// Copies the cells saved from `place` back into the same rectangle.
void restoreRect(int r1, int c1, int r2, int c2, const SaveBuffer& buffer, int place);
// For k = 0..count-1, on the cursor's row + k from the cursor column: `width` cells with the
// characters start..start+width-1 (from 1) of texts[first + k], spaces past the text's end.
// A list index outside `texts` counts as an empty text.
void printBlock(const std::vector<std::string>& texts, int first, int count, int start, int width,
                int attribute);
// The same over the display lines of a menu (numbered from 1).
void printBlock(const std::array<std::string, maxItems + 1>& texts, int first, int count, int start,
                int width, int attribute);

}  // namespace menu
