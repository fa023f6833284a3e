// The menu file format on byte-exact hand-made files: the text part, the binary part, the
// options line, the colour rule and the files that cannot be used.
#include "menu/MenuFile.h"
#include "menu/Passwords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using menu::MenuFileContent;

// The last line gets its CR LF as well, so the size of the result is the offset at which the
// binary part starts. An empty string gives the empty line that closes an item.
std::string crlf(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

// The content of bytes that must parse.
MenuFileContent parsed(const std::string& bytes) {
    // A helper that returns a value cannot use ASSERT, so a failed parse is reported and an empty
    // content returned instead of reading a value that is not there.
    const console::Result<MenuFileContent> content = menu::parseMenuFile(bytes, "T.WFM");
    EXPECT_TRUE(content) << content.error();
    return content ? *content : MenuFileContent{};
}

// Longer texts are cut to the eight bytes of a slot, but shorter ones are not filled up, so
// callers have to pass at least eight characters.
std::string slot(const std::string& eight) { return eight.substr(0, 8); }

// The header lines of a menu: title, count, options, eight colours.
std::vector<std::string> header(const std::string& title, const std::string& count,
                                const std::string& options, const std::string& colour = "95") {
    // This makes eleven lines, three and the eight colours, and the kind line of the first item
    // has to follow directly.
    std::vector<std::string> lines{title, count, options};
    for (int i = 0; i < 8; ++i) lines.push_back(colour);
    return lines;
}

// One byte, the slot of the menu itself, then one slot for each item: for two items 1 + 8 * 3 = 25
// bytes. Without a master the last eight bytes of the file are the slot of the last item.
std::string binary(int items, const std::string& master = "") {
    std::string out = "\x1A" + slot("NOPASSWD");
    for (int i = 0; i < items; ++i) out += slot("NOPASSWD");
    return out + master;
}

TEST(MenuFile, AnItemWithTwentyCommandLinesIsFollowedAtOnceByTheNextKindLine) {
    // An item with fewer than twenty commands is closed by an empty line. The first item here is
    // full and has none, the second has one command and needs it.
    std::vector<std::string> lines = header("Twenty", "2", "176");
    lines.push_back("P");
    lines.push_back("Many lines");
    for (int i = 1; i <= 20; ++i) lines.push_back("echo " + std::to_string(i));
    lines.insert(lines.end(), {"P", "Next", "dir", ""});
    const std::string bytes = crlf(lines) + binary(2);

    const MenuFileContent content = parsed(bytes);
    const menu::LoadedMenu& m = content.menu;
    ASSERT_EQ(m.itemCount, 2);
    // Items are counted from 1, so items[1] is the first one, while its commands are counted from
    // 0.
    ASSERT_EQ(m.items[1].commands.size(), 20u);
    EXPECT_EQ(m.items[1].commands[19], "echo 20");
    EXPECT_EQ(m.items[2].kind, "P");
    EXPECT_EQ(m.items[2].label, "Next");
    EXPECT_EQ(m.items[2].commands, std::vector<std::string>{"dir"});
    EXPECT_EQ(m.displayLines[2], " 2  Next");
    // The offset points at the byte in front of the slots, not at the first slot.
    EXPECT_EQ(content.binaryStart, crlf(lines).size());
}

TEST(MenuFile, TitleStaysEmptyAndAnEmptyLabelEndsItsItemAtOnce) {
    std::vector<std::string> lines = header("", "2", "219");
    // The empty label is at the same time the end of the first item: the "M" after it is already
    // the kind of the second, with no further empty line between them.
    lines.insert(lines.end(), {"P", "", "M", "Sub", "GAMES", ""});
    const MenuFileContent content = parsed(crlf(lines) + binary(2));
    EXPECT_EQ(content.menu.menuTitle, "");
    EXPECT_TRUE(content.menu.items[1].commands.empty());
    EXPECT_EQ(content.menu.items[2].kind, "M");
    EXPECT_EQ(content.menu.items[2].commands, std::vector<std::string>{"GAMES"});
}

TEST(MenuFile, PasswordSlotsFollowTheSkippedByteAndTheMasterIsTheLastEightBytes) {
    std::vector<std::string> lines = header("T", "2", "176");
    lines.insert(lines.end(), {"P", "One", "a", "", "P", "Two", "b", ""});
    // Each name is exactly eight bytes long, so a reader that is off by one byte would mix two
    // neighbours and match none of them.
    const std::string bytes = crlf(lines) + "\x1A" + "MENUSLOT" + "ITEM1..." + "ITEM2..." + "MASTER!!";
    const MenuFileContent content = parsed(bytes);
    // Index 0 is the slot of the menu, and the items follow from 1. What is kept is a verifier
    // made from the eight bytes, so the expected side goes through verifierFrom too.
    EXPECT_EQ(content.menu.itemPasswords[0], menu::verifierFrom("MENUSLOT"));
    EXPECT_EQ(content.menu.itemPasswords[1], menu::verifierFrom("ITEM1..."));
    EXPECT_EQ(content.menu.itemPasswords[2], menu::verifierFrom("ITEM2..."));
    EXPECT_EQ(content.lastEight, menu::verifierFrom("MASTER!!"));
}

TEST(MenuFile, NumbersAreTakenFromTheStartAfterBlanks) {
    struct Case {
        const char* text;
        long value;
    };
    // Reading stops at the first character that is no digit, so "176*300=8" gives 176 and "-5"
    // gives 0. Twenty nines end at 999999999 instead of overflowing.
    const Case cases[] = {{"12", 12}, {"  7", 7}, {"176*300=8", 176},  {"", 0},
                          {"abc", 0}, {"-5", 0},  {"  42 apples", 42}, {"99999999999999999999", 999999999}};
    for (const Case& c : cases) EXPECT_EQ(menu::numberOf(c.text), c.value) << '"' << c.text << '"';
}

TEST(MenuFile, FixColourShowsUnusableAttributesAsLightGrey) {
    struct Case {
        long in;
        int out;
    };
    // An attribute whose two hex digits are equal, such as 0x44, would show text in the colour of
    // its background and becomes 7. So do 8 and values outside 0 to 255, while 0x1F has two
    // different digits and stays.
    const Case cases[] = {{0x44, 7},    {8, 7},       {0, 7},    {0x77, 7}, {0x1F, 0x1F}, {0x70, 0x70},
                          {0x07, 0x07}, {0x80, 0x80}, {0xFF, 7}, {256, 7},  {-1, 7},      {0x5F, 0x5F}};
    for (const Case& c : cases) EXPECT_EQ(menu::fixColour(c.in), c.out) << c.in;
}

TEST(MenuFile, OptionsLine) {
    // These values differ from what a line sets when it leaves a part out, 0 for the delay and 8
    // for the shadow, so the result shows whether the old options were kept or replaced.
    const menu::MenuOptions before{219, 45, 0x70};
    struct Case {
        const char* line;
        int fill;
        int saver;
        int shadow;
    };
    const Case cases[] = {
            {"176*300=8", 176, 300, 8},
            {"-", 219, 45, 0x70},      // keeps what the menu before set
            {"176*-", 219, 45, 0x70},  // "-" wins over everything
            {"219", 219, 0, 8},
            {"177*60", 177, 60, 8},  // no "=": shadow 8
            {"176*60=112", 176, 60, 112},
            {"", 0, 0, 8},
            {"178*99999", 178, 32767, 8},  // saver delay stays a 16-bit number
            {"300", 44, 0, 8},             // the character is the low byte
    };
    for (const Case& c : cases) {
        const menu::MenuOptions o = menu::applyOptionsLine(c.line, before);
        // For "300" the low byte is 300 - 256 = 44, and for "178*99999" the delay stops at 32767,
        // the largest signed 16-bit number.
        EXPECT_EQ(o.fillChar, c.fill) << c.line;
        EXPECT_EQ(o.saverDelay, c.saver) << c.line;
        EXPECT_EQ(o.shadowAttr, c.shadow) << c.line;
    }
}

TEST(MenuFile, LongLabelsAreCutToThirtyCharacters) {
    std::vector<std::string> lines = header("T", "1", "176");
    lines.insert(lines.end(), {"P", std::string(40, 'L'), "run", ""});
    const MenuFileContent content = parsed(crlf(lines) + binary(1));
    EXPECT_EQ(content.menu.items[1].label, std::string(30, 'L'));
    // The line shown is built from the label after it was cut, so the two cannot differ in length.
    EXPECT_EQ(content.menu.displayLines[1], " 1  " + std::string(30, 'L'));
    // The file is still accepted; the flag is how a caller learns that text was lost.
    EXPECT_TRUE(content.labelsCut);
}

TEST(MenuFile, FilesThatCannotBeUsedAreNamedByWhatIsWrong) {
    const std::vector<std::string> item{"P", "Item", "run", ""};
    // The lines are taken by value, so the header passed in can be extended without changing the
    // one of the caller.
    const auto withItem = [&](std::vector<std::string> lines) {
        lines.insert(lines.end(), item.begin(), item.end());
        return crlf(lines);
    };
    struct Case {
        std::string name;
        std::string bytes;
        std::string message;
    };
    // Each entry breaks one thing and is otherwise right up to that point, so the message shows
    // which check stopped the reading. In the last one the binary part of 17 bytes is cut to 16.
    const std::vector<Case> cases = {
            {"empty file", "", "ends before its item count"},
            {"LF line ends", "Title\n1\n176\n", "lines must end in CR LF"},
            {"empty count line", crlf({"T", "", "176"}), "item count line is empty"},
            {"count 0", withItem(header("T", "0", "176")) + binary(1), "must be 1 to 9, not 0"},
            {"count 10", withItem(header("T", "10", "176")) + binary(10), "must be 1 to 9, not 10"},
            {"no options line", crlf({"T", "1"}), "before its options line"},
            {"colour lines cut", crlf({"T", "1", "176", "95", "95"}), "inside its colour lines"},
            {"items missing", crlf(header("T", "2", "176")) + crlf(item), "inside item 2"},
            {"no empty line", crlf(header("T", "1", "176")) + crlf({"P", "Item", "run"}), "inside item 1"},
            {"slots missing", withItem(header("T", "1", "176")), "no room for its password slots"},
            {"one slot byte short", withItem(header("T", "1", "176")) + binary(1).substr(0, 16),
             "no room for its password slots"},
    };
    for (const Case& c : cases) {
        const console::Result<MenuFileContent> result = menu::parseMenuFile(c.bytes, "T.WFM");
        // A success has no error text, so the test has to end here before error() is asked for it.
        ASSERT_FALSE(result) << c.name;
        // Position 0 means that the message starts with the file name that was passed in.
        EXPECT_EQ(result.error().find("T.WFM "), 0u) << result.error();
        EXPECT_NE(result.error().find(c.message), std::string::npos) << c.name << ": " << result.error();
    }
}

TEST(MenuFile, EveryCutOfAGoodFileIsRefusedWithoutReadingPastItsEnd) {
    std::vector<std::string> lines = header("Cut", "2", "176*300=8");
    lines.insert(lines.end(), {"P", "One", "a", "b", "", "M", "Two", "SUB", ""});
    const std::string bytes = crlf(lines) + binary(2, "MASTERPW");
    // The uncut file has to parse, or the refusals below would say nothing about the cuts.
    const MenuFileContent content = parsed(bytes);
    // The text part, one byte, and three slots: the menu and two items. The master lies behind
    // this, so a file cut there still has all its slots and is not among those that must be
    // refused.
    const std::size_t slotsEnd = crlf(lines).size() + 1 + 8 * 3;
    for (std::size_t length = 0; length < slotsEnd; ++length) {
        // A copy of exactly `length` bytes, so that a read past it is caught by the sanitizers.
        const std::vector<char> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        EXPECT_FALSE(menu::parseMenuFile(std::string_view(cut.data(), cut.size()), "CUT.WFM")) << length;
    }
}

TEST(MenuFile, WritingWhatWasReadGivesTheSameBytes) {
    // The three items cover what a writer could get wrong: a ';' at the end of a command, an item
    // of kind M, and one with twenty commands, after which no empty line may be written.
    std::vector<std::string> lines = header("Round trip", "3", "177*60=112", "27");
    lines.insert(lines.end(), {"P", "First", "echo one;", "echo two", ""});
    lines.insert(lines.end(), {"M", "Second", "GAMES", ""});
    lines.push_back("P");
    lines.push_back("Twenty");
    for (int i = 0; i < 20; ++i) lines.push_back("line " + std::to_string(i));
    const std::string master = "MASTER!!";
    const std::string bytes = crlf(lines) + binary(3, master);
    const MenuFileContent content = parsed(bytes);
    const menu::Verifier m = menu::verifierFrom(master);
    // The master is handed over as a separate argument and has to end up as the last eight bytes
    // again. Comparing the whole string also checks the line ends and every slot.
    EXPECT_EQ(menu::writeMenuFile(content, &m), bytes);
}

}  // namespace
