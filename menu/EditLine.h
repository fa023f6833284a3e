// The line editor of the launch prompts: one line of text in a field of fixed length, with
// overwrite and insert modes, the cursor keys, Delete and Backspace.
#pragma once

#include <string>

namespace menu {

enum class EditResult {
    accepted = 0,    // Enter, Down, or the end of the field reached
    acceptedUp = 1,  // Up
    cancelled = 2,   // Esc
};

// The cursor shapes as start and stop scan lines, by display kind.
struct CursorShape {
    int start;
    int stop;
};
CursorShape overwriteCursor();
CursorShape insertCursor();

// Edits `text` in a field of `maxLength` cells that starts at the cursor, in the colours of
// `attribute`, with the mark character 174 just behind the field. On return `text` holds what
// counts of the field (also when cancelled), the field's colours stay set and the cursor is
// hidden. A text longer than the field is accepted at once, unchanged and not shown.
EditResult editLine(std::string& text, int attribute, int maxLength);

}  // namespace menu
