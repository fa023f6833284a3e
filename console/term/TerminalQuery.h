// Asking the terminal what it can show: pictures by the kitty graphics protocol, sixel (in its
// device attributes) and the size of a cell in pixels. A terminal that does not answer has neither.
// And whether it repeats characters by REP as its terminfo entry says.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace console::term {

struct TerminalAnswers {
    bool kitty = false;
    bool sixel = false;
    int cellWidth = 0, cellHeight = 0;  // pixels, 0 when not told
    bool complete = false;              // the device attributes came, and every terminal answers them last
};

// The questions: a kitty graphics query, the cell size, then the primary device attributes.
std::string graphicsQuestions();
// Reads the answers among the bytes that came back; what is no answer (keys typed meanwhile)
// goes to `rest`, in order.
TerminalAnswers readAnswers(std::string_view bytes, std::string& rest);

// A terminfo entry with `rep` may still be wrong about the terminal (tmux 3.3 under TERM=xterm
// repeats ASCII characters only), and a character not repeated is a cell left unwritten. So the
// terminal is asked: "░" and then "x" are each written at the top left and repeated twice, and
// the cursor's position asked after each. The first screen draws over the probe's cells.
std::string repeatQuestions();
struct RepeatAnswers {
    bool ascii = false;     // "x" was repeated
    bool any = false;       // "░" as well
    bool complete = false;  // both positions came
};
// The answers are not waited for: they are taken out of the input among the keys as they come.
struct RepeatProbe {
    std::vector<int> columns;  // of the cursor after each probe, as answered so far
    std::string held;          // the start of what may be an answer, waiting for its rest
};
// Takes the answers out of the bytes that came; what is no answer goes to `keys`, in order. The
// start of a possible answer at the end is held back for the next bytes.
void takeRepeatAnswers(RepeatProbe& probe, std::string_view bytes, std::string& keys);
// The rest of what was held did not come in time: it was typed (a lone Esc), and goes to `keys`.
void releaseHeld(RepeatProbe& probe, std::string& keys);
RepeatAnswers repeatAnswers(const RepeatProbe& probe);

}  // namespace console::term
