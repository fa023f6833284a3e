// A small program for the window tests and the window benchmark. It draws a known screen in the
// mode its argument names ("320", "640" or "text"), then reads keys, writes each one with the
// lock keys to keys.log and shows its name on the last row, until Ctrl+Q. The key "p" makes it
// busy for three seconds, so that keys typed meanwhile must wait in the type-ahead buffer.
// With the argument "sound" it plays a 440 Hz tone, a 1-tick tone and a rising sweep, and ends.
// With "x-error" it draws as for "320", then asks the display about a window that has gone (as a
// window manager's frame is gone the moment the window is hidden) and writes "x-error" to the
// log once the display's answer, an X error, has been taken.
#include "console/Console.h"
#include "console/Keys.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <string>

namespace {

void drawGraphics320() {
    console::setMode(console::Mode::Graphics320);
    console::fillBox(10, 10, 100, 60, 1);
    console::drawBox(120, 10, 200, 90, 2);
    console::floodFill(160, 50, 3, 2);
    console::drawLine(0, 199, 319, 0, 2);
    for (int y = 100; y < 160; ++y)
        for (int x = 220; x < 300; ++x) console::fillBox(x, y, x, y, (x + y) & 3);
    console::setCursor(20, 2);
    console::print("Probe 320 ABC xyz 0123");
}

void drawGraphics640() {
    console::setMode(console::Mode::Graphics640);
    console::fillBox(20, 10, 200, 60, 1);
    console::drawBox(240, 10, 400, 90);
    console::drawLine(0, 199, 639, 0);
    for (int y = 100; y < 160; ++y)
        for (int x = 440; x < 600; ++x) console::fillBox(x, y, x, y, (x + y) & 1);
    console::setCursor(20, 2);
    console::print("Probe 640: every character of the 8x8 font follows");
    std::string all;
    for (int c = 32; c < 256; ++c) all += static_cast<char>(c);
    console::setCursor(21, 1);
    console::print(all);
}

// Every cell a different character and attribute, the cursor in the lower half of its cell.
void drawText() {
    console::setMode(console::Mode::Text80);
    console::TextCell* cells = console::textCells();
    for (int i = 0; i < console::textRows * console::textColumns; ++i)
        cells[i] = {static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>((i * 7) % 256)};
    console::textChanged();
    console::setCursor(12, 40);
    console::setCursorShape(4, 7);
    console::showCursor(true);
}

void playSounds() {
    console::tone(440, console::ticksPerSecond);  // one second
    console::pauseSteps(1000);
    console::tone(1000, 1);
    console::pauseSteps(1000);
    for (int hz = 300; hz <= 3000; hz += 300) console::tone(hz, 0.5);
    console::pauseSteps(1000);
}

// Through a display connection of its own: X errors go to the one handler of the process.
void askAboutAGoneWindow() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) console::stopProgram("cannot reach the display");
    const Window root = DefaultRootWindow(display);
    const Window gone = XCreateSimpleWindow(display, root, 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    int x = 0, y = 0;
    Window child = 0;
    XTranslateCoordinates(display, gone, root, 0, 0, &x, &y, &child);
    XSync(display, False);
    XCloseDisplay(display);
}

void showKey(const std::string& name) {
    if (console::currentMode() == console::Mode::Text80) return;
    console::setCursor(25, 1);
    console::print((name + "          ").substr(0, 10));
}

}  // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "320";
    console::start("window_probe");
    if (mode == "sound") {
        playSounds();
        console::endProgram(0);
    }
    // Left to stdio's buffer on purpose: closing the window must still bring it to the file.
    std::FILE* log = std::fopen("keys.log", "w");
    if (!log) console::stopProgram("cannot write keys.log");
    std::fprintf(log, "started\n");
    if (mode == "640")
        drawGraphics640();
    else if (mode == "text")
        drawText();
    else
        drawGraphics320();
    if (mode == "x-error") {
        askAboutAGoneWindow();
        std::fprintf(log, "x-error\n");
        std::fflush(log);
    }
    for (;;) {
        std::string key = console::pollKey();
        if (key.empty()) continue;
        console::LockKeys locks = console::lockKeys();
        std::string name = console::keys::nameForKeyText(key);
        std::fprintf(log, "%s num=%d caps=%d\n", name.c_str(), locks.numLock, locks.capsLock);
        if (key == "\x11") console::endProgram(0);
        showKey(name);
        if (key == "p") console::pauseSteps(6000);
    }
}
