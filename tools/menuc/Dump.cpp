/*
 * Turns the bytes of a menu file back into menu source text. dumpMenuFile passes a parse error on
 * as it is; otherwise it appends to one string the menu name, title, options, colours and items,
 * in that order. Whatever the source language cannot say, such as a stored password or an unusual
 * options line, goes into "#" comments beside the statement nearest to it.
 */
#include "MenuSource.h"
#include "SourceText.h"
#include "menu/MenuFile.h"
#include "menu/Passwords.h"

#include <cctype>
#include <cstdio>

namespace menuc {
namespace {

// The position is the index into the colour numbers of the file. The source parser has the same
// table, and both must keep the same order for a dump to compile back to the same colours.
constexpr std::array<std::string_view, 8> roleNames = {"title", "background", "menu",      "message",
                                                       "clock", "alert",      "highlight", "spare"};

std::string hex(long value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%02lX", value);
    return text;
}

// "GAMES" of "some/dir/games.wfm".
std::string baseNameOf(const std::string& fileName) {
    // Without a folder find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // kept.
    std::string base = fileName.substr(fileName.find_last_of("/\\") + 1);
    const std::size_t dot = base.rfind('.');
    if (dot != std::string::npos) {
        base.resize(dot);
    }
    for (char& c : base) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return base;
}

}  // namespace

console::Result<std::string> dumpMenuFile(std::string_view bytes, const std::string& fileName) {
    const console::Result<menu::MenuFileContent> parsed = menu::parseMenuFile(bytes, fileName);
    if (!parsed) {
        return console::fail(parsed.error());
    }
    const menu::MenuFileContent& content = *parsed;
    const menu::LoadedMenu& m = content.menu;
    const std::string base = baseNameOf(fileName);
    std::string out = "# " + fileName + "\n";
    if (base == menu::mainMenuName) {
        out += std::string("# master password: ") + (menu::isNoPassword(content.lastEight) ? "none" : "set") +
               "\n";
    }
    out += "menu: " + base + "\n";
    out += "title: " + cp437ToSource(m.menuTitle, false) + "\n";

    // A hyphen anywhere in the line counts as "keep", which the source compiles to a bare "-";
    // other spellings are shown in a comment.
    if (m.optionsLine.find('-') != std::string::npos) {
        out += "options: keep\n";
        if (m.optionsLine != "-") {
            out += "# options line as written: \"" + cp437ToSource(m.optionsLine, false) + "\"\n";
        }
    } else {
        const menu::MenuOptions o = menu::applyOptionsLine(m.optionsLine, menu::MenuOptions{});
        out += "pattern: " + std::to_string(o.fillChar) + "\n";
        out += "saver: " + std::to_string(o.saverDelay) + "\n";
        out += "shadow: " + hex(o.shadowAttr) + "  # " + colourName(o.shadowAttr) + "\n";
        // The form optionsLineOf writes: the pattern alone when saver and shadow have their
        // defaults, otherwise for example "176*60=8".
        const std::string canonical = (o.saverDelay == 0 && o.shadowAttr == 8)
                                              ? std::to_string(o.fillChar)
                                              : std::to_string(o.fillChar) + "*" +
                                                        std::to_string(o.saverDelay) + "=" +
                                                        std::to_string(o.shadowAttr);
        if (m.optionsLine != canonical) {
            out += "# options line as written: \"" + cp437ToSource(m.optionsLine, false) + "\"\n";
        }
    }

    bool anyZero = false, allZero = true;
    for (long n : content.colourNumbers) {
        anyZero = anyZero || n == 0;
        allZero = allZero && n == 0;
    }
    // One zero among the numbers makes the whole set count as default, so the other values survive
    // only in the comment.
    if (anyZero) {
        out += "colours: default\n";
        if (!allZero) {
            out += "# colour lines as written:";
            for (long n : content.colourNumbers) {
                out += " " + std::to_string(n);
            }
            out += "\n";
        }
    } else {
        for (int c = 0; c < menu::colourCount; ++c) {
            const long n = content.colourNumbers[c];
            out += "colour " + std::string(roleNames[c]) + ": " + hex(n);
            if (n >= 0 && n <= 255) {
                out += "  # " + colourName(static_cast<int>(n));
            }
            if (menu::fixColour(n) != n) {
                out += ", shown as " + hex(menu::fixColour(n));
            }
            out += "\n";
        }
    }
    if (!menu::isNoPassword(m.itemPasswords[0])) {
        out += "# the menu's own password slot is set (the runtime does not use it)\n";
    }

    for (int i = 1; i <= m.itemCount; ++i) {
        const menu::MenuItem& item = m.items[i];
        out += "\n";
        if (item.label.empty()) {
            out += "# item " + std::to_string(i) + " has an empty label\n";
        }
        out += "item: " + cp437ToSource(item.label, false) + "\n";
        // Only a comment is possible, since a "password:" line needs the password itself.
        // Compiling the dump again gives an item without one.
        if (!menu::isNoPassword(m.itemPasswords[i])) {
            out += "  # password: set (only its verifier is stored)\n";
        }
        std::size_t first = 0;
        if (item.kind == "M") {
            out += "  submenu: " +
                   (item.commands.empty() ? std::string() : cp437ToSource(item.commands[0], false)) + "\n";
            // The first command of a submenu item is the menu's name. Later ones become comments,
            // because the compiler rejects an item with both a submenu and run lines.
            first = 1;
        } else if (item.kind != "P") {
            out += "  # kind line as written: \"" + cp437ToSource(item.kind, false) + "\"\n";
        }
        for (std::size_t k = first; k < item.commands.size(); ++k) {
            out += (first ? "  # further line: " : "  run: ") + cp437ToSource(item.commands[k], true) + "\n";
        }
    }
    if (content.labelsCut) {
        out += "# labels longer than 30 characters were cut to 30\n";
    }
    return out;
}

}  // namespace menuc
