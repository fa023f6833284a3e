// A small program for trying the terminal backend by hand and from the tests: a known Text80
// screen (every character, every colour pair), the name of each key read, a clock, and the two
// graphics modes; rows 19 and 20 are runs of one character, for terminals that repeat them.
// Ctrl+X ends, Ctrl+E fails with a message, Ctrl+O runs the command interpreter
// (TERMDEMO_COMMAND, else interactively), Ctrl+N goes on to the next mode, Ctrl+G beeps.
//   termdemo [text | clock | g320 | g640]
#include "console/Console.h"
#include "console/Keys.h"

#include <cstdlib>
#include <optional>
#include <string>

using namespace console;

namespace {

std::string history;
std::string lastName = "(none)";

void putText(int row, int column, const std::string& text, std::uint8_t attribute) {
    TextCell* cells = textCells();
    for (std::size_t i = 0; i < text.size() && column + static_cast<int>(i) <= textColumns; ++i)
        cells[(row - 1) * textColumns + column - 1 + static_cast<int>(i)] = {
                static_cast<std::uint8_t>(text[i]), attribute};
}

void drawTextScreen(bool clock) {
    setMode(Mode::Text80);
    setColour(7, 0);
    clearScreen();
    putText(1, 1, std::string(80, ' '), 0x1F);
    putText(1, 3, clock ? "Terminal check: clock" : "Terminal check", 0x1F);
    // Characters 0-255, sixteen to a row, between two bars.
    for (int hi = 0; hi < 16; ++hi) {
        putText(3 + hi, 3, "|", 0x07);
        for (int lo = 0; lo < 16; ++lo)
            textCells()[(2 + hi) * textColumns + 3 + lo] = {static_cast<std::uint8_t>(hi * 16 + lo), 0x07};
        putText(3 + hi, 20, "|", 0x07);
    }
    // Every foreground on every background: row 3 + background, column 30 + foreground.
    for (int bg = 0; bg < 16; ++bg)
        for (int fg = 0; fg < 16; ++fg)
            textCells()[(2 + bg) * textColumns + 29 + fg] = {'#', static_cast<std::uint8_t>(bg << 4 | fg)};
    for (int c = 0; c < textColumns; ++c) {
        textCells()[18 * textColumns + c] = {176, 0x31};
        textCells()[19 * textColumns + c] = c < 40 ? TextCell{'-', 0x07} : TextCell{176, 0x4E};
    }
    putText(25, 1, "Ctrl+X ends  Ctrl+N next mode  Ctrl+O shell  Ctrl+E fail", 0xE0);
    textChanged();
    setCursor(23, 1);
    showCursor(true);
    setCursorShape(6, 7);
}

void showKeys(Mode mode) {
    std::string last = "Last key: " + lastName;
    std::string keys = "Keys: " + history;
    if (mode == Mode::Text80) {
        putText(21, 1, last + std::string(80 - last.size(), ' '), 0x0F);
        putText(22, 1, keys.substr(0, 80) + std::string(keys.size() < 80 ? 80 - keys.size() : 0, ' '), 0x07);
        textChanged();
        return;
    }
    std::size_t width = mode == Mode::Graphics320 ? 38 : 78;
    setCursor(21, 1);
    print(last.substr(0, width) + std::string(last.size() < width ? width - last.size() : 0, ' '));
}

void drawGraphicsScreen(Mode mode) {
    setMode(mode);
    clearScreen();
    int w = mode == Mode::Graphics320 ? 320 : 640;
    drawBox(0, 0, w - 1, 199, 1);
    fillBox(8, 96, w / 2 - 8, 150, mode == Mode::Graphics320 ? 1 : 1);
    drawLine(w / 2, 100, w - 8, 190, mode == Mode::Graphics320 ? 2 : 1);
    setCursor(2, 3);
    print("Terminal check");
    setCursor(4, 3);
    print(mode == Mode::Graphics320 ? "Graphics320" : "Graphics640");
}

void drawMode(int mode) {
    if (mode <= 1)
        drawTextScreen(mode == 1);
    else
        drawGraphicsScreen(mode == 2 ? Mode::Graphics320 : Mode::Graphics640);
    showKeys(currentMode());
}

}  // namespace

int main(int argc, char** argv) {
    std::string what = argc > 1 ? argv[1] : "text";
    int mode = what == "clock" ? 1 : what == "g320" ? 2 : what == "g640" ? 3 : 0;
    start("termdemo", true);
    drawMode(mode);
    std::string shownTime;
    for (;;) {
        if (mode == 1) {
            std::string t = timeText();
            if (t != shownTime) {
                putText(1, 72, t, 0x1E);
                textChanged();
                shownTime = t;
            }
        }
        std::string key = pollKey();
        if (key.empty()) {
            waitForKey(mode == 1 ? 0.25 : 5);
            continue;
        }
        if (key == "\x18") endProgram(0);
        if (key == "\x05") stopProgram("stopped on purpose");
        if (key == "\x0e") {
            mode = (mode + 1) % 4;
            drawMode(mode);
            continue;
        }
        if (key == "\x07") {
            beep();
            continue;
        }
        if (key == "\x0f") {
            const char* command = std::getenv("TERMDEMO_COMMAND");
            runCommandInterpreter(command ? std::optional<std::string>(command) : std::nullopt);
            continue;
        }
        lastName = keys::nameForKeyText(key);
        history += (history.empty() ? "" : " ") + lastName;
        if (history.size() > 74) history.erase(0, history.size() - 74);
        showKeys(currentMode());
    }
}
