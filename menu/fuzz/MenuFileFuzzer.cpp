// Any bytes as a menu file: the parser must never read outside them, and what it accepts must
// hold to the limits of a loaded menu and survive being written and read again.
#include "menu/MenuFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const console::Result<menu::MenuFileContent> parsed = menu::parseMenuFile(bytes, "FUZZ.WFM");
    if (!parsed) {
        return 0;
    }
    const menu::MenuFileContent& content = *parsed;
    const menu::LoadedMenu& m = content.menu;
    if (m.itemCount < 1 || m.itemCount > menu::maxItems) std::abort();
    for (int i = 1; i <= m.itemCount; ++i) {
        if (m.items[i].label.size() > menu::maxLabelLength) std::abort();
        if (m.items[i].commands.size() > menu::maxCommands) std::abort();
        for (const std::string& c : m.items[i].commands) {
            if (c.empty()) std::abort();
        }
    }
    for (long colour : content.colourNumbers) (void)menu::fixColour(colour);
    (void)menu::applyOptionsLine(m.optionsLine, menu::MenuOptions{});

    // Written back (without the cut labels, the kind and title lines stay as read) and read
    // again, the menu is the same.
    if (!content.labelsCut) {
        const std::string again = menu::writeMenuFile(content, &content.lastEight);
        const console::Result<menu::MenuFileContent> parsedAgain = menu::parseMenuFile(again, "FUZZ.WFM");
        if (!parsedAgain) std::abort();
        const menu::MenuFileContent& reread = *parsedAgain;
        for (int i = 1; i <= m.itemCount; ++i) {
            if (reread.menu.items[i].commands != m.items[i].commands) std::abort();
            if (reread.menu.items[i].label != m.items[i].label) std::abort();
            if (reread.menu.itemPasswords[i] != m.itemPasswords[i]) std::abort();
        }
    }
    return 0;
}
