#include "menu/EditLine.h"

#include "console/Console.h"
#include "console/Keys.h"
#include "menu/SystemHelpers.h"

#include <optional>
#include <string_view>

namespace menu {
namespace {

constexpr char fieldMark = static_cast<char>(174);
constexpr double idleWait = 3600;  // nothing changes on the screen until a key comes

// The working record of one edit. Places count from 1; `work` holds maxLength characters.
struct LineField {
    int row = 1;
    int column = 1;  // of the field's first cell
    int maxLength = 0;
    std::string work;
    int len = 0;  // how many places count
    int cur = 1;  // cursor place, maxLength + 1 once it has left the field
    bool insert = false;
};

void placeCursor(const LineField& f) { console::setCursor(f.row, f.column + f.cur - 1); }

void useShape(CursorShape shape) { console::setCursorShape(shape.start, shape.stop); }

void setMode(LineField& f, bool insert) {
    f.insert = insert;
    useShape(insert ? insertCursor() : overwriteCursor());
}

// Prints places from..to (inclusive) of the working text, then puts the cursor back.
void reprint(const LineField& f, int from, int to) {
    if (from <= to) {
        console::setCursor(f.row, f.column + from - 1);
        console::print(std::string_view(f.work).substr(from - 1, to - from + 1));
    }
    placeCursor(f);
}

// Removes the character at the cursor: the rest of the counted text moves one place left.
void deleteAtCursor(LineField& f) {
    if (f.cur > f.len) {
        return;
    }
    f.work.erase(f.cur - 1, 1);
    f.work.insert(f.len - 1, 1, ' ');
    reprint(f, f.cur, f.len);
    --f.len;
}

// A typed character; true when it filled the field so that the edit ends.
bool typeCharacter(LineField& f, char c) {
    if (f.insert) {
        ++f.len;
        f.work.insert(f.cur - 1, 1, c);
        f.work.resize(f.maxLength);
        const int typedAt = f.cur++;
        reprint(f, typedAt, f.len);
        return f.len >= f.maxLength;
    }
    f.work[f.cur - 1] = c;
    const int typedAt = f.cur++;
    reprint(f, typedAt, typedAt);
    if (f.cur - 1 > f.len) {
        f.len = f.cur - 1;
    }
    return f.len >= f.maxLength && f.cur > f.len;
}

std::string nextKey() {
    for (;;) {
        std::string key = console::pollKey();
        if (!key.empty()) {
            return key;
        }
        console::waitForKey(idleWait);
    }
}

// Handles one key; the result when it ends the edit.
std::optional<EditResult> handleKey(LineField& f, const std::string& key) {
    using namespace console::keys;
    if (key.size() == 2 && key[0] == '\0') {
        switch (static_cast<unsigned char>(key[1])) {
            case scanHome: f.cur = 1; break;
            case scanEnd: f.cur = f.len + 1; break;
            case scanLeft: f.cur = f.cur > 1 ? f.cur - 1 : 1; break;
            case scanRight: ++f.cur; break;
            case scanInsert:
                if (f.insert) {
                    setMode(f, false);
                } else if (f.cur <= f.len && f.len < f.maxLength) {
                    setMode(f, true);
                }
                break;
            case scanDelete: deleteAtCursor(f); break;
            case scanUp: return EditResult::acceptedUp;
            case scanDown: return EditResult::accepted;
            default: break;  // other keys without a character do nothing
        }
        placeCursor(f);
        return std::nullopt;
    }
    const char c = key.empty() ? '\0' : key[0];
    if (c == '\r') {
        return EditResult::accepted;
    }
    if (c == 27) {
        return EditResult::cancelled;
    }
    if (c == '\b') {
        if (f.cur > 1) {
            --f.cur;
            placeCursor(f);
            deleteAtCursor(f);
        }
        return std::nullopt;
    }
    if (static_cast<unsigned char>(c) < 32) {
        return std::nullopt;
    }
    if (typeCharacter(f, c)) {
        return EditResult::accepted;
    }
    return std::nullopt;
}

}  // namespace

CursorShape overwriteCursor() { return isMonochrome() ? CursorShape{12, 13} : CursorShape{6, 7}; }

CursorShape insertCursor() { return isMonochrome() ? CursorShape{0, 13} : CursorShape{0, 7}; }

EditResult editLine(std::string& text, int attribute, int maxLength) {
    if (static_cast<int>(text.size()) > maxLength) {
        return EditResult::accepted;
    }
    const SplitColour colour = splitColour(attribute);
    console::setColour(colour.foreground, colour.background);

    LineField f;
    f.row = console::cursorRow();
    f.column = console::cursorColumn();
    f.maxLength = maxLength;
    f.len = static_cast<int>(text.size());
    f.work = text;
    f.work.resize(maxLength, ' ');
    console::print(f.work);
    const bool marked = maxLength > 1;
    const int markColumn = f.column + maxLength;
    if (marked) {
        console::print(std::string(1, fieldMark));
    }
    placeCursor(f);
    console::showCursor(true);
    setMode(f, false);

    EditResult result = EditResult::accepted;
    for (;;) {
        if (f.insert && f.cur > f.len) {
            setMode(f, false);
        }
        if (f.cur > f.maxLength) {
            break;
        }
        if (const std::optional<EditResult> end = handleKey(f, nextKey())) {
            result = *end;
            break;
        }
    }

    useShape(overwriteCursor());
    text = f.work.substr(0, f.len);
    if (marked) {
        console::setCursor(f.row, markColumn);
        console::print(" ");
    }
    console::showCursor(false);
    return result;
}

}  // namespace menu
