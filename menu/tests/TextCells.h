// The cells of the headless console's 80x25 text screen, for tests that draw in this process.
#pragma once

#include "console/Console.h"

#include <string>
#include <vector>

namespace menutest {

inline console::TextCell cell(int row, int column) {
    return console::textCells()[(row - 1) * console::textColumns + (column - 1)];
}

// `count` characters of a row from `column`, as code page 437 bytes.
inline std::string rowText(int row, int column, int count) {
    std::string s;
    for (int c = column; c < column + count; ++c) s += static_cast<char>(cell(row, c).character);
    return s;
}

inline std::vector<console::TextCell> screen() {
    return std::vector<console::TextCell>(console::textCells(),
                                          console::textCells() + console::textRows * console::textColumns);
}

}  // namespace menutest
