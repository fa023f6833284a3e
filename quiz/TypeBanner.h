// The typewriter banner and the pause unit shared by the quiz's screens.
#pragma once

#include <string>

namespace quiz {

// Pause of n pause steps: the one pause unit of the quiz.
void busyPause(double n);
// Types the text from the text cell like a typewriter, a block running one cell ahead.
void typeBanner(int row, int column, const std::string& text);

}  // namespace quiz
