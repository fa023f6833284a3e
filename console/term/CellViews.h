// The console's screen as 80x25 terminal cells: Text80 cell by cell, and the graphics modes as a
// cell view in which every text stays legible.
#pragma once
#include "console/ConsoleState.h"
#include "console/term/ScreenWriter.h"

namespace console::term {

CellView textView(const ConsoleState& s);
// The text cursor as the terminal can show it; never shown in a graphics mode.
CursorLook cursorLook(const ConsoleState& s);

// What a program printed on its Text80 screen, for the terminal's own screen when a command
// interpreter gets the terminal: the screen cleared, the rows above the cursor and its own row up
// to the cursor as plain text (blanks at their ends dropped), so that the terminal's cursor ends
// where the program left its own and whatever runs next writes on from there.
std::string ownScreenText(const ConsoleState& s);

// A graphics screen in cells. A cell whose pixels are exactly a character of the font (in any two
// colours, so inverted text too) shows that character; other cells show their pixels as quadrant
// blocks when they fit, else as braille dots. In Graphics320 each 8x8 cell takes two columns.
CellView graphicsView(const ConsoleState& s);

// The PC colour (0-15) that shows colour c of a graphics mode.
int graphicsPcColour(Mode mode, int c);

}  // namespace console::term
