/*
 * Turns the bytes of a menu file into a MenuFileContent and back. Parsing takes CR-ended text
 * lines in a fixed order, then goes on from the position where the text stopped to password slots
 * of fixed size. Writing has to mirror that order exactly, as the format has no field names or
 * lengths by which a reader could find its place again. The small conversions fall back to a
 * usable value on odd input, while a damaged file gives an error that begins with its name.
 */
#include "menu/MenuFile.h"

#include "menu/Passwords.h"

#include <algorithm>

namespace menu {
namespace {

constexpr long numberLimit = 999999999;

struct LineReader {
    std::string_view bytes;
    std::size_t pos = 0;

    // The next line, ended by CR (an LF right after the CR belongs to the line end). False when
    // the bytes end before a CR: the text part ended early.
    bool next(std::string& line) {
        // Only a CR ends a line, so an LF without one stays in the text. On failure neither `line`
        // nor `pos` changes.
        const std::size_t cr = bytes.find('\r', pos);
        if (cr == std::string_view::npos) {
            return false;
        }
        line.assign(bytes.substr(pos, cr - pos));
        pos = cr + 1;
        if (pos < bytes.size() && bytes[pos] == '\n') {
            ++pos;
        }
        return true;
    }
};

void appendLine(std::string& out, std::string_view line) {
    out.append(line);
    out.append("\r\n");
}

}  // namespace

// Reads digits up to the first other character: "12*300" gives 12, and a text without digits or
// with a sign in front gives 0. A longer number sticks at numberLimit.
long numberOf(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = std::min(numberLimit, value * 10 + (text[i] - '0'));
    }
    return value;
}

std::uint8_t fixColour(long colour) {
    if (colour < 0 || colour > 255) {
        return 7;
    }
    const long foreground = colour % 16;
    const long background = colour / 16;
    // Equal halves would hide the text in its background, as in 17 (1 on 1), while 31 (15 on 1)
    // passes. 8 is refused although its halves differ.
    if (foreground == background || colour == 0 || colour == 8) {
        return 7;
    }
    return static_cast<std::uint8_t>(colour);
}

Colours defaultPalette(bool monochrome) {
    if (monochrome) {
        // The values fill Colours by position, so the order of its fields matters here.
        return Colours{0x70, 0x07, 0x70, 0x70, 0x70, 0x0F, 0x0F, 0x07};
    }
    return Colours{0x5F, 0x31, 0x1B, 0x60, 0x20, 0x4E, 0x21, 0x1E};
}

MenuOptions applyOptionsLine(std::string_view line, MenuOptions present) {
    if (line.find('-') != std::string_view::npos) {
        return present;
    }
    // What the line leaves out gets the defaults of MenuOptions, not the values of `present`.
    // "176*300=8" sets 176, 300 and 8, as each number ends at the next sign; without a '*', an '='
    // is not looked for.
    MenuOptions options;
    options.fillChar = static_cast<std::uint8_t>(numberOf(line) & 0xFF);
    const std::size_t star = line.find('*');
    if (star == std::string_view::npos) {
        return options;
    }
    options.saverDelay = static_cast<int>(std::min<long>(numberOf(line.substr(star + 1)), 32767));
    const std::size_t equals = line.find('=');
    if (equals != std::string_view::npos) {
        options.shadowAttr = static_cast<std::uint8_t>(numberOf(line.substr(equals + 1)) & 0xFF);
    }
    return options;
}

std::string menuFileName(std::string_view baseName) {
    return std::string(baseName) + std::string(menuFileExtension);
}

std::string displayLine(int item, std::string_view label) {
    return " " + std::to_string(item) + "  " + std::string(label);
}

console::Result<MenuFileContent> parseMenuFile(std::string_view bytes, std::string_view fileName) {
    const auto unusable = [&](const std::string& why) {
        return console::fail(std::string(fileName) + " " + why);
    };
    MenuFileContent content;
    LoadedMenu& menu = content.menu;
    LineReader reader{bytes};
    std::string countLine;
    if (!reader.next(menu.menuTitle) || !reader.next(countLine)) {
        return unusable("ends before its item count (lines must end in CR LF)");
    }
    if (countLine.empty()) {
        return unusable("its item count line is empty");
    }
    const long count = numberOf(countLine);
    // A line without digits counts as 0 and is refused here. The loops below index the items up to
    // this count.
    if (count < 1 || count > maxItems) {
        return unusable("its item count must be 1 to 9, not " + std::to_string(count));
    }
    if (!reader.next(menu.optionsLine)) {
        return unusable("ends before its options line");
    }
    std::string line;
    for (int c = 0; c < colourCount; ++c) {
        if (!reader.next(line)) {
            return unusable("ends inside its colour lines");
        }
        // Kept as read, without fixColour, so that writing gives the same number back.
        content.colourNumbers[c] = numberOf(line);
    }
    menu.itemCount = static_cast<int>(count);
    for (int i = 1; i <= menu.itemCount; ++i) {
        MenuItem& item = menu.items[i];
        const std::string endsInside = "ends inside item " + std::to_string(i);
        if (!reader.next(item.kind) || !reader.next(item.label)) {
            return unusable(endsInside);
        }
        if (item.label.size() > maxLabelLength) {
            item.label.resize(maxLabelLength);
            content.labelsCut = true;
        }
        if (item.label.empty()) {
            continue;  // an empty label ends the item at once
        }
        // A full list has no empty line behind it; reading one more line here would swallow the
        // next item's kind.
        while (item.commands.size() < maxCommands) {
            if (!reader.next(line)) {
                return unusable(endsInside);
            }
            if (line.empty()) {
                break;
            }
            item.commands.push_back(line);
        }
    }
    content.binaryStart = reader.pos;
    // One marker byte, then slot 0 and a slot for each item: three items need four slots. Checked
    // first, so that the substr calls below stay inside the bytes.
    const std::size_t slotsEnd =
            content.binaryStart + 1 + passwordLength * (static_cast<std::size_t>(menu.itemCount) + 1);
    if (slotsEnd > bytes.size()) {
        return unusable("has no room for its password slots (" + std::to_string(bytes.size()) +
                        " bytes, needs " + std::to_string(slotsEnd) + ")");
    }
    for (int slot = 0; slot <= menu.itemCount; ++slot) {
        menu.itemPasswords[slot] =
                verifierFrom(bytes.substr(content.binaryStart + 1 + passwordLength * slot));
    }
    for (int i = 1; i <= menu.itemCount; ++i) {
        menu.displayLines[i] = displayLine(i, menu.items[i].label);
    }
    // In a file written without a master these are the bytes of the last item's slot.
    content.lastEight = verifierFrom(bytes.substr(bytes.size() - passwordLength));
    return content;
}

std::string writeMenuFile(const MenuFileContent& content, const Verifier* master) {
    const LoadedMenu& menu = content.menu;
    std::string out;
    appendLine(out, menu.menuTitle);
    appendLine(out, std::to_string(menu.itemCount));
    appendLine(out, menu.optionsLine);
    for (long number : content.colourNumbers) {
        appendLine(out, std::to_string(number));
    }
    for (int i = 1; i <= menu.itemCount; ++i) {
        const MenuItem& item = menu.items[i];
        appendLine(out, item.kind);
        appendLine(out, item.label);
        // No commands and no closing empty line follow an empty label, since parsing goes straight
        // to the next item.
        if (item.label.empty()) {
            continue;
        }
        for (const std::string& command : item.commands) {
            appendLine(out, command);
        }
        if (item.commands.size() < maxCommands) {
            appendLine(out, "");
        }
    }
    out.push_back(binaryMarker);
    for (int slot = 0; slot <= menu.itemCount; ++slot) {
        out.append(reinterpret_cast<const char*>(menu.itemPasswords[slot].data()), passwordLength);
    }
    if (master != nullptr) {
        out.append(reinterpret_cast<const char*>(master->data()), passwordLength);
    }
    return out;
}

}  // namespace menu
