// The menu source: one hand-written file for a whole tree of menus, and its compilation into
// the menu files the runtime reads ("MENU.WFM" and one file per submenu).
#pragma once

#include "console/Result.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace menuc {

struct SourceItem {
    int line = 0;
    std::string label;  // code page 437
    std::string submenu;
    int submenuLine = 0;
    std::vector<std::string> runs;
    std::optional<std::string> password;
};

struct SourceMenu {
    int line = 0;
    std::string name;  // capitals
    std::string title;
    bool keepOptions = false;
    std::optional<int> pattern, saver, shadow;
    bool defaultColours = false;
    std::array<std::optional<int>, 8> colours;
    std::vector<SourceItem> items;
};

struct MenuTree {
    std::optional<std::string> masterPassword;
    std::vector<SourceMenu> menus;
};

struct Diagnostics {
    std::vector<std::string> errors;  // "file:line: message"
    std::vector<std::string> warnings;
};

// Reads a menu source. Every mistake is reported with the file name and line; the tree is
// usable only when no error was reported.
MenuTree parseMenuSource(std::string_view text, const std::string& fileName, Diagnostics& out);

// The files of a parsed tree: file name ("MENU.WFM") to bytes. Checks what concerns the tree as
// a whole (the main menu, submenu definitions, password values) and reports it in `out`.
std::map<std::string, std::string> compileMenuTree(const MenuTree& tree, const std::string& fileName,
                                                   Diagnostics& out);

// The options line of a menu: "-", "P" or "P*S=H".
std::string optionsLineOf(const SourceMenu& menu);

// A compiled menu file in the source form (passwords shown only as set or not), or why the bytes
// are no usable menu file.
console::Result<std::string> dumpMenuFile(std::string_view bytes, const std::string& fileName);

// Colour numbers by name: "white on blue" is 0x1F. Nullopt when the text is no colour.
std::optional<int> colourByName(std::string_view text);
std::string colourName(int attribute);

}  // namespace menuc
