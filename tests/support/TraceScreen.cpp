/*
 * Rebuilds the text a screen showed by replaying trace events, so that tests can ask for cells,
 * rows or any text on it. screensOf takes the trace lines in order, opens a new screen at a clear
 * or mode change and hands other events to the newest one through apply. That method reads the
 * fields it needs by name through a callback, so it does not depend on how the event is stored.
 */
#include "tests/support/TraceScreen.h"

#include "tests/support/HeadlessRun.h"

#include <algorithm>

namespace testsupport {

TraceScreen::TraceScreen() {
    for (std::string& r : rows) r.assign(80, ' ');
}

std::string TraceScreen::at(int row, int column, int length) const {
    // Rows are indexed as they are numbered, columns one lower: at(3, 5, 4) reads offsets 4 to 7
    // of rows[3].
    return rows[static_cast<std::size_t>(row)].substr(static_cast<std::size_t>(column - 1),
                                                      static_cast<std::size_t>(length));
}

std::string TraceScreen::from(int row, int column) const {
    std::string s = rows[static_cast<std::size_t>(row)].substr(static_cast<std::size_t>(column - 1));
    while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
    return s;
}

bool TraceScreen::shows(const std::string& text) const {
    return std::any_of(rows.begin() + 1, rows.end(),
                       [&](const std::string& r) { return r.find(text) != std::string::npos; });
}

void TraceScreen::apply(const std::string& op, const std::function<std::string(const char* name)>& field) {
    auto number = [&](const char* name) { return std::stoi(field(name)); };
    if (op == "clear" || op == "mode") {
        *this = TraceScreen();
    } else if (op == "print") {
        const int row = number("row"), column = number("col");
        const std::string text = field("text");
        if (row >= 1 && row <= 25 && column >= 1)
            rows[static_cast<std::size_t>(row)].replace(static_cast<std::size_t>(column - 1), text.size(),
                                                        text);
    } else if (op == "fill") {
        // A cell is 8 pixels square in every graphics mode.
        const int x1 = std::min(number("x1"), number("x2")), x2 = std::max(number("x1"), number("x2"));
        const int y1 = std::min(number("y1"), number("y2")), y2 = std::max(number("y1"), number("y2"));
        // Column c covers pixels 8(c - 1) to 8c - 1, so a box from x 4 to 23 blanks columns 2 and
        // 3 but not the half-covered column 1.
        for (int r = 1; r <= 25; ++r)
            for (int c = 1; c <= 80; ++c)
                if (8 * (c - 1) >= x1 && 8 * c - 1 <= x2 && 8 * (r - 1) >= y1 && 8 * r - 1 <= y2)
                    rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c - 1)] = ' ';
    } else if (op == "key") {
        keys.push_back(field("key"));
    } else if (op == "beep") {
        ++beeps;
    }
}

std::vector<TraceScreen> screensOf(const std::vector<std::string>& trace) {
    // Starting with one screen gives events before the first clear a place to go and keeps back()
    // valid.
    std::vector<TraceScreen> screens(1);
    for (const std::string& line : trace) {
        const std::string op = traceField(line, "op");
        if (op == "clear" || op == "mode") {
            screens.emplace_back();  // already the blank screen that the event leaves
            continue;
        }
        screens.back().apply(op, [&line](const char* name) { return traceField(line, name); });
    }
    return screens;
}

}  // namespace testsupport
