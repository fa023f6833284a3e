/*
 * Reads menu source text into a tree of menus and items, then compiles the tree into the bytes of
 * one file for each menu. parseMenuSource feeds the lines in order to Parser, which attaches each
 * key to the newest menu or item, so the order of lines carries meaning. compileMenuTree makes the
 * checks that need the whole tree, such as submenus without a definition, and builds the files.
 * Both add to a Diagnostics and carry on after an error, so one run can report many; if it holds
 * any error, compileMenuTree returns no files.
 */
#include "MenuSource.h"

#include "SourceText.h"
#include "menu/MenuFile.h"
#include "menu/Passwords.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace menuc {
namespace {

// The position is the index into a menu's colours and into the colour numbers of its file, so the
// order must not change.
constexpr std::array<std::string_view, 8> roleNames = {"title", "background", "menu",      "message",
                                                       "clock", "alert",      "highlight", "spare"};

// The index is the four-bit colour number: singleColour goes from name to index, colourName from
// index to name.
constexpr std::array<std::string_view, 16> colourNames = {
        "black",     "blue",          "green",     "cyan",       "red",         "magenta",
        "brown",     "light grey",    "dark grey", "light blue", "light green", "light cyan",
        "light red", "light magenta", "yellow",    "white"};

constexpr std::size_t longestTitle = 74;  // the title box and its shadow fill the screen then
constexpr int defaultPattern = 176;
constexpr int defaultShadow = 8;
constexpr std::string_view programKind = "P";
constexpr std::string_view submenuKind = "M";

std::string lower(std::string_view text) {
    std::string out;
    for (char c : text) {
        // The cast matters for bytes above 127: a negative char passed to tolower is undefined
        // behaviour.
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

std::string_view trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Lower case, blanks and hyphens between words made single spaces.
std::string normalWords(std::string_view text) {
    std::string out;
    bool gap = false;
    for (char c : lower(trim(text))) {
        if (c == ' ' || c == '\t' || c == '-') {
            gap = true;
            continue;
        }
        // The space is written only once another word follows, so runs collapse and nothing
        // trails: "Light--Grey -" becomes "light grey".
        if (gap && !out.empty()) {
            out.push_back(' ');
        }
        gap = false;
        out.push_back(c);
    }
    return out;
}

// Decimal or 0x hexadecimal, the whole text.
std::optional<long> numberIn(std::string_view text) {
    text = trim(text);
    int base = 10;
    // More than two characters are needed, so a bare "0x" is read as decimal and fails at the "x".
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // The limit counts the digits after any 0x, leading zeros included, and keeps the value from
    // growing without bound.
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    long value = 0;
    for (char c : text) {
        const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                          : (base == 16 && std::isxdigit(static_cast<unsigned char>(c)))
                                  ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                                  : -1;
        // Signs and inner blanks are not digits, so "-1" is no number at all and a result is never
        // negative. "0x1F" gives 1, then 1 * 16 + 15 = 31.
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * base + digit;
    }
    return value;
}

std::optional<int> singleColour(std::string_view text) {
    std::string name = normalWords(text);
    // The aliases are compared after normalWords, so "Light-Gray" arrives as "light gray" and
    // becomes "light grey", colour 7. Plain "grey" means light grey too.
    for (const auto& [alias, real] :
         std::initializer_list<std::pair<std::string_view, std::string_view>>{{"gray", "light grey"},
                                                                              {"grey", "light grey"},
                                                                              {"light gray", "light grey"},
                                                                              {"dark gray", "dark grey"},
                                                                              {"lightgrey", "light grey"},
                                                                              {"darkgrey", "dark grey"}}) {
        if (name == alias) {
            name = real;
        }
    }
    for (std::size_t i = 0; i < colourNames.size(); ++i) {
        if (name == colourNames[i]) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

bool validMenuName(std::string_view name) {
    // Callers turn the name into upper case first, so names that differ only in case are the same
    // menu.
    return !name.empty() && name.size() <= 8 && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

std::string upper(std::string_view text) {
    std::string out;
    for (char c : text) {
        out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    }
    return out;
}

// Keys whose value is a text that runs to the end of the line, "#" included.
bool isTextKey(const std::string& key) {
    // For these keys a "#" after a blank is part of the value; cutting there would shorten a
    // command or a password without notice.
    return key == "title" || key == "item" || key == "run" || key == "password" || key == "master password";
}

// The value without a trailing comment: "#" after a blank, to the end of the line.
std::string_view withoutComment(std::string_view value) {
    // Starts at 1, so a "#" that opens the value is kept and "pattern: #" can name that character.
    // "176 # shade" is cut to "176 ", and the caller trims the blank.
    for (std::size_t i = 1; i < value.size(); ++i) {
        if (value[i] == '#' && (value[i - 1] == ' ' || value[i - 1] == '\t')) {
            return value.substr(0, i);
        }
    }
    return value;
}

// The code page 437 bytes of a text value; `what` names the value in the message.
console::Result<std::string> textOf(std::string_view value, const std::string& what) {
    console::Result<std::string> bytes = sourceToCp437(value);
    if (!bytes) {
        return console::fail(what + ": " + bytes.error());
    }
    return bytes;
}

console::Result<std::string> passwordOf(std::string_view value, const std::string& what) {
    console::Result<std::string> bytes = textOf(value, what);
    if (!bytes) {
        return bytes;
    }
    // The length is that of the converted code page 437 bytes, so a character that takes several
    // bytes in the source is not counted by its source length.
    if (bytes->empty() || bytes->size() > menu::passwordLength) {
        return console::fail(what + " must be 1 to 8 characters, it has " + std::to_string(bytes->size()));
    }
    // Such a password would be stored just like no password at all, leaving the item or the
    // program unprotected.
    if (menu::isNoPassword(menu::scramblePassword(*bytes))) {
        return console::fail(what + " cannot be used: its verifier equals the no-password value");
    }
    return bytes;
}

// A colour attribute by number or as "foreground on background".
console::Result<int> attributeOf(std::string_view value, const std::string& what) {
    // Numbers come first, so 300 gets the message about the range and not the one about unknown
    // colours.
    if (const std::optional<long> number = numberIn(value)) {
        if (*number < 0 || *number > 255) {
            return console::fail(what + " must be 0 to 255, it is " + std::to_string(*number));
        }
        return static_cast<int>(*number);
    }
    if (const std::optional<int> colour = colourByName(value)) {
        return *colour;
    }
    return console::fail(what + ": \"" + std::string(value) +
                         "\" is no colour (write a number like 0x1F or names like \"white on blue\")");
}

console::Result<int> numberBetween(std::string_view value, long low, long high, const std::string& what) {
    const std::optional<long> n = numberIn(value);
    // A text that is no number and a number out of range share one message; the test for a missing
    // value must come first, before it is read.
    if (!n || *n < low || *n > high) {
        return console::fail(what + " must be a number from " + std::to_string(low) + " to " +
                             std::to_string(high) + ", found \"" + std::string(value) + "\"");
    }
    return static_cast<int>(*n);
}

// Holds the state of one pass over the source. The current menu is the last in the tree and the
// current item the last in that menu, so no separate pointers need to be kept up to date.
class Parser {
public:
    Parser(const std::string& fileName, Diagnostics& out) : fileName_(fileName), out_(out) {}

    void line(int number, std::string_view text) {
        // Set before anything else, because messages and the line numbers stored in menus and
        // items are taken from it.
        line_ = number;
        const std::string_view body = trim(text);
        if (body.empty() || body[0] == '#') {
            return;
        }
        // Only the first colon separates, so "run: copy a: b:" has the key "run" and the value
        // "copy a: b:".
        const std::size_t colon = body.find(':');
        if (colon == std::string_view::npos) {
            error("expected \"key: value\", found \"" + std::string(body) + "\"");
            return;
        }
        // Keys get the same treatment as colour names, so "Master-Password" is read as "master
        // password".
        const std::string key = normalWords(body.substr(0, colon));
        std::string_view value = trim(body.substr(colon + 1));
        if (!isTextKey(key)) {
            value = trim(withoutComment(value));
        }
        statement(key, value);
    }

    // Moves the tree out, so this must be the last call on the parser.
    MenuTree finish() { return std::move(tree_); }

private:
    void error(const std::string& message) {
        out_.errors.push_back(fileName_ + ":" + std::to_string(line_) + ": " + message);
    }
    void warning(const std::string& message) {
        out_.warnings.push_back(fileName_ + ":" + std::to_string(line_) + ": " + message);
    }

    // The value of a check, or nothing when it failed: the failure is reported at this line.
    template <typename T>
    std::optional<T> accept(console::Result<T> checked) {
        if (!checked) {
            error(checked.error());
            return std::nullopt;
        }
        return std::move(*checked);
    }

    SourceMenu* menu(const std::string& key) {
        if (tree_.menus.empty()) {
            error("\"" + key + ":\" must follow a \"menu:\" line");
            return nullptr;
        }
        // Points into the vector, so it is good only until the next menu is added.
        return &tree_.menus.back();
    }

    SourceItem* item(const std::string& key) {
        SourceMenu* m = menu(key);
        // The missing menu has been reported by then; a second message about the item would only
        // repeat it.
        if (m == nullptr) {
            return nullptr;
        }
        if (m->items.empty()) {
            error("\"" + key + ":\" must follow an \"item:\" line");
            return nullptr;
        }
        return &m->items.back();
    }

    void startMenu(std::string_view value) {
        const std::string name = upper(value);
        if (!validMenuName(name)) {
            error("the menu name \"" + std::string(value) +
                  "\" must be 1 to 8 letters, digits, \"_\" or \"-\"");
        }
        // The first definition of each name, so that every repetition is reported once.
        const auto [first, isNew] = firstLineOf_.try_emplace(name, line_);
        if (!isNew) {
            error("the menu " + name + " is defined twice (first at line " + std::to_string(first->second) +
                  ")");
        }
        SourceMenu m;
        m.line = line_;
        m.name = name;
        // A menu with a bad or repeated name is added all the same. The lines below it then attach
        // to it and not to the menu before, which would bring misleading errors.
        tree_.menus.push_back(std::move(m));
    }

    void optionKey(SourceMenu& m, const std::string& key, std::string_view value) {
        if (key == "options") {
            if (normalWords(value) != "keep") {
                error("\"options:\" takes only \"keep\" (the pattern, saver and shadow of the "
                      "menu shown before)");
                return;
            }
            m.keepOptions = true;
        } else if (key == "pattern") {
            // A number is always a code: "pattern: 5" means code 5, and the digit "5" as a
            // character has to be written as 53.
            if (numberIn(value)) {
                m.pattern = accept(numberBetween(value, 0, 255, "pattern"));
            } else if (const std::optional<std::string> bytes = accept(textOf(value, "pattern"))) {
                if (bytes->size() == 1) {
                    // The cast keeps codes above 127 positive: a shade character with the byte
                    // 0xB0 gives 176, not -80.
                    m.pattern = static_cast<unsigned char>((*bytes)[0]);
                } else {
                    error("pattern must be a character code 0 to 255 or one character");
                }
            }
        } else if (key == "saver") {
            m.saver = accept(numberBetween(value, 0, 32767, "saver (seconds)"));
        } else {
            m.shadow = accept(attributeOf(value, "shadow"));
        }
        // Tested after each of these keys, so the clash is found whichever line comes first. The
        // values are optionals, so a pattern or saver of 0 counts as given.
        if (m.keepOptions && (m.pattern || m.saver || m.shadow)) {
            error("\"options: keep\" and pattern, saver or shadow exclude each other in menu " + m.name);
        }
    }

    void colourKey(SourceMenu& m, const std::string& key, std::string_view value) {
        if (key == "colours" || key == "colors") {
            if (normalWords(value) != "default") {
                error("\"colours:\" takes only \"default\"; set single colours with "
                      "\"colour title: ...\"");
                return;
            }
            m.defaultColours = true;
        } else {
            // normalWords left single spaces, so the part after the first one is the whole role:
            // "colour title" gives "title".
            const std::string role = key.substr(key.find(' ') + 1);
            const auto found = std::find(roleNames.begin(), roleNames.end(), role);
            if (found == roleNames.end()) {
                error("unknown colour \"" + role +
                      "\" (title, background, menu, message, clock, alert, highlight, spare)");
                return;
            }
            const std::string what = "colour " + role;
            const std::optional<int> a = accept(attributeOf(value, what));
            if (!a) {
                return;
            }
            // A colour that fixColour would change is refused, as the screen would not show what
            // the source asks for. Blue on blue, 0x11, is such a case.
            if (menu::fixColour(*a) != *a) {
                error(what + " " + std::to_string(*a) +
                      " would show as light grey on black: 0 and 8 and equal foreground and "
                      "background are not shown");
                return;
            }
            // The distance from the start of roleNames is the index of the role.
            m.colours[found - roleNames.begin()] = a;
        }
        if (m.defaultColours &&
            std::any_of(m.colours.begin(), m.colours.end(), [](auto& c) { return c.has_value(); })) {
            error("\"colours: default\" and single colours exclude each other in menu " + m.name);
        }
    }

    // Expects the key in normalWords form and the value already trimmed, with its comment removed
    // unless the key takes a text.
    void statement(const std::string& key, std::string_view value) {
        if (key == "master password") {
            if (!tree_.menus.empty()) {
                error("\"master password:\" belongs before the first menu");
            } else if (tree_.masterPassword) {
                error("the master password is given twice");
            } else {
                tree_.masterPassword = accept(passwordOf(value, "the master password"));
            }
        } else if (key == "menu") {
            startMenu(value);
        } else if (key == "title") {
            if (SourceMenu* m = menu(key)) {
                const std::optional<std::string> bytes = accept(textOf(value, "title"));
                if (bytes && bytes->size() > longestTitle) {
                    error("the title has " + std::to_string(bytes->size()) +
                          " characters; at most 74 fit the title box");
                }
                // A title that failed to convert becomes empty and one that is too long is still
                // stored; the error recorded for either keeps files from being written.
                m->title = bytes.value_or("");
            }
        } else if (key == "options" || key == "pattern" || key == "saver" || key == "shadow") {
            if (SourceMenu* m = menu(key)) {
                optionKey(*m, key, value);
            }
        } else if (key == "colours" || key == "colors" || key.rfind("colour ", 0) == 0 ||
                   key.rfind("color ", 0) == 0) {
            // rfind with position 0 can match only at the start of the key, so it serves as a
            // prefix test.
            if (SourceMenu* m = menu(key)) {
                colourKey(*m, key, value);
            }
        } else if (key == "item") {
            startItem(value);
        } else if (key == "run") {
            if (SourceItem* i = item(key)) {
                const std::optional<std::string> bytes = accept(textOf(value, "run"));
                if (!bytes) {
                    return;
                }
                if (bytes->empty()) {
                    error("an empty \"run:\" line (an empty line ends the command lines)");
                } else if (i->runs.size() == menu::maxCommands) {
                    error("more than 20 run lines in the item \"" + cp437ToSource(i->label, false) + "\"");
                } else {
                    i->runs.push_back(*bytes);
                }
            }
        } else if (key == "submenu") {
            if (SourceItem* i = item(key)) {
                // An empty name stands for no submenu yet. An empty value cannot pass unnoticed,
                // because validMenuName rejects it below.
                if (!i->submenu.empty()) {
                    error("the item has two submenus");
                }
                // Upper case, to match the names startMenu stores. The line is kept because a
                // missing definition can be reported only once the whole source is read.
                i->submenu = upper(value);
                i->submenuLine = line_;
                if (!validMenuName(i->submenu)) {
                    error("the submenu name \"" + std::string(value) +
                          "\" must be 1 to 8 letters, digits, \"_\" or \"-\"");
                }
            }
        } else if (key == "password") {
            if (SourceItem* i = item(key)) {
                if (i->password) {
                    error("the item has two passwords");
                }
                i->password = accept(passwordOf(value, "the password"));
            }
        } else {
            error("unknown key \"" + key +
                  ":\" (master password, menu, title, pattern, saver, shadow, options, colours, "
                  "colour ROLE, item, run, submenu, password)");
        }
    }

    void startItem(std::string_view value) {
        SourceMenu* m = menu("item");
        if (m == nullptr) {
            return;
        }
        SourceItem i;
        i.line = line_;
        if (const std::optional<std::string> label = accept(textOf(value, "the label"))) {
            i.label = *label;
            if (i.label.empty()) {
                error("an item needs a label");
            } else if (i.label.size() > menu::maxLabelLength) {
                error("the label has " + std::to_string(i.label.size()) +
                      " characters; at most 30 are allowed");
            }
        }
        // The extra item is still added, so the count equals the limit just once and a menu gets
        // this message once, however many items follow.
        if (m->items.size() == menu::maxItems) {
            error("more than 9 items in menu " + m->name);
        }
        // Added even when its label was refused, so that the run, submenu and password lines below
        // belong to this item and not to the one before.
        m->items.push_back(std::move(i));
    }

    // References, not copies: the file name and the diagnostics must outlive the parser.
    const std::string& fileName_;
    Diagnostics& out_;
    MenuTree tree_;
    std::map<std::string, int> firstLineOf_;
    int line_ = 0;
};

}  // namespace

std::optional<int> colourByName(std::string_view text) {
    const std::string words = normalWords(text);
    // Both sides must be given, so "blue" alone is no attribute. "white on blue" splits into 15
    // and 1, and 1 * 16 + 15 = 31; the 4 skipped below is the length of " on ".
    const std::size_t on = words.find(" on ");
    if (on == std::string::npos) {
        return std::nullopt;
    }
    const std::optional<int> foreground = singleColour(words.substr(0, on));
    const std::optional<int> background = singleColour(words.substr(on + 4));
    if (!foreground || !background) {
        return std::nullopt;
    }
    return *background * 16 + *foreground;
}

std::string colourName(int attribute) {
    // The inverse of colourByName: 31 gives index 15 and index 1, "white on blue". The attribute
    // must not be negative, or the index would fall before the table.
    return std::string(colourNames[attribute % 16]) + " on " +
           std::string(colourNames[(attribute / 16) % 16]);
}

MenuTree parseMenuSource(std::string_view text, const std::string& fileName, Diagnostics& out) {
    // The UTF-8 byte order mark would otherwise become part of the first key and make it unknown.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    Parser parser(fileName, out);
    int number = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        // Removes the carriage return of files with CR LF line ends, which would otherwise stay at
        // the end of texts, as trim takes only blanks and tabs.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Empty lines are passed on too, so the numbers in messages match the source. A final
        // newline adds no extra line.
        parser.line(++number, line);
        start = end + 1;
    }
    return parser.finish();
}

std::string optionsLineOf(const SourceMenu& m) {
    if (m.keepOptions) {
        return "-";
    }
    const int pattern = m.pattern.value_or(defaultPattern);
    const int saver = m.saver.value_or(0);
    const int shadow = m.shadow.value_or(defaultShadow);
    // With nothing set the line is "176". A saver of 60 alone gives "176*60=8", as the long form
    // needs the shadow written out.
    if (saver == 0 && shadow == defaultShadow) {
        return std::to_string(pattern);
    }
    return std::to_string(pattern) + "*" + std::to_string(saver) + "=" + std::to_string(shadow);
}

std::map<std::string, std::string> compileMenuTree(const MenuTree& tree, const std::string& fileName,
                                                   Diagnostics& out) {
    const auto at = [&](int line) { return fileName + ":" + std::to_string(line) + ": "; };
    // Recorded and not returned at once, so faults in the source are listed in the same run.
    if (const console::Status settings = menu::checkPasswordSettings(); !settings) {
        out.errors.push_back(settings.error());
    }
    // The names are gathered before any item is looked at, so an item may open a menu that is
    // defined further down.
    std::set<std::string> defined;
    for (const SourceMenu& m : tree.menus) {
        defined.insert(m.name);
    }
    if (!defined.count(std::string(menu::mainMenuName))) {
        out.errors.push_back(fileName + ": there is no main menu (a \"menu: MENU\" section)");
    }
    // Holds the menus that some item names, in whichever menu that item stands; it does not follow
    // paths from the main menu. The main menu is put in at the start, as no item has to open it.
    std::set<std::string> reached{std::string(menu::mainMenuName)};
    bool anyItemPassword = false;
    for (const SourceMenu& m : tree.menus) {
        if (m.items.empty()) {
            out.errors.push_back(at(m.line) + "the menu " + m.name + " has no items");
        }
        for (const SourceItem& i : m.items) {
            anyItemPassword = anyItemPassword || i.password.has_value();
            if (!i.submenu.empty() && !i.runs.empty()) {
                out.errors.push_back(at(i.line) + "an item has either a submenu or run lines, not both");
            } else if (i.submenu.empty() && i.runs.empty()) {
                out.errors.push_back(at(i.line) + "the item has neither run lines nor a submenu");
            }
            if (!i.submenu.empty()) {
                reached.insert(i.submenu);
                if (!defined.count(i.submenu)) {
                    out.errors.push_back(at(i.submenuLine) + "the submenu " + i.submenu +
                                         " has no definition (a \"menu: " + i.submenu + "\" section)");
                }
            }
        }
    }
    for (const SourceMenu& m : tree.menus) {
        if (!reached.count(m.name)) {
            out.warnings.push_back(at(m.line) + "no item opens the menu " + m.name);
        }
    }
    if (anyItemPassword && !tree.masterPassword) {
        out.warnings.push_back(fileName + ": item passwords are asked only while a master password is set");
    }
    std::map<std::string, std::string> files;
    // Errors already in the diagnostics on entry count as well. The code below relies on this
    // stop, since it indexes the items and password slots up to the item count.
    if (!out.errors.empty()) {
        return files;
    }
    const menu::Verifier none = menu::noPasswordValue();
    for (const SourceMenu& m : tree.menus) {
        menu::MenuFileContent content;
        menu::LoadedMenu& loaded = content.menu;
        loaded.menuTitle = m.title;
        loaded.itemCount = static_cast<int>(m.items.size());
        loaded.optionsLine = optionsLineOf(m);
        const bool anyColour =
                std::any_of(m.colours.begin(), m.colours.end(), [](auto& c) { return c.has_value(); });
        const menu::Colours palette = menu::defaultPalette(false);
        for (int c = 0; c < menu::colourCount; ++c) {
            // Eight zeros stand for the default colours. Once one colour is set, the gaps are
            // filled from the default palette, because a single zero would turn the whole set back
            // to default: with only the title at 0x1F, its entry is 31 and the other seven come
            // from the palette.
            content.colourNumbers[c] = anyColour ? m.colours[c].value_or(menu::colourAt(palette, c)) : 0;
        }
        // Slot 0 belongs to the menu itself and not to an item. Items therefore count from 1 here
        // but from 0 in the source tree.
        loaded.itemPasswords[0] = none;
        for (int n = 1; n <= loaded.itemCount; ++n) {
            const SourceItem& source = m.items[n - 1];
            menu::MenuItem& item = loaded.items[n];
            item.label = source.label;
            // The checks above leave each item with either a submenu or run lines, so one test
            // decides its kind.
            if (!source.submenu.empty()) {
                item.kind = submenuKind;
                item.commands = {source.submenu};
            } else {
                item.kind = programKind;
                item.commands = source.runs;
            }
            loaded.itemPasswords[n] = source.password ? menu::scramblePassword(*source.password) : none;
        }
        const bool isMain = m.name == menu::mainMenuName;
        const menu::Verifier master =
                tree.masterPassword ? menu::scramblePassword(*tree.masterPassword) : none;
        // Only the main menu's file is given the master verifier, which is the no-password value
        // when none is set; other menus pass a null pointer.
        std::string bytes = menu::writeMenuFile(content, isMain ? &master : nullptr);
        // The size is known only once the bytes exist, so this check comes after the stop for
        // earlier errors. Going on to the next menu reports each one that is too large.
        if (bytes.size() > menu::largestMenuFile) {
            out.errors.push_back(at(m.line) + "the menu " + m.name + " makes a file of " +
                                 std::to_string(bytes.size()) + " bytes; the runtime reads at most " +
                                 std::to_string(menu::largestMenuFile));
            continue;
        }
        files[menu::menuFileName(m.name)] = std::move(bytes);
    }
    // A menu that is too large may come after others that were built, so the finished files are
    // dropped too: the caller gets the complete set or nothing.
    if (!out.errors.empty()) {
        files.clear();
    }
    return files;
}

}  // namespace menuc
