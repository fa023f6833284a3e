// The menu compiler: source to files to loaded menus, the dump back to source, and the
// mistakes it names by file and line.
#include "MenuSource.h"
#include "SourceText.h"
#include "menu/MenuFile.h"
#include "menu/Passwords.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// The two menus differ on purpose: MENU sets pattern, saver and shadow and takes the default
// colours, GAMES keeps its options and sets two colours of its own. "submenu: games" in small
// letters has to find GAMES. The raw string ends at the first closing parenthesis followed by a
// double quote, so that pair must stay out of the text.
const char* treeSource = R"(# A small tree
master password: Boss

menu: MENU
  title: Main Menu
  pattern: 219
  saver: 300
  shadow: 0x08        # dark grey on black
  colours: default

  item: Editor
    password: ed
    run: {box}File to edit?{/box}%1
    run: edit %1
  item: Games
    submenu: games
  item: Copy
    run: copy {box}Source file?{/box}{input} a:
    run: {alert}echo done;
    run: {noreturn}

menu: GAMES
  title:
  options: keep
  colour title: white on magenta
  colour alert: 0x4E
  item: Quiz with {{braces} and ${HOME}
    run: ./quiz
)";

// What one compile leaves behind: the messages, and the compiled bytes under their file names. The
// map is sorted by name, so a loop over it meets GAMES.WFM before MENU.WFM.
struct Compiled {
    menuc::Diagnostics diagnostics;
    std::map<std::string, std::string> files;
};

// Parsing and compiling add to the same diagnostics, and the second step runs even when the first
// found mistakes, so a test sees the messages of both in one list. The name given here is the
// "tree.menu" that the expected messages begin with.
Compiled compile(const std::string& source) {
    Compiled c;
    const menuc::MenuTree tree = menuc::parseMenuSource(source, "tree.menu", c.diagnostics);
    c.files = menuc::compileMenuTree(tree, "tree.menu", c.diagnostics);
    return c;
}

// EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
// that returns one. Bytes that do not parse count as a failure and give back an empty content, so
// the caller's own checks go on without reading a missing result.
menu::MenuFileContent load(const std::string& bytes) {
    const console::Result<menu::MenuFileContent> content = menu::parseMenuFile(bytes, "T.WFM");
    EXPECT_TRUE(content) << content.error();
    return content ? *content : menu::MenuFileContent{};
}

TEST(Compiler, SourceToFilesToLoadedMenus) {
    const Compiled c = compile(treeSource);
    ASSERT_TRUE(c.diagnostics.errors.empty()) << c.diagnostics.errors.front();
    ASSERT_EQ(c.files.size(), 2u);

    const menu::MenuFileContent main = load(c.files.at("MENU.WFM"));
    EXPECT_EQ(main.menu.menuTitle, "Main Menu");
    // The form is pattern*saver=shadow in decimal, so the 0x08 of the source arrives as 8.
    EXPECT_EQ(main.menu.optionsLine, "219*300=8");
    // "colours: default" is stored as eight zeros, not as the colour values themselves.
    EXPECT_EQ(main.colourNumbers, (std::array<long, 8>{}));
    ASSERT_EQ(main.menu.itemCount, 3);
    // Items are counted from 1, so items[1] is Editor. An item with run lines gets the kind "P",
    // one with a submenu "M".
    EXPECT_EQ(main.menu.items[1].kind, "P");
    // {box} becomes the byte B5 and {/box} C6. The literal is cut after B5 because the F of "File"
    // is a hex digit and would be read as part of the escape; the e of "echo" behind EB below
    // needs the same cut.
    EXPECT_EQ(main.menu.items[1].commands, (std::vector<std::string>{"\xB5"
                                                                     "File to edit?"
                                                                     "\xC6"
                                                                     "%1",
                                                                     "edit %1"}));
    // The file holds the scrambled form, so the expected value is made with the same function
    // rather than written out.
    EXPECT_EQ(main.menu.itemPasswords[1], menu::scramblePassword("ed"));
    EXPECT_EQ(main.menu.items[2].kind, "M");
    // The submenu's name is stored as its one command, in the capitals of the menu's definition.
    EXPECT_EQ(main.menu.items[2].commands, std::vector<std::string>{"GAMES"});
    EXPECT_TRUE(menu::isNoPassword(main.menu.itemPasswords[2]));
    EXPECT_EQ(main.menu.items[3].commands, (std::vector<std::string>{"copy \xB5Source file?\xC6\xFB a:",
                                                                     "\xEB"
                                                                     "echo done;",
                                                                     "\xEA"}));
    // Slot 0 belongs to no item and holds the no-password value even though this tree has a master
    // password, which is found in lastEight instead.
    EXPECT_TRUE(menu::isNoPassword(main.menu.itemPasswords[0]));
    EXPECT_EQ(main.lastEight, menu::scramblePassword("Boss"));

    const menu::MenuFileContent games = load(c.files.at("GAMES.WFM"));
    EXPECT_EQ(games.menu.menuTitle, "");
    EXPECT_EQ(games.menu.optionsLine, "-");
    // The first number is the title's, white (15) on magenta (5), 5 * 16 + 15 = 0x5F, and the
    // sixth is the alert's 0x4E. The source names just these two; the compiler fills in the other
    // six, so no zero is left among them.
    EXPECT_EQ(games.colourNumbers, (std::array<long, 8>{0x5F, 0x31, 0x1B, 0x60, 0x20, 0x4E, 0x21, 0x1E}));
    // A doubled opening brace stands for one brace, while the closing brace and ${HOME} pass
    // through as they are.
    EXPECT_EQ(games.menu.items[1].label, "Quiz with {braces} and ${HOME}");
    // A submenu file has no master slot: it ends with its item slots.
    EXPECT_EQ(c.files.at("GAMES.WFM").size(), games.binaryStart + 1 + 8 * 2);
}

// Source is compiled, dumped and compiled again, and the two sets of files are compared. Comparing
// bytes and not texts leaves the dump free to spell things its own way, for example without the
// comments of the source.
TEST(Compiler, TheDumpCompilesBackToTheSameBytes) {
    const std::string source = std::string(treeSource);
    // Without passwords, which the dump cannot show.
    std::string plain;
    std::istringstream in(source);
    for (std::string line; std::getline(in, line);) {
        // This drops the "master password:" line as well as the item's "password:" line. Any other
        // line of treeSource with that word in it would vanish from the test too.
        if (line.find("password") == std::string::npos) plain += line + "\n";
    }
    const Compiled first = compile(plain);
    ASSERT_TRUE(first.diagnostics.errors.empty()) << first.diagnostics.errors.front();
    std::string dumped;
    for (const auto& [name, bytes] : first.files) {
        const console::Result<std::string> text = menuc::dumpMenuFile(bytes, name);
        ASSERT_TRUE(text) << text.error();
        // The dumps are joined into a single source, since a submenu must be defined in the same
        // source as the item that opens it. GAMES comes first here, so this also needs the main
        // menu to be accepted in second place.
        dumped += *text;
    }
    const Compiled second = compile(dumped);
    ASSERT_TRUE(second.diagnostics.errors.empty()) << second.diagnostics.errors.front() << "\n" << dumped;
    EXPECT_EQ(second.files, first.files) << dumped;
}

// Fails when demo.menu was edited without compiling it again, and also when a change to the
// compiler alters its output for the demo.
TEST(Compiler, TheShippedDemoFilesAreUpToDate) {
    const std::string folder = std::string(MENU_DATA_DIR) + "/menus/";
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an
    // empty string, so a missing menu file shows up as a difference.
    const auto read = [](const std::string& path) {
        std::ifstream f(path, std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    };
    const Compiled c = compile(read(folder + "demo.menu"));
    ASSERT_TRUE(c.diagnostics.errors.empty()) << c.diagnostics.errors.front();
    // With no files the loop below would compare nothing and the test would pass.
    ASSERT_FALSE(c.files.empty());
    for (const auto& [name, bytes] : c.files) {
        EXPECT_EQ(read(folder + name), bytes) << name << " differs from demo.menu: run menuc again";
    }
}

TEST(Compiler, EveryMistakeIsNamedByFileAndLine) {
    const std::string head = "menu: MENU\nitem: One\nrun: x\n";  // lines 1-3
    struct Case {
        std::string source;
        std::string error;
    };
    const std::vector<Case> cases = {
            {head + "item: " + std::string(31, 'L') + "\nrun: x\n",
             "tree.menu:4: the label has 31 characters"},
            {head + "item: 2\nrun: x\nitem: 3\nrun: x\nitem: 4\nrun: x\nitem: 5\nrun: x\nitem: 6\nrun: x\n"
                    "item: 7\nrun: x\nitem: 8\nrun: x\nitem: 9\nrun: x\nitem: 10\nrun: x\n",
             "tree.menu:20: more than 9 items in menu MENU"},
            {[&] {
                 std::string s = head;
                 for (int i = 0; i < 20; ++i) s += "run: y\n";
                 return s;
             }(),
             "tree.menu:23: more than 20 run lines"},
            {head + "item: Sub\nsubmenu: NOWHERE\n", "tree.menu:5: the submenu NOWHERE has no definition"},
            {head + "password: ninechars\n", "tree.menu:4: the password must be 1 to 8 characters"},
            {"master password: ninechars\n" + head, "tree.menu:1: the master password must be 1 to 8"},
            {head + "run: price 5 \xE2\x82\xAC\n",
             "tree.menu:4: run: the character \"\xE2\x82\xAC\" (U+20AC) is not in code page 437"},
            {head + "run: bad \xC3\n", "tree.menu:4: run: the text is not valid UTF-8"},
            {head + "run: a\tb\n", "tree.menu:4: run: a tab"},
            {head + "run: {300}\n", "tree.menu:4: run: the character code {300}"},
            {head + "run: {13}\n", "tree.menu:4: run: the character code {13}"},
            {"menu: GAMES\nitem: One\nrun: x\n", "tree.menu: there is no main menu"},
            {head + "colour title: 0x44\n", "tree.menu:4: colour title 68 would show as light grey"},
            {head + "colour title: pink on blue\n",
             "tree.menu:4: colour title: \"pink on blue\" is no colour"},
            {head + "colour frame: 0x1F\n", "tree.menu:4: unknown colour \"frame\""},
            {head + "colours: default\ncolour title: 0x1F\n",
             "tree.menu:5: \"colours: default\" and single colours"},
            {head + "options: keep\npattern: 177\n", "tree.menu:5: \"options: keep\" and pattern"},
            {head + "saver: soon\n", "tree.menu:4: saver (seconds) must be a number from 0 to 32767"},
            {head + "pattern: ab\n",
             "tree.menu:4: pattern must be a character code 0 to 255 or one character"},
            {head + "title: " + std::string(75, 'T') + "\n", "tree.menu:4: the title has 75 characters"},
            {head + "colour\n", "tree.menu:4: expected \"key: value\""},
            {head + "label: x\n", "tree.menu:4: unknown key \"label:\""},
            {"run: x\n" + head, "tree.menu:1: \"run:\" must follow a \"menu:\" line"},
            {"menu: MENU\nrun: x\n", "tree.menu:2: \"run:\" must follow an \"item:\" line"},
            {head + "item:\nrun: x\n", "tree.menu:4: an item needs a label"},
            {head + "item: Both\nsubmenu: MENU\nrun: x\n",
             "tree.menu:4: an item has either a submenu or run lines"},
            {head + "item: Nothing\n", "tree.menu:4: the item has neither run lines nor a submenu"},
            {head + "run:\n", "tree.menu:4: an empty \"run:\" line"},
            {head + "menu: MENU\nitem: x\nrun: y\n",
             "tree.menu:4: the menu MENU is defined twice (first at line 1)"},
            {head + "menu: TOO_LONG_NAME\nitem: x\nrun: y\n", "tree.menu:4: the menu name \"TOO_LONG_NAME\""},
            {head + "menu: EMPTY\n", "tree.menu:4: the menu EMPTY has no items"},
            {head + "master password: late\n",
             "tree.menu:4: \"master password:\" belongs before the first menu"},
            // The one password whose verifier is the no-password value would unlock instead of lock.
            {head + "password: {5}{23}{1}{22}{9}{25}{1}{6}\n", "tree.menu:4: the password cannot be used"},
    };
    for (const Case& c : cases) {
        const Compiled compiled = compile(c.source);
        bool found = false;
        // The expected text may be part of any of the errors, so further messages that follow from
        // the same mistake do not fail the case.
        for (const std::string& e : compiled.diagnostics.errors)
            found = found || e.find(c.error) != std::string::npos;
        EXPECT_TRUE(found) << "expected: " << c.error << "\ngot: "
                           << (compiled.diagnostics.errors.empty() ? "no error"
                                                                   : compiled.diagnostics.errors.front());
        // One mistake holds back every file, including that of the valid menu in head.
        EXPECT_TRUE(compiled.files.empty()) << c.error;
    }
}

TEST(Compiler, Warnings) {
    const Compiled c = compile("menu: MENU\nitem: One\npassword: pw\nrun: x\nmenu: LOST\nitem: x\nrun: y\n");
    ASSERT_TRUE(c.diagnostics.errors.empty());
    // ASSERT, because the next two lines index the list. They also fix the order of the two
    // warnings.
    ASSERT_EQ(c.diagnostics.warnings.size(), 2u);
    EXPECT_NE(c.diagnostics.warnings[0].find("tree.menu:5: no item opens the menu LOST"), std::string::npos);
    EXPECT_NE(c.diagnostics.warnings[1].find("only while a master password is set"), std::string::npos);
}

TEST(Compiler, OptionsLines) {
    struct Case {
        std::string lines;
        std::string options;
    };
    // Unset parts take the defaults 176 for the pattern, 0 for the saver and 8 for the shadow. The
    // tail is written when saver or shadow is set: a shadow of 0x70 alone gives "176*0=112", a
    // pattern alone just its number.
    const std::vector<Case> cases = {
            {"", "176"},
            {"saver: 300\n", "176*300=8"},
            {"pattern: 219\n", "219"},
            {"pattern: \xE2\x96\x93\n", "178"},  // the character itself
            {"shadow: 0x70\n", "176*0=112"},
            {"shadow: black on light grey\n", "176*0=112"},
            {"options: keep\n", "-"},
    };
    for (const Case& c : cases) {
        const Compiled compiled = compile("menu: MENU\n" + c.lines + "item: a\nrun: b\n");
        ASSERT_TRUE(compiled.diagnostics.errors.empty()) << compiled.diagnostics.errors.front();
        EXPECT_EQ(load(compiled.files.at("MENU.WFM")).menu.optionsLine, c.options) << c.lines;
    }
}

TEST(Compiler, ColourNames) {
    struct Case {
        const char* text;
        int value;
    };
    // The value is background * 16 + foreground: yellow (14) on red (4) is 4 * 16 + 14 = 0x4E.
    // Capitals, hyphens, repeated blanks and the spelling gray make no difference, and plain grey
    // means light grey, 7.
    const Case cases[] = {{"white on blue", 0x1F},   {"Light-Grey on Black", 0x07}, {"grey on black", 0x07},
                          {"yellow  on  red", 0x4E}, {"dark gray on black", 0x08},  {"black on white", 0xF0}};
    for (const Case& c : cases) EXPECT_EQ(menuc::colourByName(c.text), c.value) << c.text;
    // A foreground without a background gives no value, rather than one with an assumed
    // background.
    EXPECT_FALSE(menuc::colourByName("white"));
    EXPECT_FALSE(menuc::colourByName("white on"));
    EXPECT_EQ(menuc::colourName(0x1F), "white on blue");
}

TEST(Compiler, TextsConvertBothWays) {
    struct Case {
        std::string source;
        std::string bytes;
        // Differs from source where a text can be written in more than one way: the box glyphs
        // come back as {box} and {/box}.
        std::string back;
    };
    // Blanks at either end come back as {32} while those between words stay plain, and the bytes 1
    // and 255 come back as codes. A literal "{box}" has to return as "{{box}", or the next compile
    // would take it for the box mark.
    const std::vector<Case> cases = {
            {"{box}Insert disk 2{/box}5",
             "\xB5Insert disk 2\xC6"
             "5",
             "{box}Insert disk 2{/box}5"},
            {"\xE2\x95\xA1Hi\xE2\x95\x9E", "\xB5Hi\xC6", "{box}Hi{/box}"},  // the glyphs themselves
            {"{{box}", "{box}", "{{box}"},
            {"${EDITOR:-vi} {a,b}", "${EDITOR:-vi} {a,b}", "${EDITOR:-vi} {a,b}"},
            {"{32}lead and trail{32}", " lead and trail ", "{32}lead and trail{32}"},
            {"caf\xC3\xA9 \xE2\x96\x91", "caf\x82 \xB0", "caf\xC3\xA9 \xE2\x96\x91"},
            {"{1}{255}", "\x01\xFF", "{1}{255}"},
    };
    for (const Case& c : cases) {
        const console::Result<std::string> bytes = menuc::sourceToCp437(c.source);
        ASSERT_TRUE(bytes) << c.source << ": " << bytes.error();
        EXPECT_EQ(*bytes, c.bytes) << c.source;
        // Converts the bytes just made, so a wrong first step can show up here as well.
        EXPECT_EQ(menuc::cp437ToSource(*bytes, true), c.back) << c.source;
    }
}

}  // namespace
