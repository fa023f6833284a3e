// The text on a screen as the events of a trace left it: a print writes its text at its row and
// column, a clear or a change of mode starts a blank screen, and a filled box blanks the cells
// wholly inside it. It also holds the keys read and the beeps played while it was shown.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct TraceScreen {
    std::array<std::string, 26> rows;  // rows 1 to 25 of 80 characters; [0] unused
    std::vector<std::string> keys;
    int beeps = 0;

    TraceScreen();
    // `length` characters from the cell (row, column).
    std::string at(int row, int column, int length) const;
    // The row from the column to its last character that is neither a blank nor a NUL.
    std::string from(int row, int column) const;
    std::string row(int row) const { return from(row, 1); }
    bool shows(const std::string& text) const;  // on any row

    // One event: its "op" and a way to read its other fields, as text.
    void apply(const std::string& op, const std::function<std::string(const char* name)>& field);
};

// The screens of a trace (one JSON object a line): a new one at every clear and change of mode.
std::vector<TraceScreen> screensOf(const std::vector<std::string>& trace);

}  // namespace testsupport
