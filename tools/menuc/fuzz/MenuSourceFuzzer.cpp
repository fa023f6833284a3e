// Any text as a menu source: the compiler must never crash, and every tree it accepts must give
// files that the runtime's loader reads back with the same menus.
#include "MenuSource.h"
#include "menu/MenuFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    menuc::Diagnostics diagnostics;
    const menuc::MenuTree tree = menuc::parseMenuSource(text, "fuzz.menu", diagnostics);
    const auto files = menuc::compileMenuTree(tree, "fuzz.menu", diagnostics);
    // Parsing and compiling report into the same diagnostics, so an error from either one must
    // leave the file map empty. Warnings do not count as a rejection.
    if (!diagnostics.errors.empty()) {
        if (!files.empty()) std::abort();
        return 0;
    }
    for (const menuc::SourceMenu& m : tree.menus) {
        // The file is looked up by the name the runtime library derives from the menu name, which
        // also checks that the compiler used the same naming.
        const auto file = files.find(menu::menuFileName(m.name));
        if (file == files.end()) std::abort();
        const console::Result<menu::MenuFileContent> parsed = menu::parseMenuFile(file->second, file->first);
        if (!parsed) std::abort();
        const menu::MenuFileContent& content = *parsed;
        if (content.menu.menuTitle != m.title || content.labelsCut) std::abort();
        if (content.menu.itemCount != static_cast<int>(m.items.size())) std::abort();
        // Loaded items are numbered from 1 and source items from 0, hence the i - 1 below.
        // Commands are compared only for items without a submenu.
        for (int i = 1; i <= content.menu.itemCount; ++i) {
            const menuc::SourceItem& item = m.items[i - 1];
            if (content.menu.items[i].label != item.label) std::abort();
            if (item.submenu.empty() && content.menu.items[i].commands != item.runs) std::abort();
        }
        // The same bytes must also go back through the dumper, which has to give some text; its
        // wording is not compared with the input.
        const console::Result<std::string> dumped = menuc::dumpMenuFile(file->second, file->first);
        if (!dumped || dumped->empty()) std::abort();
    }
    return 0;
}
