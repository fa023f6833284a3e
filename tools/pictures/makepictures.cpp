// Draws the quiz's three pictures through the console and saves them as picture files:
//   makepictures names  names.pic      player count screen (Graphics320)
//   makepictures quiz   quiz.pic       topic menu (Graphics640)
//   makepictures title  TERRAPIN.PIC   title picture (Graphics320)
// Run it headless (PC_CONSOLE=headless); PC_SNAPDIR=dir leaves the picture as dir/final.png.
#include "console/Console.h"
#include "console/Font.h"
#include "quiz/OutlineData.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr int cyan = 1, magenta = 2, white = 3;

void printAt(int row, int column, std::string_view text) {
    console::setCursor(row, column);
    console::print(text);
}

// Big letters from the 8x8 font, each font pixel a block of sizeX x sizeY pixels.
void bigText(int x, int y, std::string_view text, int sizeX, int sizeY, int colour) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t* glyph = console::font8x8[static_cast<std::uint8_t>(text[i])];
        for (int gy = 0; gy < 8; ++gy) {
            for (int gx = 0; gx < 8; ++gx) {
                if (glyph[gy] & (0x80 >> gx)) {
                    int px = x + (static_cast<int>(i) * 8 + gx) * sizeX;
                    int py = y + gy * sizeY;
                    console::fillBox(px, py, px + sizeX - 1, py + sizeY - 1, colour);
                }
            }
        }
    }
}
void bigText(int x, int y, std::string_view text, int size, int colour) {
    bigText(x, y, text, size, size, colour);
}

// The world map of the outline table, scaled into a box.
void worldMap(double x0, double y0, double sx, double sy, int colour) {
    const quiz::OutlineSection* world = quiz::findOutlineSection("0");
    auto px = [&](quiz::MapPoint p) {
        return std::pair<int, int>{static_cast<int>(std::lround(x0 + p.x * sx)),
                                   static_cast<int>(std::lround(y0 + p.y * sy))};
    };
    quiz::walkOutlineSection(*world, [&](quiz::MapPoint from, quiz::MapPoint to) {
        auto [ax, ay] = px(from);
        auto [bx, by] = px(to);
        console::drawLine(ax, ay, bx, by, colour);
    });
}

// A little person: head, body, arms and legs, about 9 x 16 pixels, feet at (x, y).
void person(int x, int y, int colour) {
    console::drawBox(x - 2, y - 16, x + 2, y - 12, colour);
    console::drawLine(x, y - 11, x, y - 5, colour);
    console::drawLine(x - 4, y - 9, x + 4, y - 9, colour);
    console::drawLine(x, y - 5, x - 3, y, colour);
    console::drawLine(x, y - 5, x + 3, y, colour);
}

void namesPicture() {
    console::setMode(console::Mode::Graphics320);
    console::clearScreen();
    // Title band, rows 1-3.
    console::fillBox(0, 0, 319, 2, cyan);
    console::fillBox(0, 21, 319, 23, cyan);
    printAt(2, 11, "W O R L D   Q U I Z");
    // The question; the program prints the number from row 6, column 23.
    printAt(6, 3, "How many players?");
    console::drawLine(16, 50, 152, 50, magenta);
    // The flashing invitation in (212, 29)-(298, 68).
    console::drawBox(214, 30, 296, 67, magenta);
    console::drawBox(216, 32, 294, 65, magenta);
    printAt(6, 31, "PRESS");
    printAt(8, 30, "1 TO 4");
    // Four cards, one to four players.
    const char* words[] = {"ONE", "TWO", "THREE", "FOUR"};
    for (int n = 1; n <= 4; ++n) {
        int left = 12 + (n - 1) * 76, right = left + 67;
        console::drawBox(left, 84, right, 147, cyan);
        console::drawBox(left + 2, 86, right - 2, 145, cyan);
        printAt(12, left / 8 + 4, std::to_string(n));
        int spacing = 12, first = (left + right) / 2 - (n - 1) * spacing / 2;
        for (int k = 0; k < n; ++k) person(first + k * spacing, 132, k % 2 ? magenta : white);
        std::string word = words[n - 1];
        printAt(18, (left + right) / 16 + 1 - static_cast<int>(word.size()) / 2, word);
    }
    console::fillBox(0, 196, 319, 198, cyan);
}

void quizPicture() {
    console::setMode(console::Mode::Graphics640);
    console::clearScreen();
    console::drawBox(0, 0, 639, 199);
    console::drawBox(3, 2, 636, 197);
    // One text row tall and twice as wide, so that the topics fit above the flashing prompt.
    bigText(208, 4, "CHOOSE A TOPIC", 2, 1, 1);
    struct Item {
        const char* key;
        const char* text;
    };
    const Item items[] = {
            {"1", "Capitals      - which city is the capital?"},
            {"2", "Populations   - how many people live there?"},
            {"3", "Areas         - how big is the country?"},
            {"4", "Language      - what do they speak?"},
            {"5", "Money         - what do they pay with?"},
            {"6", "Cities        - which city lies there?"},
            {"7", "Random topic  - a new topic every turn"},
    };
    for (int i = 0; i < 7; ++i) {
        // Rows 3 to 15: the flashing prompt's region (292, 125)-(382, 184) starts below row 15
        // (y 112-119), so a blink neither cuts a topic nor leaves a line under it.
        int cellRow = 3 + 2 * i;
        printAt(cellRow, 16, items[i].key);
        console::drawBox(8 * 15 - 3, (cellRow - 1) * 8 - 2, 8 * 16 + 2, cellRow * 8 + 1);
        printAt(cellRow, 20, items[i].text);
    }
    // The flashing prompt in (292, 125)-(382, 184).
    console::drawBox(295, 127, 379, 182);
    console::drawBox(297, 129, 377, 180);
    printAt(19, 41, "PRESS");
    printAt(21, 40, "1 TO 7");
    // A small world on either side of the prompt.
    worldMap(24, 130, 0.76, 0.36, 1);
    worldMap(390, 130, 0.76, 0.36, 1);
}

void titlePicture() {
    console::setMode(console::Mode::Graphics320);
    console::clearScreen();
    // Side stripes; the letters' tracks run down columns 5, 6 (x 32-47) and 38 (x 296-303),
    // which the picture leaves dark.
    console::fillBox(6, 0, 12, 199, magenta);
    console::fillBox(18, 0, 22, 199, cyan);
    console::fillBox(308, 0, 312, 199, cyan);
    // The title.
    bigText(54 + 2, 10 + 2, "WORLD", 3, cyan);
    bigText(54, 10, "WORLD", 3, magenta);
    bigText(188 + 2, 10 + 2, "QUIZ", 3, cyan);
    bigText(188, 10, "QUIZ", 3, white);
    // The world, between the tracks and above the letters' rows (19-22).
    console::drawBox(52, 44, 291, 143, cyan);
    worldMap(54, 44, 236.0 / 307.0, 97.0 / 172.0, white);
    // Lines of latitude and longitude, dotted.
    for (int x = 54; x <= 290; x += 2) {
        for (int lat : {-60, -30, 0, 30, 60}) {
            double mapY = quiz::worldProjection().y(lat);
            int y = static_cast<int>(std::lround(44 + mapY * 97.0 / 172.0));
            if (y > 45 && y < 142 && x % 6 == 0 && console::pixel(x, y) == 0)
                console::drawLine(x, y, x, y, cyan);
        }
    }
    console::fillBox(52, 196, 291, 197, magenta);  // row 25, below the credit on row 24
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: makepictures names|quiz|title FILE\n");
        return 2;
    }
    std::string which = argv[1];
    console::start("makepictures");
    if (which == "names")
        namesPicture();
    else if (which == "quiz")
        quizPicture();
    else if (which == "title")
        titlePicture();
    else
        console::stopProgram("unknown picture: " + which);
    console::savePicture(argv[2]);
    console::endProgram(0);
}
