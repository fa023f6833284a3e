// Draws a known screen in the mode given as argument (320, 640 or text), then echoes every key
// it reads until Esc. Tests of the backends use it.
#include "console/Console.h"

#include <string>

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "320";
    console::start("console_demo");
    if (mode == "text") {
        console::setMode(console::Mode::Text80);
        console::setColour(15, 1);
        console::clearScreen();
        console::setCursor(1, 1);
        console::print("\xC9\xCD\xCD\xBB Known screen \xB0\xB1\xB2\xDB");
        console::setColour(14, 4);
        console::setCursor(25, 70);
        console::print("row 25");
    } else {
        console::setMode(mode == "640" ? console::Mode::Graphics640 : console::Mode::Graphics320);
        console::drawBox(0, 0, mode == "640" ? 639 : 319, 199);
        console::drawLine(10, 190, 300, 20, 1);
        console::fillBox(40, 40, 80, 70, 2);
        console::drawBox(100, 100, 150, 150, 3);
        console::floodFill(120, 120, 1, 3);
        console::setCursor(2, 3);
        console::print("Known screen");
    }
    console::setCursor(3, 3);
    console::print("Keys:");
    for (;;) {
        std::string key = console::pollKey();
        if (key.empty()) continue;
        if (key == "\x1b") break;
        console::print(key[0] ? key : std::string("^") + std::to_string(static_cast<unsigned char>(key[1])));
    }
    console::endProgram(0);
}
