// Asking the terminal what it can show: pictures by the kitty graphics protocol, sixel (in its
// device attributes) and the size of a cell in pixels. A terminal that does not answer has neither.
#pragma once
#include <string>
#include <string_view>

namespace console::term {

struct TerminalAnswers {
    bool kitty = false;
    bool sixel = false;
    int cellWidth = 0, cellHeight = 0;  // pixels, 0 when not told
    bool complete = false;  // the device attributes came, and every terminal answers them last
};

// The questions: a kitty graphics query, the cell size, then the primary device attributes.
std::string graphicsQuestions();
// Reads the answers among the bytes that came back; what is no answer (keys typed meanwhile)
// goes to `rest`, in order.
TerminalAnswers readAnswers(std::string_view bytes, std::string& rest);

}  // namespace console::term
