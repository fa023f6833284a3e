/*
 * Runs program output through libvterm and converts between its terminal world and the PC's text
 * cells and key codes. Bytes given to write update the emulated screen, and during that call
 * libvterm calls back to set the cursor and bell flags. Keys, and the emulator's replies to
 * queries, collect in libvterm's output buffer until takeInput drains it, so takeInput is due
 * after write as well as after key. draw and text read the current screen without changing it.
 * Nothing here locks, so calls from several threads need a lock outside.
 */
#include "console/host/TerminalScreen.h"

#include "console/Cp437.h"
#include "console/Keys.h"
#include "console/Picture.h"

#include <vterm.h>

#include <array>
#include <climits>

namespace console::host {

// A struct rather than free functions so that TerminalScreen can befriend it; `self` is the object
// passed to vterm_screen_set_callbacks. Returning 1 tells libvterm the event was handled.
struct TerminalCallbacks {
    static int property(VTermProp prop, VTermValue* value, void* self) {
        if (prop == VTERM_PROP_CURSORVISIBLE)
            static_cast<TerminalScreen*>(self)->cursorVisible = value->boolean;
        return 1;
    }
    static int bell(void* self) {
        static_cast<TerminalScreen*>(self)->bell = true;
        return 1;
    }
};

namespace {

// Filled by position: the fourth and fifth entries are settermprop and bell. libvterm keeps a
// pointer to this table, so it must outlive every screen.
const VTermScreenCallbacks callbacks = {
        nullptr, nullptr, nullptr, TerminalCallbacks::property, TerminalCallbacks::bell,
        nullptr, nullptr, nullptr,
};

// Terminal colours count red first (black, red, green, yellow, blue, ...), the PC's blue first.
int pcForTerminalIndex(int index) {
    // Swaps the red and blue bits: 1 (red) becomes 4, 3 (yellow) becomes 6, 2 (green) stays. Bit
    // 3, the bright one, is carried over, so 9 becomes 12.
    static constexpr int order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return order[index & 7] | (index & 8);
}

int cellColour(const VTermScreen* screen, VTermColor c, bool foreground) {
    // Tested first, because a default colour also carries an indexed or RGB value that would
    // otherwise be used.
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&c) : VTERM_COLOR_IS_DEFAULT_BG(&c)) return foreground ? 7 : 0;
    if (VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx < 16) return pcForTerminalIndex(c.indexed.idx);
    // Overwrites `c`, which is why it is taken by value. The -1 below then forces the match by
    // distance.
    vterm_screen_convert_color_to_rgb(screen, &c);
    return pcColourForTerminal(-1, c.rgb.red, c.rgb.green, c.rgb.blue);
}

}  // namespace

int pcColourForTerminal(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    // An index of 16 or more is not looked up: it is matched by red, green and blue just as -1 is.
    if (index >= 0 && index < 16) return pcForTerminalIndex(index);
    int best = 0;
    long bestDistance = LONG_MAX;
    for (int pc = 0; pc < 16; ++pc) {
        Rgb c = textColour(pc);
        long dr = c.r - red, dg = c.g - green, db = c.b - blue;
        long distance = dr * dr + dg * dg + db * db;
        // Strictly less, so on a tie the lower PC colour number wins.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = pc;
        }
    }
    return best;
}

TerminalScreen::TerminalScreen() {
    vt = vterm_new(textRows, textColumns);
    vterm_set_utf8(vt, 1);
    screen = vterm_obtain_screen(vt);
    // Set before the reset, so that the properties the reset reports reach this object.
    vterm_screen_set_callbacks(screen, &callbacks, this);
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);
}

// Frees the screen too, which belongs to the VTerm.
TerminalScreen::~TerminalScreen() { vterm_free(vt); }

void TerminalScreen::write(std::string_view bytes) { vterm_input_write(vt, bytes.data(), bytes.size()); }

std::string TerminalScreen::takeInput() {
    std::string out;
    char buffer[4096];
    while (std::size_t n = vterm_output_read(vt, buffer, sizeof buffer)) out.append(buffer, n);
    return out;
}

// Several rings between two calls count as one.
bool TerminalScreen::takeBell() {
    bool rang = bell;
    bell = false;
    return rang;
}

void TerminalScreen::key(std::string_view pc) {
    if (pc.empty()) return;
    // A zero byte followed by a scan code is a key without a character; any other text is sent
    // byte by byte below.
    if (pc.size() == 2 && pc[0] == '\0') {
        const int scan = static_cast<std::uint8_t>(pc[1]);
        switch (scan) {
            case keys::scanUp: vterm_keyboard_key(vt, VTERM_KEY_UP, VTERM_MOD_NONE); return;
            case keys::scanDown: vterm_keyboard_key(vt, VTERM_KEY_DOWN, VTERM_MOD_NONE); return;
            case keys::scanLeft: vterm_keyboard_key(vt, VTERM_KEY_LEFT, VTERM_MOD_NONE); return;
            case keys::scanRight: vterm_keyboard_key(vt, VTERM_KEY_RIGHT, VTERM_MOD_NONE); return;
            case keys::scanHome: vterm_keyboard_key(vt, VTERM_KEY_HOME, VTERM_MOD_NONE); return;
            case keys::scanEnd: vterm_keyboard_key(vt, VTERM_KEY_END, VTERM_MOD_NONE); return;
            case keys::scanPgUp: vterm_keyboard_key(vt, VTERM_KEY_PAGEUP, VTERM_MOD_NONE); return;
            case keys::scanPgDn: vterm_keyboard_key(vt, VTERM_KEY_PAGEDOWN, VTERM_MOD_NONE); return;
            case keys::scanInsert: vterm_keyboard_key(vt, VTERM_KEY_INS, VTERM_MOD_NONE); return;
            case keys::scanDelete: vterm_keyboard_key(vt, VTERM_KEY_DEL, VTERM_MOD_NONE); return;
            case 0x0f: vterm_keyboard_key(vt, VTERM_KEY_TAB, VTERM_MOD_SHIFT); return;
            default: break;
        }
        // F1 to F10 have consecutive scan codes, and VTERM_KEY_FUNCTION counts from 1: scanF1 + 4
        // gives F5.
        if (scan >= keys::scanF1 && scan < keys::scanF1 + 10) {
            vterm_keyboard_key(vt, static_cast<VTermKey>(VTERM_KEY_FUNCTION(scan - keys::scanF1 + 1)),
                               VTERM_MOD_NONE);
            return;
        }
        // altLetterScanCode goes from letter to scan code, so the letter is found by trying all
        // 26.
        for (char letter = 'a'; letter <= 'z'; ++letter)
            if (keys::altLetterScanCode(letter) == scan) {
                vterm_keyboard_unichar(vt, static_cast<std::uint32_t>(letter), VTERM_MOD_ALT);
                return;
            }
        return;  // no terminal key for it
    }
    for (char ch : pc) {
        const auto c = static_cast<std::uint8_t>(ch);
        switch (c) {
            case '\r': vterm_keyboard_key(vt, VTERM_KEY_ENTER, VTERM_MOD_NONE); break;
            case '\b': vterm_keyboard_key(vt, VTERM_KEY_BACKSPACE, VTERM_MOD_NONE); break;
            case '\t': vterm_keyboard_key(vt, VTERM_KEY_TAB, VTERM_MOD_NONE); break;
            case 0x1b: vterm_keyboard_key(vt, VTERM_KEY_ESCAPE, VTERM_MOD_NONE); break;
            default:
                if (c < 0x20) {
                    // Turns a control code back into its letter: 3 gives 'a' + 3 - 1 = 'c', sent
                    // with Ctrl.
                    vterm_keyboard_unichar(vt, static_cast<std::uint32_t>('a' + c - 1), VTERM_MOD_CTRL);
                } else {
                    vterm_keyboard_unichar(vt, cp437ToUnicode(c), VTERM_MOD_NONE);
                }
        }
    }
}

void TerminalScreen::draw(ConsoleState& s) const {
    s.mode = Mode::Text80;
    for (int row = 0; row < textRows; ++row)
        for (int column = 0; column < textColumns; ++column) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen, {row, column}, &cell);
            int foreground = cellColour(screen, cell.fg, true);
            int background = cellColour(screen, cell.bg, false);
            // Bold brightens the text colour before reverse swaps the two, so in a reversed bold
            // cell it is the background that was brightened.
            if (cell.attrs.bold && foreground < 8) foreground += 8;
            if (cell.attrs.reverse) std::swap(foreground, background);
            std::uint8_t character = ' ';
            // 0 is an empty cell and 0xFFFFFFFF the right half of a double-width character; both
            // stay a space. Combining marks after the first code point are dropped.
            if (cell.chars[0] != 0 && cell.chars[0] != 0xFFFFFFFF)
                character = unicodeToCp437(static_cast<char32_t>(cell.chars[0])).value_or('?');
            // The attribute holds the background in bits 4-6 and the text colour in bits 0-3: 7 on
            // 1 gives 0x17. A bright background loses its brightness (12 & 7 is 4), which keeps
            // bit 7 clear.
            s.text[static_cast<std::size_t>(row) * textColumns + column] = {
                    character, static_cast<std::uint8_t>((background & 7) << 4 | foreground)};
        }
    VTermPos cursor{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt), &cursor);
    // libvterm counts rows and columns from 0, the console state from 1.
    s.cursorRow = cursor.row + 1;
    s.cursorColumn = cursor.col + 1;
    s.cursorVisible = cursorVisible;
    s.cursorStart = 6;
    s.cursorStop = 7;
}

std::string TerminalScreen::text() const {
    std::string all, blankLines;
    for (int row = 0; row < textRows; ++row) {
        std::string line;
        // Length in bytes, not columns, up to the last character that is not a space, since one
        // character may take several bytes of UTF-8.
        std::size_t kept = 0;
        for (int column = 0; column < textColumns; ++column) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen, {row, column}, &cell);
            char32_t c = cell.chars[0] ? static_cast<char32_t>(cell.chars[0]) : U' ';
            if (c == 0xFFFFFFFF) continue;
            appendUtf8(line, c);
            if (c != U' ') kept = line.size();
        }
        line.resize(kept);
        if (line.empty()) {
            // Held back until a later line has text, so blank lines at the end are never added;
            // the check on `all` below drops those at the start. Rows "", "a", "", "b", "" give
            // "a\n\nb\n".
            blankLines += '\n';
            continue;
        }
        if (!all.empty()) all += blankLines;
        blankLines.clear();
        all += line + '\n';
    }
    return all;
}

}  // namespace console::host
